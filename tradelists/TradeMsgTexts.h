#pragma once
// The texts of the trade messages: each event of the trading session (a request's answer, a new
// deal, a new, changed or ended pending order, changed or removed stops of a position) becomes one
// TradeMsgInfo with its time, category, title and text in the current language, and the
// traditional-Chinese forms of title and text. Names, digits and position rows come from the trade
// store; the words from the language tables. An event that deserves no message gives none. UI
// thread (the store and the language tables are read).

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "trading/TradeMsgInfo.h"

#include <cstdint>
#include <optional>

class CTradeData;
struct TradeProduct;

namespace pxr9::tradelists {

// Message categories (TradeMsgInfo::logtype).
enum TradeMsgCategory : std::uint8_t
{
    kMsgMarketOrder = 1,
    kMsgClosePosition = 2,
    kMsgStopOut = 3,
    kMsgStops = 8,
    kMsgStopLossClose = 9,
    kMsgTakeProfitClose = 10,
    kMsgSystemClose = 15,
    kMsgPendingOrder = 16,
    kMsgPendingOpened = 17,
    kMsgModifyOrder = 18,
    kMsgCancelOrder = 19,
};

// Makes the traditional forms of a message: in `content` the traditional product name becomes the
// simplified one, the traditional text is the simplified text with the simplified name (and the
// fixed word pairs) in traditional script, and the title likewise. Names may be empty (nothing is
// renamed).
void MakeTraditionalForms(TradeMsgInfo& message, const CString& simplifiedName, const CString& traditionalName);

class TradeMsgTexts final
{
public:
    explicit TradeMsgTexts(const CTradeData& store) : m_store(store) {}

    // The answer `code` to a request of `requestKind` (TradeRequestKind), at the server time in
    // milliseconds; none for kinds that have no message.
    [[nodiscard]] std::optional<TradeMsgInfo> Response(int code, int requestKind, std::int64_t serverTimeMs) const;
    // A new deal; none for a deal not later than the session's first server time or of a reason
    // without a message.
    [[nodiscard]] std::optional<TradeMsgInfo> Deal(const PXR9_DATA_DEAL& deal) const;
    // A new pending order; none for one not later than the session's first server time.
    [[nodiscard]] std::optional<TradeMsgInfo> PendingOrder(const PXR9_DATA_ORDER& order) const;
    // The events below carry no time of their own in their records (an order's time is the time it
    // was placed, a position's close time is 0 while it is open): `eventTime` is the trade server's
    // time in seconds when the event arrived.
    // The fields of a pending order that changed from `old`.
    [[nodiscard]] TradeMsgInfo OrderModify(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER& old,
                                           std::int64_t eventTime) const;
    // A pending order that ended (deleted, filled, cancelled) with its status; `elsewhere`: not by a
    // request of this terminal.
    [[nodiscard]] TradeMsgInfo OrderStatus(const PXR9_DATA_ORDER& order, int status, bool elsewhere,
                                           std::int64_t eventTime) const;
    // A position whose stops changed from the row's to the position's.
    [[nodiscard]] TradeMsgInfo PositionStops(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                             bool byThisTerminal, std::int64_t eventTime) const;
    // A position whose stops were both removed.
    [[nodiscard]] TradeMsgInfo PositionStopsCleared(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                                    std::int64_t eventTime) const;

private:
    struct Product;

    [[nodiscard]] Product ProductOf(const std::string& tradeName, const TradeProduct* known = nullptr) const;
    [[nodiscard]] CString LotsText(double volume) const;
    [[nodiscard]] CString StopText(const Product& product, double stop) const;
    [[nodiscard]] CString OrderStopText(const Product& product, const PXR9_DATA_ORDER& order, bool takeProfit) const;
    [[nodiscard]] CString RowStops(const Product& product, const std::string& positionIdText, bool onlySet) const;
    [[nodiscard]] CString DealText(const PXR9_DATA_DEAL& deal, const Product& product, const CString& reasonWord) const;
    void Finish(TradeMsgInfo& message) const;

    const CTradeData& m_store;
};

} // namespace pxr9::tradelists
