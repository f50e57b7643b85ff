// The gateway session's handler only posts to the dialog's window.

#include "testsupport/SessionTestSupport.h"

#include "foundation/RunLog.h"
#include "trading/session/SessionEventPoster.h"
#include "trading/session/SessionMessages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pxr9::trading::session::testing {
namespace {

// Points a poster at a recording window. Posted messages reach that window's list only once the
// message queue is pumped, so a test calls the poster, pumps, and then reads the list.
class SessionEventPosterTest : public ::testing::Test
{
protected:
    SessionEventPosterTest() { poster.SetWindow(window.Handle()); }

    // Declared first, so it is destroyed last and outlives the window and the poster.
    TradingSandbox sandbox;
    RecordingWindow window;
    SessionEventPoster poster;
};

TEST_F(SessionEventPosterTest, ChannelEventsBecomeTheirChannelsMessages)
{
    poster.OnConnected(0);
    poster.OnConnectFailed(1);
    poster.OnDisconnected(0);
    poster.OnDisconnected(1);
    poster.OnLoginResult(1, 5);
    poster.OnDataReceived(1);
    poster.OnCommandsQueued();
    core::PumpMessages();

    struct Expected
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Listed in the order of the calls above, since posting keeps it. The channel travels in
    // wParam; a failed connect shares the connect message and differs by lParam 1. The login
    // result sits above the low byte: 5 becomes 5 << 8 = 1280.
    const Expected expected[] = {
        {WM_TRADE_ONCONNECT, 0, 0},     {WM_MARKET_ONCONNECT, 1, 1},    {WM_TRADE_ONDISCONNECT, 0, 0},
        {WM_MARKET_ONDISCONNECT, 1, 0}, {WM_MARKET_ONLOGIN, 1, 5 << 8}, {WM_TRADE_RECEIVED, 1, 0},
        {WM_TRADE_COMMAND, 0, 0},
    };
    // Stops the test on a length mismatch, because the loop below indexes both lists together.
    ASSERT_EQ(std::size(expected), window.messages.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(expected[i].msg, window.messages[i].msg) << i;
        EXPECT_EQ(expected[i].wParam, window.messages[i].wParam) << i;
        EXPECT_EQ(expected[i].lParam, window.messages[i].lParam) << i;
    }
}

TEST_F(SessionEventPosterTest, UnknownChannelsAndChannelZeroLoginResultsPostNothing)
{
    // Only 0 and 1 are channels here, so a number above or below that range must be dropped rather
    // than posted as either one.
    poster.OnConnected(2);
    poster.OnDisconnected(-1);
    poster.OnDataReceived(7);
    // Channel 0's login comes with its record only: a bare result is never read as one.
    poster.OnLoginResult(0, 0);
    core::PumpMessages();
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(SessionEventPosterTest, TheLoginInfoIsCopiedIntoTheMessage)
{
    PXR9_USERLOGININFO info;
    info.id = 42;
    info.result = 3;
    poster.OnLoginInfo(FALSE, info);
    // Changed after the post but before the pump: reading 42 below proves that the message does
    // not refer to the caller's record.
    info.id = 0;
    core::PumpMessages();
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_EQ(WM_TRADE_ONLOGIN, window.messages[0].msg);
    const auto copy = core::TakePayload<PXR9_USERLOGININFO>(window.messages[0].lParam);
    EXPECT_EQ(42u, copy->id);
    EXPECT_EQ(3, copy->result);
}

// A server that fails every round (a refused handshake) is told once; the rest of the run is only
// logged, and a connection ends the run.
TEST_F(SessionEventPosterTest, AnErrorIsShownOncePerRunOfFailuresAndEveryOneIsLogged)
{
    // Counts the boxes posted since the previous call: it pumps first, then empties the list so
    // that earlier boxes are not counted again.
    const auto shownTexts = [this] {
        core::PumpMessages();
        int shown = 0;
        for (const auto& message : window.messages) {
            if (message.msg == WM_TRADE_SHOWTEXT) {
                static_cast<void>(core::TakePayload<CString>(message.lParam));
                ++shown;
            }
        }
        window.messages.clear();
        return shown;
    };
    std::filesystem::create_directories(sandbox.Path("log"));
    ASSERT_TRUE(OpenRunLog(L"events.txt"));
    SetRunLogLevel(2);
    // The failed connect after each error does not end the run, so three rounds give one box but
    // three log lines.
    for (int round = 0; round < 3; ++round) {
        poster.OnError(0x2711, "market: handshake refused");
        poster.OnConnectFailed(1);
    }
    EXPECT_EQ(1, shownTexts()) << "one box per failure";
    std::ifstream file(foundation::GetRunLogPath().ToUtf8());
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The code is logged in decimal: 0x2711 is 10001.
    const std::string line = "CBrasswickerDlg::OnError code=10001, market: handshake refused";
    int logged = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++logged;
    EXPECT_EQ(3, logged) << "every failure is logged";

    // The connection ends the run, so the same error text earns a box again.
    poster.OnConnected(1);
    poster.OnError(0x2711, "market: handshake refused");
    EXPECT_EQ(1, shownTexts()) << "a new run of failures is not told";
}

TEST_F(SessionEventPosterTest, PushMessagesCarryTheirTextAndKind)
{
    poster.OnPushMessage(4, "{\"a\":1}");
    core::PumpMessages();
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_EQ(WM_TRADE_PUSHMSG, window.messages[0].msg);
    EXPECT_EQ(4u, window.messages[0].wParam);
    EXPECT_EQ("{\"a\":1}", *core::TakePayload<std::string>(window.messages[0].lParam));
}

} // namespace
} // namespace pxr9::trading::session::testing
