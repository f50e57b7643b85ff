/*
 * Maps quote code ids to trade names and back, and fetches stored quotes by either. The group type
 * picks the route: type 1 computes the name from the id, while types 0, 2 and 3 go through the
 * quote dictionary. While the type is unknown, an id still gets its dictionary name, but a name
 * gets no id.
 */
#include "trading/TradeNameTranslation.h"

#include "foundation/TextConvert.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "trading/GroupType.h"

namespace {

bool DictionaryTradeName(int codeId, std::string& out)
{
    CodeInfo info;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, info))
        return false;
    // Written before the visibility test, so a hidden code returns false with out already filled.
    out = CStringToAnsi(info.strCode);
    return IsCodeVisibleForCompany(info);
}

bool UsesDictionary(int groupType)
{
    return groupType == 0 || groupType == 2 || groupType == 3;
}

} // namespace

bool IsCodeVisibleForCompany(const CodeInfo& info)
{
    // A mode of 2 against a mask of 6 leaves 2, so the code is visible; a mode of 0 hides every
    // code.
    const auto mode = static_cast<std::int64_t>(pxr9::marketdata::ClientSettings::CompanyMode());
    return (info.VisibleMask() & mode) != 0;
}

bool GetTradeNameByCode(int codeId, std::string& out)
{
    if (!pxr9::trading::IsGroupTypeKnown())
        return DictionaryTradeName(codeId, out);
    const int groupType = pxr9::trading::GetGroupType();
    if (groupType == 1) {
        out = IdToKey(codeId);
        return true;
    }
    if (UsesDictionary(groupType))
        return DictionaryTradeName(codeId, out);
    return true;
}

bool GetCodeIdByTradeName(const std::string& name, int& out)
{
    if (!pxr9::trading::IsGroupTypeKnown())
        return false;
    const int groupType = pxr9::trading::GetGroupType();
    if (groupType == 1) {
        // Only the first four characters form the key, so names that differ later give the same
        // id.
        out = KeyToId(name.substr(0, 4));
        return true;
    }
    if (UsesDictionary(groupType)) {
        CodeInfo info;
        if (!CData::GetInstance()->GetDict().GetCodeInfoByName(AnsiToCString(name), info))
            return false;
        out = info.nCodeId;
        return true;
    }
    return true;
}

bool GetMarketByCodeId(int codeId, MarketInfo& out)
{
    MarketItem row;
    DataRequestInfo slot;
    if (!CData::GetInstance()->GetMarketData().GetOneMarket(codeId, row, slot, false))
        return false;
    out = row.quote;
    return true;
}

bool GetMarketByTradeName(const std::string& name, MarketInfo& out)
{
    int codeId = 0;
    // The && keeps a failed translation from looking up code id 0.
    return GetCodeIdByTradeName(name, codeId) && GetMarketByCodeId(codeId, out);
}
