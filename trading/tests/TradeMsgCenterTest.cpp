// The trade message centre: the history it keeps and the windows it sends each new message to.

#include "testsupport/TradingTestSupport.h"

#include "trading/TradeMessages.h"
#include "trading/TradeMsgCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::trading::testing {
namespace {

// A subscriber that copies the content of every trade message it is sent, and may act while the
// message is being handled.
class MessageReader final : public core::IMessageTarget
{
public:
    MessageReader() : m_hWnd(core::RegisterWindow(this)) {}
    ~MessageReader() { Close(); }
    MessageReader(const MessageReader&) = delete;
    MessageReader& operator=(const MessageReader&) = delete;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TRADE_MSG && lParam == 0) {
            const auto* message = reinterpret_cast<const TradeMsgInfo*>(wParam);
            if (onMessage)
                onMessage();
            read.push_back(message->content.ToUtf8() + "|" + message->symbol);
        }
        return 0;
    }
    void Close() { core::UnregisterWindow(m_hWnd); }
    [[nodiscard]] HWND Handle() const { return m_hWnd; }

    std::vector<std::string> read;
    std::function<void()> onMessage;

private:
    HWND m_hWnd;
};

TradeMsgInfo Message(const wchar_t* content, std::uint8_t logtype = 1, const char* symbol = "EURUSD")
{
    TradeMsgInfo message;
    message.time = 1'765'000'000;
    message.logtype = logtype;
    message.type = L"Order";
    message.content = content;
    message.symbol = symbol;
    return message;
}

// The centre lives for the process: each test starts from an empty history; subscribers of earlier
// tests are gone windows and receive nothing.
class TradeMsgCenterTest : public ::testing::Test
{
protected:
    void SetUp() override { centre.ClearMsgList(); }
    void TearDown() override { centre.ClearMsgList(); }

    void Publish(const TradeMsgInfo& message)
    {
        centre.AppendMsg(message);
        centre.SendLastMsg();
    }

    CTradeMsgCenter& centre = *CTradeMsgCenter::GetInstance();
};

TEST_F(TradeMsgCenterTest, EveryMessageIsKeptInOrderAndSentOnceToEachSubscriber)
{
    Publish(Message(L"before anyone listened"));
    MessageReader first;
    MessageReader second;
    centre.AddWnd(first.Handle());
    centre.AddWnd(second.Handle());
    Publish(Message(L"buy 1 lot", 1, "XAUUSD"));
    Publish(Message(L"closed", 2, ""));

    EXPECT_EQ((std::vector<std::string>{"buy 1 lot|XAUUSD", "closed|"}), first.read);
    EXPECT_EQ(first.read, second.read);
    const std::vector<TradeMsgInfo> history = centre.GetMsgList();
    ASSERT_EQ(3u, history.size());
    EXPECT_EQ(L"before anyone listened", history[0].content);
    EXPECT_EQ(2, history[2].logtype);
    EXPECT_EQ(1'765'000'000, history[2].time);
}

TEST_F(TradeMsgCenterTest, AGoneSubscriberIsSkippedAndAWindowRegisteredTwiceHearsTwice)
{
    MessageReader gone;
    MessageReader twice;
    centre.AddWnd(gone.Handle());
    centre.AddWnd(twice.Handle());
    centre.AddWnd(twice.Handle());
    gone.Close();
    Publish(Message(L"deal"));
    EXPECT_TRUE(gone.read.empty());
    EXPECT_EQ((std::vector<std::string>{"deal|EURUSD", "deal|EURUSD"}), twice.read);
}

TEST_F(TradeMsgCenterTest, ClearingEmptiesTheHistoryButKeepsTheSubscribers)
{
    MessageReader reader;
    centre.AddWnd(reader.Handle());
    Publish(Message(L"old"));
    centre.ClearMsgList();
    EXPECT_TRUE(centre.GetMsgList().empty());
    centre.SendLastMsg(); // nothing to send
    Publish(Message(L"new"));
    EXPECT_EQ((std::vector<std::string>{"old|EURUSD", "new|EURUSD"}), reader.read);
    ASSERT_EQ(1u, centre.GetMsgList().size());
}

TEST_F(TradeMsgCenterTest, ASubscriberMayClearTheHistoryWhileTheMessageIsOut)
{
    // The session re-initialises from inside a handler; the record being sent must stay valid for
    // the subscribers after it.
    MessageReader clearing;
    MessageReader after;
    clearing.onMessage = [this] { centre.ClearMsgList(); };
    centre.AddWnd(clearing.Handle());
    centre.AddWnd(after.Handle());
    Publish(Message(L"margin call"));
    EXPECT_EQ((std::vector<std::string>{"margin call|EURUSD"}), clearing.read);
    EXPECT_EQ((std::vector<std::string>{"margin call|EURUSD"}), after.read);
    EXPECT_TRUE(centre.GetMsgList().empty());
}

} // namespace
} // namespace pxr9::trading::testing
