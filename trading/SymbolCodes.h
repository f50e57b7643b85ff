#pragma once
// The brand's configured gold and silver codes ([CONFIGVALUE] "code-xauusd" and "code-xagusd").

#include "platform/core/CString.h"

void GetGoldSymbolCode(CString& out);
void GetSilverSymbolCode(CString& out);
