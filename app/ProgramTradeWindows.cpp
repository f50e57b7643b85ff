#include "app/ProgramTradeWindows.h"

#include "app/DlgMessage.h"

#include "orders/BindBankCheck.h"
#include "orders/DlgOrderSpeed.h"
#include "orders/OrderEntryActions.h"
#include "tradelists/DlgIndent.h"
#include "tradelists/DlgIndentTop.h"
#include "tradelists/TradeListWindows.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "workspace/PaneManager.h"

namespace pxr9::app {

namespace {

// The speed-order window with the order dialog it opens: an update opens the pending order in
// the trade windows' order dialog in modify mode (as the lists do).
class SpeedOrderHost final : public ISpeedOrderHost, private pxr9::orders::IOrderEntryActions
{
public:
    SpeedOrderHost(CWnd* owner, pxr9::trading::session::IEmbeddedTradeWindows& windows) : m_windows(windows)
    {
        m_window.CreateHidden(owner);
    }

    void ShowCentred() override { m_window.ShowCentred(); }

private:
    void ModifyOrder(const PXR9_DATA_ORDER& order) override { m_windows.OpenOrderForPending(order, -1); }
    // The speed-order window asks for nothing else.
    void ClosePosition(const PXR9_CHICANG_INDENT&, bool, double) override {}
    [[nodiscard]] bool HasStopDialog() const override { return false; }
    void SetStopLevels(const PXR9_CHICANG_INDENT&) override {}

    pxr9::trading::session::IEmbeddedTradeWindows& m_windows;
    CDlgOrderSpeed m_window{this};
};

// The customer centre's page, where the bank card is bound.
void OpenCustomerCentre()
{
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr)
        dialog->WebPages().OpenCustomerPageByCaption(L"客户中心");
}

} // namespace

void InstallTradeWindowHooks(pxr9::tradelists::TradeListWindows& windows)
{
    SetSpeedOrderMaker([&windows](CWnd* owner) -> std::unique_ptr<ISpeedOrderHost> {
        return std::make_unique<SpeedOrderHost>(owner, windows);
    });
    SetTradeSettingsOpener([&windows] { windows.ShowTradeSettings(); });
    // The swap report's warnings are the terminal's message dialog.
    windows.Interest().SetWarning(
        [](const CString& text, const CString& caption) { ShowMessageDlgEx(text, caption, MB_OK | MB_ICONWARNING); });
    SetBindBankPromptOpener([&windows](CWnd* owner, int status, const CString& message) {
        windows.ShowBindBankPrompt(owner, status, message, &OpenCustomerCentre);
    });
    // The trade windows that are no dialogs: the positions panel (it floats as a pop-up of its own),
    // its header strip and its dock site.
    SetTradePanelRecogniser([](const CWnd& window) {
        return dynamic_cast<const CDlgIndent*>(&window) != nullptr ||
               dynamic_cast<const CDlgIndentTop*>(&window) != nullptr ||
               dynamic_cast<const CPaneManager*>(&window) != nullptr;
    });
    // The order windows remind of the binding when they are shown.
    pxr9::orders::SetBindBankPrompt(&windows, &OpenCustomerCentre);
}

} // namespace pxr9::app
