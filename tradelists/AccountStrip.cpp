/*
 * Turns one account record into display texts, tone inputs and a margin-warning decision, and
 * remembers them until the next Update. Update first decides whether the record can be believed,
 * drops what was held for another account, writes the name, checks the warning and then fills or
 * dashes the amounts. The getters only read what the last Update or Reset left, so Update has to
 * run before they show anything but placeholders.
 */
#include "tradelists/AccountStrip.h"

#include "tradelists/ListFormat.h"

#include "marketdata/DecimalMath.h"

#include <cmath>

namespace pxr9::tradelists {
namespace {

// One NaN or infinity among these four makes Update treat the whole record as unknown, which
// dashes every amount instead of just the bad one.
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

CString NameOf(const AccountFigures& figures)
{
    CString text;
    if (!figures.loginText.IsEmpty())
        text = figures.loginText;
    else if (figures.loginNumber != 0)
        text.Format(L"%u", figures.loginNumber);
    else
        text = kUnknownFigure;
    return text;
}

constexpr double kNoMargin = 0.000001;
constexpr double kZeroAmount = 0.0001;

} // namespace

std::array<CString, kAccountValueCount> AccountStrip::DashedValues()
{
    std::array<CString, kAccountValueCount> values;
    values.fill(CString(kUnknownFigure));
    return values;
}

// Record 7 with login 9 is unknown, as is record 0; record 7 with login 0 or 7 is accepted.
bool AccountStrip::IsKnown(const AccountFigures& figures)
{
    return figures.accountId != 0 && (figures.loginAccountId == 0 || figures.loginAccountId == figures.accountId);
}

void AccountStrip::Reset()
{
    m_values = DashedValues();
    m_currency = kUnknownFigure;
    m_equitySign = 0;
    m_floatingSign = 0;
    m_marginCalled = false;
    m_warning = {};
    m_shownAccount = 0;
}

// Works on the unrounded profit with a dead band of 0.0001 either way: 0.00005 stays Neutral,
// while 0.003 is already a Rise although it rounds to zero.
FigureTone AccountStrip::FloatingTone() const
{
    if (m_floatingSign > kZeroAmount)
        return FigureTone::Rise;
    if (m_floatingSign < -kZeroAmount)
        return FigureTone::Fall;
    return FigureTone::Neutral;
}

bool AccountStrip::Update(const AccountFigures& figures)
{
    const bool known = IsKnown(figures) && AllFinite(figures);
    if (!known || figures.accountId != m_shownAccount)
        Reset();
    // Comes after Reset, which dashes the account cell, and before the unknown case returns, so
    // the name shows even when no amount does.
    m_accountName = NameOf(figures);
    CString& account = m_values[static_cast<int>(AccountValue::Account)];
    // An unknown name stays a bare "---"; otherwise login 1234 in USD reads "1234(USD)".
    if (m_accountName == kUnknownFigure)
        account = kUnknownFigure;
    else
        account.Format(L"%s(%s)", m_accountName.GetString(), figures.currency.GetString());
    if (!known)
        return false;
    // Recorded while disconnected too, so when the same account reconnects it does not pass
    // through Reset and the warning keeps its state.
    m_shownAccount = figures.accountId;
    // The warning follows the account's last figures, whether the amounts are shown or not. The
    // record is the account's own, so any level counts, an empty account's included.
    const bool warn = m_warning.CheckKnown(figures.warningLevel, figures.balance + figures.floatingProfit);
    if (figures.connected)
        FillAmounts(figures);
    else
        ClearAmounts();
    return warn;
}

// Unlike Reset, this leaves the warning and the shown account alone, because a dropped connection
// does not change the account.
void AccountStrip::ClearAmounts()
{
    // Starts at 1 because value 0 is the account name that Update has just written.
    for (int value = 1; value < kAccountValueCount; ++value)
        m_values[value] = kUnknownFigure;
    m_currency = kUnknownFigure;
    m_marginCalled = false;
    m_equitySign = 0;
    m_floatingSign = 0;
}

// Equity and free margin are built from the rounded parts so that the texts add up, while the
// "0.00" test gets the raw amount. Update calls this only for a known, connected record.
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
    // The rounded margin is the divisor, so it is tested as well: a margin of 0.003 passes the
    // first test but rounds to 0.00 and would divide by zero. Equity 1500 on margin 300 gives
    // "500.00%".
    if (figures.margin > kNoMargin && std::fabs(margin) > kNoMargin) {
        CString level;
        level.Format(L"%.2f%%", 100.0 * RoundHalfUp(2, rawEquity) / margin);
        m_values[static_cast<int>(AccountValue::MarginLevel)] = level;
    } else {
        m_values[static_cast<int>(AccountValue::MarginLevel)] = kUnknownFigure;
    }
    m_currency = figures.currency;
    // Equality counts as reached, and an unset level never does, even with negative equity.
    m_marginCalled = figures.marginCallLevel > kNoMargin && figures.marginCallLevel >= rawEquity;
    m_equitySign = balance + floating - figures.balance;
    m_floatingSign = figures.floatingProfit;
}

} // namespace pxr9::tradelists
