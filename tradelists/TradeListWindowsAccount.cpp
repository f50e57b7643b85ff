// The account pane, the swap report, the bank-binding prompt and the trade messages among the
// hosted trade windows.

#include "tradelists/TradeListWindows.h"

#include "tradelists/BindBankDialog.h"

namespace pxr9::tradelists {

// --- Account pane --------------------------------------------------------------------------------

void TradeListWindows::UpdateAccount()
{
    // Runs whether or not the pane has a window. Only ShowAccount tests the handle, because it
    // goes on to move and show the window.
    m_account.UpdateAccount();
}

void TradeListWindows::ShowAccount()
{
    if (m_account.GetSafeHwnd() == nullptr)
        return;
    // Figures are refreshed before the window appears, so the pane never opens on those of an
    // earlier update.
    m_account.UpdateAccount();
    m_account.CenterWindow();
    m_account.ShowWindow(SW_SHOW);
    m_account.BringWindowToTop();
}

// --- Swap report ---------------------------------------------------------------------------------

bool TradeListWindows::IsInterestVisible() const
{
    // The handle test must come first: IsWindowVisible needs a created window, and && skips it
    // when there is none.
    return m_interest.GetSafeHwnd() != nullptr && m_interest.IsWindowVisible();
}

void TradeListWindows::ShowInterestCentred()
{
    if (m_interest.GetSafeHwnd() == nullptr)
        return;
    m_interest.CenterWindow();
    m_interest.ShowWindow(SW_SHOW);
    m_interest.BringWindowToTop();
}

// --- Bank-binding prompt -------------------------------------------------------------------------

int TradeListWindows::ShowBindBankPrompt(CWnd* owner, int status, const CString& message,
                                         std::function<void()> openCustomerCentre)
{
    // The prompt lives only for this call, so status, message and callback must all be set before
    // ShowModal runs it.
    CBindBankDialog prompt;
    prompt.SetStatus(status);
    prompt.SetMessage(message);
    // The callback was taken by value and is given away here; openCustomerCentre must not be used
    // after this line.
    prompt.SetCustomerCentre(std::move(openCustomerCentre));
    return prompt.ShowModal(owner);
}

// --- Trade messages ------------------------------------------------------------------------------

void TradeListWindows::AddResponseMsg(int result, int requestKind)
{
    m_messages.AddResponseMsg(result, requestKind);
}

void TradeListWindows::AddDealMsg(const PXR9_DATA_DEAL& deal)
{
    m_messages.AddDealMsg(deal);
}

void TradeListWindows::AddPendingOrderMsg(const PXR9_DATA_ORDER& order)
{
    m_messages.AddPendingOrderMsg(order);
}

void TradeListWindows::AddOrderModifyMsg(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER* old)
{
    // old may be null. The sink then drops the event, as it has nothing to compare with.
    m_messages.AddOrderModifyMsg(order, old);
}

void TradeListWindows::AddOrderStatusMsg(const PXR9_DATA_ORDER& order, int status, bool elsewhere)
{
    m_messages.AddOrderStatusMsg(order, status, elsewhere);
}

void TradeListWindows::AddPositionStopsMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                           bool byThisTerminal)
{
    // Argument roles matter: row still holds the levels before the change, position the new ones.
    // The message prints them as old and new.
    m_messages.AddPositionStopsMsg(row, position, byThisTerminal);
}

void TradeListWindows::AddPositionStopsClearedMsg(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position)
{
    m_messages.AddPositionStopsClearedMsg(row, position);
}

} // namespace pxr9::tradelists
