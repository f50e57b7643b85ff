#pragma once
// The command dispatch of the main trading dialog: on WM_TRADE_COMMAND it drains the trade store's
// queue on the UI thread, one command at a time in arrival order, stores what each command carries
// in the trade store and the symbol tables, tells the trade windows, posts the trade notifications
// and writes one run-log line per record. A command whose content is not of the form its code
// names is logged and dropped whole. The dialog owns one dispatcher and fills its peers.

#include "outside/qkconnect/Command.h"
#include "trading/DealNotifier.h"
#include "trading/LoginLoadState.h"
#include "trading/PositionProcessor.h"
#include "trading/ProductDataRefresher.h"
#include "trading/SimpleResponseRouter.h"
#include "trading/SymbolListLoader.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradeSummaryFile.h"

class CTradeData;

namespace pxr9::trading {

class TradeCommandDispatcher final
{
public:
    // summaryFolder: where the trade summary file lives (the program folder).
    TradeCommandDispatcher(CTradeData& store, const TradeDispatchPeers& peers, const CString& summaryFolder);
    TradeCommandDispatcher(const TradeCommandDispatcher&) = delete;
    TradeCommandDispatcher& operator=(const TradeCommandDispatcher&) = delete;

    // The WM_TRADE_COMMAND handler: handles every queued command; returns 0.
    LRESULT OnPXR9Cmd();
    // Handles one command.
    void Dispatch(const pxr9::CCommand& command);

    [[nodiscard]] LoginLoadState& LoadState() { return m_state; }
    [[nodiscard]] PositionProcessor& Positions() { return m_positions; }
    [[nodiscard]] ProductDataRefresher& Refresher() { return m_refresher; }
    [[nodiscard]] SymbolListLoader& Lists() { return m_lists; }
    [[nodiscard]] DealNotifier& Deals() { return m_deals; }
    [[nodiscard]] SimpleResponseRouter& Responses() { return m_responses; }

private:
    void OnServerCommand(const pxr9::CCommand& command);
    void OnSymbolCommand(const pxr9::CCommand& command);
    void OnGroupCommand(const pxr9::CCommand& command);
    void OnMarginLevelCommand(const pxr9::CCommand& command);
    void OnUserCommand(const pxr9::CCommand& command);
    void OnAccountCommand(const pxr9::CCommand& command);
    void OnOrderCommand(const pxr9::CCommand& command);
    void OnDealCommand(const pxr9::CCommand& command);
    void OnPositionCommand(const pxr9::CCommand& command);
    void OnHolidayCommand(const pxr9::CCommand& command);
    void OnTradeTimeCommand(const pxr9::CCommand& command);
    void OnSimpleResponse(const pxr9::CCommand& command);
    void UpdateAccount(const PXR9_ACCOUNT_INFO& account, bool checkEnable);

    CTradeData& m_store;
    TradeDispatchPeers m_peers;
    LoginLoadState m_state;
    TradeSummaryFile m_summary;
    PositionProcessor m_positions;
    DealNotifier m_deals;
    ProductDataRefresher m_refresher;
    SymbolListLoader m_lists;
    SimpleResponseRouter m_responses;
};

} // namespace pxr9::trading
