#pragma once
// Order defaults per symbol of the current account (read side): one section per symbol code in
// UserData/<account>/OrderInfo.ini with Band, Hands and nPips. The trade settings write them.

#include "platform/core/CString.h"

// Reads the symbol's three values: band (default 0), hands (default 0; anything below 0.01 reads
// as 0.01) and pips (default 0). Returns 1.
int GetOrderInfo(const CString& symbolCode, int& band, double& hands, int& pips);
