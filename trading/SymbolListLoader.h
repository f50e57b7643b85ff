#pragma once
// The group symbol list and trade-time list of a login: the list-version check against the stored
// copies, the paging of both lists, saving complete lists, and adding, updating and deleting one
// trade symbol in the symbol tables, the trade products and the product parameters. UI thread,
// inside the command dispatch.

#include "outside/qkconnect/GroupListAckCmd.h"
#include "trading/LoginLoadState.h"
#include "trading/SymbolCodes.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradeSettingFiles.h"

#include <vector>

class CTradeData;

namespace pxr9::trading {

class DealNotifier;
class PositionProcessor;
class ProductDataRefresher;

class SymbolListLoader final
{
public:
    SymbolListLoader(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state, PositionProcessor& positions,
                     DealNotifier& deals, ProductDataRefresher& refresher);

    // The list part of the login info: paging flags and page buffers reset, the stored lists opened.
    void OnLoginInfo();
    void OnListVersion(const PXR9_GROUP_LIST_VERSION_ITEM& versions);
    void OnSymbolListPage(const CGroupSymbolListAckCmd& page);
    void OnTradeTimeListPage(const CGroupTradeTimeListAckCmd& page);

    void AddOneSymbol(const PXR9_DATA_SYMBOL& symbol, bool notify);
    void DeleteOneSymbol(std::uint32_t symbolId);
    void LoadAllSymbol(const std::vector<PXR9_DATA_SYMBOL>& symbols, bool finished);
    void SaveSymbolList();
    void SaveTradeTimeList();

private:
    void LoadStoredSymbols(bool& needRequest);
    void LoadStoredTradeTimes(bool& needRequest);
    // Adds or updates the symbol; the order defaults of a new one wait in m_newOrderDigits.
    void AddOneSymbol(const PXR9_DATA_SYMBOL& symbol, bool notify, const MetalCodes& codes);
    void SaveNewOrderDigits();
    void AddNewSymbol(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes);
    void UpdateExistingSymbol(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes);
    void StoreTradeTime(const PXR9_TRADETIME_INFO& record, const wchar_t* format);
    [[nodiscard]] std::uint32_t TradeTimeGroup() const;

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
    PositionProcessor& m_positions;
    DealNotifier& m_deals;
    ProductDataRefresher& m_refresher;
    // The order defaults of the symbols added since the last save: a list paged in by the gateway
    // is saved once, when its last page is in.
    std::vector<OrderDigits> m_newOrderDigits;
};

} // namespace pxr9::trading
