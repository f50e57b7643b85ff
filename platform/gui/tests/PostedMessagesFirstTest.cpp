// The program's posted messages reach their windows before the user's next press, as a system's
// message queue hands them out: a menu command queued a moment before another click runs first,
// and a press that the command made stale (its window hidden or gone, or taken by the modal dialog
// the command ran) reaches nothing. Input given while a menu's pick is on its way goes nowhere.
// The input comes as the window system gives it (the test program runs the terminal's
// application, which watches for it).

#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendKey;
using pxr9::gui::test::SendMouse;

constexpr UINT WM_QUEUED_COMMAND = WM_USER + 1;
constexpr UINT WM_END_DIALOG = WM_USER + 2;
constexpr UINT kPickedCommand = 4001;

void ClickAt(CWnd& window, QPoint point)
{
    QTest::mouseClick(window.GetWidget()->windowHandle(), Qt::LeftButton, {}, point);
}

// A modal dialog that ends itself once its loop runs, or once the test posts WM_END_DIALOG;
// counts the presses that reach it.
class SelfEndingDialog final : public CDialog
{
public:
    explicit SelfEndingDialog(CWnd* owner, bool endAtOnce = true) : CDialog(100, owner), m_endAtOnce(endAtOnce)
    {
        SetDialogTemplate(DialogTemplate{CSize(200, 120), L"self-ending", WS_POPUP | WS_CAPTION, 0});
        MapMessage(WM_END_DIALOG, [this](WPARAM, LPARAM) {
            EndDialog(IDOK);
            return LRESULT{0};
        });
    }
    int presses = 0;

protected:
    BOOL OnInitDialog() override
    {
        if (m_endAtOnce)
            PostMessage(WM_END_DIALOG);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            ++presses;
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    bool m_endAtOnce;
};

// The frame: what its queued command does is the case's; every message it receives is recorded.
class Frame final : public RecordingWnd
{
public:
    std::function<void(Frame&)> onCommand;

    Frame()
    {
        MapMessage(WM_QUEUED_COMMAND, [this](WPARAM, LPARAM) {
            if (onCommand)
                onCommand(*this);
            return LRESULT{0};
        });
    }

    // Where the command and the given input reached the frame, in order.
    [[nodiscard]] std::vector<UINT> CommandAndInputOrder(UINT input) const
    {
        std::vector<UINT> order;
        for (const auto& item : received)
            if (item.message == WM_QUEUED_COMMAND || item.message == input)
                order.push_back(item.message);
        return order;
    }
};

struct Case
{
    std::string name;
    std::function<void(Frame&)> command;
    bool inputReachesFrame;
};

void PrintTo(const Case& value, std::ostream* out)
{
    *out << value.name;
}

class PostedMessagesFirstTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<Frame>();
        frame->CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        frame->onCommand = GetParam().command;
    }

    void ExpectOrder(UINT input) const
    {
        const std::vector<UINT> expected = GetParam().inputReachesFrame ? std::vector<UINT>{WM_QUEUED_COMMAND, input}
                                                                        : std::vector<UINT>{WM_QUEUED_COMMAND};
        EXPECT_EQ(frame->CommandAndInputOrder(input), expected);
    }

    std::unique_ptr<Frame> frame;
};

TEST_P(PostedMessagesFirstTest, AClickWaitsForTheCommandQueuedBeforeItAndReachesOnlyWhatIsStillThere)
{
    QWindow* window = frame->GetWidget()->windowHandle();
    frame->PostMessage(WM_QUEUED_COMMAND);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
    ExpectOrder(WM_LBUTTONDOWN);
}

TEST_P(PostedMessagesFirstTest, AKeyWaitsForTheCommandQueuedBeforeItAndReachesOnlyWhatIsStillThere)
{
    QWindow* window = frame->GetWidget()->windowHandle();
    frame->SetFocus();
    frame->PostMessage(WM_QUEUED_COMMAND);
    QTest::keyClick(window, Qt::Key_F5);
    ExpectOrder(WM_KEYDOWN);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PostedMessagesFirstTest,
    ::testing::Values(Case{"ThatChangesNothing", [](Frame&) {}, true},
                      Case{"ThatDisablesTheFrame", [](Frame& frame) { frame.EnableWindow(FALSE); }, false},
                      Case{"ThatRunsAModalDialog",
                           [](Frame& frame) {
                               SelfEndingDialog dialog(&frame);
                               dialog.DoModal();
                           },
                           false},
                      Case{"ThatHidesTheFrame", [](Frame& frame) { frame.ShowWindow(SW_HIDE); }, false},
                      Case{"ThatDestroysTheFrame", [](Frame& frame) { frame.DestroyWindow(); }, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A right click whose press the queued command's dialog took: its release and the context menu
// Qt makes of it go nowhere either, so no menu of the frame opens once the dialog has closed.
TEST(PostedMessagesFirst, ARightClickTakenByTheCommandsDialogLeavesNothingBehind)
{
    Frame frame;
    frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    frame.onCommand = [](Frame& owner) {
        SelfEndingDialog dialog(&owner);
        dialog.DoModal();
    };
    frame.PostMessage(WM_QUEUED_COMMAND);
    QTest::mouseClick(frame.GetWidget()->windowHandle(), Qt::RightButton, {}, QPoint(50, 50));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(frame.Count(WM_QUEUED_COMMAND), 1U);
    EXPECT_EQ(frame.Count(WM_RBUTTONDOWN) + frame.Count(WM_RBUTTONUP) + frame.Count(WM_CONTEXTMENU), 0U);
}

// A window's own work is not the user's input: a key it sends to a control of its own, or a test's
// synthetic press, leaves the queue as it is.
TEST(PostedMessagesFirst, InputThatDoesNotComeFromTheWindowSystemLeavesTheQueue)
{
    Frame frame;
    frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    frame.PostMessage(WM_QUEUED_COMMAND);
    SendMouse(frame.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(frame.GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    SendKey(frame.GetWidget(), QEvent::KeyPress, Qt::Key_F5);
    SendKey(frame.GetWidget(), QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(frame.CommandAndInputOrder(WM_LBUTTONDOWN), std::vector<UINT>{WM_LBUTTONDOWN});
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(frame.CommandAndInputOrder(WM_LBUTTONDOWN), (std::vector<UINT>{WM_LBUTTONDOWN, WM_QUEUED_COMMAND}));
}

// The user picks a menu item and clicks again before the machine has caught up: Qt hands the menu
// both, and the click would reach the frame before the menu's command was even posted. The click
// goes nowhere, as on a menu that is closing; a dialog that a message opens before the menu has
// gone takes its clicks as usual.
TEST(PostedMessagesFirst, AClickRightAfterAMenuPickReachesNothingButADialogOpenedMeanwhileTakesItsClicks)
{
    Frame frame;
    frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kPickedCommand, L"pick me");
    int dialogPresses = -1;
    QTimer::singleShot(0, [&frame, &dialogPresses] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(shown->actions().front()).center());
        ClickAt(frame, QPoint(200, 150));
        SelfEndingDialog dialog(&frame, false);
        QTimer::singleShot(0, [&dialog] {
            ClickAt(dialog, QPoint(20, 20));
            dialog.PostMessage(WM_END_DIALOG);
        });
        dialog.DoModal();
        dialogPresses = dialog.presses;
    });
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_NONOTIFY, 10, 10, &frame);
    pxr9::gui::MessagePump::ProcessPending();

    EXPECT_EQ(frame.Count(WM_LBUTTONDOWN), 0U);
    EXPECT_EQ(dialogPresses, 1);
    const auto commands = frame.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(LOWORD(commands.front().wParam), kPickedCommand);
}

} // namespace
