// Clicks on the main frame's status bar: the network icon opens the server speed test and the
// disclaimer link the disclaimer viewer, each modal over the frame; the rest of the bar opens
// nothing.

#include "app/tests/MainFrameFixture.h"

#include "login/windows/DialogMZSM.h"
#include "login/windows/DlgTestServerSpeed.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

using pxr9::testing::ModalDriver;

class StatusBarClicks : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->MoveWindow(0, 0, 1280, 720);
        frame->ShowWindow(SW_SHOW);
        pxr9::gui::MessagePump::ProcessPending();
    }

    void ClickBar(CPoint point)
    {
        frame->StatusBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        frame->StatusBar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        pxr9::gui::MessagePump::ProcessPending();
    }

    // Clicks the point and closes the dialog of the type that opens, with `close`; the dialog's
    // parent and whether the frame was disabled under it (modal), or null when none opened.
    template <class Dialog>
    CWnd* ClickAndClose(CPoint point, void (*close)(Dialog&))
    {
        CWnd* parent = nullptr;
        ModalDriver closing({[&] {
            Dialog* dialog = ModalDriver::Find<Dialog>();
            if (dialog == nullptr)
                return false;
            parent = dialog->GetParent();
            modal = !frame->IsWindowEnabled();
            close(*dialog);
            return true;
        }});
        ClickBar(point);
        EXPECT_TRUE(closing.Finished());
        EXPECT_EQ(nullptr, ModalDriver::Find<Dialog>());
        return parent;
    }

    bool modal = false;
};

TEST_F(StatusBarClicks, TheNetworkIconOpensTheSpeedTestOverTheFrame)
{
    const CPoint icon = frame->StatusBar().Layout().networkIcon.CenterPoint();
    CWnd* parent = ClickAndClose<login::CDlgTestServerSpeed>(icon, [](login::CDlgTestServerSpeed& dialog) {
        dialog.SendMessage(login::CDlgTestServerSpeed::WM_BACK_CLICK, 0, 0);
    });
    EXPECT_EQ(frame.get(), parent);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(StatusBarClicks, TheDisclaimerLinkOpensTheDisclaimerViewerOverTheFrame)
{
    const CPoint link = frame->StatusBar().Layout().disclaimerLink.CenterPoint();
    CWnd* parent = ClickAndClose<login::CDialogMZSM>(
        link, [](login::CDialogMZSM& dialog) { dialog.SendMessage(login::CDialogMZSM::WM_CLOSE_CLICK, 0, 0); });
    EXPECT_EQ(frame.get(), parent);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(StatusBarClicks, TheMessageAreaAndTheClockOpenNothing)
{
    const StatusBarLayout& layout = frame->StatusBar().Layout();
    for (const CRect& part : {layout.messageText, layout.clock, layout.tipText}) {
        ClickBar(CPoint(part.left + 5, part.CenterPoint().y));
        EXPECT_EQ(nullptr, ModalDriver::Find<login::CDlgTestServerSpeed>());
        EXPECT_EQ(nullptr, ModalDriver::Find<login::CDialogMZSM>());
        EXPECT_TRUE(frame->IsWindowEnabled());
    }
}

} // namespace
} // namespace pxr9::app
