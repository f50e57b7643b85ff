#pragma once
// The mini mode's figures: the eight value texts and two colours of the account summary worked
// out from the trade store's figures, the margin warning that sounds once each time equity falls
// to the account's warning level, and the spread and price moves of its product grid. Plain values
// in, texts out: the window only paints them. UI thread.

#include "quotes/logic/QuoteHelpers.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <cstdint>

namespace pxr9::quotes {

inline constexpr std::size_t kMiniAccountRows = 8;

// What the summary is made from.
struct MiniAccountInput
{
    double balance = 0;
    double margin = 0;
    double warningLevel = 0; // the equity at which the margin warning sounds
    double floatingProfit = 0;
    CString userName;
    std::uint32_t login = 0;
    CString currency;
    bool live = false;   // trade and quote connections both up: the figures are current
    bool hidden = false; // the user hid the amounts
};

struct MiniAccountFigures
{
    // Rows: account, balance, equity, warning level, margin, free funds, floating profit, margin
    // ratio.
    std::array<CString, kMiniAccountRows> values;
    COLORREF equityColour = 0;
    COLORREF profitColour = 0;
};

inline constexpr const wchar_t* kHiddenAmount = L"******";

// The summary's texts; every row reads kHiddenAmount while hidden, rows 1 to 7 read "---" while
// not live. The two colours are the rise/fall colours of the equity's and the profit's sign.
[[nodiscard]] MiniAccountFigures ComputeMiniAccount(const MiniAccountInput& input);
// (balance + profit) / margin in percent with two decimals, worked out in double so that any
// ratio fits; "---" without margin (0.000001 or less).
[[nodiscard]] CString FormatMarginRatio(double balance, double profit, double margin);

// A price the quote does not hold: the feed's no-value marker, as in every field of a product
// that has no quote yet.
[[nodiscard]] bool IsMissingPrice(double price);
// A price cell's text: the price at the product's digits; "---" when it is missing or zero there.
[[nodiscard]] CString FormatMiniPrice(double price, int digits);
// The spread of a grid row in points ("%.1f"): the price difference over 10^-digits times the
// symbol's whole pips ratio (1 when the symbol has none); "---" when either price is missing.
[[nodiscard]] CString FormatMiniSpread(double buy, double sell, int digits, int pipsRatio);
// A tenth of the last digit (100 for digits -3): moves within it are no moves, a reference below
// it is no price.
[[nodiscard]] float PriceTolerance(int digits);
// The direction of a price move against the price before: none when there was no price before
// (below the tolerance) or the move is within it. The tolerance is 10^-(digits+1), 100 for digits
// -3; all in single precision, as the quotes are.
[[nodiscard]] PriceDirection PriceMove(float price, float before, int digits);

// The mark of a sounded margin warning: it sounds when equity has fallen to the warning level and
// not again until equity has risen above it. Only current figures and a positive level count:
// before the first account record every figure is 0, which is no reason to warn.
class CMarginWarning final
{
public:
    // True when the warning should sound now.
    [[nodiscard]] bool Check(double warningLevel, double equity, bool live);
    // The same for figures the caller knows to be the account's own record: any level counts.
    [[nodiscard]] bool CheckKnown(double warningLevel, double equity);
    [[nodiscard]] bool HasSounded() const { return m_sounded; }

private:
    bool m_sounded = false;
};

} // namespace pxr9::quotes
