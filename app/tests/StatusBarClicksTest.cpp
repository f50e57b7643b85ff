// Clicks on the main frame's status bar: the network icon opens the server speed test and the
// disclaimer link the disclaimer viewer, each modal over the frame; the trade-message area opens the
// speed-order window, or offers the login while the trade side is logged out; the rest of the bar
// opens nothing.

#include "app/AppMessages.h"
#include "app/QKStatusBar.h"
#include "app/TradeWindowHooks.h"
#include "app/tests/MainFrameFixture.h"

#include "login/windows/DialogMZSM.h"
#include "login/windows/DlgTestServerSpeed.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/QuietNeighbours.h"
#include "testsupport/SessionTestSupport.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

#include <QWidget>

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

TEST_F(StatusBarClicks, TheClockAndTheTipOpenNothing)
{
    const StatusBarLayout& layout = frame->StatusBar().Layout();
    for (const CRect& part : {layout.clock, layout.tipText}) {
        ClickBar(CPoint(part.left + 5, part.CenterPoint().y));
        EXPECT_EQ(nullptr, ModalDriver::Find<login::CDlgTestServerSpeed>());
        EXPECT_EQ(nullptr, ModalDriver::Find<login::CDialogMZSM>());
        EXPECT_TRUE(frame->IsWindowEnabled());
    }
}

// The speed-order window, counting its showings.
class CountedSpeedOrders final : public ISpeedOrderHost
{
public:
    explicit CountedSpeedOrders(int& shown) : m_shown(shown) {}
    void ShowCentred() override { ++m_shown; }

private:
    int& m_shown;
};

class StatusBarSpeedOrders : public StatusBarClicks
{
protected:
    void SetUp() override
    {
        StatusBarClicks::SetUp();
        SetSpeedOrderMaker([this](CWnd*) { return std::make_unique<CountedSpeedOrders>(shown); });
    }
    void TearDown() override
    {
        DestroyTradeModule();
        SetSpeedOrderMaker(nullptr);
        StatusBarClicks::TearDown();
    }

    // The trading dialog, its trade channel not logged in.
    void StartTradeSide()
    {
        pxr9::trading::session::SessionNeighbours neighbours;
        neighbours.windows = &trade_;
        neighbours.orders = &trade_;
        neighbours.web = &trade_;
        StartTradeModule(frame.get(), L"80001", L"123456", 0, false, L"demo",
                         pxr9::trading::testing::WithQuietNeighbours(quiet_, neighbours));
        ASSERT_NE(nullptr, GetTradeDialog());
    }

    // Clicks the trade-message area: its time, its text and the icon's place alike.
    void ClickMessageArea(const CRect& part) { ClickBar(CPoint(part.left + 5, part.CenterPoint().y)); }

    int shown = 0;
    pxr9::trading::session::testing::RecordingWebAndWindows trade_;
    pxr9::trading::testing::QuietProgramNeighbours quiet_;
};

TEST_F(StatusBarSpeedOrders, TheTradeMessageAreaShowsTheSpeedOrdersOrOffersTheLoginWhileTheTradeSideIsOut)
{
    const StatusBarLayout& layout = frame->StatusBar().Layout();
    const CRect parts[] = {layout.messageIcon, layout.messageTime, layout.messageText};
    for (const CRect& part : parts)
        ClickMessageArea(part);
    EXPECT_EQ(3, shown) << "each click shows the window";
    EXPECT_TRUE(host.loginShown.empty());

    StartTradeSide();
    ClickMessageArea(layout.messageText);
    EXPECT_EQ(3, shown) << "logged out, the window stays away";
    EXPECT_EQ(std::vector<CString>{CTextRes::GetInstance()->LoadStringW(CQKStatusBar::kTradeLoggedOutText)},
              host.loginShown);

    GetTradeDialog()->Channels().MarkTradeLoggedIn();
    ClickMessageArea(layout.messageText);
    EXPECT_EQ(4, shown);
    EXPECT_EQ(1U, host.loginShown.size());
}

// Out of its login the trade side either comes back by itself (its automatic reconnection after a
// drop) or waits for the trader (kicked out, or no attempt left): only then does the click offer
// the login; a click during an automatic reconnection shows the window and leaves the session alone.
TEST_F(StatusBarSpeedOrders, TheLoginIsOfferedOnlyWhenTheTradeSideMustLogInAgain)
{
    using pxr9::trading::session::ChannelController;
    struct Case
    {
        const char* label;
        void (*leaveLogin)(ChannelController& channels);
        bool loginOffered;
    };
    const Case cases[] = {
        {"the link dropped and comes back by itself",
         [](ChannelController& channels) {
             channels.SetAutoReconnect(true);
             channels.OnDisconnect(0);
         },
         false},
        {"the broker kicked the account out", [](ChannelController& channels) { channels.OnKickOut(1); }, true},
        {"no automatic attempt left", [](ChannelController& channels) { channels.StopChannels(); }, true},
    };
    const CRect message = frame->StatusBar().Layout().messageText;
    StartTradeSide();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.label);
        ChannelController& channels = GetTradeDialog()->Channels();
        channels.SetAutoReconnect(false);
        channels.MarkTradeLoggedIn();
        item.leaveLogin(channels);
        ASSERT_NE(pxr9::trading::session::kChannelLoggedIn, channels.State(0));
        const int shownBefore = shown;
        const std::size_t offersBefore = host.loginShown.size();
        ClickMessageArea(message);
        EXPECT_EQ(item.loginOffered ? offersBefore + 1 : offersBefore, host.loginShown.size());
        EXPECT_EQ(item.loginOffered ? shownBefore : shownBefore + 1, shown);
    }
}

// The tip over the trade-message area names the window it opens, in the current language.
TEST_F(StatusBarClicks, TheTradeMessageAreaNamesTheSpeedOrderWindowInTheLanguage)
{
    CQKStatusBar& bar = frame->StatusBar();
    const CPoint message = bar.Layout().messageText.CenterPoint();
    const CPoint clock = bar.Layout().clock.CenterPoint();
    CString names[3];
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE("language " + std::to_string(language));
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        ASSERT_EQ(language, CLangPublic::CurrentLanguage());
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(message.x, message.y));
        names[language] = CString(bar.GetWidget()->toolTip().toStdWString().c_str());
        EXPECT_FALSE(names[language].IsEmpty());
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(clock.x, clock.y));
        EXPECT_TRUE(bar.GetWidget()->toolTip().isEmpty()) << "away from the area";
    }
    EXPECT_NE(names[0], names[2]) << "the English tip is not the Chinese one";
    EXPECT_NE(names[0], names[1]) << "the traditional tip is not the simplified one";
}

} // namespace
} // namespace pxr9::app
