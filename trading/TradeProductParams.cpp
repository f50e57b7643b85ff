/*
 * Turns trade symbols into flat parameter records and keeps them in one map keyed by display name.
 * Add and Update both build a complete record through FromSymbol and differ only in whether a
 * known or an unknown name is left alone. Find lends out a pointer into the map, so Clear ends the
 * life of every record handed out.
 */
#include "trading/TradeProductParams.h"

#include "foundation/TextConvert.h"
#include "trading/SymbolFields.h"

namespace {

double PriceStepOf(const CString& name, double point, const CString& gold, const CString& silver)
{
    // An unset silver code is ruled out first, since it would equal an empty name.
    if (name.Find(L"JPY") >= 0 || (!silver.IsEmpty() && name == silver))
        return 0.01;
    if (!gold.IsEmpty() && name == gold)
        return point;
    // Must come before the CL prefix test, which would give CLWTI 0.01 instead of 0.0001.
    if (name.Find(L"CLWTI") >= 0)
        return 0.0001;
    if (name.Left(2) == L"CL" || name.Left(1) == L"B")
        return 0.01;
    return 0.0001;
}

} // namespace

TradeProductParam TradeProductParam::FromSymbol(const PXR9_DATA_SYMBOL& symbol, const CString& goldCode,
                                                const CString& silverCode)
{
    const CString displayName = pxr9::trading::SymbolDisplayName(symbol);
    TradeProductParam param;
    param.name = CStringToAnsi(displayName);
    param.source = pxr9::trading::SymbolSourceAnsi(symbol);
    param.minVolume = symbol.minvolume;
    param.maxVolume = symbol.maxvolume;
    param.volumeStep = symbol.volumestep;
    param.buyInterest = static_cast<float>(symbol.buyinterest);
    param.sellInterest = static_cast<float>(symbol.sellinterest);
    param.contract = symbol.contractsize;
    param.spreadBuy = symbol.spread;
    param.spreadSell = symbol.spread2;
    param.digits = symbol.digits;
    param.pipsRatio = symbol.pipsratio;
    param.largePipsRatio = symbol.largepipsratio;
    // A record without a pips ratio counts its stop level in points.
    const std::uint32_t ratio = pxr9::trading::EffectivePipsRatio(symbol);
    // Casting before dividing keeps the fraction: a stop level of 55 with ratio 10 gives 5.5.
    param.stopDistance = param.stopDistance2 =
        static_cast<float>(static_cast<double>(symbol.stoplevel) / static_cast<double>(ratio == 0 ? 1 : ratio));
    param.tradable = symbol.tradestate;
    param.enable = symbol.enable;
    param.interestKind = symbol.interestkind;
    param.wideName = displayName;
    param.digits2 = symbol.digits;
    // Starts from the default of 1.0, so 3 digits give about 0.001. It must finish before
    // PriceStepOf is called, as gold takes point as its step.
    for (int i = 0; i < symbol.digits; ++i)
        param.point *= 0.1;
    for (double figure : symbol.volumes.Get())
        param.volumes.push_back(static_cast<float>(figure));
    param.priceStep = PriceStepOf(displayName, param.point, goldCode, silverCode);
    return param;
}

namespace pxr9::trading {

TradeProductParams& TradeProductParams::Instance()
{
    static TradeProductParams params;
    return params;
}

void TradeProductParams::Add(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes)
{
    TradeProductParam param = TradeProductParam::FromSymbol(symbol, codes.gold, codes.silver);
    // Copied out because the next call may move param, name included, into the map.
    const std::string key = param.name;
    m_params.try_emplace(key, std::move(param));
}

void TradeProductParams::Update(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes)
{
    TradeProductParam param = TradeProductParam::FromSymbol(symbol, codes.gold, codes.silver);
    const auto found = m_params.find(param.name);
    if (found != m_params.end())
        found->second = std::move(param);
}

// The pointer survives later Add calls, as map nodes stay in place, but Update overwrites the
// record behind it.
const TradeProductParam* TradeProductParams::Find(const std::string& displayName) const
{
    const auto found = m_params.find(displayName);
    return found == m_params.end() ? nullptr : &found->second;
}

void TradeProductParams::Clear()
{
    m_params.clear();
}

} // namespace pxr9::trading
