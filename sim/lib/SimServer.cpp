/*
 * Assembles the broker from one set of options: each service gets its own slice of them, and the
 * feed, trade and control services share one network thread. Calls that touch those services are
 * handed to that thread and waited for, so callers on other threads do not race with it. Start
 * goes from feed to trade, start faults, control channel and finally the web services, which need
 * the ports the earlier steps obtained.
 */
#include "sim/lib/SimServer.h"

namespace pxr9::sim {
namespace {

FeedServiceOptions FeedOptions(const SimOptions& options)
{
    FeedServiceOptions feed;
    feed.bindAddress = options.bindAddress;
    feed.port = options.feedPort;
    feed.seed = options.seed;
    feed.quoteInterval = options.quoteInterval;
    feed.quotesPerSecond = options.quotesPerSecond;
    feed.liveQueueBytes = options.liveQueueBytes;
    feed.limits = options.limits;
    return feed;
}

TradeServiceOptions TradeOptions(const SimOptions& options)
{
    TradeServiceOptions trade;
    trade.bindAddress = options.bindAddress;
    trade.tradePort = options.tradePort;
    trade.marketPort = options.marketPort;
    trade.realMarketPort = options.realMarketPort;
    trade.seed = options.seed;
    trade.limits = options.limits;
    trade.appKey = options.webAppKey;
    trade.symbolNames = options.symbolNames;
    return trade;
}

WebServicesOptions WebOptions(const SimOptions& options)
{
    WebServicesOptions web;
    web.bindAddress = options.bindAddress;
    web.port = options.webPort;
    web.dataFolder = options.dataFolder;
    web.centreKeyCopy = options.centreKeyCopy;
    web.accounts.signKey = options.webSignKey;
    // An empty push key falls back to the open-API key here, so the web services get the key to
    // use and need not know the rule.
    web.pushSignKey = options.webPushKey.empty() ? options.webSignKey : options.webPushKey;
    web.accounts.appKey = options.webAppKey;
    web.accounts.loginLogicKey = options.webLoginLogicKey;
    web.accounts.bindBankStatus = options.bindBankStatus;
    return web;
}

} // namespace

// Members are built in the order the header declares them, so the catalog and the thread must stay
// ahead of the services given them, and the two services ahead of m_faults. Too many synthetic
// symbols make the catalog throw before the thread or any service is built.
SimServer::SimServer(const SimOptions& options)
    : m_options(options),
      m_catalog(options.syntheticSymbols > 0 ? SymbolCatalog::WithSyntheticSymbols(options.syntheticSymbols)
                                             : SymbolCatalog()),
      m_io("pxr9-sim"), m_feed(m_io.Context(), m_catalog, FeedOptions(options)),
      m_trade(m_io.Context(), m_catalog, TradeOptions(options)), m_faults(m_trade, m_feed),
      m_control(m_io.Context(), [this](const std::string& line) { return m_faults.Run(line); }),
      m_web(options.webEnabled ? std::make_unique<WebServices>(WebOptions(options)) : nullptr)
{
}

SimServer::~SimServer()
{
    if (m_web)
        m_web->Stop();
    // The services are stopped on the thread that runs them, so this has to come before
    // m_io.Stop().
    m_io.RunAndWait([this] {
        m_control.Stop();
        m_feed.Stop();
        m_trade.Stop();
    });
    m_io.Stop();
}

bool SimServer::Start(std::string& error)
{
    bool started = false;
    m_io.RunAndWait([&] {
        // The && leaves trade untried when the feed fails, so error keeps the feed's reason. A
        // failure here or later does not undo the earlier starts; the destructor stops them.
        started = m_feed.Start(error) && m_trade.Start(error);
        for (const std::string& fault : m_options.faults) {
            if (!started)
                break;
            const std::string reply = m_faults.Run(fault);
            // Run reports failure only through its reply text; the first such reply ends the
            // start, and later faults are not run.
            if (reply.starts_with("error")) {
                error = "fault \"" + fault + "\": " + reply;
                started = false;
            }
        }
        if (started && m_options.controlPort)
            started = m_control.Start(*m_options.controlPort, error);
    });
    return started && StartWeb(error);
}

void SimServer::MountWebRoutes(IWebRoutes& routes)
{
    // Without web services the routes are dropped silently.
    if (m_web)
        m_web->Mount(routes);
}

bool SimServer::StartWeb(std::string& error)
{
    if (!m_web)
        return true;
    // The server lists name the gateway and the feed at the ports they actually listen on.
    m_web->SetServerLists({{BindAddress(), TradePort()}}, {{BindAddress(), FeedPort()}});
    return m_web->Start(error);
}

void SimServer::InjectFeedFault(FeedFault fault)
{
    m_io.RunAndWait([&] { m_feed.InjectFault(fault); });
}

void SimServer::WithTradeService(const std::function<void(TradeService&)>& task)
{
    // Capturing by reference works because the call returns only after the task has run.
    m_io.RunAndWait([&] { task(m_trade); });
}

std::string SimServer::RunControl(const std::string& line)
{
    std::string reply;
    m_io.RunAndWait([&] { reply = m_faults.Run(line); });
    return reply;
}

} // namespace pxr9::sim
