#pragma once
// Turns one quote row into the look of its cells: text, text colour, tile background, change mark.
// The market byte of the row's category picks the formatter (1 to 3 the exchange quote formatter,
// 4 and 8 the trade-product formatter); the column's field id picks the rule inside it. Plain
// logic: the caller gathers what the trade side knows of the code (QuoteRowFacts) and the theme,
// and applies the result to its grid.

#include "quotes/logic/QuoteMemory.h"
#include "quotes/logic/QuoteTheme.h"

#include "marketdata/MarketItem.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <optional>

namespace pxr9::quotes {

// What the trade side and the dictionary know of a row's code.
struct QuoteRowFacts
{
    int digits = 3;          // price digits of the trade symbol (3 when unknown)
    bool hasProduct = false; // the trade store has a product with a symbol record
    int pipsRatio = 0;       // GetPipsRatio of the symbol record, 0 without one
    double sellRate = 0;     // percent
    double buyRate = 0;
    std::int64_t productTime = 0;
    std::optional<double> quickQuantity; // when the product may be opened
    CString codeText;                    // what the code column shows
    CString nameText;                    // the name in the user's name mode; empty keeps the row's name
    CString stateTexts[2];               // field 1046: flag 1, otherwise
    CString noSellText;                  // market 2: a sell price of 1e9
};

enum class CellFont
{
    Default, // the cell keeps the font the row set-up gave it
    BuySell, // the buy/sell font
    Shared,  // the all-zero font the trade lists use
};

struct QuoteCellLook
{
    CString text;
    std::optional<COLORREF> textColor;  // empty: leave as it is
    std::optional<COLORREF> background; // empty: leave as it is
    bool changed = false;               // mark the cell as changed (flash)
    bool clickable = false;             // a buy or sell cell
    CellFont font = CellFont::Default;
};

class QuoteRowFormatter final
{
public:
    QuoteRowFormatter(const QuoteTheme& theme, CQuoteMemory& memory) : m_theme(theme), m_memory(memory) {}

    // The look of one cell; nullopt for a market whose rows are left as they are.
    [[nodiscard]] std::optional<QuoteCellLook> FormatCell(const MarketItem& item, int fieldId, int market,
                                                          const QuoteRowFacts& facts) const;
    // After every cell of the row was formatted: the code's memory takes the row's prices.
    void Remember(const MarketItem& item) const;

private:
    [[nodiscard]] QuoteCellLook FormatTradeProduct(const MarketItem& item, int fieldId,
                                                   const QuoteRowFacts& facts) const;
    [[nodiscard]] QuoteCellLook FormatExchangeQuote(const MarketItem& item, int fieldId, int market,
                                                    const QuoteRowFacts& facts) const;
    // The steps of an exchange quote's cell by kind of field; the no-data grey is laid over after.
    [[nodiscard]] QuoteCellLook ExchangePriceCell(const MarketItem& item, int fieldId, int market,
                                                  const QuoteRowFacts& facts) const;
    [[nodiscard]] QuoteCellLook ExchangeVolumeCell(const MarketItem& item, int fieldId, int market) const;
    [[nodiscard]] QuoteCellLook ExchangeRatioCell(const MarketInfo& quote, int fieldId, int market,
                                                  const QuoteRowFacts& facts) const;
    [[nodiscard]] QuoteCellLook ExchangeLabelCell(const MarketItem& item, int fieldId, int market,
                                                  const QuoteRowFacts& facts) const;
    [[nodiscard]] QuoteCellLook Tile(const MarketItem& item, int fieldId, const QuoteRowFacts& facts) const;
    [[nodiscard]] COLORREF VolumeColor(int codeId, int fieldId, float value) const;
    [[nodiscard]] COLORREF ChangeColor(float value) const;
    [[nodiscard]] COLORREF UpDown(int digits, float value, float reference) const;
    [[nodiscard]] bool LastChanged(const MarketItem& item) const;

    const QuoteTheme& m_theme;
    CQuoteMemory& m_memory;
};

// The spread of a buy and sell price in points of the pips ratio, with as many decimals as the
// ratio has digits beyond the first; "0" when it prints as nothing but zeros.
[[nodiscard]] CString FormatSpread(double buy, double sell, int digits, int pipsRatio);
// "%d-%d-%d %02d:%02d:%02d" of a UTC time in the display zone; "---" for 0 and -1.
[[nodiscard]] CString FormatQuoteTime(std::int64_t time);
// "%.2f%%" of a ratio x 100; "---" for the no-value marker.
[[nodiscard]] CString FormatRatio(float ratio);

} // namespace pxr9::quotes
