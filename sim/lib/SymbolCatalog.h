#pragma once
// The symbols the local broker quotes and trades: metals, FX pairs, the dollar index, oil and
// stock indices, with their feed code ids, categories, names and the parameters of their
// simulated prices. Code ids are the little-endian bytes of a short source text ("101" ->
// 0x00313031), the form the trade side's symbol records use to name their quote.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::sim {

// Category keys: market kind 8 (the broker's contracts) with one class per group.
inline constexpr std::uint32_t kCategoryMetals = 0x080301;
inline constexpr std::uint32_t kCategoryForex = 0x080302;
inline constexpr std::uint32_t kCategoryDollarIndex = 0x080303;
inline constexpr std::uint32_t kCategoryEnergy = 0x080304;
inline constexpr std::uint32_t kCategoryIndices = 0x080305;
// Currency pairs the terminal's boards and its start-up quote lists leave out.
inline constexpr std::uint32_t kCategoryOtherCurrencies = 0x080306;

struct SymbolSpec
{
    std::int32_t codeId = 0;
    std::string code;
    std::string englishName;     // the currency pairs' are their codes
    std::string simplifiedName;  // UTF-8
    std::string traditionalName; // UTF-8
    std::uint32_t categoryKey = 0;
    int digits = 0;
    std::uint16_t pipsRatio = 1;
    double basePrice = 0;       // level the simulated price wanders around
    double dailyVolatility = 0; // typical relative move in a day
    double spread = 0;          // ask - bid, in price units
    double volumePerMinute = 0; // typical traded volume of a minute
};

class SymbolCatalog final
{
public:
    // The broker's standard symbol list.
    SymbolCatalog();
    // The standard list and `count` synthetic index contracts ("SYN0000", "SYN0001", ...), each on
    // a code id of its own, so load tests can list thousands of symbols; at most
    // MaxSyntheticSymbols() (std::length_error beyond).
    [[nodiscard]] static SymbolCatalog WithSyntheticSymbols(std::size_t count);
    // The feed sends its dictionary in one delivery of at most barfetch::kMaxDictSymbols symbols (a
    // terminal refuses a larger one, and with it the whole feed): that many in all, standard ones
    // included.
    [[nodiscard]] static std::size_t MaxSyntheticSymbols();

    [[nodiscard]] const std::vector<SymbolSpec>& All() const { return m_symbols; }
    [[nodiscard]] const SymbolSpec* Find(std::int32_t codeId) const;
    // By code ("XAUUSD"); null when none has it.
    [[nodiscard]] const SymbolSpec* FindCode(std::string_view code) const;
    // The symbols filed under a category key; a key whose two lower bytes are 0 names a whole
    // market kind. In code-id order.
    [[nodiscard]] std::vector<const SymbolSpec*> InCategory(std::uint32_t categoryKey) const;

    // The code id of a source text of up to four characters.
    [[nodiscard]] static std::int32_t MakeCodeId(std::string_view source);

private:
    std::vector<SymbolSpec> m_symbols;
};

} // namespace pxr9::sim
