/*
 * Turns raw account figures and quotes into the texts, colours and signals of the mini window.
 * ComputeMiniAccount rounds the money figures first and builds its rows from them, with the raw
 * values deciding what counts as zero. The price functions share one missing-price test and one
 * tolerance rule and keep no state. CMarginWarning does keep state, so one object has to follow an
 * account from check to check.
 */
#include "quotes/logic/MiniAccount.h"

#include "marketdata/DecimalMath.h"
#include "marketdata/PriceText.h"

#include <cmath>

namespace pxr9::quotes {

namespace {

constexpr double kZeroAmount = 0.0001;
constexpr double kNoMargin = 0.000001;
constexpr const wchar_t* kNoValue = L"---";

double Round2(double value)
{
    return RoundHalfUp(2, value);
}

// The amount at 2 decimals, "0.00" for what is nothing at 4 decimals.
CString AmountOrZero(double rounded, double raw)
{
    // The magnitude is tested, so a loss of 50 is not taken for zero.
    return std::fabs(raw) < kZeroAmount ? CString(L"0.00") : FormatPrice(2, rounded);
}

// The login number stands in for an empty user name: login 1001 with currency USD reads
// "1001(USD)".
CString AccountText(const MiniAccountInput& input)
{
    CString text;
    if (input.userName.IsEmpty())
        text.Format(L"%d(%s)", static_cast<int>(input.login), static_cast<LPCTSTR>(input.currency));
    else
        text.Format(L"%s(%s)", static_cast<LPCTSTR>(input.userName), static_cast<LPCTSTR>(input.currency));
    return text;
}

} // namespace

CString FormatMarginRatio(double balance, double profit, double margin)
{
    if (margin <= kNoMargin)
        return kNoValue;
    // Rounds at the second decimal of the percentage: 1000 over a margin of 300 gives 33333.33,
    // plus 0.5 and cut to 33333, shown as 333.33%.
    const double hundredths = std::trunc((balance + profit) / margin * 100.0 * 100.0 + 0.5);
    CString text;
    text.Format(L"%.2f%%", hundredths / 100.0);
    return text;
}

MiniAccountFigures ComputeMiniAccount(const MiniAccountInput& input)
{
    // Rounded before they are added, so that equity and free funds agree with the balance, profit
    // and margin shown beside them.
    const double balance = Round2(input.balance);
    const double profit = Round2(input.floatingProfit);
    const double margin = Round2(input.margin);

    MiniAccountFigures figures;
    // Set before the early returns below, so a hidden or stale summary still carries its colours.
    figures.equityColour = GetRiseFallColor(balance + profit - input.balance);
    figures.profitColour = GetRiseFallColor(input.floatingProfit);
    // Comes before the live test and row 0, so hiding also covers the account name and wins over
    // "---".
    if (input.hidden) {
        figures.values.fill(kHiddenAmount);
        return figures;
    }
    figures.values[0] = AccountText(input);
    if (!input.live) {
        for (std::size_t row = 1; row < kMiniAccountRows; ++row)
            figures.values[row] = kNoValue;
        return figures;
    }
    figures.values[1].Format(L"%.2f", balance);
    figures.values[2] = FormatPrice(2, profit + balance);
    figures.values[3] = FormatPriceOrDash(false, 2, Round2(input.warningLevel));
    figures.values[4] = AmountOrZero(margin, input.margin);
    figures.values[5] = AmountOrZero(balance + profit - margin, input.balance + input.floatingProfit - input.margin);
    figures.values[6] = AmountOrZero(profit, input.floatingProfit);
    figures.values[7] = FormatMarginRatio(input.balance, input.floatingProfit, input.margin);
    return figures;
}

bool IsMissingPrice(double price)
{
    // The feed's no-value marker (all 32 bits set) is a NaN.
    return std::isnan(price);
}

CString FormatMiniPrice(double price, int digits)
{
    return IsMissingPrice(price) ? CString(kNoValue) : FormatPriceOrDash(false, digits, price);
}

CString FormatMiniSpread(double buy, double sell, int digits, int pipsRatio)
{
    if (IsMissingPrice(buy) || IsMissingPrice(sell))
        return kNoValue;
    // With 5 digits and a ratio of 10 a point is 0.0001, so 1.10025 against 1.10010 reads 1.5.
    const double point = std::pow(10.0, -digits) * (pipsRatio > 0 ? pipsRatio : 1);
    CString text;
    text.Format(L"%.01f", (buy - sell) / point);
    return text;
}

float PriceTolerance(int digits)
{
    return digits == -3 ? 100.0F : std::pow(10.0F, static_cast<float>(-(digits + 1)));
}

// With 2 digits the tolerance is 0.001, so 10.00 to 10.01 is a rise. A NaN on either side fails
// each comparison and ends as None.
PriceDirection PriceMove(float price, float before, int digits)
{
    const float tolerance = PriceTolerance(digits);
    if (before < tolerance)
        return PriceDirection::None;
    const float move = price - before;
    if (move > tolerance)
        return PriceDirection::Rise;
    if (move < -tolerance)
        return PriceDirection::Fall;
    return PriceDirection::None;
}

bool CMarginWarning::Check(double warningLevel, double equity, bool live)
{
    // Leaves the mark alone, so losing the connection does not make a sounded warning sound again.
    if (!live || warningLevel <= 0)
        return false;
    return CheckKnown(warningLevel, equity);
}

bool CMarginWarning::CheckKnown(double warningLevel, double equity)
{
    // Equity equal to the level counts as fallen. At level 100, equities 120, 100, 90, 101, 99
    // sound at 100 and again at 99, because 101 cleared the mark.
    if (warningLevel < equity) {
        m_sounded = false;
        return false;
    }
    if (m_sounded)
        return false;
    m_sounded = true;
    return true;
}

} // namespace pxr9::quotes
