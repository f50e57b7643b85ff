/*
 * Builds the trade server's tables from the symbol catalog once, then answers lookups and list
 * requests from them. The constructor's order matters: trade times and margin levels refer to
 * symbols by the ids AddSymbols hands out, so the symbols must be in place first. Groups share one
 * set of stored symbol records, and each copy gets its group id on the way out. ChangeSymbol edits
 * the stored record, so later lists and lookups show the new value.
 */
#include "sim/lib/TradeCatalog.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <cmath>

namespace pxr9::sim {
namespace {

// Contract terms by category: contract size, margin per lot, commission per lot.
struct ContractTerms
{
    std::uint32_t contractSize;
    // In USD, the margin currency of every record; AddSymbols derives the maintenance, stop-out
    // and holiday margins from it.
    std::uint32_t marginPerLot;
    double commissionPerLot;
};

// Gold and silver are told apart by code because they share a category but not a contract size.
// The indices take the default, and so would a metal with another code.
ContractTerms TermsOf(const SymbolSpec& spec)
{
    if (spec.code == "XAUUSD")
        return {100, 1000, 10.0};
    if (spec.code == "XAGUSD")
        return {5000, 1500, 10.0};
    switch (spec.categoryKey) {
    case kCategoryForex:
    case kCategoryOtherCurrencies:
        return {100000, 1000, 7.0};
    case kCategoryDollarIndex:
    case kCategoryEnergy:
        return {1000, 1000, 5.0};
    default:
        return {1, 500, 2.0};
    }
}

// "EURUSD" -> EUR and USD; metals, the dollar index, oil and indices count in USD.
std::pair<std::string, std::string> CurrenciesOf(const SymbolSpec& spec)
{
    // "XAUUSD" gives XAU and USD, "USDJPY" gives USD and JPY. A code in these categories needs six
    // characters; with fewer than three, substr throws.
    if (spec.categoryKey == kCategoryForex || spec.categoryKey == kCategoryOtherCurrencies ||
        spec.categoryKey == kCategoryMetals)
        return {spec.code.substr(0, 3), spec.code.substr(3, 3)};
    return {spec.code, "USD"};
}

// Takes the hash so far, so calls can be chained: start from kFnvOffset and pass each result to
// the next call.
std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes)
{
    for (const char byte : bytes) {
        // Without the cast a negative char would be sign-extended and flip the hash's upper bits,
        // making the result depend on the platform's char.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The quote code as text: the code id's bytes up to the first zero.
std::string SourceText(std::int32_t codeId)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 0x00313031 gives "1", "0", "1" and then stops at the zero. A source
        // of four characters has no zero byte and ends with the loop.
        const char byte = static_cast<char>((static_cast<std::uint32_t>(codeId) >> (8 * i)) & 0xFF);
        if (byte == '\0')
            break;
        text.push_back(byte);
    }
    return text;
}

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kTermsSetFrom = 1735790400; // 2025-01-02 04:00 UTC
constexpr std::uint64_t kTermsSetStep = 3600;
constexpr std::uint32_t kWholeDayMinutes = 1440;

} // namespace

double TradeSymbol::Point() const
{
    // May differ from LowestPrice in the last bit, since that one divides, so don't test the two
    // for equality.
    return std::pow(10.0, -spec->digits);
}

// Divided rather than multiplied by the point, so a limit typed at the symbol's digits
// ("0.00001", "10000000000") is the very number compared.
double TradeSymbol::LowestPrice() const
{
    return 1.0 / std::pow(10.0, spec->digits);
}

double TradeSymbol::HighestPrice() const
{
    // At 5 digits this is 10000000, at 2 digits 10000000000.
    return kMaxPricePoints / std::pow(10.0, spec->digits);
}

TradeCatalog::TradeCatalog(const SymbolCatalog& symbols, const std::map<std::string, std::string>& symbolNames)
{
    // Only the tiered group gives the fourth value, tieredMargin; the others keep its default of
    // false. GroupRecord passes it on as levelmargin.
    m_groups = {{kDemoGroup, L"demo-fx", L"USD"},
                {kRealGroup, L"real-fx", L"USD"},
                {kTieredGroup, L"demo-tiered", L"HKD", true},
                {kYuanGroup, L"demo-cny", L"CNY"}};
    AddSymbols(symbols, symbolNames);
    AddTradeTimes();
    AddHolidays();
    AddMarginLevels();
}

// Ids count from 1 in the catalog's order, so a symbol inserted in the middle renumbers those
// after it. The list version is a running hash over the trade name, contract size and digits of
// each symbol in turn.
void TradeCatalog::AddSymbols(const SymbolCatalog& symbols, const std::map<std::string, std::string>& symbolNames)
{
    std::uint64_t version = kFnvOffset;
    std::uint32_t nextId = 1;
    for (const SymbolSpec& spec : symbols.All()) {
        const ContractTerms terms = TermsOf(spec);
        const auto [base, profit] = CurrenciesOf(spec);
        TradeSymbol symbol;
        // Points into the catalog's own vector, so besides outliving this object that vector must
        // not be reallocated.
        symbol.spec = &spec;
        const auto renamed = symbolNames.find(spec.code);
        symbol.name = renamed == symbolNames.end() ? spec.code : renamed->second;
        symbol.profitCurrency = profit;
        symbol.commissionPerLot = terms.commissionPerLot;

        PXR9_DATA_SYMBOL& record = symbol.record;
        record.id = nextId++;
        record.name.Set(core::Utf8ToWide(symbol.name));
        // Taken from the code id rather than the name, so a renamed symbol keeps its link to the
        // feed's quote.
        record.source.Set(core::Utf8ToWide(SourceText(spec.codeId)));
        record.enable = 1;
        record.digits = static_cast<std::uint8_t>(spec.digits);
        record.contractsize = terms.contractSize;
        // In points: a spread of 0.0003 at 5 digits becomes 30. Rounding matters because the
        // product can land just below a whole number, where truncation would lose a point. The
        // result has to fit 16 bits, at most 32767 points.
        record.spread = static_cast<std::int16_t>(std::lround(spec.spread * std::pow(10.0, spec.digits)));
        record.spread2 = 0; // the whole spread lies above the feed's price (its bid)
        record.margininit = terms.marginPerLot;
        // Integer division: a margin of 1000 gives 500 for maintenance and 250 for stop-out. The
        // holiday margins are twice as high, at 2000, 1000 and 500.
        record.marginmaint = terms.marginPerLot / 2;
        record.marginstopout = terms.marginPerLot / 4;
        record.holidayinit = terms.marginPerLot * 2;
        record.holidaymaint = terms.marginPerLot;
        record.holidaystopout = terms.marginPerLot / 2;
        record.minvolume = 0.01;
        record.volumestep = 0.01;
        record.maxvolume = 50;
        record.volumes.Set({0.01, 0.1, 0.5, 1.0, 5.0});
        record.stoplevel = 10;
        record.maxstoplevel = 100000;
        // The spec holds 16 bits and this field takes eight, so a ratio has to stay within 255.
        record.pipsratio = static_cast<std::uint8_t>(spec.pipsRatio);
        record.buyinterest = -2.5;
        record.sellinterest = 0.5;
        record.tripleinterestday = 3;
        record.basecurrency.Set(core::Utf8ToWide(base));
        record.profitcurrency.Set(core::Utf8ToWide(profit));
        record.margincurrency.Set(L"USD");
        record.tradestate = 1;
        record.range = 50;
        // When the symbol's terms were last set: an hour apart from one symbol to the next.
        record.starttime = kTermsSetFrom + (record.id - 1) * kTermsSetStep;
        record.displayname.Set(core::Utf8ToWide(spec.code));
        version = Fnv1a(version, symbol.name);
        version = Fnv1a(version, std::to_string(terms.contractSize) + "/" + std::to_string(spec.digits));
        // Moved last, because record refers into symbol and the hash above still reads its name.
        m_symbols.push_back(std::move(symbol));
    }
    m_symbolListVersion = version;
}

// Needs the symbols' ids. Row ids run on across symbols, seven to each: the first symbol has 1 to
// 7, the second 8 to 14.
void TradeCatalog::AddTradeTimes()
{
    // Every symbol trades the whole day, every day, as the feed quotes it.
    std::uint32_t nextId = 1;
    for (const TradeSymbol& symbol : m_symbols) {
        for (std::uint8_t weekday = 0; weekday < 7; ++weekday) {
            PXR9_TRADETIME_INFO time;
            time.id = nextId++;
            time.symbolid = symbol.record.id;
            time.weekday = weekday;
            time.begin = 0;
            time.end = static_cast<std::int16_t>(kWholeDayMinutes);
            time.Enable = 1;
            m_tradeTimes.push_back(std::move(time));
        }
    }
    // Each symbol has the same hours, so the number of rows is enough to describe the list: ten
    // symbols hash "whole-day/70". Hours that differ by symbol would have to go into this text as
    // well.
    m_tradeTimeListVersion = Fnv1a(kFnvOffset, "whole-day/" + std::to_string(m_tradeTimes.size()));
}

void TradeCatalog::AddHolidays()
{
    PXR9_HOLIDAY_INFO newYear;
    newYear.id = 1;
    newYear.FromTime = 1735689600; // 2025-01-01 00:00 UTC
    // 86400 seconds after FromTime, one full day.
    newYear.ToTime = 1735776000;
    newYear.Enable = 1;
    newYear.name.Set(L"New Year");
    m_holidays.push_back(std::move(newYear));
}

void TradeCatalog::AddMarginLevels()
{
    // Tiered margins of gold, silver and the euro: a larger position needs more margin per lot.
    struct Tier
    {
        const char* symbol;
        double from;
        double to;
        double margin;
    };
    // A symbol's ranges join up, the upper bound of one being the lower bound of the next.
    static constexpr Tier kTiers[] = {{"XAUUSD", 0, 10, 1000}, {"XAUUSD", 10, 50, 2000}, {"XAGUSD", 0, 10, 100},
                                      {"XAGUSD", 10, 50, 200}, {"EURUSD", 0, 20, 1000},  {"EURUSD", 20, 50, 1500}};
    std::uint32_t nextId = 1;
    for (const Tier& tier : kTiers) {
        // Found by code, so a renamed symbol keeps its tiers. A code the catalog lacks is skipped
        // before an id is taken, which keeps the ids consecutive.
        const TradeSymbol* symbol = FindSymbolByCode(tier.symbol);
        if (symbol == nullptr)
            continue;
        PXR9_SYMBOL_MARGIN_LEVEL level;
        level.uID = nextId++;
        level.symbolid = symbol->record.id;
        level.RangeMin = tier.from;
        level.rangeMax = tier.to;
        level.MarginInit = tier.margin;
        level.MarginMaint = tier.margin / 2;
        level.status = 1;
        m_marginLevels.push_back(std::move(level));
    }
}

// The pointer leads into m_symbols, which doesn't grow after construction, so it stays valid with
// the catalog and shows later changes by ChangeSymbol.
const TradeSymbol* TradeCatalog::FindSymbol(const std::string& name) const
{
    const auto found = std::find_if(m_symbols.begin(), m_symbols.end(),
                                    [&](const TradeSymbol& symbol) { return symbol.name == name; });
    return found == m_symbols.end() ? nullptr : &*found;
}

const TradeSymbol* TradeCatalog::FindSymbolByCode(const std::string& code) const
{
    const auto found = std::find_if(m_symbols.begin(), m_symbols.end(),
                                    [&](const TradeSymbol& symbol) { return symbol.spec->code == code; });
    return found == m_symbols.end() ? nullptr : &*found;
}

std::optional<PXR9_DATA_SYMBOL> TradeCatalog::ChangeSymbol(const std::string& name, const std::string& field,
                                                           std::uint32_t value)
{
    // Searches again rather than calling FindSymbol, which returns a const symbol that couldn't be
    // edited.
    const auto found = std::find_if(m_symbols.begin(), m_symbols.end(),
                                    [&](const TradeSymbol& symbol) { return symbol.name == name; });
    if (found == m_symbols.end())
        return std::nullopt;
    PXR9_DATA_SYMBOL& record = found->record;
    // The range check is part of each condition, so a value that doesn't fit falls through to the
    // last branch and is refused like an unknown field, with the record untouched. Unchecked, an
    // enable of 256 would be stored as 0.
    if (field == "enable" && value <= 0xFF)
        record.enable = static_cast<std::uint8_t>(value);
    else if (field == "tradestate" && value <= 0xFF)
        record.tradestate = static_cast<std::uint8_t>(value);
    else if (field == "stoplevel")
        record.stoplevel = value;
    else if (field == "maxstoplevel")
        record.maxstoplevel = value;
    else if (field == "type" && value <= 0xFF)
        record.type = static_cast<std::uint8_t>(value);
    else if (field == "starttime")
        record.starttime = value;
    else if (field == "endtime")
        record.endtime = value;
    else if (field == "contractsize" && value > 0)
        record.contractsize = value;
    else
        return std::nullopt;
    return record;
}

const TradeGroup* TradeCatalog::FindGroup(std::uint32_t id) const
{
    const auto found =
        std::find_if(m_groups.begin(), m_groups.end(), [&](const TradeGroup& group) { return group.id == id; });
    return found == m_groups.end() ? nullptr : &*found;
}

std::vector<PXR9_DATA_SYMBOL> TradeCatalog::GroupSymbols(std::uint32_t groupId) const
{
    return GroupSymbolPage(groupId, {}).records;
}

ListPage<PXR9_DATA_SYMBOL> TradeCatalog::GroupSymbolPage(std::uint32_t groupId, ListRange range) const
{
    // Every group lists the same symbols. The id is set on a copy, so the stored record stays free
    // of any group.
    return MakePage<PXR9_DATA_SYMBOL>(m_symbols, range, [groupId](const TradeSymbol& symbol) {
        PXR9_DATA_SYMBOL record(symbol.record);
        record.groupid = groupId;
        return record;
    });
}

PXR9_GROUP_INFO TradeCatalog::GroupRecord(std::uint32_t groupId) const
{
    // An unknown group leaves this record as constructed instead of reporting an error; a caller
    // that must tell the difference asks FindGroup.
    PXR9_GROUP_INFO record;
    if (const TradeGroup* group = FindGroup(groupId)) {
        record.id = group->id;
        record.name.Set(group->name);
        record.currency.Set(group->currency);
        record.levelmargin = group->tieredMargin ? 1 : 0;
        record.company.Set(L"PXR9 Sim");
    }
    return record;
}

PXR9_GROUP_LIST_VERSION_ITEM TradeCatalog::ListVersions() const
{
    PXR9_GROUP_LIST_VERSION_ITEM versions;
    versions.symbollistid = kSymbolListId;
    // Both versions are hashes of list contents with no clock or random part, so a restart with
    // the same symbols and names reports the same numbers.
    versions.symbollistversion = m_symbolListVersion;
    versions.tradetimelistid = kTradeTimeListId;
    versions.tradetimelistversion = m_tradeTimeListVersion;
    return versions;
}

} // namespace pxr9::sim
