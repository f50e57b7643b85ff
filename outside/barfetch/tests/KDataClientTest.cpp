/*
 * Runs KDataClient against a small server over a loopback connection and checks both ends.
 * Requests made on the client arrive as frames recorded by FakeFeedServer, and what that server
 * sends comes back through RecordingCallBack. Both sides work on other threads, so the tests wait
 * for a condition before each step that depends on an earlier one, and compare contents
 * afterwards. Many checks rely on the exact order of the recorded frames, in which the login comes
 * before the history requests.
 */
#include "outside/barfetch/KDataClient.h"

#include "outside/barfetch/Log.h"
#include "testsupport/RecordingCallBack.h"
#include "platform/net/IoThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

namespace pxr9::barfetch {
namespace {

using testing::Recorded;
using testing::RecordingCallBack;

// An upper limit for the server-side waits. A wait ends as soon as its condition holds, so only a
// failing test takes this long.
constexpr std::chrono::milliseconds kWait{10000};

// A stand-in for the feed service: accepts connections, records the frames it receives and sends
// what the test tells it to.
class FakeFeedServer
{
public:
    // The acceptor is already bound and listening when this body runs, so Port() is usable as soon
    // as the constructor returns.
    FakeFeedServer()
    {
        m_io.RunAndWait([this] { Accept(); });
    }
    ~FakeFeedServer()
    {
        m_io.RunAndWait([this] {
            // Closing the acceptor ends the pending accept with an error, and the handler then
            // returns without starting another.
            m_acceptor.close();
            if (m_connection)
                m_connection->Close();
        });
        // The handlers use the mutex, the condition variable and the frame list. These are
        // declared after m_io and so destroyed before it, which is why the thread is stopped here
        // and not left to m_io's destructor.
        m_io.Stop();
    }

    // The acceptor asks for port 0, so the system picks a free port and this returns the one
    // chosen.
    [[nodiscard]] std::uint16_t Port() const { return m_acceptor.local_endpoint().port(); }

    // The condition runs with m_mutex held, so it may read the fields directly but must not call
    // Frames() or another method that locks. Returns false when the time runs out.
    bool WaitUntil(const std::function<bool()>& condition)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWait, condition);
    }
    // True for count frames or more. A test that must rule out extra frames has to compare the
    // exact size as well.
    bool WaitForFrames(std::size_t count)
    {
        return WaitUntil([&] { return m_frames.size() >= count; });
    }
    // m_closed is never reset, so this stays true after the first close even when a newer
    // connection is open.
    bool WaitForClose()
    {
        return WaitUntil([&] { return m_closed; });
    }
    bool WaitForConnection()
    {
        return WaitUntil([&] { return m_accepted > 0; });
    }
    // Connections accepted so far (call under WaitUntil, which holds the lock).
    [[nodiscard]] int Accepted() const { return m_accepted; }
    std::vector<net::Frame> Frames()
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }

    // Closes the open connection, as a broker restart or a network fault does.
    void DropConnection()
    {
        m_io.RunAndWait([this] {
            if (m_connection)
                m_connection->Close();
        });
    }

    // Queues live quote pushes on the open connection.
    void FloodQuotes(int count)
    {
        // Runs through m_io like every other use of the connection. The loop also ends if there is
        // no connection.
        m_io.RunAndWait([this, count] {
            MarketInfo quote{};
            quote.nCodeId = 1;
            for (int i = 0; i < count && m_connection; ++i)
                m_connection->Send(CommandCode(FeedCommand::QuotePush), RecordBytes(quote));
        });
    }

    // Sends a K-line delivery whose header claims more bars than the frame carries.
    void SendShortKLines()
    {
        m_io.RunAndWait([this] {
            // There is room for three bars against a count of 4, so only the count and the payload
            // length disagree.
            std::vector<std::uint8_t> payload(sizeof(KLineDelivery) + 3 * sizeof(FeedKLineBar));
            const KLineDelivery claimsFour{1, 35, 0, 4};
            std::memcpy(payload.data(), &claimsFour, sizeof(claimsFour));
            m_connection->SendRaw(net::EncodeFrame(CommandCode(FeedCommand::KLineData), 1, payload));
        });
    }
    // Answers a login: accepted (state 0) or refused (negative).
    void SendLoginState(std::int32_t state)
    {
        m_io.RunAndWait([this, state] {
            const LoginStateRecord record{2, state, 0};
            m_connection->Send(CommandCode(FeedCommand::LoginState), RecordBytes(record));
        });
    }
    // The bars are all zero and the period is always 35, so this answers a K-line request only if
    // that asked for period 35 of the same code.
    void SendKLines(std::int32_t codeId, int count)
    {
        m_io.RunAndWait([this, codeId, count] {
            std::vector<std::uint8_t> payload(sizeof(KLineDelivery) + count * sizeof(FeedKLineBar));
            const KLineDelivery header{codeId, 35, 0, count};
            std::memcpy(payload.data(), &header, sizeof(header));
            m_connection->Send(CommandCode(FeedCommand::KLineData), payload);
        });
    }

private:
    // Each accepted connection starts the next accept, which lets a client come back after a drop.
    // The newest connection replaces the one before it, so the send methods always act on the
    // latest.
    void Accept()
    {
        m_acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
            if (error)
                return;
            // Stored before m_accepted is raised, so a test that has seen the count go up sends on
            // the new connection.
            m_connection = std::make_shared<net::FrameConnection>(std::move(socket), ServerBoundSchema());
            {
                std::lock_guard lock(m_mutex);
                ++m_accepted;
                m_changed.notify_all();
            }
            m_connection->Start(
                [this](const net::Frame& frame) {
                    std::lock_guard lock(m_mutex);
                    // Server time requests are sent on a timer and could land between any two
                    // frames. Recording them would shift the positions and counts the tests
                    // compare.
                    if (frame.command != CommandCode(FeedCommand::ServerTimeRequest))
                        m_frames.push_back(frame);
                    m_changed.notify_all();
                },
                [this](const net::CloseReason&) {
                    std::lock_guard lock(m_mutex);
                    m_closed = true;
                    m_changed.notify_all();
                });
            Accept();
        });
    }

    // Declared before the acceptor, which is built on its context.
    net::IoThread m_io{"fake-feed"};
    asio::ip::tcp::acceptor m_acceptor{m_io.Context(), {asio::ip::make_address("127.0.0.1"), 0}};
    // Used only in handlers of m_io and in calls made through RunAndWait, so it needs no lock. The
    // fields below it are also read by the test's thread and are guarded by m_mutex.
    std::shared_ptr<net::FrameConnection> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<net::Frame> m_frames;
    int m_accepted = 0;
    bool m_closed = false;
};

// The short reconnect delay keeps the drop tests quick. The keep-alive interval is a tenth of the
// idle timeout, so a quiet connection is not closed in the middle of a test.
KDataClientOptions FastOptions(LibraryRole role)
{
    return {.role = role,
            .reconnectDelay = std::chrono::milliseconds(20),
            .keepAliveInterval = std::chrono::milliseconds(1000),
            .idleTimeout = std::chrono::milliseconds(10000)};
}

bool Connected(const Recorded& r)
{
    return r.CountServerState(kServerStateConnected) > 0;
}

template <typename Record>
std::vector<std::uint8_t> BytesOf(const Record& record)
{
    const auto bytes = RecordBytes(record);
    return {bytes.begin(), bytes.end()};
}

bool LoggedIn(const Recorded& r)
{
    return r.CountServerState(kServerStateLoggedIn) > 0;
}

class KDataClientTest : public ::testing::Test
{
protected:
    // Returns once both ends know of the connection. The client can report it first, because the
    // system completes a TCP connection before the server's accept handler has run, and a send by
    // the server in that gap would find no connection.
    void Attach(LibraryRole role = LibraryRole::History)
    {
        m_client = std::make_unique<KDataClient>(FastOptions(role));
        FeedServerList servers;
        servers.AddServer(2, L"127.0.0.1", m_server.Port());
        ASSERT_EQ(m_client->Init(&m_callBack, &servers), 1);
        ASSERT_TRUE(m_callBack.WaitUntil(Connected));
        ASSERT_TRUE(m_server.WaitForConnection());
    }

    FakeFeedServer m_server;
    RecordingCallBack m_callBack;
    // Declared last and so destroyed first: the client is gone before the callback object and the
    // server it uses.
    std::unique_ptr<KDataClient> m_client;
};

TEST_F(KDataClientTest, RefusesRequestsBeforeInitAndMalformedRecords)
{
    KDataClient client(FastOptions(LibraryRole::History));
    const KLineRequest kLine{};
    EXPECT_EQ(client.ReqKLine(&kLine), 0); // not initialised
    FeedServerList empty;
    // A server list without entries and a null callback are both refused, and neither refusal
    // prevents the valid Init that follows.
    EXPECT_EQ(client.Init(&m_callBack, &empty), 0);
    FeedServerList servers;
    servers.AddServer(2, L"127.0.0.1", m_server.Port());
    EXPECT_EQ(client.Init(nullptr, &servers), 0);

    ASSERT_EQ(client.Init(&m_callBack, &servers), 1);
    EXPECT_EQ(client.ReqKLine(nullptr), 0);
    EXPECT_EQ(client.Login(nullptr), 0);
    SubscriptionRequest withoutArray;
    // Claims three codes without supplying an array. The negative count below is the other
    // malformed form, and both have to be refused before any code is read.
    withoutArray.nCount = 3;
    EXPECT_EQ(client.Subscribe(&withoutArray), 0);
    SubscriptionRequest negative;
    negative.nCount = -1;
    EXPECT_EQ(client.Subscribe(&negative), 0);
    client.Exit();
    EXPECT_EQ(client.ReqKLine(&kLine), 0); // detached again
}

TEST_F(KDataClientTest, AMalformedDeliveryIsLoggedDroppedWholeAndTheConnectionReopened)
{
    std::mutex logMutex;
    std::vector<std::pair<int, std::string>> lines;
    // The handler captures local variables and can be called from the library's thread, hence the
    // lock. It has to be removed before those variables go out of scope.
    SetLogHandler([&](int level, const std::string& text) {
        std::lock_guard lock(logMutex);
        lines.emplace_back(level, text);
    });
    Attach();
    m_server.SendShortKLines();
    ASSERT_TRUE(
        m_callBack.WaitUntil([](const Recorded& r) { return r.CountServerState(kServerStateDisconnected) > 0; }));
    // The server's second accept and the client's second connected state are both awaited, so that
    // the good delivery travels on the new connection and not on the one being closed.
    ASSERT_TRUE(m_server.WaitUntil([&] { return m_server.Accepted() >= 2; }));
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return r.CountServerState(kServerStateConnected) >= 2; }));
    m_server.SendKLines(2, 5);
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return !r.kLines.empty(); }));
    // Destroying the client first ends its thread, so nothing can still be logging when the
    // handler is removed or when the recorded calls are read.
    m_client.reset();
    SetLogHandler({});

    // Nothing of the short delivery reached the terminal; the good one after the reconnect did.
    const Recorded recorded = m_callBack.Get();
    ASSERT_EQ(recorded.kLines.size(), 1u);
    EXPECT_EQ(recorded.kLines[0].header.nCodeId, 2);
    EXPECT_EQ(recorded.kLines[0].bars.size(), 5u);
    std::lock_guard lock(logMutex);
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.first == 1 && line.second.find("closed") != std::string::npos &&
               line.second.find("reconnecting") != std::string::npos;
    });
    EXPECT_TRUE(logged);
}

TEST_F(KDataClientTest, SendsEachRequestAsItsRecord)
{
    Attach();
    ASSERT_EQ(m_client->Login(L"8001"), 1);
    // The login has to be accepted before the requests are made, because history requests are held
    // back until then.
    ASSERT_TRUE(m_server.WaitForFrames(1));
    m_server.SendLoginState(0);
    ASSERT_TRUE(m_callBack.WaitUntil(LoggedIn));
    const MarketListRequest market{1, 0x080302, 1, 2, 0, 20};
    const UptrendRequest uptrend{2, 0x080301, 0x313031, 1704153600, -3};
    const KLineRequest kLine{3, 0x080301, 0x313031, 1704160000, -500, 0, 35, 1704150000};
    const TickRequest tick{4, 0x080301, 0x313031, -1, -200, 90, 10};
    const CancelRequest cancel{0x080301, 0x313031, 3};
    const ClearDataRequest clear{0, 35, 0x313031};
    ASSERT_EQ(m_client->ReqMarket(&market), 1);
    ASSERT_EQ(m_client->ReqUptrend(&uptrend), 1);
    ASSERT_EQ(m_client->ReqKLine(&kLine), 1);
    ASSERT_EQ(m_client->ReqTick(&tick), 1);
    ASSERT_EQ(m_client->ReqCancel(&cancel), 1);
    ASSERT_EQ(m_client->ClearData(&clear), 1);

    // Seven frames are the login and the six requests. The login is frame 0, so request i is
    // compared with frame i + 1.
    ASSERT_TRUE(m_server.WaitForFrames(7));
    const auto frames = m_server.Frames();
    const std::pair<FeedCommand, std::vector<std::uint8_t>> expected[] = {
        {FeedCommand::MarketList, BytesOf(market)}, {FeedCommand::Uptrend, BytesOf(uptrend)},
        {FeedCommand::KLine, BytesOf(kLine)},       {FeedCommand::Tick, BytesOf(tick)},
        {FeedCommand::Cancel, BytesOf(cancel)},     {FeedCommand::ClearData, BytesOf(clear)},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frames[i + 1].command, CommandCode(expected[i].first)) << i;
        EXPECT_EQ(frames[i + 1].payload, expected[i].second) << i;
    }
    FeedLoginRequest login;
    ASSERT_EQ(frames[0].payload.size(), sizeof login);
    std::memcpy(&login, frames[0].payload.data(), sizeof login);
    EXPECT_EQ(login.nLibraryKind, kHistoryLibraryKind);
    // The wide user name travels as zero-terminated sixteen-bit characters, and this reads it back
    // up to the terminator.
    EXPECT_EQ(std::u16string(login.szUserName), u"8001");
}

TEST_F(KDataClientTest, HistoryRequestsMadeBeforeTheLoginAreSentOnceItSucceeds)
{
    Attach();
    const KLineRequest first{5, 0x080301, 0x313031, 0, -500, 0, 35, 0};
    // Has the same id 5 as the first request but another code, so the payload shows which of the
    // two was sent.
    const KLineRequest again{5, 0x080301, 0x323032, 0, -500, 0, 35, 0};
    const TickRequest tick{6, 0x080301, 0x313031, -1, -200, 0, 0};
    const ClearDataRequest clear{0, 35, 0x313031};
    ASSERT_EQ(m_client->ReqKLine(&first), 1);
    ASSERT_EQ(m_client->ReqKLine(&again), 1);
    ASSERT_EQ(m_client->ReqTick(&tick), 1);
    ASSERT_EQ(m_client->Login(L"8001"), 1);
    // A request that is never held marks what went out before the login's answer.
    ASSERT_EQ(m_client->ClearData(&clear), 1);
    // Two frames are the login and the marker. Had a held request been sent early, it would stand
    // before the marker and break the order compared below.
    ASSERT_TRUE(m_server.WaitForFrames(2));

    m_server.SendLoginState(-1); // refused: still held
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return !r.loginStates.empty(); }));
    // A second marker, sent once the refusal has reached the callback, shows that a refused login
    // does not release the held requests either.
    ASSERT_EQ(m_client->ClearData(&clear), 1);
    ASSERT_TRUE(m_server.WaitForFrames(3));

    m_server.SendLoginState(0);
    ASSERT_TRUE(m_server.WaitForFrames(5));
    const auto frames = m_server.Frames();
    // Waiting only proves that at least five frames came. The exact size rules out the replaced
    // request of id 5.
    ASSERT_EQ(frames.size(), 5u);
    // The login's payload is compared with itself, so for that row only the command is really
    // checked.
    const std::pair<FeedCommand, std::vector<std::uint8_t>> expected[] = {
        {FeedCommand::Login, frames[0].payload},
        {FeedCommand::ClearData, BytesOf(clear)},
        {FeedCommand::ClearData, BytesOf(clear)},
        {FeedCommand::KLine, BytesOf(again)}, // the newer request of id 5 only
        {FeedCommand::Tick, BytesOf(tick)},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frames[i].command, CommandCode(expected[i].first)) << i;
        EXPECT_EQ(frames[i].payload, expected[i].second) << i;
    }
}

// A request sent whose answer had not come when the connection closed was lost: the window waited
// for ever. It is asked again after the next login; one answered, refused or cancelled is not.
TEST_F(KDataClientTest, HistoryRequestsUnansweredAtADropAreAskedAgainAfterTheNextLogin)
{
    Attach();
    ASSERT_EQ(m_client->Login(L"8001"), 1);
    ASSERT_TRUE(m_server.WaitForFrames(1));
    m_server.SendLoginState(0);
    ASSERT_TRUE(m_callBack.WaitUntil(LoggedIn));

    const KLineRequest lost{5, 0x080301, 0x313031, 0, -500, 0, 35, 0};
    const KLineRequest answered{7, 0x080301, 0x323032, 0, -500, 0, 35, 0};
    // Asks for period 1, while the server's bars are always of period 35. The delivery for this
    // code therefore leaves the request unanswered.
    const KLineRequest otherPeriod{8, 0x080301, 0x333033, 0, -500, 0, 1, 0};
    const TickRequest cancelled{6, 0x080301, 0x313031, -1, -200, 0, 0};
    ASSERT_EQ(m_client->ReqKLine(&lost), 1);
    ASSERT_EQ(m_client->ReqKLine(&answered), 1);
    ASSERT_EQ(m_client->ReqKLine(&otherPeriod), 1);
    ASSERT_EQ(m_client->ReqTick(&cancelled), 1);
    // The login and four requests are on the server before any answer goes out, so all four count
    // as sent and not merely held.
    ASSERT_TRUE(m_server.WaitForFrames(5));
    m_server.SendKLines(0x323032, 3); // answers id 7
    m_server.SendKLines(0x333033, 3); // bars of another period: no answer to id 8
    // Both deliveries have to reach the callback before the drop. Otherwise id 7 could still be
    // unanswered when the connection closes, and would be asked again.
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return r.kLines.size() >= 2; }));
    // The code and type are left at 0, so the request to cancel is found by its id, 6.
    const CancelRequest cancel{0, 0, 6};
    ASSERT_EQ(m_client->ReqCancel(&cancel), 1);
    ASSERT_TRUE(m_server.WaitForFrames(6));

    m_server.DropConnection();
    // Nothing can be repeated until the client has connected again and logged in again. The new
    // login becomes frame 6, after the first login, the four requests and the cancel.
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return r.CountServerState(kServerStateConnected) == 2; }));
    ASSERT_EQ(m_client->Login(L"8001"), 1);
    ASSERT_TRUE(m_server.WaitForFrames(7));
    m_server.SendLoginState(0);
    // Nine frames are the seven so far and the two requests still unanswered, ids 5 and 8, which
    // keep the order in which they were first made.
    ASSERT_TRUE(m_server.WaitForFrames(9));
    const auto frames = m_server.Frames();
    ASSERT_EQ(frames.size(), 9u) << "nothing more than the two unanswered requests";
    EXPECT_EQ(frames[6].command, CommandCode(FeedCommand::Login));
    const std::pair<FeedCommand, std::vector<std::uint8_t>> askedAgain[] = {
        {FeedCommand::KLine, BytesOf(lost)},
        {FeedCommand::KLine, BytesOf(otherPeriod)},
    };
    for (std::size_t i = 0; i < std::size(askedAgain); ++i) {
        EXPECT_EQ(frames[7 + i].command, CommandCode(askedAgain[i].first)) << i;
        EXPECT_EQ(frames[7 + i].payload, askedAgain[i].second) << i;
    }
}

TEST_F(KDataClientTest, SendsEveryCodeOfALargeSubscription)
{
    Attach(LibraryRole::Market);
    std::vector<std::int32_t> codes(300);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<std::int32_t>(i + 1);
    SubscriptionRequest request;
    request.nCount = static_cast<std::int32_t>(codes.size());
    request.pCodeIds = codes.data();
    ASSERT_EQ(m_client->Subscribe(&request), 1);

    // 300 codes need three records, of 128, 128 and 44 codes. No login is made here, so the market
    // role sends a subscription without one.
    ASSERT_TRUE(m_server.WaitForFrames(3));
    std::vector<std::int32_t> received;
    // Joining the codes in the order the frames arrived also proves that the records were not
    // reordered on the way.
    for (const net::Frame& frame : m_server.Frames()) {
        FeedSubscriptionHeader header;
        std::memcpy(&header, frame.payload.data(), sizeof header);
        const auto* first = reinterpret_cast<const std::int32_t*>(frame.payload.data() + sizeof header);
        received.insert(received.end(), first, first + header.nCount);
    }
    EXPECT_EQ(received, codes);
}

// A loopback port nothing listens on.
std::uint16_t ClosedLoopbackPort()
{
    // The system picks a free port for the probe. The probe closes on return, so a connection to
    // that port is then refused.
    net::IoThread io("closed-port");
    asio::ip::tcp::acceptor probe(io.Context(), {asio::ip::make_address("127.0.0.1"), 0});
    return probe.local_endpoint().port();
}

TEST_F(KDataClientTest, MovesOnToTheNextServerWhenOneCannotBeReachedPreferringItsOwnKind)
{
    const std::uint16_t closedPort = ClosedLoopbackPort();
    std::vector<std::string> lines;
    std::mutex linesMutex;
    SetLogHandler([&](int, const std::string& text) {
        std::lock_guard lock(linesMutex);
        lines.push_back(text);
    });

    // The market library takes the quote server (kind 1) first although it is listed second.
    KDataClient client(FastOptions(LibraryRole::Market));
    FeedServerList servers;
    // The reachable server is listed first but has kind 2. If list order decided, the closed port
    // would never be tried and the first log line would name the other server.
    servers.AddServer(2, L"127.0.0.1", m_server.Port());
    servers.AddServer(1, L"127.0.0.1", closedPort);
    ASSERT_EQ(client.Init(&m_callBack, &servers), 1);
    ASSERT_TRUE(m_callBack.WaitUntil(Connected));
    client.Exit();
    SetLogHandler({});

    std::lock_guard lock(linesMutex);
    const std::string refused = "cannot connect to 127.0.0.1:" + std::to_string(closedPort);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("connecting to 127.0.0.1:" + std::to_string(closedPort)), std::string::npos);
    // The failed attempt must have a line that begins with this text, not merely one that contains
    // it.
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(refused) == 0; }));
    // A server that could not be reached was never connected, so the terminal is told of no
    // disconnect, and Exit adds none.
    EXPECT_EQ(m_callBack.Get().CountServerState(kServerStateDisconnected), 0);
}

// The connected server is the one the connection is open to: none before the first connection and
// after Exit; the second listed server when the first cannot be reached.
TEST_F(KDataClientTest, NamesTheServerOfTheOpenConnection)
{
    KDataClient client(FastOptions(LibraryRole::Market));
    FeedServerEntry server;
    // Before Init there is no connection to name, so the call returns 0. A null pointer gives 0
    // here and also later, while connected.
    EXPECT_EQ(client.GetConnectedServer(&server), 0);
    EXPECT_EQ(client.GetConnectedServer(nullptr), 0);

    FeedServerList servers;
    servers.AddServer(1, L"127.0.0.1", ClosedLoopbackPort());
    servers.AddServer(1, L"127.0.0.1", m_server.Port());
    ASSERT_EQ(client.Init(&m_callBack, &servers), 1);
    ASSERT_TRUE(m_callBack.WaitUntil(Connected));
    ASSERT_EQ(client.GetConnectedServer(&server), 1);
    EXPECT_EQ(server.strHost, L"127.0.0.1");
    EXPECT_EQ(server.nPort, m_server.Port());
    EXPECT_EQ(client.GetConnectedServer(nullptr), 0);

    client.Exit();
    // Cleared so that the port checked below can only come from the call after Exit. It has to
    // stay 0 when there is no server to name.
    server = {};
    EXPECT_EQ(client.GetConnectedServer(&server), 0);
    EXPECT_EQ(server.nPort, 0);
}

TEST_F(KDataClientTest, NoCallbackRunsAfterExitReturns)
{
    std::atomic<bool> exited{false};
    std::atomic<int> lateCalls{0};
    // Set before the client exists, so no callback can run while the observer is being installed.
    // The flag and the counter are atomic because callbacks come on the library's thread.
    m_callBack.SetObserver([&] {
        if (exited)
            ++lateCalls;
    });
    Attach(LibraryRole::Market);
    m_server.FloodQuotes(20000);
    // Waits for only 100 of the 20000 quotes, so that Exit is likely to come while many are still
    // on their way.
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return r.pushes.size() >= 100; }));

    m_client->Exit();
    // Set only after Exit has returned. A callback that was running during Exit is allowed, and a
    // later one is counted.
    exited = true;
    ASSERT_TRUE(m_server.WaitForClose());
    m_client.reset(); // joins the library's thread: whatever it still had queued has been dropped
    EXPECT_EQ(lateCalls, 0);
}

TEST_F(KDataClientTest, ExitFromInsideACallbackDetachesAtOnce)
{
    KDataClient* client = nullptr;
    // The observer calls Exit through this pointer, which therefore has to be set before Init, the
    // first call that can lead to a callback.
    m_callBack.SetObserver([&] { client->Exit(); });
    auto owned = std::make_unique<KDataClient>(FastOptions(LibraryRole::History));
    client = owned.get();
    FeedServerList servers;
    servers.AddServer(2, L"127.0.0.1", m_server.Port());
    ASSERT_EQ(owned->Init(&m_callBack, &servers), 1);
    // The server seeing the close shows that Exit took effect from inside the callback, without
    // waiting for that same callback to finish.
    ASSERT_TRUE(m_server.WaitForClose());
    ASSERT_TRUE(m_callBack.WaitUntil([](const Recorded& r) { return !r.serverStates.empty(); }));
    const KLineRequest request{};
    EXPECT_EQ(owned->ReqKLine(&request), 0); // detached
    owned.reset();                           // joins the library's thread: nothing was left to call back
    // The one state recorded is the callback that called Exit. A second would mean that the client
    // went on reporting after it was detached.
    EXPECT_EQ(m_callBack.Get().serverStates.size(), 1u);
}

} // namespace
} // namespace pxr9::barfetch
