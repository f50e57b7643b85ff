/*
 * Forwards each request of a trade dialog to the main trading dialog, which is looked up again on
 * every call and never kept, so the session object holds no pointer that could go stale. Without
 * that dialog, queries return a fixed answer and most actions do nothing. The message box and the
 * list reload do not go through it here.
 */
#include "orders/TradeDialogSession.h"

#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/ShellServices.h"

namespace pxr9::orders {

using trading::session::kChannelLoggedIn;
using trading::session::kTradeChannel;

trading::session::IGatewayLink* ModuleTradeDialogSession::Link()
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    return dialog != nullptr ? dialog->Link() : nullptr;
}

bool ModuleTradeDialogSession::IsTradeLoggedIn() const
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    return dialog != nullptr && dialog->Channels().State(kTradeChannel) == kChannelLoggedIn;
}

bool ModuleTradeDialogSession::IsTradeDialogFree() const
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    // With no trading dialog there is nothing that could be waiting, so the answer is true, unlike
    // the other queries, which then answer false or null.
    return dialog == nullptr || dialog->IsTradeDialogFree();
}

void ModuleTradeDialogSession::BringTradeDialogToFront()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog())
        dialog->BringTradeDialogToFront();
}

// The leading :: in the body selects the global function of the same name; without it the method
// would call itself endlessly.
void ModuleTradeDialogSession::RequestAllIndentList()
{
    ::RequestAllIndentList();
}

void ModuleTradeDialogSession::ShowPanelTab(trading::session::PanelTab tab)
{
    if (CBrasswickerDlg* dialog = GetTradeDialog())
        dialog->ShowPanelTab(tab);
}

bool ModuleTradeDialogSession::IsCloseRangeOn() const
{
    const CBrasswickerDlg* dialog = GetTradeDialog();
    return dialog != nullptr && dialog->IsCloseRangeOn();
}

int ModuleTradeDialogSession::ShowMessage(const CString& text, UINT flags)
{
    const CString caption = trading::session::LangText(trading::session::kNoticeTitleText);
    return pxr9::ui::ShowMessageDlgEx(text, caption, flags);
}

void ModuleTradeDialogSession::SetLastTradeText(const CString& text, std::uint32_t positionId,
                                                trading::TradeTextKind kind)
{
    // The dispatcher may be null even when the dialog exists, so both are checked, and the text is
    // dropped if either is absent.
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->Dispatcher() != nullptr)
        dialog->Dispatcher()->Deals().SetLastTradeText(text, positionId, kind);
}

void ModuleTradeDialogSession::WritePendingSummary(const CString& successLine)
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->Dispatcher() != nullptr)
        dialog->Dispatcher()->Deals().WritePendingSummary(successLine);
}

void ModuleTradeDialogSession::OpenDepositPage()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog())
        dialog->WebPages().OpenCustomerPageByCaption(L"\u5B58\u6B3E"); // 存款
}

} // namespace pxr9::orders
