// The network tip: its three lines for every combination of link states, the dot animation on its
// half-second timer, hiding five seconds after the last link is back, what the holder does with it,
// and pictures in both themes and languages with their text checked for contrast and fit.

#include "login/windows/DlgNetTip.h"
#include "login/windows/LoginWindows.h"
#include "login/windows/NetTipLines.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"

#include "foundation/AppStateLink.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "foundation/ReadableColour.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "outside/barfetch/KDataInterface.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/gui/Screenshot.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pxr9::login::windows {
namespace {

using testing::PumpUntil;

// Text ids expected for the two feed lines and the trade line, one for the link up and one for it
// down.
constexpr UINT kFirstUp = 26516;
constexpr UINT kFirstDown = 26520;
constexpr UINT kSecondUp = 26524;
constexpr UINT kSecondDown = 26528;
constexpr UINT kTradeUp = 26296;
constexpr UINT kTradeDown = 26512;

// A feed reads as up in states 1 and 3 and as down in 0, 2 and 4. The trade line reads as up when
// its flag is set and, if there is a trading dialog, the dialog's channel is logged in too.
TEST(NetTipLines, EachCombinationOfLinkStatesHasItsTexts)
{
    struct Case
    {
        const char* label;
        NetTipLinks links;
        std::array<UINT, 3> texts;
    };
    const Case cases[] = {
        {"all up, no trading dialog", {3, 3, true, false, false}, {kFirstUp, kSecondUp, kTradeUp}},
        {"feeds connected (state 1), trade channel logged in",
         {1, 1, true, true, true},
         {kFirstUp, kSecondUp, kTradeUp}},
        {"first feed down", {4, 3, true, false, false}, {kFirstDown, kSecondUp, kTradeUp}},
        {"second feed down", {3, 4, true, false, false}, {kFirstUp, kSecondDown, kTradeUp}},
        {"both feeds cleared", {2, 2, true, false, false}, {kFirstDown, kSecondDown, kTradeUp}},
        {"feeds before any state", {0, 0, true, false, false}, {kFirstDown, kSecondDown, kTradeUp}},
        {"trade link flag clear", {3, 3, false, false, false}, {kFirstUp, kSecondUp, kTradeDown}},
        {"trading dialog with its channel not logged in", {3, 3, true, true, false}, {kFirstUp, kSecondUp, kTradeDown}},
        {"flag clear although the channel is logged in", {3, 3, false, true, true}, {kFirstUp, kSecondUp, kTradeDown}},
        {"everything down", {4, 4, false, true, false}, {kFirstDown, kSecondDown, kTradeDown}},
    };
    // Counters 3 and 2 must give two dots and one dot on feeds that are down. The trade counter is
    // 4, so a third line that wrongly used it would show three dots and fail.
    const NetTipCounters counters{3, 2, 4};
    for (const Case& c : cases) {
        const auto lines = NetTipLinesFor(c.links, counters);
        for (std::size_t line = 0; line < lines.size(); ++line)
            EXPECT_EQ(c.texts[line], lines[line].textId) << c.label << ", line " << line + 1;
        // Only a down feed's line carries dots (counter - 1); a line that is up and line 3 never do.
        EXPECT_EQ(IsFeedServerConnected(c.links.firstFeed) ? 0 : 2, lines[0].dots) << c.label;
        EXPECT_EQ(IsFeedServerConnected(c.links.secondFeed) ? 0 : 1, lines[1].dots) << c.label;
        EXPECT_EQ(0, lines[2].dots) << c.label;
        // Here the trade flag alone counts, not the dialog's channel: {3, 3, true, true, false}
        // counts as all links up although its third line has the text for a trade link that is
        // down.
        EXPECT_EQ(c.links.tradeLink && IsFeedServerConnected(c.links.firstFeed) &&
                      IsFeedServerConnected(c.links.secondFeed),
                  AreAllLinksUp(c.links))
            << c.label;
    }
    EXPECT_EQ(CString(L"Feed..."), NetTipLineText(L"Feed", 3));
    EXPECT_EQ(CString(L"Feed"), NetTipLineText(L"Feed", 0));
}

TEST(NetTipLines, CountersStartOnADownLinkCycleAndStopWhenItIsBack)
{
    NetTipCounters counters{};
    // From zero, the first feed (state 4) and the clear trade flag start their counters at 1; the
    // second feed is up in state 3 and stays at 0.
    RestartCounters(counters, {4, 3, false, false, false});
    EXPECT_EQ((NetTipCounters{1, 0, 1}), counters);
    // Advancing leaves a counter of 0 alone, so two steps turn {1, 0, 1} into {3, 0, 3}.
    AdvanceCounters(counters);
    AdvanceCounters(counters);
    EXPECT_EQ((NetTipCounters{3, 0, 3}), counters);
    // A running counter keeps its value on the next change; a link that is back stops its counter.
    RestartCounters(counters, {4, 4, true, false, false});
    EXPECT_EQ((NetTipCounters{3, 1, 0}), counters);
    AdvanceCounters(counters);
    EXPECT_EQ((NetTipCounters{4, 2, 0}), counters);
    // A running counter goes 1, 2, 3, 4 and back to 1, which is none to three dots. It does not
    // pass through 0, because 0 means stopped and would end the animation.
    AdvanceCounters(counters);
    EXPECT_EQ((NetTipCounters{1, 3, 0}), counters) << "4 goes back to 1";
}

TEST(NetTipPlacement, AboveTheStatusBarNearTheBottomRightOfALargeEnoughWindow)
{
    // The tip is 180 x 108, with its right edge 315 and its bottom edge 35 inside the window's:
    // 1000 - 315 = 685 and 800 - 35 = 765. The window must be larger than the tip in both
    // directions. 181 x 109 still gets a place, even one with negative coordinates, while a width
    // of 180 or a height of 108 gives an empty rectangle.
    EXPECT_EQ(CRect(505, 657, 685, 765), CDlgNetTip::PlacementFor(CRect(0, 0, 1000, 800)));
    EXPECT_EQ(CRect(-314, -34, -134, 74), CDlgNetTip::PlacementFor(CRect(0, 0, 181, 109)));
    EXPECT_TRUE(CDlgNetTip::PlacementFor(CRect(0, 0, 180, 800)).IsRectEmpty());
    EXPECT_TRUE(CDlgNetTip::PlacementFor(CRect(0, 0, 1000, 108)).IsRectEmpty());
}

// The login state handed to CConfig. It starts as logged in so that link notifications count; a
// test clears the flag to see them ignored.
class LoggedInState final : public foundation::IAppStateLink
{
public:
    bool loggedIn = true;
    [[nodiscard]] bool IsLoggedIn() const override { return loggedIn; }
};

// Gives each test a visible main window, a login state it can change and a clock that moves by
// Advance alone, so delays can be checked to the millisecond without waiting.
class DlgNetTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Chosen before any window is made, because language and theme apply to windows created
        // afterwards.
        testing::LoginWindowsFixture::UseLanguageAndTheme(2, 0);
        foundation::ConfigLinks links;
        links.appState = &m_appState;
        CConfig::GetInstance()->SetLinks(links);
        m_main.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 700), nullptr, 0);
        // Every link starts up, so a counter runs only after a test has taken a link down.
        SetLinks(CState::kStateLoggedIn, CState::kStateLoggedIn, true);
        LoginWindows::GetInstance()->SetHost(nullptr, &m_main);
    }

    void TearDown() override
    {
        // The tip is destroyed first, while its main window and the login state still exist.
        LoginWindows::GetInstance()->DestroyAll();
        LoginWindows::GetInstance()->SetHost(nullptr, nullptr);
        // CConfig holds a pointer to m_appState, a member of this fixture, so it must be cleared
        // before the fixture is gone.
        CConfig::GetInstance()->SetLinks({});
        m_main.DestroyWindow();
        testing::LoginWindowsFixture::UseStartingLanguageAndTheme();
        // The state store is a singleton; dropping it keeps one test's link states out of the
        // next.
        CState::DestroyInstance();
    }

    // Sets the states as the feed and the login do, each telling the state store's windows: the
    // feed's two libraries report their server's state as server type 1 of their own kind, the
    // market library's (the first feed server) kind 0, the history library's (the second) kind 1.
    static void SetLinks(int firstFeed, int secondFeed, bool tradeLink)
    {
        SetFeed(kFirstFeedKind, firstFeed);
        SetFeed(kSecondFeedKind, secondFeed);
        CState::GetInstance()->SetTradeReconnectState(tradeLink ? 1 : 0);
        // Notifications posted by the changes reach the tip here, so a caller can check it
        // straight after SetLinks.
        core::PumpMessages();
    }

    static void SetFeed(std::int32_t kind, int state)
    {
        CState::GetInstance()->ChangeNetState(ServerStateRecord{state, barfetch::kQuoteServerType, kind});
    }

    static constexpr std::int32_t kFirstFeedKind = barfetch::kMarketLibraryKind;
    static constexpr std::int32_t kSecondFeedKind = barfetch::kHistoryLibraryKind;

    // Looks the text up at the time of the call, so the result follows the language set last.
    static std::string Text(UINT id) { return CTextRes::GetInstance()->LoadStringW(id).ToUtf8(); }

    void Advance(int ms)
    {
        // The clock moves first and the messages are pumped after it, so timers that have become
        // due run before the caller looks.
        m_clock.Advance(ms);
        core::PumpMessages();
    }

    // Declared first, so it is destroyed after the program folder and the main window that follow
    // it.
    core::ManualClock m_clock;
    testing::LoginWindowsFixture m_program;
    LoggedInState m_appState;
    CWnd m_main;
};

TEST_F(DlgNetTipTest, TheHolderMakesOneHiddenTipUnderTheMainWindowAndDestroysItWithTheOthers)
{
    LoginWindows* windows = LoginWindows::GetInstance();
    // SetUp has already set a main window, so it is taken away again to see the request refused.
    windows->SetHost(nullptr, nullptr);
    EXPECT_EQ(nullptr, windows->GetNetTip()) << "no main window, no tip";
    windows->SetHost(nullptr, &m_main);
    CDlgNetTip* tip = windows->GetNetTip();
    ASSERT_NE(nullptr, tip);
    // The first GetNetTip makes the window and later calls return the same one. FindNetTip just
    // looks: after DestroyAll it gives null and makes no new tip.
    EXPECT_EQ(tip, windows->GetNetTip());
    EXPECT_EQ(tip, windows->FindNetTip());
    // Kept apart from the tip, whose pointer must not be used once DestroyAll has run.
    const HWND handle = tip->GetSafeHwnd();
    ASSERT_NE(nullptr, handle);
    EXPECT_FALSE(tip->IsWindowVisible());

    windows->DestroyAll();
    EXPECT_EQ(nullptr, windows->FindNetTip());
    EXPECT_FALSE(::IsWindow(handle));
    // A notification already on its way finds no window.
    ::PostMessage(handle, WM_DATA_NOTIFY, DN_NET_STATE, 0);
    core::PumpMessages();
}

TEST_F(DlgNetTipTest, TheDotsOfADownLinkGrowEveryHalfSecondUpToThreeAndStartAgain)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    SetLinks(CState::kStateDown, CState::kStateLoggedIn, false);
    tip->ShowTip(true, true);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(Text(kSecondUp), tip->Line(1).ToUtf8());
    EXPECT_EQ(Text(kTradeDown), tip->Line(2).ToUtf8());
    const std::string down = Text(kFirstDown);
    // The six readings are the counter values 1, 2, 3, 4, 1 and 2, so the list covers one full
    // cycle and the start of the next.
    for (const char* dots : {"", ".", "..", "...", "", "."}) {
        EXPECT_EQ(down + dots, tip->Line(0).ToUtf8());
        // 499 ms must change nothing and 1 ms more completes the half second. Each pass so ends on
        // a timer tick, and the next one starts with a full period ahead.
        Advance(499);
        EXPECT_EQ(down + dots, tip->Line(0).ToUtf8()) << "not before half a second";
        Advance(1);
    }
    EXPECT_EQ(Text(kTradeDown), tip->Line(2).ToUtf8()) << "the trade line has no dots";
}

TEST_F(DlgNetTipTest, ItHidesFiveSecondsAfterTheLastLinkIsBack)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    SetLinks(CState::kStateLoggedIn, CState::kStateDown, false);
    tip->ShowTip(true, true);
    SetLinks(CState::kStateLoggedIn, CState::kStateLoggedIn, false);
    // Longer than the five-second delay, so a tip that looked at the feeds alone would be gone by
    // now.
    Advance(6000);
    EXPECT_TRUE(tip->IsWindowVisible()) << "the trade link is still down";

    SetLinks(CState::kStateLoggedIn, CState::kStateLoggedIn, true);
    // The delay runs from the trade link's return, not from the feeds' earlier one: 4999 ms leave
    // the tip visible and the next one hides it.
    Advance(4999);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(Text(kTradeUp), tip->Line(2).ToUtf8()) << "the lines follow while it stays";
    Advance(1);
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_EQ((NetTipCounters{0, 0, 0}), tip->Counters());
}

// The second line is the history feed's, as the feed reports it: up while the history library is
// connected, "reconnecting" with growing dots on the next hover after it was lost (the feed reports
// that loss without a notification), and the tip goes five seconds after the history feed is back.
TEST_F(DlgNetTipTest, TheSecondLineFollowsTheHistoryFeedAsTheFeedReportsIt)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    SetLinks(CState::kStateLoggedIn, CState::kStateLoggedIn, true);
    tip->ShowTip(true, true);
    EXPECT_EQ(Text(kFirstUp), tip->Line(0).ToUtf8());
    EXPECT_EQ(Text(kSecondUp), tip->Line(1).ToUtf8()) << "the history feed is logged in";

    // SetFeed alone leaves the trade state untouched, so no notification tells the tip of the
    // loss. The ShowTip that follows, on a tip already visible, has to read the states again and
    // start the second counter.
    SetFeed(kSecondFeedKind, CState::kStateDown);
    core::PumpMessages();
    tip->ShowTip(true, true); // the status bar, on the next hover
    const std::string down = Text(kSecondDown);
    for (const char* dots : {"", ".", ".."}) {
        EXPECT_EQ(down + dots, tip->Line(1).ToUtf8());
        Advance(500);
    }
    EXPECT_EQ(Text(kFirstUp), tip->Line(0).ToUtf8());

    SetFeed(kSecondFeedKind, CState::kStateConnected);
    SetFeed(kSecondFeedKind, CState::kStateLoggedIn);
    core::PumpMessages();
    // 500, 4499 and 1 ms add up to the five seconds after the feed's return. The first 500 also
    // span an animation period, in which the stopped counter must stay at 0.
    Advance(500);
    EXPECT_EQ(Text(kSecondUp), tip->Line(1).ToUtf8());
    EXPECT_EQ(0, tip->Counters()[1]);
    Advance(4499);
    EXPECT_TRUE(tip->IsWindowVisible());
    Advance(1);
    EXPECT_FALSE(tip->IsWindowVisible()) << "every link is up";
}

TEST_F(DlgNetTipTest, NotificationsBeforeTheLoginOrOfOtherKindsChangeNothing)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    m_appState.loggedIn = false;
    SetLinks(CState::kStateDown, CState::kStateDown, false);
    // The state store has changed, but a tip notified before the login starts no counter.
    EXPECT_EQ((NetTipCounters{0, 0, 0}), tip->Counters());
    m_appState.loggedIn = true;
    ::SendMessage(tip->GetSafeHwnd(), WM_DATA_NOTIFY, DN_DATA_SOURCE, 0);
    // Being logged in is not enough: a notification of another kind does not make the tip read the
    // links.
    EXPECT_EQ((NetTipCounters{0, 0, 0}), tip->Counters());
    ::SendMessage(tip->GetSafeHwnd(), WM_DATA_NOTIFY, DN_NET_STATE, 0);
    // The same stored states now start all three counters at 1, without having been set again.
    EXPECT_EQ((NetTipCounters{1, 1, 1}), tip->Counters());
}

TEST_F(DlgNetTipTest, HidingWaitsForTheMainFeedAndAHiddenMainWindowHidesTheTip)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    SetLinks(CState::kStateDown, CState::kStateLoggedIn, true);
    tip->ShowTip(true, true);
    // This asks the tip to hide, which it refuses while the first feed is down.
    tip->ShowTip(false, false);
    EXPECT_TRUE(tip->IsWindowVisible()) << "kept while the main feed is down";
    // The second feed does not hold the tip open: with the first one back, the same request hides
    // it.
    SetLinks(CState::kStateLoggedIn, CState::kStateDown, true);
    tip->ShowTip(false, false);
    EXPECT_FALSE(tip->IsWindowVisible());
    // The second counter started at 1 when its feed went down. A timer still running would have
    // made it 2 after this half second.
    Advance(500);
    EXPECT_EQ((NetTipCounters{0, 1, 0}), tip->Counters()) << "the animation stops with the tip";

    tip->ShowTip(true, true);
    ASSERT_TRUE(tip->IsWindowVisible());
    // With two links down the tip would normally stay. The trade link's change that follows gives
    // it a notification, and by then it must have hidden along with its main window.
    m_main.ShowWindow(SW_HIDE);
    SetLinks(CState::kStateLoggedIn, CState::kStateDown, false);
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(DlgNetTipTest, NotShownOverAMinimisedMainWindow)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    SetLinks(CState::kStateDown, CState::kStateDown, false);
    m_main.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(m_main.IsIconic());
    tip->ShowTip(true, true);
    EXPECT_FALSE(tip->IsWindowVisible());
    Advance(500);
    // The first feed is down, so a tip that had been shown would have its text here; an empty line
    // means the refused call filled in nothing.
    EXPECT_EQ(CString(), tip->Line(0)) << "no animation runs for a tip not shown";
    // The refusal leaves no lasting mark: once the window is restored, the same call shows the
    // tip.
    m_main.ShowWindow(SW_RESTORE);
    tip->ShowTip(true, true);
    EXPECT_TRUE(tip->IsWindowVisible());
}

TEST_F(DlgNetTipTest, TheCloseButtonHidesTheTip)
{
    CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
    ASSERT_NE(nullptr, tip);
    SetLinks(CState::kStateDown, CState::kStateDown, false);
    tip->ShowTip(true, true);
    CWnd* button = tip->GetDlgItem(CDlgNetTip::kCloseButtonId);
    ASSERT_NE(nullptr, button);
    CRect place;
    // The button's rectangle comes in screen coordinates and is turned into the tip's own, so the
    // check does not depend on where the tip stands.
    button->GetWindowRect(&place);
    tip->ScreenToClient(&place);
    CRect client;
    tip->GetClientRect(&client);
    EXPECT_EQ(CRect(client.right - 17, 5, client.right - 5, 17), place) << "top right, 12 x 12";
    ::SendMessage(button->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 6));
    ::SendMessage(button->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    core::PumpMessages();
    // The first feed is still down, which would keep the tip open against ShowTip(false, false).
    // The close button must not be held back by that rule.
    EXPECT_FALSE(tip->IsWindowVisible());
}

// The tip with every link down, the first line three dots long, per theme and language.
TEST_F(DlgNetTipTest, PicturesInBothThemesAndLanguages)
{
    struct Case
    {
        int language;
        int theme;
        const char* name;
    };
    for (const Case c :
         {Case{0, 0, "zh-dark"}, Case{0, 1, "zh-light"}, Case{2, 0, "en-dark"}, Case{2, 1, "en-light"}}) {
        // TearDown puts the starting language and theme back, also when an ASSERT ends the loop
        // early.
        testing::LoginWindowsFixture::UseLanguageAndTheme(c.language, c.theme);
        // The tip of the previous round was made in another language or theme, so it is destroyed
        // and GetNetTip makes a new one.
        LoginWindows::GetInstance()->DestroyAll();
        CDlgNetTip* tip = LoginWindows::GetInstance()->GetNetTip();
        ASSERT_NE(nullptr, tip);
        SetLinks(CState::kStateDown, CState::kStateDown, false);
        tip->ShowTip(true, true);
        // Three ticks take the first counter from 1 to 4, which is three dots: the longest this
        // line gets, and so the one that has to fit.
        for (int step = 0; step < 3; ++step)
            Advance(500);
        ASSERT_EQ(Text(kFirstDown) + "...", tip->Line(0).ToUtf8());
        // Paints at once, so the grabbed picture shows the current lines and not an earlier state.
        tip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const QImage picture = gui::GrabWindow(*tip);
        ASSERT_FALSE(picture.isNull());
        const std::string file =
            (testing::ScreenshotFolder() / ("net-tip-" + std::string(c.name) + testing::ScaleSuffix() + ".png"))
                .string();
        EXPECT_TRUE(picture.save(QString::fromStdString(file)));

        // Each line's text reads on the bubble, and the first stays clear of the close button.
        const qreal ratio = picture.devicePixelRatio();
        // Row 32 lies in the gap between the first two text bands, 10 to 30 and 35 to 55, so this
        // pixel is plain background. Positions are multiplied by the ratio because the picture is
        // in device pixels: at 2.0 the sample is at (40, 64).
        const QColor background = picture.pixelColor(static_cast<int>(20 * ratio), static_cast<int>(32 * ratio));
        CRect button;
        tip->GetDlgItem(CDlgNetTip::kCloseButtonId)->GetWindowRect(&button);
        tip->ScreenToClient(&button);
        // Tops of the three text lines. Each band is 20 high and is scanned from the left edge up
        // to the close button.
        for (const int top : {10, 35, 60}) {
            // 1.0 is the contrast of a colour with itself, the lowest there is, so a band without
            // text keeps it and fails the check below.
            double best = 1.0;
            int rightmost = 0;
            for (int y = static_cast<int>(top * ratio); y < static_cast<int>((top + 20) * ratio); ++y)
                for (int x = 0; x < static_cast<int>(button.left * ratio); ++x) {
                    const QColor pixel = picture.pixelColor(x, y);
                    const double contrast =
                        foundation::ContrastRatio(RGB(pixel.red(), pixel.green(), pixel.blue()),
                                                  RGB(background.red(), background.green(), background.blue()));
                    // The strongest pixel decides, because the smoothed edges of letters are paler
                    // than their strokes.
                    best = std::max(best, contrast);
                    // Fainter pixels do not count towards the text's right end, so a slight shade
                    // in the background is not taken for a letter.
                    if (contrast > 3.0)
                        rightmost = std::max(rightmost, x);
                }
            EXPECT_GE(best, foundation::kTextContrast) << c.name << ", line at " << top;
            // An empty band leaves this at 0. Passing 60 shows that a line of some length was
            // drawn and not just a stray mark.
            EXPECT_GT(rightmost, static_cast<int>(60 * ratio)) << c.name << ", line at " << top << " has text";
            // The text must end more than two units before the button: with the button's left edge
            // at 163 and a ratio of 2.0, the last text pixel has to be below 322.
            EXPECT_LT(rightmost, static_cast<int>((button.left - 2) * ratio)) << c.name << ", line at " << top;
        }
    }
}

} // namespace
} // namespace pxr9::login::windows
