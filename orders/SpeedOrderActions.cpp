/*
 * Cancels or modifies one pending order after a shared check. Cancel and Modify both go through
 * Guard first, and any result but Done ends the action there. Cancel then asks the trader, makes
 * sure the order is still in the book and sends the request over the dialog's link. Modify turns
 * away close-only products and hands the order to the order entry.
 */
#include "orders/SpeedOrderActions.h"

#include "orders/OrderEntryActions.h"

#include "foundation/TextConvert.h"
#include "platform/gui/MessageBox.h"
#include "ui/ShellServices.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::orders {

namespace {

using trading::session::LangText;

constexpr UINT kNoticeTitleText = 10441;
constexpr UINT kConfirmCancelText = 10437;
constexpr UINT kUnknownProductText = 11553;
constexpr int kCloseOnlyMode = 3;

std::string TradeName(const PXR9_DATA_ORDER& order)
{
    return CStringToAnsi(CString(order.symbol.Get().c_str()));
}

} // namespace

CString GetOrderKindText(int flag, int mode)
{
    // The pair -1, -1 is what Guard and Modify start from before they look the product up.
    if (flag == -1 && mode == -1)
        return LangText(kUnknownProductText);
    return trading::session::GetCloseRefusalText(flag, mode);
}

void SpeedOrderActions::TellNotTradable(int flag, int mode) const
{
    ui::ShowMessageDlgEx(GetOrderKindText(flag, mode), LangText(kNoticeTitleText), MB_OK | MB_ICONWARNING, m_owner);
}

// Tests the product, then the waiting dialog, then the login. The first failure decides the
// result, so the later tests and what they show on screen do not run.
SpeedOrderActions::Result SpeedOrderActions::Guard(CBrasswickerDlg* dialog, const PXR9_DATA_ORDER& order)
{
    if (dialog == nullptr)
        return Result::NoTradingSide;
    const trading::SymbolQueries queries(*CTradeData::GetInstance());
    const std::string name = TradeName(order);
    int flag = -1;
    int mode = -1;
    queries.GetTradeModeByName(name, flag, mode);
    if (!queries.CanCloseByName(name)) {
        TellNotTradable(flag, mode);
        return Result::NotTradable;
    }
    if (!dialog->IsTradeDialogFree()) {
        dialog->BringTradeDialogToFront();
        return Result::DialogBusy;
    }
    if (dialog->CheckLogin() == 0)
        return Result::LoggedOut;
    return Result::Done;
}

SpeedOrderActions::Result SpeedOrderActions::Cancel(const PXR9_DATA_ORDER& order)
{
    CBrasswickerDlg* dialog = GetTradeDialog();
    if (const Result refused = Guard(dialog, order); refused != Result::Done)
        return refused;
    CBrasswickerDlg::EndMessageBoxes();
    if (!ui::Accepted(ui::ShowMessageDlgEx(LangText(kConfirmCancelText), LangText(kNoticeTitleText),
                                           MB_OKCANCEL | MB_ICONQUESTION, m_owner)))
        return Result::Declined;
    // The order may have been filled or cancelled while the question was open.
    if (!CTradeData::GetInstance()->Book().GetOrder(order.id))
        return Result::Gone;
    // Read after the question, so it is the link the dialog has at the moment of sending.
    trading::session::IGatewayLink* link = dialog->Link();
    if (link == nullptr)
        return Result::NoTradingSide;
    // Done says that the send call was made, not that the order is already cancelled.
    trading::session::TradeRequestSender(*link, *CTradeData::GetInstance()).SendCancelOrder(order.id);
    return Result::Done;
}

SpeedOrderActions::Result SpeedOrderActions::Modify(const PXR9_DATA_ORDER& order)
{
    if (const Result refused = Guard(GetTradeDialog(), order); refused != Result::Done)
        return refused;
    // A close-only product's pending orders may be cancelled, not changed.
    int flag = -1;
    int mode = -1;
    // Guard does not hand back the flag and mode it read, so they are looked up again.
    trading::SymbolQueries(*CTradeData::GetInstance()).GetTradeModeByName(TradeName(order), flag, mode);
    if (flag == 1 && mode == kCloseOnlyMode) {
        TellNotTradable(flag, mode);
        return Result::NotTradable;
    }
    if (m_orderEntry != nullptr)
        m_orderEntry->ModifyOrder(order);
    return Result::Done;
}

} // namespace pxr9::orders
