// The trading login popup relays the login states and its countdown to the login window.

#include "testsupport/SessionTestSupport.h"

#include "foundation/AppMessenger.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::trading::session::testing {
namespace {

// Drives a single popup on a test clock and reads what it posts to a recording window that stands
// in for the login window. The constructor arms the messenger with that window before it creates
// the popup, and the tests pump messages before they read the posts. The sandbox is declared
// first, so it outlives both the window and the popup.
class LoginDlgTest : public ::testing::Test
{
protected:
    LoginDlgTest()
    {
        GetAppMessenger()->Arm(loginWindow.Handle(), L"80001");
        popup.Create(CLoginDlg::kTemplateId, nullptr);
    }
    ~LoginDlgTest() override
    {
        StatusTexts(loginWindow);
        popup.DestroyWindow();
    }

    TradingSandbox sandbox;
    RecordingWindow loginWindow;
    CLoginDlg popup;
};

TEST_F(LoginDlgTest, LoginStatesReachTheLoginWindowInOrder)
{
    struct Case
    {
        int code;
        std::vector<std::pair<WPARAM, LPARAM>> posted;
        bool connecting;
    };
    // The rows run on the same popup, so their order matters: code 2 finds the popup connecting
    // because code 1 ran just before it.
    const Case cases[] = {
        {0, {{3, 0}}, false}, {1, {{3, 1}}, true}, {2, {{2, 1}, {3, 2}}, true}, // keeps the connecting state of code 1
        {3, {}, false},       {9, {}, false},
    };
    for (const Case& c : cases) {
        loginWindow.messages.clear();
        popup.RelayLoginState(c.code);
        core::PumpMessages();
        EXPECT_EQ(c.posted, StateMessages(loginWindow)) << "code " << c.code;
        EXPECT_EQ(c.connecting, popup.IsConnecting()) << "code " << c.code;
        EXPECT_EQ(!c.connecting, popup.AreInputsEnabled()) << "code " << c.code;
    }
}

TEST_F(LoginDlgTest, TheCountdownShowsFromFiveAndGoesBelowZeroUntilStopped)
{
    popup.StartCountdown(10, 500);
    sandbox.clock.Advance(2'000); // four ticks (one delivered per pump)
    for (int tick = 0; tick < 12; ++tick) {
        sandbox.clock.Advance(500);
        core::PumpMessages();
    }
    // Twelve pumps deliver one tick each, so 10 - 12 = -2; the four intervals that passed before
    // the first pump do not count separately.
    EXPECT_EQ(-2, popup.GetCountdown());
    const std::vector<std::string> texts = StatusTexts(loginWindow);
    ASSERT_FALSE(texts.empty());
    CString first;
    first.Format(LangText(8791).GetString(), 5);
    EXPECT_EQ(first.ToUtf8(), texts.front());
    popup.StopCountdown();
    // Ten more intervals pass here, so a timer still running would move the count below -2.
    sandbox.clock.Advance(5'000);
    core::PumpMessages();
    EXPECT_EQ(-2, popup.GetCountdown());
}

TEST_F(LoginDlgTest, APasswordHandedInStaysWholeBeyondTheTypingLimit)
{
    popup.SetPassword(L"12345678901234567890");
    EXPECT_EQ(L"12345678901234567890", popup.GetPassword());
}

} // namespace
} // namespace pxr9::trading::session::testing
