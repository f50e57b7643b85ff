#pragma once
// Announces deals: the trade message centre's deal message, the panel's deal grids, the close
// dialog waiting for a closing deal, the account's balance, and the optional trade summary file.
// Also pages today's deals after the login. UI thread.

#include "outside/qkconnect/OrderRecords.h"
#include "trading/LoginLoadState.h"
#include "trading/TradeDispatchPeers.h"
#include "trading/TradeSummaryFile.h"

#include <cstdint>
#include <optional>
#include <vector>

class CTradeData;

namespace pxr9::trading {

// What an order window's success text tells: the deal it waits for opens or closes a position.
enum class TradeTextKind
{
    kMarketOpened,
    kPositionClosed,
};

class DealNotifier final
{
public:
    DealNotifier(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state, TradeSummaryFile& summary);

    void ShowDealNotice(const PXR9_DATA_DEAL& deal, std::uint32_t sequence, bool isNew);
    void AddDealToPanel(const PXR9_DATA_DEAL& deal);
    // Writes the summary of the action named by the dialog's status text.
    void WriteTradeSummary();
    // A new deal writes the summary when the status text speaks of its position, never for
    // another position's deal.
    void WriteDealSummary(const PXR9_DATA_DEAL& deal);
    // An order window's success text (a market open, a close of `positionId`) becomes the status
    // text its deal's summary starts with: written at once when that deal has already arrived,
    // else when it arrives. Nothing while the summary is off.
    void SetLastTradeText(const CString& text, std::uint32_t positionId, TradeTextKind kind);
    // The order dialog placed a pending order: the summary is its success line, then the pending
    // order and the latest trade message as the panel lists them.
    void WritePendingSummary(const CString& successLine);
    void OnDealTodayListPage(const std::vector<PXR9_DATA_DEAL>& deals, std::int32_t pageSize, std::int32_t total,
                             bool finished, std::uint32_t offset);
    void ShowDealsOnce();

private:
    [[nodiscard]] bool HasDealFor(std::uint32_t positionId, TradeTextKind kind) const;
    [[nodiscard]] CString GridLine(const wchar_t* format, const CString& account, PanelGrid grid,
                                   std::initializer_list<int> columns) const;

    CTradeData& m_store;
    TradeDispatchPeers& m_peers;
    LoginLoadState& m_state;
    TradeSummaryFile& m_summary;
    std::optional<std::uint32_t> m_textPosition; // the position the status text speaks of
};

} // namespace pxr9::trading
