#pragma once
// OrderDialogModel: what the order dialog knows and decides, without windows. It holds the mode
// (market, pending, modify), the submit state (0 editing, 1 waiting for the answer, 2 result
// shown), the product and its figures, the dialog's quotes, the order being modified or the
// server's copy of the order sent, and the row the last answer produced. Submit checks the typed
// inputs in a fixed order, builds one request through the trade request builders and sends it
// through the gateway link; the answers and the 60-second time-out move the state on.
//
// A request goes out only from the editing state with a logged-in trade channel and finite,
// positive prices and lots within the product's limits, so a second press, a held Enter or a
// submit during a reconnect sends one request or none. After a time-out the request stays routed:
// a late answer shows on the result page, or, once the page is left, as a notice. UI thread.

#include "orders/OrderInfoStore.h"
#include "orders/OrderPriceChecks.h"
#include "orders/TradeRowInfo.h"
#include "outside/qkconnect/OrderRecords.h"
#include "trading/OrderWindows.h"
#include "trading/QuoteRecord.h"
#include "trading/TradeProduct.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class CTradeData;

namespace pxr9::trading::session {
class IGatewayLink;
}

namespace pxr9::orders {

enum OrderSubmitState
{
    kEditing = 0,
    kWaiting = 1,
    kResultShown = 2,
};

inline constexpr int kTimedOut = -2;

// The dialog's inputs as typed, read when a request is built.
struct OrderInputs
{
    CString price; // market: the slippage in points; pending and modify: the order price
    CString lots;
    bool stopLossOn = false;
    bool takeProfitOn = false;
    CString stopLoss;
    CString takeProfit;
    bool byPoints = false;
    int expiryIndex = 1; // 0: the first validity choice
};

// What a submit did.
struct SubmitOutcome
{
    enum Kind
    {
        kSent,       // a request went out (state 1)
        kIgnored,    // a request is waiting: nothing happens
        kRefused,    // an input or the session refused it: show `text` (title 10441, box `flags`)
        kHide,       // the product may not be traded: show `text`, then hide the dialog
        kResultStep, // the result page's button: `step` says what follows
    };
    enum Step
    {
        kBackToEditing,
        kReloadListsAndHide,      // a new order timed out
        kShowPendingTabAndHide,   // a modification succeeded
        kRaiseWaitingTradeDialog, // a modification failed while another trade dialog waits
        kStayOnTimeOutPage,       // a modification timed out
    };
    Kind kind = kIgnored;
    CString text;
    unsigned flags = 0;
    Step step = kBackToEditing;
    std::uint32_t requestId = 0;
};

// What an answer did.
enum class AnswerEffect
{
    kIgnored,
    kShown,      // the result page shows it
    kLateNotice, // the answer of a timed-out request after its page was left: tell the trader
};

class OrderDialogModel final
{
public:
    OrderDialogModel() = default;

    // --- Mode and product ---
    // A new order for the product (code id, else trade name) and direction.
    void PrepareNewOrder(int codeId, const std::string& tradeName, bool buy, bool pending);
    // Another product for the new order being edited: its figures and quote are taken, while the
    // mode, the market direction and the pending kind stay as the trader chose them.
    void ChangeProduct(int codeId, const std::string& tradeName);
    // Modify mode for the order (a copy).
    void PrepareModify(const PXR9_DATA_ORDER& order);
    // Market (false) or pending (true) while editing a new order; false when not allowed now.
    bool SwitchPending(bool pending);
    // The pending kind 0..3 (buy limit, sell limit, buy stop, sell stop); the market direction
    // follows its side.
    void SetPendingKind(int kind);
    // The market direction.
    void SetBuy(bool buy) { m_buy = buy; }
    // Takes the product's figures again (after a product choice or a symbol update).
    void ApplyProduct(const TradeProduct* product);

    // --- Quotes ---
    // Stores the quote; true when it is the dialog's product and the dialog is editing.
    bool RefreshQuote(const QuoteRecord& quote);
    // Whether the product (its trade symbol's name, its quote code) is the dialog's.
    [[nodiscard]] bool ShowsProduct(const std::string& name, int codeId) const;
    // Whether the quote of the product (its trade symbol's name) converts the dialog's amounts into
    // USD: the cross of the dialog's product.
    [[nodiscard]] bool ConvertsThrough(const std::string& name) const;
    [[nodiscard]] double Ask() const { return m_quote.buy; }
    [[nodiscard]] double Bid() const { return m_quote.sell; }
    // The market price of the direction (ask for a buy, bid for a sell).
    [[nodiscard]] double MarketPrice() const { return IsBuy() ? m_quote.buy : m_quote.sell; }
    [[nodiscard]] bool TickChanged() const { return m_tickChanged; }
    [[nodiscard]] bool TickUp() const { return m_tickUp; }

    // --- Submission ---
    // The submit button, Enter or OK. `link` null or `tradeLoggedIn` false: the trade channel is
    // down (reconnecting) and nothing is sent. `notSetText` is what an unset level's edit shows.
    // `otherDialogWaiting`: the close or stop-level dialog waits for its answer (the result page of
    // a failed modification then only brings that dialog forward).
    SubmitOutcome Submit(const OrderInputs& inputs, pxr9::trading::session::IGatewayLink* link, bool tradeLoggedIn,
                         const CString& notSetText, bool otherDialogWaiting);
    // The remembered inputs of the current kind are written (after a submit and an answer).
    void SaveInputs(const OrderInputs& inputs) const;
    [[nodiscard]] std::array<OrderInfoValues, 2> ReadInputs() const;

    // --- Answers ---
    void SetServerCopy(const PXR9_DATA_ORDER& order);
    AnswerEffect OnMarketAnswer(const PXR9_CHICANG_INDENT* row, int result);
    AnswerEffect OnPendingAnswer(const PXR9_DATA_ORDER* order, int result, bool modify);
    // The 60-second time-out; true when a waiting request timed out.
    bool OnTimeOut();
    // The result page is left (close button, hide): editing again; a timed-out request stays
    // routed for its late answer.
    void LeaveResult();
    // True while an answer should still reach the dialog (waiting, or a timed-out request).
    [[nodiscard]] bool IsRouted() const { return m_state == kWaiting || m_awaitingLate || m_awaitingRow; }
    // True while the result page is still to show the request's own answer (waiting, or showing
    // the time-out); the records that complete a shown answer come after.
    [[nodiscard]] bool AwaitsAnswer() const
    {
        return m_state == kWaiting || (m_state == kResultShown && m_resultCode == kTimedOut);
    }
    [[nodiscard]] std::optional<pxr9::trading::WaitingOrder> WaitingOrder() const;
    // The number of the last request sent; the broker's answer echoes it.
    [[nodiscard]] std::uint32_t SentRequestNumber() const { return m_sentRequest; }

    // --- State read by the window ---
    [[nodiscard]] int State() const { return m_state; }
    [[nodiscard]] bool IsPending() const { return m_pending; }
    [[nodiscard]] bool IsModify() const { return m_modify; }
    // The order's side: a new pending order's is its kind's, so the kind is its one record.
    [[nodiscard]] bool IsBuy() const { return m_pending && !m_modify ? IsBuyKind(m_pendingKind) : m_buy; }
    [[nodiscard]] int PendingKind() const { return m_pendingKind; }
    [[nodiscard]] int ResultCode() const { return m_resultCode; }
    [[nodiscard]] bool ResultOk() const { return m_resultOk; }
    [[nodiscard]] const ProductFigures& Figures() const { return m_figures; }
    [[nodiscard]] const std::string& Symbol() const { return m_symbol; }
    [[nodiscard]] int CodeId() const { return m_codeId; }
    [[nodiscard]] CString MarginCurrency() const { return m_marginCurrency; }
    [[nodiscard]] const PXR9_DATA_ORDER& Order() const { return m_order; }
    [[nodiscard]] const TradeRowInfo& Row() const { return m_row; }
    [[nodiscard]] std::array<double, 5> QuickLots() const { return m_quickLots; }
    [[nodiscard]] int QuickLotCount() const { return m_quickLotCount; }
    [[nodiscard]] double LastLots() const;
    // The margin the order would add for the lots.
    [[nodiscard]] double EstimateMargin(double lots) const;
    // The window a pending price of the current kind must lie in.
    [[nodiscard]] PriceWindow CurrentPendingWindow() const;
    [[nodiscard]] double CurrentDefaultPendingPrice() const;
    // The reference of the levels: the market price (market) or the typed price (pending).
    [[nodiscard]] double LevelReference(const CString& priceText) const;
    // The profit (positive) or loss in the account currency should the order's position close at
    // `level`: the price difference from `reference` on the order's side times the lots and the
    // contract size, converted from the product's profit currency at the level price.
    [[nodiscard]] double LevelAmount(double reference, double level, double lots) const;

    // The product record (by code id, else by trade name); null when unknown.
    [[nodiscard]] TradeProductPtr Product() const;
    // The trade store of the session (looked up each time: the program replaces it at a restart).
    [[nodiscard]] static CTradeData& Store();

private:
    // The product (code id, else trade name) with its figures and its newest quote.
    void TakeProduct(int codeId, const std::string& tradeName);
    SubmitOutcome ResultPageStep(bool otherDialogWaiting) const;
    std::optional<SubmitOutcome> CheckInputs(const OrderInputs& inputs) const;
    std::optional<SubmitOutcome> CheckLevels(const OrderInputs& inputs, double reference) const;
    // Stop-loss and take-profit prices and point distances of the request.
    void FillLevels(PXR9_DATA_ORDER& order, const OrderInputs& inputs, double reference) const;
    void UpdateTick();
    void TakeRow(const TradeRowInfo& row);
    // Keeps the quote as its code's (and its symbol name's) current one.
    void StoreQuote(const QuoteRecord& quote, const std::string& name);
    // Quotes of a product no window shows are not handed on while the dialog shows another: on
    // opening, the dialog takes its product's newest stored quote first.
    void TakeNewestQuote(const TradeProduct* product);

    int m_state = kEditing;
    bool m_pending = false;
    bool m_modify = false;
    bool m_buy = false;    // the market direction, and the side of the order being modified
    int m_pendingKind = 1; // the kind of a new pending order: its type and its side
    int m_resultCode = 0;
    bool m_resultOk = true;
    bool m_awaitingLate = false;     // a timed-out request may still be answered
    bool m_awaitingRow = false;      // a market success came before its position
    std::uint32_t m_sentRequest = 0; // the request number of the last request sent

    int m_codeId = 0;
    std::string m_symbol;
    ProductFigures m_figures;
    CString m_marginCurrency;
    std::array<double, 5> m_quickLots{};
    int m_quickLotCount = 0;

    QuoteRecord m_quote;
    bool m_tickChanged = false;
    bool m_tickUp = false;
    std::map<int, QuoteRecord> m_quoteByCode; // current quote of every product handed on or read
    std::map<std::string, QuoteRecord> m_quoteByName;
    std::map<int, double> m_previousLastByCode; // the last price before the current quote

    PXR9_DATA_ORDER m_order; // the order being modified, or the server's copy of the one sent
    TradeRowInfo m_row;      // what the last successful answer produced
    OrderInputs m_sentInputs;
    CString m_notSetText; // what an unset level's edit shows (checked at submit)
};

} // namespace pxr9::orders
