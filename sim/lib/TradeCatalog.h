#pragma once
// What the broker's trade server offers: a trade symbol for every symbol of the feed's catalog
// (named by its code, quoted by the feed's code id), the user groups, the weekly trade times, the
// holidays and the margin levels, with the ids and versions of the group lists. Built once from
// the symbol catalog; afterwards only the operator changes a symbol's trading fields.

#include "outside/qkconnect/SymbolRecords.h"
#include "sim/lib/ListPage.h"
#include "sim/lib/SymbolCatalog.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::sim {

struct TradeSymbol
{
    const SymbolSpec* spec = nullptr;
    PXR9_DATA_SYMBOL record; // as listed to a group, without the group id
    std::string name;        // the trade name (the symbol's code)
    std::string profitCurrency;
    double commissionPerLot = 0; // charged when a position is closed, in the account currency
    // A price at most this many points: written at the symbol's digits it keeps every digit in a
    // double, and whatever a position at it is worth stays a finite amount.
    static constexpr double kMaxPricePoints = 1e12;

    [[nodiscard]] double Point() const;
    // The lowest and highest price the symbol can have: one point, and kMaxPricePoints points.
    [[nodiscard]] double LowestPrice() const;
    [[nodiscard]] double HighestPrice() const;
};

struct TradeGroup
{
    std::uint32_t id = 0;
    std::wstring name;
    std::wstring currency;
    bool tieredMargin = false; // margins follow the symbols' margin levels
};

class TradeCatalog final
{
public:
    static constexpr std::uint32_t kDemoGroup = 1;
    static constexpr std::uint32_t kRealGroup = 2;
    // A demo group in Hong Kong dollars whose margins follow the symbols' margin levels.
    static constexpr std::uint32_t kTieredGroup = 3;
    // A demo group kept in Chinese yuan: the terminal converts its USD margins at the USDCNY rate.
    static constexpr std::uint32_t kYuanGroup = 4;
    static constexpr std::uint16_t kSymbolListId = 1;
    static constexpr std::uint16_t kTradeTimeListId = 2;

    // The symbols must outlive the catalog. `symbolNames` gives a symbol (by its code) the name the
    // broker trades it under, the code staying its display name; the others trade under their code.
    explicit TradeCatalog(const SymbolCatalog& symbols, const std::map<std::string, std::string>& symbolNames = {});

    [[nodiscard]] const std::vector<TradeSymbol>& Symbols() const { return m_symbols; }
    // By the name the broker trades it under.
    [[nodiscard]] const TradeSymbol* FindSymbol(const std::string& name) const;
    // By its code ("USDJPY"), whatever name it trades under.
    [[nodiscard]] const TradeSymbol* FindSymbolByCode(const std::string& code) const;
    [[nodiscard]] const TradeGroup* FindGroup(std::uint32_t id) const;

    // The symbol records of a group's list, in symbol-id order.
    [[nodiscard]] std::vector<PXR9_DATA_SYMBOL> GroupSymbols(std::uint32_t groupId) const;
    // The run of a group's symbol list that the range covers.
    [[nodiscard]] ListPage<PXR9_DATA_SYMBOL> GroupSymbolPage(std::uint32_t groupId, ListRange range) const;
    [[nodiscard]] PXR9_GROUP_INFO GroupRecord(std::uint32_t groupId) const;
    [[nodiscard]] const std::vector<PXR9_TRADETIME_INFO>& TradeTimes() const { return m_tradeTimes; }
    [[nodiscard]] const std::vector<PXR9_HOLIDAY_INFO>& Holidays() const { return m_holidays; }
    [[nodiscard]] const std::vector<PXR9_SYMBOL_MARGIN_LEVEL>& MarginLevels() const { return m_marginLevels; }
    [[nodiscard]] PXR9_GROUP_LIST_VERSION_ITEM ListVersions() const;

    // Sets one trading field of a symbol: "enable", "tradestate", "stoplevel",
    // "maxstoplevel", "type", the validity window's "starttime" and "endtime" (seconds) or a
    // positive "contractsize" (the broker values its positions with it from then on).
    // The symbol's record as it is now; none for an unknown symbol or field.
    std::optional<PXR9_DATA_SYMBOL> ChangeSymbol(const std::string& name, const std::string& field,
                                                 std::uint32_t value);

private:
    void AddSymbols(const SymbolCatalog& symbols, const std::map<std::string, std::string>& symbolNames);
    void AddTradeTimes();
    void AddHolidays();
    void AddMarginLevels();

    std::vector<TradeSymbol> m_symbols;
    std::vector<TradeGroup> m_groups;
    std::vector<PXR9_TRADETIME_INFO> m_tradeTimes;
    std::vector<PXR9_HOLIDAY_INFO> m_holidays;
    std::vector<PXR9_SYMBOL_MARGIN_LEVEL> m_marginLevels;
    std::uint64_t m_symbolListVersion = 0;
    std::uint64_t m_tradeTimeListVersion = 0;
};

} // namespace pxr9::sim
