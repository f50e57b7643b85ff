// The frame's pop-ups when it steps back: the trading windows taking the top end the message boxes
// (answering Cancel) and hide the plain pop-ups but keep the dialogs; a relogin ends every dialog
// (a modal one answers the closed result), closes the positions panel and keeps a minimised frame minimised
// until the next login shows it; hiding the frame hides the chart pages' drawing palettes.

#include "app/AppMessages.h"
#include "app/ProcessPopups.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/KLineView.h"
#include "charts/widgets/TitleWnd.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/State.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintPreview.h"
#include "platform/gui/SysCommand.h"
#include "trading/session/TradeModule.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

class PlainDialog final : public CDialog
{
public:
    explicit PlainDialog(CWnd* owner) : CDialog(300, owner)
    {
        SetDialogTemplate(DialogTemplate{CSize(160, 90), L"plain", WS_POPUP | WS_CAPTION, 0});
    }
};

class FramePopupsTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->MoveWindow(0, 0, 1280, 720);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(popup.CreateEx(0, nullptr, L"tip", WS_POPUP | WS_VISIBLE, CRect(10, 10, 60, 40), frame.get(), 0));
        ASSERT_TRUE(hiddenPopup.CreateEx(0, nullptr, L"hidden", WS_POPUP, CRect(10, 10, 60, 40), frame.get(), 0));
        ASSERT_TRUE(modeless.Create(300, frame.get()));
        modeless.ShowWindow(SW_SHOW);
    }

    // Runs a message box over the frame while `during` runs inside it; answers the box's result.
    int MessageBoxWhile(const std::function<void()>& during)
    {
        QTimer::singleShot(0, during);
        return MessageBox(frame->m_hWnd, L"Order sent", L"PXR9", MB_OKCANCEL);
    }

    CWnd popup;
    CWnd hiddenPopup;
    PlainDialog modeless{nullptr};
};

TEST_F(FramePopupsTest, TradingWindowsOnTopEndMessageBoxesAndHidePlainPopupsButKeepDialogs)
{
    int boxesWhileShown = -1;
    const int answer = MessageBoxWhile([&] {
        boxesWhileShown = pxr9::gui::CountOpenMessageBoxes();
        frame->SendMessage(WM_FRAME_POPUPS, 0, 0);
    });

    EXPECT_EQ(1, boxesWhileShown);
    EXPECT_EQ(IDCANCEL, answer) << "the box's caller sees that nobody agreed";
    EXPECT_FALSE(popup.IsWindowVisible());
    EXPECT_TRUE(modeless.IsWindowVisible()) << "the trading side's dialogs stay";
    EXPECT_FALSE(hiddenPopup.IsWindowVisible());
    EXPECT_TRUE(frame->IsWindowVisible()) << "the frame itself is no pop-up of its own";
}

TEST_F(FramePopupsTest, TheTradeListPanelFloatingAsAPopupStaysWhenTheTradingWindowsTakeTheTop)
{
    SetTradePanelRecogniser([this](const CWnd& window) { return &window == &popup; });
    frame->SendMessage(WM_FRAME_POPUPS, 0, 0);
    SetTradePanelRecogniser(nullptr);
    EXPECT_TRUE(popup.IsWindowVisible());
}

TEST_F(FramePopupsTest, ARelogInEndsAModalDialogAndHidesEveryOtherPopup)
{
    PlainDialog modal(frame.get());
    bool modalWasShown = false;
    QTimer::singleShot(0, [&] {
        modalWasShown = modal.IsWindowVisible();
        frame->ShowReLoginDlg(L"network lost");
    });
    const INT_PTR answer = modal.DoModal();

    EXPECT_TRUE(modalWasShown);
    EXPECT_EQ(kPopupClosedResult, answer);
    EXPECT_FALSE(modeless.IsWindowVisible()) << "no dialog is spared";
    EXPECT_FALSE(popup.IsWindowVisible());
    EXPECT_FALSE(frame->IsWindowVisible());
    ASSERT_EQ(1u, host.loginShown.size());
    EXPECT_EQ(CString(L"network lost"), host.loginShown.front());
}

// A relogin also ends the system's own dialogs open over the frame: the print preview's modal loop
// returns as cancelled and its window goes.
TEST_F(FramePopupsTest, ARelogInEndsAnOpenPrintPreview)
{
    const QWidget* shown = nullptr;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        shown = preview;
        frame->ShowReLoginDlg(L"network lost");
        stillOpen = preview != nullptr && preview->isVisible();
        // A preview left open is closed here, so that the test ends either way.
        if (auto* dialog = qobject_cast<QDialog*>(preview); dialog != nullptr && stillOpen)
            dialog->reject();
    });
    const bool printed = pxr9::gui::ShowPrintPreview(frame.get(), L"page", [](CDC&) {});

    ASSERT_NE(nullptr, shown) << "no print preview showed";
    EXPECT_FALSE(stillOpen) << "the print preview stayed open";
    EXPECT_FALSE(printed);
}

TEST_F(FramePopupsTest, ANetworkBreakEndsTheMessageBoxTheUserIsLookingAt)
{
    const int answer = MessageBoxWhile([&] { frame->SendMessage(WM_NET_BREAK, 33725, 0); });
    EXPECT_EQ(IDCANCEL, answer);
    EXPECT_EQ(0, pxr9::gui::CountOpenMessageBoxes());
    EXPECT_EQ(1u, host.loginShown.size());
}

TEST_F(FramePopupsTest, AfterARelogInAMinimisedFrameStaysMinimisedUntilTheNextLoginAllowsIt)
{
    frame->ShowReLoginDlg(CString());
    frame->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(frame->IsIconic());

    EXPECT_EQ(FALSE, frame->SendMessage(WM_QUERYOPEN));
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(frame->IsIconic());

    frame->AllowRestore();
    EXPECT_NE(FALSE, frame->SendMessage(WM_QUERYOPEN));
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(frame->IsIconic());
}

class FramePopupsInMainViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ShowMainViewWith(contents_);
        ASSERT_FALSE(ChartPanes().empty());
    }

    ProgramPaneContents contents_;
};

TEST_F(FramePopupsInMainViewTest, HidingTheFrameHidesTheChartPagesDrawingPalette)
{
    auto& page = *dynamic_cast<CKLineView*>(ChartPanes().front()->Content()->Window());
    ASSERT_NE(nullptr, page.GetDrawing());
    kline::ChartPageDrawing& drawing = *page.GetDrawing();
    ASSERT_TRUE(drawing.OnCommand(pxr9::widgets::kCmdDrawingPalette));
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_TRUE(drawing.IsPaletteShown());

    frame->ShowWindow(SW_HIDE);
    EXPECT_FALSE(drawing.IsPaletteShown());
    EXPECT_FALSE(drawing.Palette().IsWindowVisible());
}

TEST_F(FramePopupsInMainViewTest, ARelogInClosesThePositionsPanel)
{
    CPaneManager& dockSite = frame->MainView()->DockSite();
    ASSERT_NE(CPaneManager::kClosed, dockSite.GetState());
    frame->ShowReLoginDlg(CString());
    EXPECT_EQ(CPaneManager::kClosed, dockSite.GetState());
}

// The network broke while the panel floated and the feed still counted as logged in: the relogin
// closes the panel, yet not as the trader's close button does, so the next login floats it again.
TEST_F(FramePopupsInMainViewTest, ARelogInClosesTheFloatingPanelWithoutMakingItTheTradersChoice)
{
    CPaneManager& dockSite = frame->MainView()->DockSite();
    CWnd panel;
    ASSERT_TRUE(panel.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 600, 300), frame.get(), 4711));
    CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    CUserUsageHabit::GetInstance()->SetPaneClosed(false);
    dockSite.HandleRequest(CPaneManager::kFloating, &panel);
    ASSERT_TRUE(frame->PanelFloatWindow().IsWindowVisible());

    frame->PostMessage(WM_NET_BREAK, 33725, 0);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(1u, host.loginShown.size()) << "no relogin window";
    EXPECT_EQ(CPaneManager::kClosed, dockSite.GetState());
    EXPECT_FALSE(frame->PanelFloatWindow().IsWindowVisible());
    EXPECT_FALSE(CUserUsageHabit::GetInstance()->IsPaneClosed()) << "recorded as the trader's close";
    EXPECT_EQ(0, ReadUserSettingInt(L"IndentInfo", L"ClosePane", 0));
}

} // namespace
} // namespace pxr9::app
