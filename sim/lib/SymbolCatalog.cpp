/*
 * Holds the symbols the broker offers: a fixed table of standard ones, plus generated ones on
 * request. Each symbol is keyed by a code id packed from a short source text, and the list is kept
 * sorted by that id because Find searches it by halving. Whatever adds symbols must therefore sort
 * again before the catalog is used, as both the constructor and WithSyntheticSymbols do. The
 * lookups return pointers into the catalog's own list, so these must not outlive it.
 */
#include "sim/lib/SymbolCatalog.h"

#include "outside/barfetch/FeedProtocol.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <stdexcept>

namespace pxr9::sim {
namespace {

struct Row
{
    // Packed into the code id by MakeCodeId, so it must be unique in the table and at most four
    // characters long.
    const char* source;
    const char* code;
    const char* englishName;
    const char* simplifiedName;
    const char* traditionalName;
    std::uint32_t categoryKey;
    int digits;
    std::uint16_t pipsRatio;
    double basePrice;
    double dailyVolatility;
    double spread;
    double volumePerMinute;
};

// clang-format off
constexpr Row kRows[] = {
    {"101", "XAUUSD",  "Spot Gold",       "现货黄金",       "現貨黃金",       kCategoryMetals,      2, 10, 2030.0,  0.009, 0.35,    120},
    {"102", "XAGUSD",  "Spot Silver",     "现货白银",       "現貨白銀",       kCategoryMetals,      3, 10, 23.5,    0.014, 0.030,   80},
    {"111", "EURUSD",  "EURUSD",          "欧元美元",       "歐元美元",       kCategoryForex,       5, 10, 1.0900,  0.005, 0.00012, 300},
    {"112", "GBPUSD",  "GBPUSD",          "英镑美元",       "英鎊美元",       kCategoryForex,       5, 10, 1.2700,  0.006, 0.00018, 200},
    {"113", "USDJPY",  "USDJPY",          "美元日元",       "美元日圓",       kCategoryForex,       3, 10, 148.50,  0.006, 0.015,   250},
    {"114", "AUDUSD",  "AUDUSD",          "澳元美元",       "澳元美元",       kCategoryForex,       5, 10, 0.6600,  0.007, 0.00015, 150},
    {"115", "USDCHF",  "USDCHF",          "美元瑞郎",       "美元瑞郎",       kCategoryForex,       5, 10, 0.8700,  0.005, 0.00018, 100},
    {"116", "USDCAD",  "USDCAD",          "美元加元",       "美元加元",       kCategoryForex,       5, 10, 1.3500,  0.005, 0.00020, 100},
    {"117", "NZDUSD",  "NZDUSD",          "纽元美元",       "紐元美元",       kCategoryForex,       5, 10, 0.6100,  0.007, 0.00020, 80},
    {"118", "EURJPY",  "EURJPY",          "欧元日元",       "歐元日圓",       kCategoryForex,       3, 10, 161.80,  0.007, 0.025,   90},
    {"119", "USDCNH",  "USDCNH",          "美元离岸人民币", "美元離岸人民幣", kCategoryForex,       4, 10, 7.2000,  0.003, 0.0030,  60},
    {"121", "USDCNY",  "USDCNY",          "美元人民币",     "美元人民幣",     kCategoryForex,       4, 10, 7.1500,  0.002, 0.0020,  40},
    // Its profit in Singapore dollars converts through USDSGD, of a class that no board page lists
    // and the terminal does not ask quotes of at its start.
    {"129", "EURSGD",  "EURSGD",          "欧元新加坡元",   "歐元新加坡元",   kCategoryForex,       5, 10, 1.4650,  0.005, 0.00040, 60},
    {"139", "USDSGD",  "USDSGD",          "美元新加坡元",   "美元新加坡元",   kCategoryOtherCurrencies, 5, 10, 1.3450, 0.004, 0.00030, 60},
    {"131", "USDX",    "US Dollar Index", "美元指数",       "美元指數",       kCategoryDollarIndex, 3, 1,  103.20,  0.004, 0.030,   50},
    {"141", "UKOIL",   "Brent Crude Oil", "布伦特原油",     "布倫特原油",     kCategoryEnergy,      2, 1,  80.50,   0.018, 0.04,    150},
    {"142", "USOIL",   "US Crude Oil",    "美国原油",       "美國原油",       kCategoryEnergy,      2, 1,  75.80,   0.019, 0.04,    180},
    {"151", "DJ30",    "Dow Jones 30",    "道琼斯指数",     "道瓊斯指數",     kCategoryIndices,     1, 1,  37500.0, 0.008, 3.0,     60},
    {"152", "HK50",    "Hang Seng Index", "恒生指数",       "恆生指數",       kCategoryIndices,     1, 1,  16800.0, 0.012, 6.0,     50},
    {"153", "SP500",   "S&P 500",         "标普500指数",    "標普500指數",    kCategoryIndices,     2, 1,  4750.0,  0.008, 0.50,    70},
    {"154", "TECH100", "Nasdaq 100",      "纳斯达克100指数","納斯達克100指數",kCategoryIndices,     2, 1,  16800.0, 0.011, 1.50,    70},
    {"155", "JPN225",  "Nikkei 225",      "日经225指数",    "日經225指數",    kCategoryIndices,     1, 1,  33500.0, 0.010, 10.0,    40},
    {"156", "CHINA50", "FTSE China A50",  "富时中国A50指数","富時中國A50指數",kCategoryIndices,     1, 1,  11800.0, 0.011, 5.0,     40},
};
// clang-format on

} // namespace

SymbolCatalog::SymbolCatalog()
{
    for (const Row& row : kRows) {
        SymbolSpec spec;
        spec.codeId = MakeCodeId(row.source);
        spec.code = row.code;
        spec.englishName = row.englishName;
        spec.simplifiedName = row.simplifiedName;
        spec.traditionalName = row.traditionalName;
        spec.categoryKey = row.categoryKey;
        spec.digits = row.digits;
        spec.pipsRatio = row.pipsRatio;
        spec.basePrice = row.basePrice;
        spec.dailyVolatility = row.dailyVolatility;
        spec.spread = row.spread;
        spec.volumePerMinute = row.volumePerMinute;
        m_symbols.push_back(std::move(spec));
    }
    // The table's order is not the id order, because the last character of the source weighs most:
    // "111" packs to 0x313131 and so comes before "102", which packs to 0x323031. Without this
    // sort Find would miss symbols.
    std::sort(m_symbols.begin(), m_symbols.end(),
              [](const SymbolSpec& a, const SymbolSpec& b) { return a.codeId < b.codeId; });
}

std::size_t SymbolCatalog::MaxSyntheticSymbols()
{
    // What the dictionary's limit leaves after the standard rows, so that both kinds together
    // never exceed kMaxDictSymbols.
    return static_cast<std::size_t>(barfetch::kMaxDictSymbols) - std::size(kRows);
}

SymbolCatalog SymbolCatalog::WithSyntheticSymbols(std::size_t count)
{
    // Source texts "Z" + three base-36 digits: 46,656 code ids that no standard symbol uses, more
    // than the dictionary carries.
    constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr std::size_t kBase = kDigits.size();
    static_assert(kBase * kBase * kBase >= barfetch::kMaxDictSymbols);
    // Checked before anything is built: a larger count throws instead of being cut down, and a
    // count of 0 gives just the standard symbols.
    if (count > MaxSyntheticSymbols())
        throw std::length_error("at most " + std::to_string(MaxSyntheticSymbols()) + " synthetic symbols");
    SymbolCatalog catalog;
    for (std::size_t i = 0; i < count; ++i) {
        // Writes i in base 36, most significant digit first: 36 gives "Z010" and 1295 gives
        // "Z0ZZ". Standard sources start with "1", so the leading "Z" alone keeps the ids apart.
        const std::string source{'Z', kDigits[i / (kBase * kBase) % kBase], kDigits[i / kBase % kBase],
                                 kDigits[i % kBase]};
        char code[32];
        // Four digits are a minimum width, not a limit: 36 becomes "SYN0036" and 10000 becomes
        // "SYN10000".
        std::snprintf(code, sizeof code, "SYN%04zu", i);
        SymbolSpec spec;
        spec.codeId = MakeCodeId(source);
        spec.code = code;
        spec.englishName = code;
        spec.simplifiedName = code;
        spec.traditionalName = code;
        spec.categoryKey = kCategoryIndices;
        spec.digits = 2;
        // Spreads the base prices over 100 to 999, then repeats: symbol 950 starts at 150 again.
        spec.basePrice = 100.0 + static_cast<double>(i % 900);
        spec.dailyVolatility = 0.01;
        spec.spread = 0.10;
        spec.volumePerMinute = 10;
        catalog.m_symbols.push_back(std::move(spec));
    }
    // The new symbols were appended after the sorted standard ones, and not in id order
    // themselves: "Z010" packs to a smaller id than "Z001".
    std::sort(catalog.m_symbols.begin(), catalog.m_symbols.end(),
              [](const SymbolSpec& a, const SymbolSpec& b) { return a.codeId < b.codeId; });
    return catalog;
}

const SymbolSpec* SymbolCatalog::Find(std::int32_t codeId) const
{
    // lower_bound gives the first symbol whose id is not below codeId, which may be a larger one
    // or the end; hence both checks before it counts as found. An unknown id gives null.
    const auto found = std::lower_bound(m_symbols.begin(), m_symbols.end(), codeId,
                                        [](const SymbolSpec& spec, std::int32_t id) { return spec.codeId < id; });
    return found != m_symbols.end() && found->codeId == codeId ? &*found : nullptr;
}

const SymbolSpec* SymbolCatalog::FindCode(std::string_view code) const
{
    // The list is ordered by id, not by code, so this has to go through it one by one. The match
    // is exact, including case, and an unknown code gives null.
    const auto found =
        std::find_if(m_symbols.begin(), m_symbols.end(), [code](const SymbolSpec& spec) { return spec.code == code; });
    return found != m_symbols.end() ? &*found : nullptr;
}

std::vector<const SymbolSpec*> SymbolCatalog::InCategory(std::uint32_t categoryKey) const
{
    // Only the low 24 bits of the requested key count: the top one of these three bytes is the
    // kind, the lower two the class within it. With a zero class the whole kind is meant, so
    // 0x020000 matches both 0x020001 and 0x020005, while 0x020001 matches only itself. No match
    // gives an empty list; otherwise the symbols come in id order.
    const std::uint32_t key = categoryKey & 0xFFFFFF;
    const bool wholeKind = (key & 0xFFFF) == 0;
    std::vector<const SymbolSpec*> symbols;
    for (const SymbolSpec& spec : m_symbols) {
        if (wholeKind ? (spec.categoryKey & 0xFF0000) == key : spec.categoryKey == key)
            symbols.push_back(&spec);
    }
    return symbols;
}

std::int32_t SymbolCatalog::MakeCodeId(std::string_view source)
{
    assert(source.size() <= 4);
    std::uint32_t id = 0;
    // The first character goes into the lowest byte: "101" becomes 0x31 | 0x30 << 8 | 0x31 << 16 =
    // 0x313031, and shorter texts leave the upper bytes zero. The cast through unsigned char stops
    // a character above 0x7F from being sign-extended over the other bytes. Where assert is
    // compiled out, characters after the fourth are ignored, so longer texts with the same start
    // would share an id.
    for (std::size_t i = 0; i < source.size() && i < 4; ++i)
        id |= static_cast<std::uint32_t>(static_cast<unsigned char>(source[i])) << (8 * i);
    return static_cast<std::int32_t>(id);
}

} // namespace pxr9::sim
