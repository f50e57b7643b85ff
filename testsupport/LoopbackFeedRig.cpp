/*
 * Connects the two download libraries to a broker running in this process and lets a test wait for
 * the results. Start() brings up the broker, wires the feed adapter and waits for the dictionary;
 * Until() is the waiting loop, woken by the handler that the constructor installs.
 */
#include "testsupport/LoopbackFeedRig.h"

#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "platform/core/Messages.h"
#include "platform/gui/MessagePump.h"

namespace pxr9::marketdata::testing {

using namespace std::chrono_literals;

LoopbackFeedRig::LoopbackFeedRig()
{
    core::SetWakeHandler([this] {
        {
            std::lock_guard lock(m_wakeMutex);
            m_wake = true;
        }
        m_woken.notify_all();
    });
}

LoopbackFeedRig::~LoopbackFeedRig()
{
    // The adapter was given pointers to the two library members, so it goes first, while they
    // still exist. The wake handler captures this object and is removed for the same reason.
    CDataInterface::DestroyInstance();
    core::SetWakeHandler({});
}

bool LoopbackFeedRig::Start(std::string& error)
{
    sim::SimOptions options;
    options.feedPort = 0;
    options.tradePort = 0;
    options.marketPort = 0;
    options.seed = kSeed;
    options.quoteInterval = 20ms;
    m_server = std::make_unique<sim::SimServer>(options);
    if (!m_server->Start(error))
        return false;
    CConfig::GetInstance()->SetLoginAccount(L"demo.8001", L"", 0);
    // Registered before the feed connects, so the notice awaited below cannot be missed.
    CData::GetInstance()->GetDict().AddWnd(m_dictWindow.Handle());
    CDataInterface& feed = *CDataInterface::GetInstance();
    feed.SetInterfaces(&m_history, &m_market);
    FeedServerList servers;
    servers.AddServer(1, L"127.0.0.1", m_server->FeedPort());
    servers.AddServer(2, L"127.0.0.1", m_server->FeedPort());
    feed.InitInterfaces(servers);
    if (!Until([this] { return m_dictWindow.Count(DN_DICT_LOADED) > 0; })) {
        error = "the dictionary did not arrive";
        return false;
    }
    return true;
}

bool LoopbackFeedRig::Until(const std::function<bool()>& done, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        Pump();
        pxr9::gui::MessagePump::ProcessPending();
        CData::GetInstance()->GetMarketData().FlushNotify();
        if (done())
            return true;
        std::unique_lock lock(m_wakeMutex);
        // A wake that came during the pumping has left the flag set, so the wait returns at once
        // instead of losing it.
        m_woken.wait_for(lock, 50ms, [this] { return m_wake; });
        m_wake = false;
    }
    // One last look after the deadline; with a zero bound it is the only one.
    return done();
}

} // namespace pxr9::marketdata::testing
