#pragma once
// Translation between quote code ids and trade names, by the group type (GroupType.h), and quote
// lookups by either. UI thread.

#include "marketdata/CodeInfo.h"
#include "outside/barfetch/KDataRecords.h"

#include <string>

// True when the brand's "company-mode" mask shares a bit with the code's visibility masks.
[[nodiscard]] bool IsCodeVisibleForCompany(const CodeInfo& info);
bool GetTradeNameByCode(int codeId, std::string& out);
bool GetCodeIdByTradeName(const std::string& name, int& out);
// The stored quote of the code, without asking the feed; false when there is none.
bool GetMarketByCodeId(int codeId, MarketInfo& out);
bool GetMarketByTradeName(const std::string& name, MarketInfo& out);
