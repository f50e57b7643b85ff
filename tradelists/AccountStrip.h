#pragma once
// The positions panel's account strip as figures: the eight values (account, balance, equity,
// warning level, margin, free margin, floating profit, margin level) worked out from the trade
// store's account record, the logged-in user and the total floating profit, and the margin
// warning that sounds once per shortfall.
//
// A figure that is not known shows "---": every amount before the record of the logged-in account
// has arrived, while the trade connection is down, and any figure that is not a number. The strip
// never keeps a figure of an account it no longer shows: a different account (or Reset, which the
// panel calls whenever it empties its lists) starts from "---" with the warning re-armed.
// Plain logic, no window layer; UI thread.

#include "platform/core/CString.h"

#include <array>
#include <cstdint>

namespace pxr9::tradelists {

// What the strip is computed from.
struct AccountFigures
{
    bool connected = false;           // the trade side is logged in
    std::uint32_t accountId = 0;      // the account record's number (0: none yet)
    std::uint32_t loginAccountId = 0; // the logged-in account the record must belong to
    CString loginText;
    std::uint32_t loginNumber = 0;
    CString currency;
    double balance = 0;
    double margin = 0;
    double floatingProfit = 0; // total of the open positions
    double warningLevel = 0;   // equity at which the margin warning sounds (shown as value 3)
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

class AccountStrip final
{
public:
    // Recomputes the values; true when the margin warning is to sound now.
    bool Update(const AccountFigures& figures);
    // Forgets the account: every value reads "---" and the warning is re-armed.
    void Reset();

    [[nodiscard]] const CString& Value(AccountValue which) const { return m_values[static_cast<int>(which)]; }
    [[nodiscard]] const std::array<CString, kAccountValueCount>& Values() const { return m_values; }
    // Signs that colour the equity and the floating profit (0: flat or unknown).
    [[nodiscard]] double EquitySign() const { return m_equitySign; }
    [[nodiscard]] double FloatingSign() const { return m_floatingSign; }
    [[nodiscard]] bool IsWarned() const { return m_warned; }

private:
    [[nodiscard]] static bool IsKnown(const AccountFigures& figures);
    bool TakeWarning(const AccountFigures& figures);
    void FillAmounts(const AccountFigures& figures);
    void ClearAmounts();

    std::array<CString, kAccountValueCount> m_values = DashedValues();
    double m_equitySign = 0;
    double m_floatingSign = 0;
    bool m_warned = false;
    std::uint32_t m_shownAccount = 0;

    [[nodiscard]] static std::array<CString, kAccountValueCount> DashedValues();
};

} // namespace pxr9::tradelists
