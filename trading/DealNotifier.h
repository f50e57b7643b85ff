#pragma once
// Announces deals: the trade message centre's deal message, the panel's deal grids, the close
// dialog waiting for a closing deal, the account's balance, and the optional trade summary file.
// Also pages today's deals after the login. UI thread.

#include "outside/qkconnect/OrderRecords.h"
#include "trading/LoginLoadState.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradeSummaryFile.h"

#include <cstdint>
#include <vector>

class CTradeData;

namespace pxr9::trading {

class DealNotifier final
{
public:
    DealNotifier(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state, TradeSummaryFile& summary);

    void ShowDealNotice(const PXR9_DATA_DEAL& deal, std::uint32_t sequence, bool isNew);
    void AddDealToPanel(const PXR9_DATA_DEAL& deal);
    // Writes the summary of the action named by the dialog's status text.
    void WriteTradeSummary();
    // An order window's success text (a market open, a close) becomes the status text the next
    // deal's summary starts with; nothing while the summary is off.
    void SetLastTradeText(const CString& text);
    // The order dialog placed a pending order: the summary is its success line, then the pending
    // order and the latest trade message as the panel lists them.
    void WritePendingSummary(const CString& successLine);
    void OnDealTodayListPage(const std::vector<PXR9_DATA_DEAL>& deals, std::int32_t pageSize, std::int32_t total,
                             bool finished, std::uint32_t offset);
    void ShowDealsOnce();

private:
    void WriteCloseSummary();
    [[nodiscard]] CString GridLine(const wchar_t* format, const CString& account, PanelGrid grid,
                                   std::initializer_list<int> columns) const;

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
    TradeSummaryFile& m_summary;
};

} // namespace pxr9::trading
