/*
 * Works out the pane's texts and two tones in one pass, with no state kept between calls. Money is
 * rounded to cents first and added afterwards, so the texts shown agree with each other, while the
 * zero tests and the tones look at the unrounded input. Input that is not current leaves early
 * with placeholders.
 */
#include "tradelists/AccountPaneFigures.h"

#include "marketdata/DecimalMath.h"
#include "marketdata/PriceText.h"

#include <cmath>

namespace pxr9::tradelists {

namespace {

constexpr double kZeroAmount = 0.0001;
constexpr double kNoMargin = 0.000001;

// Balance 100.004 and profit 0.004 become 100.00 and 0.00, so equity shows 100.00. Rounding the
// raw sum 100.008 would show 100.01 and no longer match its parts.
double Round2(double value)
{
    return RoundHalfUp(2, value);
}

CString Amount(double value)
{
    return FormatPrice(2, Round2(value));
}

// The rounded amount, "0.00" for what is nothing at four decimals.
CString AmountOrZero(double rounded, double raw)
{
    return std::fabs(raw) < kZeroAmount ? CString(L"0.00") : FormatPrice(2, rounded);
}

// Not current, the name comes from the login in progress and never from the record; current, the
// login text wins over the number.
CString AccountText(const AccountPaneInput& input)
{
    if (!input.current)
        return input.loggingInAccount.IsEmpty() ? CString(kUnknownFigure) : input.loggingInAccount;
    if (!input.login.IsEmpty())
        return input.login;
    CString text;
    text.Format(L"%d", static_cast<int>(input.loginNumber));
    return text;
}

} // namespace

AccountPaneFigures ComputeAccountPane(const AccountPaneInput& input)
{
    AccountPaneFigures figures;
    figures.account = AccountText(input);
    if (!input.current) {
        for (CString* value :
             {&figures.currency, &figures.balance, &figures.equity, &figures.margin, &figures.warningLevel,
              &figures.freeMargin, &figures.floatingProfit, &figures.marginLevel})
            *value = kUnknownFigure;
        // Both tones keep their Neutral default on this path.
        return figures;
    }
    const double balance = Round2(input.balance);
    const double profit = Round2(input.floatingProfit);
    const double margin = Round2(input.margin);
    const double equity = balance + profit;
    const double rawEquity = input.balance + input.floatingProfit;
    figures.currency = input.currency;
    figures.balance = FormatPrice(2, balance);
    figures.equity = FormatPrice(2, equity);
    figures.margin = AmountOrZero(margin, input.margin);
    figures.warningLevel = input.warningLevel == 0 ? CString(kUnknownFigure) : Amount(input.warningLevel);
    figures.freeMargin = AmountOrZero(equity - margin, rawEquity - input.margin);
    figures.floatingProfit = AmountOrZero(profit, input.floatingProfit);
    if (input.margin > kNoMargin) {
        figures.marginLevel.Format(L"%.2f%%", equity / margin * 100.0 + 0.005);
    } else {
        figures.marginLevel = kUnknownFigure;
    }
    // Compares with unrounded equity and includes equality: level 500 at equity 500 takes the Fall
    // tone. A level of zero counts as unset, so it gives no tone even when equity is negative.
    if (input.colourLevel >= rawEquity && input.colourLevel > kNoMargin)
        figures.warningLevelTone = FigureTone::Fall;
    if (input.floatingProfit > kZeroAmount)
        figures.floatingProfitTone = FigureTone::Rise;
    else if (input.floatingProfit < -kZeroAmount)
        figures.floatingProfitTone = FigureTone::Fall;
    return figures;
}

} // namespace pxr9::tradelists
