#pragma once
// The trading account's figures as texts, for both windows that show them: the positions panel's
// account strip (eight values) and the account pane (the same values, the account's name and
// currency apart, and two tones). They are worked out from the trade store's account record, the
// logged-in user and the total floating profit, together with the margin warning that sounds once
// per shortfall.
//
// A figure that is not known shows "---": every amount before the record of the logged-in account
// has arrived, while the trade connection is down, and any figure that is not a number. The model
// never keeps a figure of an account it no longer shows: a different account (or Reset, which the
// panel calls whenever it empties its lists) starts from "---" with the warning re-armed.
// Plain logic, no window layer; UI thread.

#include "quotes/logic/MiniAccount.h"
#include "tradelists/ListFormat.h"

#include "platform/core/CString.h"

#include <array>
#include <cstdint>

namespace pxr9::tradelists {

// What the figures are computed from.
struct AccountFigures
{
    bool connected = false;           // the trade side is logged in
    std::uint32_t accountId = 0;      // the account record's number (0: none yet)
    std::uint32_t loginAccountId = 0; // the logged-in account the record must belong to (0: any)
    CString loginText;
    std::uint32_t loginNumber = 0;
    CString currency;
    double balance = 0;
    double margin = 0;
    double floatingProfit = 0;  // total of the open positions
    double warningLevel = 0;    // equity at which the margin warning sounds (shown as value 3)
    double marginCallLevel = 0; // equity at or below which the warning level shows in the fall colour
};

enum class AccountValue
{
    Account,
    Balance,
    Equity,
    WarningLevel,
    Margin,
    FreeMargin,
    FloatingProfit,
    MarginLevel,
};
inline constexpr int kAccountValueCount = 8;

// How a figure is coloured: the value colour, the rise colour (a profit) or the fall colour (a loss,
// or the margin-call level reached).
enum class FigureTone
{
    Neutral,
    Rise,
    Fall,
};

class AccountStrip final
{
public:
    // Recomputes the values; true when the margin warning is to sound now.
    bool Update(const AccountFigures& figures);
    // Forgets the account: every value reads "---" and the warning is re-armed.
    void Reset();

    // The account value reads the account's name followed by its currency in brackets.
    [[nodiscard]] const CString& Value(AccountValue which) const { return m_values[static_cast<int>(which)]; }
    [[nodiscard]] const std::array<CString, kAccountValueCount>& Values() const { return m_values; }
    // The login text, else the login number; "---" without either.
    [[nodiscard]] const CString& AccountName() const { return m_accountName; }
    // "---" while the amounts are not known.
    [[nodiscard]] const CString& Currency() const { return m_currency; }
    // Signs that colour the equity and the floating profit (0: flat or unknown).
    [[nodiscard]] double EquitySign() const { return m_equitySign; }
    [[nodiscard]] double FloatingSign() const { return m_floatingSign; }
    [[nodiscard]] FigureTone FloatingTone() const;
    [[nodiscard]] FigureTone WarningLevelTone() const
    {
        return m_marginCalled ? FigureTone::Fall : FigureTone::Neutral;
    }
    [[nodiscard]] bool IsWarned() const { return m_warning.HasSounded(); }

private:
    [[nodiscard]] static bool IsKnown(const AccountFigures& figures);
    void FillAmounts(const AccountFigures& figures);
    void ClearAmounts();

    std::array<CString, kAccountValueCount> m_values = DashedValues();
    CString m_accountName{kUnknownFigure};
    CString m_currency{kUnknownFigure};
    double m_equitySign = 0;
    double m_floatingSign = 0;
    bool m_marginCalled = false;
    pxr9::quotes::CMarginWarning m_warning;
    std::uint32_t m_shownAccount = 0;

    [[nodiscard]] static std::array<CString, kAccountValueCount> DashedValues();
};

} // namespace pxr9::tradelists
