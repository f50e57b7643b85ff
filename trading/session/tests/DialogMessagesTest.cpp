// The main trading dialog's window procedure: closing, notice pop-ups and WM_COPYDATA commands.

#include "testsupport/SessionTestSupport.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "trading/TradeMessages.h"
#include "trading/TradeMsgCenter.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

#include <fstream>
#include <sstream>

namespace pxr9::trading::session::testing {
namespace {

using DialogMessages = BrokerFixture;

// The message is posted, not sent, so the close happens only once the test pumps the queue. A
// handler that treated WParam as a pointer would fail on 0x1234.
TEST_F(DialogMessages, WmCloseClosesTheDialogWhateverItsWParamCarries)
{
    StartModule();
    // Taken before the close, because the wait still needs the handle once the window is gone.
    const HWND dialog = Dialog().GetSafeHwnd();
    // The popup's cancel posts WM_CLOSE with 0; any other value is not a pointer either.
    ::PostMessage(dialog, WM_CLOSE, 0x1234, 0);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }));
    // Only WM_PUSH_CLOSE carries a popup handle, so 0x1234 must not reach the registry as one.
    EXPECT_TRUE(neighbours.closedPopups.empty());
}

TEST_F(DialogMessages, WmPushCloseHandsThePopupHandleToTheRegistry)
{
    StartModule();
    RecordingWindow popup;
    ::PostMessage(Dialog().GetSafeHwnd(), WM_PUSH_CLOSE, reinterpret_cast<WPARAM>(popup.Handle()), 0);
    ASSERT_TRUE(PumpUntil([&] { return neighbours.closedPopups.size() == 1; }));
    EXPECT_EQ(popup.Handle(), neighbours.closedPopups.front());
    // Unlike WM_CLOSE, this message leaves the dialog itself open.
    EXPECT_TRUE(::IsWindow(Dialog().GetSafeHwnd()));
}

TEST_F(DialogMessages, CopyDataCommandsAreTakenOnlyFromWindowsOfThisProcess)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    // The command number travels in dwData; size and data pointer stay empty because this command
    // has no payload.
    COPYDATASTRUCT command{3, 0, nullptr}; // "not logged in" notice
    const HWND dialog = Dialog().GetSafeHwnd();

    // WParam of WM_COPYDATA names the sending window. Zero names none and 0x7777 is an arbitrary
    // value, so both must be answered with FALSE.
    EXPECT_FALSE(::SendMessage(dialog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&command)));
    EXPECT_FALSE(::SendMessage(dialog, WM_COPYDATA, 0x7777, reinterpret_cast<LPARAM>(&command)));
    // Pending messages run before the count, so a notice that was merely delayed would still be
    // noticed here.
    Settle();
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlg"));

    EXPECT_TRUE(::SendMessage(dialog, WM_COPYDATA, reinterpret_cast<WPARAM>(loginWindow.Handle()),
                              reinterpret_cast<LPARAM>(&command)));
    // The notice may appear after SendMessage has returned, hence the wait. It accepts a notice
    // with whatever text; the next check pins the wording.
    ASSERT_TRUE(PumpUntil([&] { return neighbours.Count("ShowMessageDlg") == 1; }));
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg " + LangText(10697).ToUtf8()));
}

TEST_F(DialogMessages, CopyDataCommandOneShowsTheDialogOnlyWhenHidden)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    COPYDATASTRUCT show{1, 0, nullptr};
    const HWND dialog = Dialog().GetSafeHwnd();
    // Starting without a connection leaves the dialog hidden, so its being visible afterwards is
    // the command's doing. SendMessage returns after the handler has run, which is why no pumping
    // is needed.
    EXPECT_FALSE(Dialog().IsWindowVisible());
    ::SendMessage(dialog, WM_COPYDATA, reinterpret_cast<WPARAM>(loginWindow.Handle()), reinterpret_cast<LPARAM>(&show));
    EXPECT_TRUE(Dialog().IsWindowVisible());
    CRect placed;
    Dialog().GetWindowRect(&placed);
    EXPECT_EQ(50, placed.top);
}

// Both the dialog object and its window handle must survive a second start, so that pointers and
// handles held elsewhere stay valid.
TEST_F(DialogMessages, ASecondStartRestartsInPlaceAndConnectsOnlyWhenAsked)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    CBrasswickerDlg* first = GetTradeDialog();
    const HWND window = first->GetSafeHwnd();
    // Gives an unwanted connection attempt time to show before the channel is checked for
    // idleness.
    Settle();
    EXPECT_EQ(kChannelIdle, first->Channels().State(0));

    StartTradeModule(nullptr, L"80001", L"123456", 0, true, L"Real", Given());
    EXPECT_EQ(first, GetTradeDialog());
    EXPECT_EQ(window, GetTradeDialog()->GetSafeHwnd());
    // The first start left the channel idle, so this one hand-over belongs to the second start.
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; }));
}

TEST_F(DialogMessages, TheTradeWindowsAreCreatedOnceUnderTheHostAndThePanelGoesToTheMainFrame)
{
    // The host is a local and is destroyed when the test body ends, before the fixture's TearDown.
    // The module it owns therefore has to be destroyed explicitly on the last line.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"login", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    StartTradeModule(&host, L"80001", L"123456", 0, false, L"Real", Given());
    EXPECT_EQ(&host, Dialog().GetOwner());
    EXPECT_EQ(1, web.Count("CreateAll hosted"));
    EXPECT_EQ(1, neighbours.Count("RebuildToolbar"));
    EXPECT_EQ(1, neighbours.Count("ShowTradePane 3"));

    StartTradeModule(&host, L"80001", L"123456", 0, false, L"Real", Given()); // restarts in place
    // Still one in total after two starts: the restart reuses the web windows instead of creating
    // a second set.
    EXPECT_EQ(1, web.Count("CreateAll"));
    DestroyTradeModule(); // before its host goes
}

TEST_F(DialogMessages, TheModuleLanguageSelectsTheUrlMode)
{
    // Indexed by the module language: 0 gives mode 2, 1 gives 3 and 2 gives 1. From the second
    // pass on, the start must replace the mode set by the pass before.
    const int expected[] = {2, 3, 1};
    for (int language = 0; language < 3; ++language) {
        StartTradeModule(nullptr, L"80001", L"123456", language, false, L"Real", Given());
        EXPECT_EQ(expected[language], GetTradeUrlMode()) << "language " << language;
    }
}

TEST_F(DialogMessages, TradeMessagesReachThePanelTheStatusBarAndTheRunLog)
{
    sandbox.Write("log/.keep", "");
    OpenRunLog(L"messages.txt");
    SetRunLogLevel(3);
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    CTradeMsgCenter& centre = *CTradeMsgCenter::GetInstance();
    TradeMsgInfo message;
    message.time = 1'765'000'000;
    message.logtype = 16;
    message.type = L"Pending order";
    message.content = L"EURUSD buy limit 1.08500";
    message.symbol = "EURUSD";
    centre.AppendMsg(message);
    centre.SendLastMsg();

    // Nothing is pumped after SendLastMsg, so the panel and the status bar must have been served
    // by the time it returns.
    EXPECT_EQ(1, web.Count("InsertRealInfo EURUSD buy limit 1.08500"));
    EXPECT_EQ(1, neighbours.Count("StatusBar EURUSD buy limit 1.08500"));
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_MSG, 0, 0); // no record: nothing
    EXPECT_EQ(1, web.Count("InsertRealInfo"));
    // The log is read back without being closed first, so the line must already have reached the
    // disk. The time is expected as the plain number of seconds.
    std::ifstream file(foundation::GetRunLogPath().ToUtf8());
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(std::string::npos,
              log.str().find("add log:time=1765000000,logtype=16,type=Pending order,content=EURUSD buy limit 1.08500"));

    // A reset of the session starts a new history.
    Dialog().Reset();
    EXPECT_TRUE(centre.GetMsgList().empty());
}

TEST_F(DialogMessages, TheShownMainWindowPlacesThePanelAsTheUserLeftIt)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    CConfig::GetInstance()->m_strUserName = L"80001";
    RecordingWindow panel;
    web.panelWindow = panel.Handle();
    struct Case
    {
        int closePane;
        int floatPane;
        bool mainFrame;
        const char* expected; // the trade pane request, or "" for none
    };
    // The closed flag outranks the floating one: the third row sets both and expects no request.
    const Case cases[] = {
        {0, 0, true, "ShowTradePane 2"}, // docked
        {0, 1, true, "ShowTradePane 1"}, // floating
        {1, 1, true, ""},                // closed by the user
        {0, 1, false, ""},               // no main frame yet
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(WriteUserSettingInt(L"IndentInfo", L"ClosePane", test.closePane));
        ASSERT_TRUE(WriteUserSettingInt(L"IndentInfo", L"FloatPane", test.floatPane));
        neighbours.mainFrame = test.mainFrame;
        // Cleared for each case because the whole call list is compared, so an additional request
        // fails the test as well.
        neighbours.calls.clear();
        ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_PLACE_PANEL, 0, 0);
        const std::vector<std::string> expected =
            *test.expected != '\0' ? std::vector<std::string>{test.expected} : std::vector<std::string>{};
        EXPECT_EQ(expected, neighbours.calls) << test.closePane << test.floatPane << test.mainFrame;
        if (test.mainFrame) {
            EXPECT_EQ(test.closePane != 0, CUserUsageHabit::GetInstance()->IsPaneClosed());
            // The floating state is checked only for a pane that is not closed.
            if (test.closePane == 0) {
                EXPECT_EQ(test.floatPane != 0, CUserUsageHabit::GetInstance()->IsPaneFloating());
            }
        }
    }

    // Without a panel window nothing is placed.
    neighbours.mainFrame = true;
    // With a main frame present and the pane not closed, the missing panel window is the only
    // reason left for placing nothing.
    ASSERT_TRUE(WriteUserSettingInt(L"IndentInfo", L"ClosePane", 0));
    web.panelWindow = nullptr;
    neighbours.calls.clear();
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_PLACE_PANEL, 0, 0);
    EXPECT_TRUE(neighbours.calls.empty());
}

TEST_F(DialogMessages, MeasuredTradeServersReplaceTheConfigurationsList)
{
    StartTradeModule(nullptr, L"80001", L"123456", 0, false, L"Real", Given());
    CConfig& config = *CConfig::GetInstance();
    // An old entry is planted so that replacing can be told from appending: two entries must
    // remain afterwards, not three.
    config.m_vecMeasuredServers = {MeasuredServer{L"old.example", 1, {}}};
    speedTest.results = {SpeedTestResult{L"fast.example", 9001, 12, 3, 3, 0, 1},
                         SpeedTestResult{L"slow.example", 9002, 10000, 0, 3, 0, 0}};

    ::SendMessage(Dialog().GetSafeHwnd(), WM_SPEEDTEST_RESULT, 0, 1); // market servers: kept
    ASSERT_EQ(1u, config.m_vecMeasuredServers.size());
    ::SendMessage(Dialog().GetSafeHwnd(), WM_SPEEDTEST_RESULT, 0, 0);
    ASSERT_EQ(2u, config.m_vecMeasuredServers.size());
    EXPECT_EQ(L"fast.example", config.m_vecMeasuredServers[0].strHost);
    EXPECT_EQ(9001, config.m_vecMeasuredServers[0].nPort);
    // The first four numbers after the port are kept in order and the fifth is dropped: 12, 3, 3,
    // 0, 1 becomes {12, 3, 3, 0}.
    EXPECT_EQ((std::array<int, 4>{12, 3, 3, 0}), config.m_vecMeasuredServers[0].figures);
    EXPECT_EQ(10000, config.m_vecMeasuredServers[1].figures[0]);

    // An empty result must not wipe the servers measured earlier.
    speedTest.results.clear(); // no results: the list stays
    ::SendMessage(Dialog().GetSafeHwnd(), WM_SPEEDTEST_RESULT, 0, 0);
    EXPECT_EQ(2u, config.m_vecMeasuredServers.size());
}

} // namespace
} // namespace pxr9::trading::session::testing
