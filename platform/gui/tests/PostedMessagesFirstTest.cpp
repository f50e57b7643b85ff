// The program's posted messages reach their windows before the user's next press, as a system's
// message queue hands them out: a menu command queued a moment before another click runs first,
// and a press that the command made stale (its window disabled or gone, or taken by the modal
// dialog the command ran) reaches nothing.

#include "platform/gui/PostedMessagesFirst.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pxr9::gui::PostedMessagesFirst;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendKey;
using pxr9::gui::test::SendMouse;

constexpr UINT WM_QUEUED_COMMAND = WM_USER + 1;
constexpr UINT WM_END_DIALOG = WM_USER + 2;
constexpr UINT kPickedCommand = 4001;

// A modal dialog that ends itself once its loop runs.
class SelfEndingDialog final : public CDialog
{
public:
    explicit SelfEndingDialog(CWnd* owner) : CDialog(100, owner)
    {
        SetDialogTemplate(DialogTemplate{CSize(200, 120), L"self-ending", WS_POPUP | WS_CAPTION, 0});
        MapMessage(WM_END_DIALOG, [this](WPARAM, LPARAM) {
            EndDialog(IDOK);
            return LRESULT{0};
        });
    }

protected:
    BOOL OnInitDialog() override
    {
        PostMessage(WM_END_DIALOG);
        return TRUE;
    }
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
};

struct Case
{
    std::string name;
    std::function<void(Frame&)> command;
    bool pressReachesFrame;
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

    // Where the command and the press reached the frame, in order; the frame may be gone.
    [[nodiscard]] std::vector<UINT> CommandAndPressOrder(UINT press) const
    {
        std::vector<UINT> order;
        if (frame->m_hWnd == nullptr)
            return order;
        for (const auto& item : frame->received)
            if (item.message == WM_QUEUED_COMMAND || item.message == press)
                order.push_back(item.message);
        return order;
    }

    std::unique_ptr<Frame> frame;
};

TEST_P(PostedMessagesFirstTest, AClickWaitsForTheCommandQueuedBeforeItAndReachesOnlyWhatIsStillThere)
{
    const PostedMessagesFirst watch;
    frame->PostMessage(WM_QUEUED_COMMAND);
    QWidget* widget = frame->GetWidget();
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);

    const std::vector<UINT> expected = GetParam().pressReachesFrame
                                           ? std::vector<UINT>{WM_QUEUED_COMMAND, WM_LBUTTONDOWN}
                                           : std::vector<UINT>{WM_QUEUED_COMMAND};
    if (frame->m_hWnd != nullptr)
        EXPECT_EQ(CommandAndPressOrder(WM_LBUTTONDOWN), expected);
    else
        EXPECT_FALSE(GetParam().pressReachesFrame);
}

TEST_P(PostedMessagesFirstTest, AKeyWaitsForTheCommandQueuedBeforeItAndReachesOnlyWhatIsStillThere)
{
    const PostedMessagesFirst watch;
    frame->SetFocus();
    frame->PostMessage(WM_QUEUED_COMMAND);
    SendKey(frame->GetWidget(), QEvent::KeyPress, Qt::Key_F5);

    const std::vector<UINT> expected = GetParam().pressReachesFrame
                                           ? std::vector<UINT>{WM_QUEUED_COMMAND, WM_KEYDOWN}
                                           : std::vector<UINT>{WM_QUEUED_COMMAND};
    if (frame->m_hWnd != nullptr)
        EXPECT_EQ(CommandAndPressOrder(WM_KEYDOWN), expected);
    else
        EXPECT_FALSE(GetParam().pressReachesFrame);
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

// With nothing queued a press goes straight on to its window.
TEST(PostedMessagesFirst, APressWithNothingQueuedReachesItsWindow)
{
    const PostedMessagesFirst watch;
    RecordingWnd window;
    window.CreateEx(0, nullptr, L"window", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    SendMouse(window.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendKey(window.GetWidget(), QEvent::KeyPress, Qt::Key_F5);
    EXPECT_EQ(window.Count(WM_LBUTTONDOWN), 1U);
    EXPECT_EQ(window.Count(WM_KEYDOWN), 1U);
}

// The user picks a menu item and clicks again before the machine has caught up: Qt hands the menu
// both, and the click would reach the frame before the menu's command was even posted. The click
// waits behind the command instead.
TEST(PostedMessagesFirst, AClickRightAfterAMenuPickComesAfterThePickedCommand)
{
    const PostedMessagesFirst watch;
    RecordingWnd frame;
    frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kPickedCommand, L"pick me");
    QTimer::singleShot(0, [&frame] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        const QPoint item = shown->actionGeometry(shown->actions().front()).center();
        QTest::mouseClick(shown, Qt::LeftButton, {}, item);
        SendMouse(frame.GetWidget(), QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    });
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_NONOTIFY, 10, 10, &frame);
    pxr9::gui::MessagePump::ProcessPending();

    std::vector<UINT> order;
    for (const auto& item : frame.received)
        if ((item.message == WM_COMMAND && LOWORD(item.wParam) == kPickedCommand) || item.message == WM_LBUTTONDOWN)
            order.push_back(item.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_COMMAND, WM_LBUTTONDOWN}));
}

} // namespace
