/*
 * Turns one quote code into the JSON text that describes its contract. The code has to be in the
 * dictionary and have a product with a symbol record; the record's fields are then copied or
 * formatted and joined by resource texts, the reason of the open check and the weekly trading
 * hours. Strings go in as UTF-8. The text is built anew on each call, so the trade status is that
 * of the moment of the call.
 */
#include "trading/SymbolSpecBuilder.h"

#include "foundation/ClientConfig.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/Dict.h"
#include "outside/glossa/TextRes.h"
#include "trading/SymbolFields.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeTimeTexts.h"

#include <json/json.h>

namespace pxr9::trading {

namespace {

std::string Utf8(const CString& text)
{
    return CStringToUtf8(text);
}

std::string Text(UINT id)
{
    return Utf8(CTextRes::GetInstance()->LoadStringW(id));
}

std::string Formatted(const wchar_t* format, double value)
{
    CString text;
    text.Format(format, value);
    return Utf8(text);
}

int TradeStatusTextId(int reason)
{
    // 0 to 3 are trade state bytes and 404 to 406 the refusals of the can-open check, so one
    // number covers both kinds.
    switch (reason) {
    case 0:
        return 13788;
    case 1:
        return 13792;
    case 2:
        return 13796;
    case 3:
        return 13800;
    case kRefuseNoProduct:
        return 13816;
    case kRefuseOutsideValidity:
        return 13804;
    case kRefuseOutsideTradeTime:
        return 13808;
    case 407:
        return 13812;
    default:
        return 13784;
    }
}

bool FuncSwitch(const wchar_t* key)
{
    // A switch missing from the settings counts as on, because the default is 1.
    return CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", key, 1) != 0;
}

std::string MinStopRange(const PXR9_DATA_SYMBOL& symbol)
{
    const std::uint32_t ratio = EffectivePipsRatio(symbol);
    CString format;
    // This pass builds the real format: the doubled percent sign comes out as one, so a digit
    // count of 1 yields "%.1f" followed by the resource text.
    format.Format(L"%%.%df%s", CountDigits(ratio), CTextRes::GetInstance()->LoadStringW(7973).GetString());
    CString text;
    // The stop level is divided down to pips: 50 with a ratio of 10 gives 5. A zero ratio shows 0
    // instead of being divided by.
    text.Format(format.GetString(), ratio == 0 ? 0.0 : static_cast<double>(symbol.stoplevel) / ratio);
    return Utf8(text);
}

} // namespace

std::optional<std::string> SymbolSpecBuilder::BuildSymbolSpec(int codeId) const
{
    CodeInfo info;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, info))
        return std::nullopt;
    const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId));
    if (!product || !product->symbol)
        return std::nullopt;
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    // For these two categories the base and profit currencies are sent as empty strings; their
    // keys stay present, and the margin currency is still filled.
    const bool currenciesHidden = info.nCategoryLow == 4 || info.nCategoryLow == 5;

    Json::Value spec(Json::objectValue);
    spec["symbolID"] = Json::UInt(symbol.id);
    spec["showName"] = Utf8(info.strDisplayName);
    // The first text needs both the switch on and a spread of 0; a symbol with a spread gets the
    // second whatever the switch says.
    spec["pointDiff"] = Text(FuncSwitch(L"uspread-float") && symbol.spread == 0 ? 13178 : 62050);
    spec["digits"] = static_cast<int>(symbol.digits);
    spec["minSLRange"] = MinStopRange(symbol);
    spec["contractSize"] = Formatted(L"%.2f", symbol.contractsize);
    spec["baseCurrency"] = currenciesHidden ? std::string() : Utf8(CString(symbol.basecurrency.Get()));
    spec["profitCurrency"] = currenciesHidden ? std::string() : Utf8(CString(symbol.profitcurrency.Get()));
    spec["marginCurrency"] = Utf8(CString(symbol.margincurrency.Get()));
    spec["marginInitial"] = Json::UInt(symbol.margininit);
    spec["marginHedged"] = static_cast<int>(symbol.marginhedged);
    spec["marginMaintenance"] = Json::UInt(symbol.marginmaint);
    spec["marginStopout"] = Json::UInt(symbol.marginstopout);
    spec["holidayMarginInitial"] = Json::UInt(symbol.holidayinit);
    spec["holidayMarginHedged"] = static_cast<int>(symbol.holidayhedged);
    spec["holidayMarginMaintenance"] = Json::UInt(symbol.holidaymaint);
    spec["holidayMarginStopout"] = Json::UInt(symbol.holidaystopout);
    spec["specialMarginInitial"] = Json::UInt(symbol.specialinit);
    spec["specialMarginHedged"] = static_cast<int>(symbol.specialhedged);
    spec["specialMarginMaintenance"] = Json::UInt(symbol.specialmaint);
    spec["specialMarginStopout"] = Json::UInt(symbol.specialstopout);
    spec["useLevelMargin"] = true;
    spec["tradeLicense"] = Text(13158);
    spec["tradeMode"] = Text(13174);
    spec["orderValidRange"] = Text(13170);
    spec["deal"] = Text(13776);
    spec["orderType"] = Text(13780);
    spec["minVolume"] = Formatted(L"%.2f", symbol.minvolume);
    spec["maxVolume"] = Formatted(L"%.2f", symbol.maxvolume);
    spec["volumeStep"] = Formatted(L"%.2f", symbol.volumestep);
    spec["symbolType"] = static_cast<int>(symbol.type);
    spec["interestType"] = Text(symbol.type != 2 && symbol.interestkind != 0 ? 13142 : 13162);
    spec["buyRate"] = Formatted(L"%.2f%%", symbol.buyinterest);
    spec["saleRate"] = Formatted(L"%.2f%%", symbol.sellinterest);
    // A day number of 7 or more gives an empty text, and no weekday name is looked up for it.
    spec["threeDayInterest"] =
        symbol.tripleinterestday < 7 ? Text(WeekdayNameTextId(symbol.tripleinterestday)) : std::string();
    int reason = 0;
    // The returned verdict is not needed, as reason is filled in either case. A symbol open for
    // trading gives 1 and text 13792, one outside its trading hours 406 and text 13808.
    SymbolQueries(m_store).CanOpenByName(&reason, CStringToAnsi(product->displayName));
    spec["tradeStatus"] = Text(TradeStatusTextId(reason));
    spec["showEndTime"] = FuncSwitch(L"endtime-show") ? 1 : 0;
    // The key is left out unless both ends are set, so a reader must cope with its absence even
    // when showEndTime is 1.
    if (symbol.starttime != 0 && symbol.endtime != 0)
        spec["endTime"] = Utf8(FormatDisplayTime(static_cast<std::int64_t>(symbol.endtime)));
    // Trading hours are found by the symbol's id, not by the quote code.
    const DayTexts days =
        BuildTradeTimeTexts(m_store.TradeTimes().GetList(), symbol.id, pxr9::marketdata::GetDisplayTimeZone());
    Json::Value tradeTime(Json::arrayValue);
    // Empty day texts are appended too, so the array positions keep the order of the days.
    for (const CString& day : days)
        tradeTime.append(Utf8(day));
    spec["tradeTime"] = tradeTime;
    return Json::StyledWriter().write(spec);
}

} // namespace pxr9::trading
