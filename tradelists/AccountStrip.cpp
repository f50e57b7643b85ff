#include "tradelists/AccountStrip.h"

#include "tradelists/ListFormat.h"

#include "marketdata/DecimalMath.h"

#include <cmath>

namespace pxr9::tradelists {
namespace {

bool AllFinite(const AccountFigures& figures)
{
    return std::isfinite(figures.balance) && std::isfinite(figures.margin) && std::isfinite(figures.floatingProfit) &&
           std::isfinite(figures.warningLevel);
}

// An amount that is zero below 0.0001 shows "0.00".
CString MoneyOrZero(double rounded, double raw)
{
    return std::fabs(raw) < 0.0001 ? CString(L"0.00") : FormatMoney(rounded);
}

CString AccountText(const AccountFigures& figures)
{
    CString text;
    if (!figures.loginText.IsEmpty())
        text.Format(L"%s(%s)", figures.loginText.GetString(), figures.currency.GetString());
    else if (figures.loginNumber != 0)
        text.Format(L"%u(%s)", figures.loginNumber, figures.currency.GetString());
    else
        text = kUnknownFigure;
    return text;
}

} // namespace

std::array<CString, kAccountValueCount> AccountStrip::DashedValues()
{
    std::array<CString, kAccountValueCount> values;
    values.fill(CString(kUnknownFigure));
    return values;
}

bool AccountStrip::IsKnown(const AccountFigures& figures)
{
    return figures.accountId != 0 && (figures.loginAccountId == 0 || figures.loginAccountId == figures.accountId);
}

void AccountStrip::Reset()
{
    m_values = DashedValues();
    m_equitySign = 0;
    m_floatingSign = 0;
    m_warned = false;
    m_shownAccount = 0;
}

bool AccountStrip::Update(const AccountFigures& figures)
{
    const bool known = IsKnown(figures) && AllFinite(figures);
    if (!known || figures.accountId != m_shownAccount)
        Reset();
    m_values[static_cast<int>(AccountValue::Account)] = AccountText(figures);
    if (!known)
        return false;
    m_shownAccount = figures.accountId;
    // The warning follows the account's last figures, whether the amounts are shown or not.
    const bool warn = TakeWarning(figures);
    if (figures.connected)
        FillAmounts(figures);
    else
        ClearAmounts();
    return warn;
}

bool AccountStrip::TakeWarning(const AccountFigures& figures)
{
    if (figures.warningLevel < figures.balance + figures.floatingProfit) {
        m_warned = false;
        return false;
    }
    const bool first = !m_warned;
    m_warned = true;
    return first;
}

void AccountStrip::ClearAmounts()
{
    for (int value = 1; value < kAccountValueCount; ++value)
        m_values[value] = kUnknownFigure;
    m_equitySign = 0;
    m_floatingSign = 0;
}

void AccountStrip::FillAmounts(const AccountFigures& figures)
{
    const double balance = RoundHalfUp(2, figures.balance);
    const double floating = RoundHalfUp(2, figures.floatingProfit);
    const double margin = RoundHalfUp(2, figures.margin);
    const double rawEquity = figures.balance + figures.floatingProfit;

    m_values[static_cast<int>(AccountValue::Balance)] = FormatMoney(balance);
    m_values[static_cast<int>(AccountValue::Equity)] = FormatMoney(balance + floating);
    m_values[static_cast<int>(AccountValue::WarningLevel)] =
        IsLevelSet(figures.warningLevel) ? FormatMoney(figures.warningLevel) : CString(kUnknownFigure);
    m_values[static_cast<int>(AccountValue::Margin)] = MoneyOrZero(margin, figures.margin);
    m_values[static_cast<int>(AccountValue::FreeMargin)] =
        MoneyOrZero(balance + floating - margin, rawEquity - figures.margin);
    m_values[static_cast<int>(AccountValue::FloatingProfit)] = MoneyOrZero(floating, figures.floatingProfit);
    if (figures.margin > 0.000001 && std::fabs(margin) > 0.000001) {
        CString level;
        level.Format(L"%.2f%%", 100.0 * RoundHalfUp(2, rawEquity) / margin);
        m_values[static_cast<int>(AccountValue::MarginLevel)] = level;
    } else {
        m_values[static_cast<int>(AccountValue::MarginLevel)] = kUnknownFigure;
    }
    m_equitySign = balance + floating - figures.balance;
    m_floatingSign = figures.floatingProfit;
}

} // namespace pxr9::tradelists
