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
    return feed;
}

TradeServiceOptions TradeOptions(const SimOptions& options)
{
    TradeServiceOptions trade;
    trade.bindAddress = options.bindAddress;
    trade.tradePort = options.tradePort;
    trade.marketPort = options.marketPort;
    trade.seed = options.seed;
    return trade;
}

} // namespace

SimServer::SimServer(const SimOptions& options)
    : m_catalog(options.syntheticSymbols > 0 ? SymbolCatalog::WithSyntheticSymbols(options.syntheticSymbols)
                                             : SymbolCatalog()),
      m_io("pxr9-sim"), m_feed(m_io.Context(), m_catalog, FeedOptions(options)),
      m_trade(m_io.Context(), m_catalog, TradeOptions(options))
{
}

SimServer::~SimServer()
{
    m_io.RunAndWait([this] {
        m_feed.Stop();
        m_trade.Stop();
    });
    m_io.Stop();
}

bool SimServer::Start(std::string& error)
{
    bool started = false;
    m_io.RunAndWait([&] { started = m_feed.Start(error) && m_trade.Start(error); });
    return started;
}

void SimServer::InjectFeedFault(FeedFault fault)
{
    m_io.RunAndWait([&] { m_feed.InjectFault(fault); });
}

void SimServer::WithTradeService(const std::function<void(TradeService&)>& task)
{
    m_io.RunAndWait([&] { task(m_trade); });
}

} // namespace pxr9::sim
