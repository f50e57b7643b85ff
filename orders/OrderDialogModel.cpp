/*
 * Keeps the state behind an order dialog: the product and its figures, the shown quote and the
 * request under way. PrepareNewOrder and PrepareModify start in kEditing; Submit checks the
 * inputs, sends the request and enters kWaiting; an answer or OnTimeOut leads to kResultShown, and
 * LeaveResult goes back to kEditing. Answers are judged by m_state, with m_awaitingLate letting
 * one through after a time-out, and pending ones also by m_sentRequest. Quotes are cached by code
 * id and by name, so a change of product can show a price at once.
 */
#include "orders/OrderDialogModel.h"

#include "foundation/ConfigLogin.h"
#include "foundation/DecimalCompare.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DecimalMath.h"
#include "orders/PositionRowProduct.h"
#include "trading/MarginEstimate.h"
#include "trading/PriceEquality.h"
#include "trading/ProductQuote.h"
#include "trading/RequestTable.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

#include <algorithm>
#include <cmath>

namespace pxr9::orders {

using trading::session::LangText;
using trading::session::NewModifyRequest;
using trading::session::NewOrderRequest;
using trading::session::OrderRequestKind;
using trading::session::RoundToDigits;
using trading::session::TradeRequestSender;

namespace {

constexpr std::size_t kMaxOpenItems = 100;
constexpr unsigned kBoxWarning = 0x30;
// FillLevels takes a smaller level as not set: 0.0005 is none, 0.001 is one.
constexpr double kNoLevel = 0.001;

// Language texts of the refusals.
constexpr unsigned kTooManyItemsText = 11585;     // "%d positions and orders at most"
constexpr unsigned kNotTradableText = 8705;       // the product may not be traded
constexpr unsigned kOrderGoneText = 11541;        // the modified order no longer exists
constexpr unsigned kNothingChangedText = 11593;   // the modification changes nothing
constexpr unsigned kSlippageEmptyText = 10313;    // the slippage is empty
constexpr unsigned kSlippageTooLargeText = 26900; // "%d points of slippage at most"
constexpr unsigned kPriceNotPositiveText = 26904; // the price must be above 0
constexpr unsigned kLotsRangeText = 10425;        // "lots from %.2f to %.2f in steps of %.2f"
constexpr unsigned kTakeProfitRangeText = 13258;
constexpr unsigned kStopLossRangeText = 13250;
constexpr unsigned kPendingRangeText = 13246;
constexpr unsigned kTradeLoggedOutText = 10697;  // the trade channel is not logged in
constexpr unsigned kNoQuoteText = 31604;         // no market price yet
constexpr unsigned kLevelNotANumberText = 31608; // a level is no number

SubmitOutcome Refusal(const CString& text, unsigned flags = 0)
{
    SubmitOutcome outcome;
    outcome.kind = SubmitOutcome::kRefused;
    outcome.text = text;
    outcome.flags = flags;
    return outcome;
}

// Compares the trimmed text, not its value: an empty box, "0" and the placeholder mean no level,
// so CheckLevels does not refuse them as non-numbers.
bool IsSetLevelText(const CString& text, const CString& notSetText)
{
    CString trimmed = text;
    trimmed.Trim();
    return !trimmed.IsEmpty() && trimmed.CompareNoCase(L"0") != 0 && trimmed != notSetText;
}

// The value of a checked level's edit (0 for an unchecked one or a text that is no number).
double LevelValue(bool on, const CString& text)
{
    if (!on)
        return 0;
    return ReadNumber(text).value_or(0.0);
}

} // namespace

CTradeData& OrderDialogModel::Store()
{
    return *CTradeData::GetInstance();
}

// The code id is tried first and the name second, so a product whose id the store does not know
// can still be found by name. Null when both fail.
TradeProductPtr OrderDialogModel::Product() const
{
    if (m_codeId != 0) {
        if (TradeProductPtr product = Store().GetProduct(IdToKey(m_codeId)))
            return product;
    }
    return m_symbol.empty() ? nullptr : Store().GetProductByName(m_symbol);
}

void OrderDialogModel::ApplyProduct(const TradeProduct* product)
{
    // The figures, currency and quick lots are reset before the early returns, so nothing of the
    // previous product stays when the new one is missing or has no symbol.
    m_figures = FiguresOf(product);
    m_marginCurrency.Empty();
    m_quickLots = {};
    m_quickLotCount = 0;
    if (product == nullptr)
        return;
    // A product without a code id of its own gets the one made from its source key.
    m_codeId = product->codeId != 0 ? product->codeId : KeyToId(product->source);
    if (!product->symbol)
        return;
    m_symbol = product->name;
    m_marginCurrency = CString(product->symbol->margincurrency.Get().c_str());
    const std::vector<double> presets = product->symbol->volumes.Get();
    // Takes at most five presets. One that is not positive is skipped without using up a place: 0,
    // 0.1, 0.5 gives the two quick lots 0.1 and 0.5.
    for (const double lots : presets) {
        if (m_quickLotCount == 5)
            break;
        if (IsPositiveNumber(lots))
            m_quickLots[static_cast<std::size_t>(m_quickLotCount++)] = lots;
    }
}

void OrderDialogModel::PrepareNewOrder(int codeId, const std::string& tradeName, bool buy, bool pending)
{
    m_buy = buy;
    m_pending = pending;
    m_modify = false;
    // Kind 0 goes with a buy and kind 1 with a sell, the same start that SwitchPending uses.
    m_pendingKind = buy ? 0 : 1;
    m_state = kEditing;
    m_awaitingRow = false;
    // A timed-out request keeps its copy for its late answer.
    if (!m_awaitingLate)
        m_order = PXR9_DATA_ORDER{};
    m_row = TradeRowInfo{};
    TakeProduct(codeId, tradeName);
}

void OrderDialogModel::ChangeProduct(int codeId, const std::string& tradeName)
{
    TakeProduct(codeId, tradeName);
}

void OrderDialogModel::TakeProduct(int codeId, const std::string& tradeName)
{
    // Both are set before Product() reads them. The store's own name then replaces the given one,
    // because the quote and the saved inputs are looked up by m_symbol.
    m_codeId = codeId;
    m_symbol = tradeName;
    const TradeProductPtr product = Product();
    if (product)
        m_symbol = product->name;
    ApplyProduct(product.get());
    // This writes into the quote maps, so it has to come before they are searched; otherwise an
    // older cached quote would be shown.
    TakeNewestQuote(product.get());
    if (const auto found = m_quoteByCode.find(m_codeId); found != m_quoteByCode.end())
        m_quote = found->second;
    else if (const auto byName = m_quoteByName.find(m_symbol); byName != m_quoteByName.end())
        m_quote = byName->second;
    else if (product && product->quoteKnown != 0) {
        m_quote = QuoteRecord{};
        m_quote.buy = product->buyPrice;
        m_quote.sell = product->sellPrice;
        m_quote.last = product->lastPrice;
        m_quote.codeId = m_codeId;
    } else {
        // No price is known, and the previous product's quote must not stay on show.
        m_quote = QuoteRecord{};
    }
}

void OrderDialogModel::PrepareModify(const PXR9_DATA_ORDER& order)
{
    m_order = order;
    // Unlike PrepareNewOrder, this gives up a timed-out request: m_order now holds the order to
    // modify, so a late answer is ignored from here on.
    m_awaitingLate = false;
    m_awaitingRow = false;
    m_modify = true;
    m_pending = true;
    m_state = kEditing;
    // A dir of 1 is a buy, as Submit writes it; the pending kind follows from the order's type and
    // this side.
    m_buy = order.dir == 1;
    m_pendingKind = KindOfOrder(order.type, m_buy);
    m_row = TradeRowInfo{};
    m_codeId = Store().GetCodeIdBySymbolName(CString(order.symbol.Get().c_str()));
    m_symbol = Store().TranslateName(CStringToAnsi(CString(order.symbol.Get().c_str())));
    const TradeProductPtr product = Product();
    if (product)
        m_symbol = product->name;
    ApplyProduct(product.get());
    TakeNewestQuote(product.get());
    if (const auto found = m_quoteByCode.find(m_codeId); found != m_quoteByCode.end())
        m_quote = found->second;
    else if (product) {
        m_quote = QuoteRecord{};
        m_quote.buy = product->buyPrice;
        m_quote.sell = product->sellPrice;
    }
}

// Refused while a request waits or its result is shown, and for a modification, which concerns an
// order that is already pending. Turning pending on starts again from the first kind of the
// current side.
bool OrderDialogModel::SwitchPending(bool pending)
{
    if (m_state != kEditing || m_modify)
        return false;
    m_pending = pending;
    if (pending)
        m_pendingKind = m_buy ? 0 : 1;
    return true;
}

// The kind also decides the side, so the levels, the margin and the sent direction follow it. A
// kind outside 0 to 3 changes nothing.
void OrderDialogModel::SetPendingKind(int kind)
{
    if (kind < 0 || kind > 3)
        return;
    m_pendingKind = kind;
    m_buy = IsBuyKind(kind);
}

void OrderDialogModel::StoreQuote(const QuoteRecord& quote, const std::string& name)
{
    // The old last price is saved before the quote is overwritten, as UpdateTick compares with it:
    // after 1.1000 and then 1.1002, the previous one is 1.1000. The first quote of a code leaves
    // no previous price.
    if (const auto old = m_quoteByCode.find(quote.codeId); old != m_quoteByCode.end())
        m_previousLastByCode[quote.codeId] = old->second.last;
    m_quoteByCode[quote.codeId] = quote;
    if (!name.empty())
        m_quoteByName[name] = quote;
}

void OrderDialogModel::TakeNewestQuote(const TradeProduct* product)
{
    if (product == nullptr)
        return;
    // Goes through StoreQuote, so it also moves the previous last price on.
    if (const std::optional<QuoteRecord> newest = pxr9::trading::ReadNewestQuote(*product, m_codeId))
        StoreQuote(*newest, newest->symbolName.ToUtf8());
}

bool OrderDialogModel::RefreshQuote(const QuoteRecord& quote)
{
    const std::string name = quote.symbolName.ToUtf8();
    // Stored whatever product is shown, so a later ChangeProduct finds it. The shown quote moves
    // only while editing: it stands still while a request waits or a result is on show.
    StoreQuote(quote, name);
    if (!ShowsProduct(name, quote.codeId) || m_state != kEditing)
        return false;
    m_quote = quote;
    UpdateTick();
    return true;
}

bool OrderDialogModel::ShowsProduct(const std::string& name, int codeId) const
{
    // Either match is enough. A code id of 0 and an empty name mean unknown, and two unknowns must
    // not count as the same product.
    return (codeId != 0 && codeId == m_codeId) || (!name.empty() && name == m_symbol);
}

bool OrderDialogModel::ConvertsThrough(const std::string& name) const
{
    return IsCrossQuoteOf(Product().get(), name);
}

void OrderDialogModel::UpdateTick()
{
    const auto previous = m_previousLastByCode.find(m_quote.codeId);
    if (previous == m_previousLastByCode.end()) {
        m_tickChanged = false;
        return;
    }
    // A move of up to 0.00001 counts as no change. m_tickUp is compared exactly and keeps its old
    // value when there is no previous price, so it means something only together with
    // m_tickChanged.
    m_tickChanged = std::fabs(m_quote.last - previous->second) > 0.00001;
    m_tickUp = m_quote.last > previous->second;
}

double OrderDialogModel::LevelAmount(double reference, double level, double lots) const
{
    const int digits = m_figures.digits;
    // The difference is positive when the level brings a gain. A buy at 1.1000 with a level of
    // 1.1050, 2 lots and a contract size of 100000 gives 0.0050 * 2 * 100000 = 1000 before
    // conversion; a sell with the same numbers gives -1000.
    const double difference =
        IsBuy() ? DecimalSubtract(digits, level, reference) : DecimalSubtract(digits, reference, level);
    double amount = difference * lots * m_figures.contractSize;
    // The conversion reads the price the position would close at: a buy closes by selling, which
    // the direction flag 1 asks for; a sell (0) closes by buying.
    trading::SymbolQueries(Store()).CalcProfitByName(amount, IsBuy() ? 1 : 0, m_symbol, level, level);
    return amount;
}

// Submit stores the lots of a market order in the product's defaultLots, which is read back here.
// Pending orders and modifications leave it alone.
double OrderDialogModel::LastLots() const
{
    const TradeProductPtr product = Product();
    return product ? product->defaultLots : 1.0;
}

double OrderDialogModel::EstimateMargin(double lots) const
{
    // A lots value that is NaN or infinite gives 0 instead of spreading through the estimate.
    if (!std::isfinite(lots))
        return 0;
    return trading::MarginEstimate(Store()).CalcMargin(m_codeId, IsBuy() ? 1 : 0, lots);
}

PriceWindow OrderDialogModel::CurrentPendingWindow() const
{
    return PendingWindow(m_pendingKind, m_quote.buy, m_quote.sell, m_figures);
}

double OrderDialogModel::CurrentDefaultPendingPrice() const
{
    return DefaultPendingPrice(m_pendingKind, m_quote.buy, m_quote.sell, m_figures);
}

// The price that the levels are measured from: the market's, or for a pending order the typed one,
// with 0 for a text that is no number.
double OrderDialogModel::LevelReference(const CString& priceText) const
{
    if (!m_pending)
        return MarketPrice();
    return ReadNumber(priceText).value_or(0.0);
}

std::array<OrderInfoValues, 2> OrderDialogModel::ReadInputs() const
{
    return OrderInfoStore(foundation::CurrentLogin().GetUserName()).Read(m_symbol);
}

void OrderDialogModel::SaveInputs(const OrderInputs& inputs) const
{
    OrderInfoValues values;
    // For a market order the price box holds the slippage, which is kept. A pending order's price
    // is not: "0" is written in its place, under the separate pending record.
    values.first = m_pending ? CString(L"0") : inputs.price;
    values.lots = inputs.lots;
    values.byPoints = inputs.byPoints ? 1 : 0;
    OrderInfoStore(foundation::CurrentLogin().GetUserName())
        .Write(m_symbol, m_pending ? kPendingInfo : kMarketInfo, values);
}

// A time-out leaves open whether the server carried out the request, so it does not lead back to
// editing: a modification stays on its page and a new order has the lists reloaded. A modification
// that was refused gives way to another waiting dialog, if there is one.
SubmitOutcome OrderDialogModel::ResultPageStep(bool otherDialogWaiting) const
{
    SubmitOutcome outcome;
    outcome.kind = SubmitOutcome::kResultStep;
    if (m_modify) {
        if (m_resultOk)
            outcome.step = SubmitOutcome::kShowPendingTabAndHide;
        else if (m_resultCode == kTimedOut)
            outcome.step = SubmitOutcome::kStayOnTimeOutPage;
        else if (otherDialogWaiting)
            outcome.step = SubmitOutcome::kRaiseWaitingTradeDialog;
        else
            outcome.step = SubmitOutcome::kBackToEditing;
        return outcome;
    }
    outcome.step =
        m_resultCode == kTimedOut && !m_resultOk ? SubmitOutcome::kReloadListsAndHide : SubmitOutcome::kBackToEditing;
    return outcome;
}

// Reads the price box by the kind of order: a pending order needs a price above 0, a market order
// a slippage from 0 up to maxSlippage. Returns the first refusal, or nothing when the inputs may
// go on.
std::optional<SubmitOutcome> OrderDialogModel::CheckInputs(const OrderInputs& inputs) const
{
    const CString title = LangText(10441);
    if (m_pending) {
        const auto price = ReadNumber(inputs.price);
        if (!price || !IsPositiveNumber(*price))
            return Refusal(LangText(kPriceNotPositiveText));
    } else {
        CString slippage = inputs.price;
        slippage.Trim();
        const auto points = ReadNumber(slippage);
        if (!points || *points < 0)
            return Refusal(LangText(kSlippageEmptyText));
        if (*points > m_figures.maxSlippage) {
            CString text;
            text.Format(LangText(kSlippageTooLargeText).GetString(), m_figures.maxSlippage);
            return Refusal(text);
        }
    }
    // A text that is no number reaches CheckLots as NaN, which lies in no range, rather than as a
    // made-up amount.
    const double lots = ReadNumber(inputs.lots).value_or(std::nan(""));
    if (CheckLots(lots, m_figures) != LotsVerdict::kAllowed) {
        CString text;
        text.Format(LangText(kLotsRangeText).GetString(), m_figures.minLots, m_figures.maxLots, m_figures.lotStep);
        return Refusal(text);
    }
    return std::nullopt;
}

std::optional<SubmitOutcome> OrderDialogModel::CheckLevels(const OrderInputs& inputs, double reference) const
{
    struct Level
    {
        bool on;
        const CString& text;
        int rules;
        unsigned heading;
    };
    // A buy's take-profit lies above the reference, its stop-loss below; a sell's the other way.
    const Level levels[] = {
        {inputs.takeProfitOn, inputs.takeProfit, IsBuy() ? kAbove : kBelow, kTakeProfitRangeText},
        {inputs.stopLossOn, inputs.stopLoss, IsBuy() ? kBelow : kAbove, kStopLossRangeText},
    };
    // Unset levels are passed over. The take-profit is tested first, so its refusal is the one
    // shown when both are wrong.
    for (const Level& level : levels) {
        if (!level.on || !IsSetLevelText(level.text, m_notSetText))
            continue;
        const auto value = ReadNumber(level.text);
        if (!value || *value < 0)
            return Refusal(LangText(level.heading) + LangText(kLevelNotANumberText));
        if (IsOutsideLevelWindow(*value, reference, level.rules, inputs.byPoints, m_figures)) {
            // The window in the message is worked out without byPoints, so the trader sees the
            // same range whether the level was typed as a price or as points.
            const PriceWindow window = LevelWindow(reference, level.rules, m_figures);
            return Refusal(LangText(level.heading) + L"\r\n" + FormatWindow(window, m_figures.digits));
        }
    }
    return std::nullopt;
}

void OrderDialogModel::FillLevels(PXR9_DATA_ORDER& order, const OrderInputs& inputs, double reference) const
{
    const double stopLoss = LevelValue(inputs.stopLossOn, inputs.stopLoss);
    const double takeProfit = LevelValue(inputs.takeProfitOn, inputs.takeProfit);
    // Cleared before the early return, so an order without levels carries zeros in all five
    // fields.
    order.usedip = 0;
    order.stoploss = 0;
    order.takeprofit = 0;
    order.losspoint = 0;
    order.winpoint = 0;
    const bool any = std::fabs(stopLoss) >= kNoLevel || std::fabs(takeProfit) >= kNoLevel;
    if (!any)
        return;
    // Levels in points fill both forms, the price and the distance; levels typed as prices leave
    // the distances at 0.
    if (inputs.byPoints) {
        order.stoploss = StopPointsToPrice(true, IsBuy(), reference, stopLoss, m_figures.pipSize);
        order.takeprofit = StopPointsToPrice(false, IsBuy(), reference, takeProfit, m_figures.pipSize);
        // Distances of a pending order travel in the product's smallest points.
        const double factor = m_pending && m_figures.pipsRatio != 0 ? m_figures.pipsRatio : 1;
        // The cast cuts off the fraction and the mask keeps the low 16 bits. A pending order with
        // pipsRatio 10 sends 25.5 points as 255; a market order, with factor 1, sends 25.
        order.losspoint = static_cast<std::uint16_t>(static_cast<std::int64_t>(stopLoss * factor) & 0xffff);
        order.winpoint = static_cast<std::uint16_t>(static_cast<std::int64_t>(takeProfit * factor) & 0xffff);
    } else {
        order.stoploss = stopLoss;
        order.takeprofit = takeProfit;
    }
    // Both branches end in prices, rounded here to the product's digits, the precision at which
    // Submit compares them with the old order's.
    order.stoploss = RoundToDigits(order.stoploss, m_figures.digits);
    order.takeprofit = RoundToDigits(order.takeprofit, m_figures.digits);
}

// Does what the button means in each state: nothing while a request waits, the next step on a
// result page, and otherwise the checks and the sending. Whatever can refuse stands before the
// send and before m_state changes, so after a refusal the dialog is still editing and the trader
// can try again.
SubmitOutcome OrderDialogModel::Submit(const OrderInputs& inputs, trading::session::IGatewayLink* link,
                                       bool tradeLoggedIn, const CString& notSetText, bool otherDialogWaiting)
{
    // A second press while the answer is awaited must not send the request twice.
    if (m_state == kWaiting)
        return SubmitOutcome{};
    if (m_state == kResultShown)
        return ResultPageStep(otherDialogWaiting);
    m_notSetText = notSetText;
    // While the trade channel is down (reconnecting) nothing may go out: it could be sent twice.
    if (link == nullptr || !tradeLoggedIn)
        return Refusal(LangText(kTradeLoggedOutText), kBoxWarning);
    if (auto refused = CheckInputs(inputs))
        return *refused;
    const TradeProductPtr product = Product();
    // This also stops a modification, while the two checks after it are for new orders.
    if (product && product->symbol && product->symbol->enable != 1) {
        SubmitOutcome outcome;
        outcome.kind = SubmitOutcome::kHide;
        outcome.text = LangText(kNotTradableText);
        outcome.flags = kBoxWarning;
        return outcome;
    }
    if (!m_modify) {
        const trading::PositionBook& book = Store().Book();
        // Positions and pending orders count together: with 60 positions and 40 orders the next
        // one is refused. A modification adds no item, so it is not counted.
        if (book.GetPositions().size() + book.GetOrders().size() >= kMaxOpenItems) {
            CString text;
            text.Format(LangText(kTooManyItemsText).GetString(), static_cast<int>(kMaxOpenItems));
            return Refusal(text, kBoxWarning);
        }
        // A record without the product's symbol would go out with no symbol, lots or price.
        if (!product || !product->symbol)
            return Refusal(LangText(kNotTradableText), kBoxWarning);
    }
    // CheckInputs has accepted both texts as numbers, which is why they are dereferenced here
    // without a test.
    const double lots = *ReadNumber(inputs.lots);
    const double typedPrice = m_pending ? *ReadNumber(inputs.price) : 0.0;
    // Without the market's price neither a market order's price nor a pending price's range is
    // known: nothing goes out.
    if (!IsPositiveNumber(MarketPrice()))
        return Refusal(LangText(kNoQuoteText));
    if (m_pending) {
        const double market = MarketPrice();
        // Kinds 1 and 2 have to lie above the market price, kinds 0 and 3 below it.
        const int rules = (m_pendingKind == 1 || m_pendingKind == 2 ? kAbove : kBelow) | kPendingPrice;
        if (IsOutsideLevelWindow(typedPrice, market, rules, false, m_figures)) {
            const PriceWindow window = LevelWindow(market, rules, m_figures);
            return Refusal(LangText(kPendingRangeText) + L"\r\n" + FormatWindow(window, m_figures.digits));
        }
    }
    // The levels of a pending order are measured from its own price, where it is to open, not from
    // the present market.
    const double reference = m_pending ? typedPrice : MarketPrice();
    if (auto refused = CheckLevels(inputs, reference))
        return *refused;

    TradeRequestSender sender(*link, Store());
    SubmitOutcome sent;
    sent.kind = SubmitOutcome::kSent;
    if (m_modify) {
        // The order may have left the book while the dialog was open.
        if (!Store().Book().GetOrder(m_order.id))
            return Refusal(LangText(kOrderGoneText), kBoxWarning);
        // The probe only collects what FillLevels works out. The request itself is made from
        // m_order, and the prices and point distances are carried over to it.
        PXR9_DATA_ORDER probe;
        FillLevels(probe, inputs, reference);
        PXR9_DATA_ORDER request =
            NewModifyRequest(Store(), m_order, typedPrice, lots, probe.stoploss, probe.takeprofit);
        request.losspoint = probe.losspoint;
        request.winpoint = probe.winpoint;
        const int digits = m_figures.digits;
        // Refused only when price, lots and both levels are all unchanged. Prices are compared at
        // the product's digits and lots at two decimals, so 0.10 typed as 0.1 is no change.
        if (IsPriceEqual(digits, request.price, m_order.price) && CompareDecimal(2, lots, m_order.volume) == 0 &&
            IsPriceEqual(digits, request.stoploss, m_order.stoploss) &&
            IsPriceEqual(digits, request.takeprofit, m_order.takeprofit))
            return Refusal(LangText(kNothingChangedText));
        sent.requestId = sender.SendModifyOrder(request);
    } else {
        // Saved before the answer, so the inputs of a new order are kept even when no answer
        // comes.
        SaveInputs(inputs);
        PXR9_DATA_ORDER request =
            NewOrderRequest(Store(), m_pending ? OrderRequestKind::kPending : OrderRequestKind::kMarket);
        request.dir = IsBuy() ? 1 : 2;
        request.symbol.Set(product->symbol->name.Get());
        request.volume = lots;
        if (m_pending) {
            request.type = static_cast<std::uint8_t>(OrderTypeOfKind(m_pendingKind));
            request.price = typedPrice;
            // Type is a different field from type: it takes 1 for the first expiry choice and 2
            // for another one, and 1 for a market order.
            request.Type = static_cast<std::uint8_t>(inputs.expiryIndex == 0 ? 1 : 2);
        } else {
            request.type = qkconnect::kOrderMarket;
            request.price = RoundToDigits(MarketPrice(), m_figures.digits);
            // The price box holds the slippage here, already checked against maxSlippage; a
            // fraction is cut off.
            request.range = static_cast<std::uint16_t>(*ReadNumber(inputs.price));
            request.Type = 1;
            product->defaultLots = lots;
        }
        FillLevels(request, inputs, reference);
        sent.requestId = m_pending ? sender.SendPendingOrder(request) : sender.SendMarketOrder(request);
        // The server's copy of the new order arrives with its answer.
        m_order = PXR9_DATA_ORDER{};
    }
    // The answer saves these inputs, so what was sent is kept even if the boxes have changed by
    // then.
    m_sentInputs = inputs;
    m_sentRequest = sent.requestId;
    m_awaitingRow = false;
    m_state = kWaiting;
    m_resultCode = 0;
    // A wait left over from an earlier timed-out request ends here.
    m_awaitingLate = false;
    return sent;
}

void OrderDialogModel::SetServerCopy(const PXR9_DATA_ORDER& order)
{
    // The broker's first copy answers this dialog's request by its number; later copies are of
    // the same order or name it in their reference.
    const bool ours = order.requestid == m_sentRequest || (m_order.id != 0 && order.id == m_order.id) ||
                      (order.refid != 0 && order.refid == m_order.refid);
    // An accepted copy replaces m_order, so the next one can be matched by its id or refid when
    // its request number differs.
    if (IsRouted() && ours)
        m_order = order;
}

void OrderDialogModel::TakeRow(const TradeRowInfo& row)
{
    m_row = row;
    m_row.showName = trading::TradeShowNames(Store()).GetShowName(&m_codeId, m_row.code);
}

// The state decides what the answer means. While editing, it counts only as the late answer to a
// timed-out request and is reported without leaving the page. On a result page that still lacks
// its position, it supplies the row. Otherwise it becomes the shown result.
AnswerEffect OrderDialogModel::OnMarketAnswer(const PXR9_CHICANG_INDENT* row, int result)
{
    if (m_state == kEditing) {
        if (!m_awaitingLate)
            return AnswerEffect::kIgnored;
        m_awaitingLate = false;
        m_resultCode = result;
        m_resultOk = result == 0;
        if (result == 0 && row != nullptr) {
            TakeRow(TradeRowInfo::FromPosition(*row));
        } else if (result == 0) {
            // The server's copy of the order names the position it opened.
            m_row = TradeRowInfo{};
            m_row.idText.Format(L"%u", m_order.posid);
        }
        return AnswerEffect::kLateNotice;
    }
    if (m_state == kResultShown && m_awaitingRow) {
        // The position of a success already shown.
        if (row != nullptr) {
            TakeRow(TradeRowInfo::FromPosition(*row));
            m_awaitingRow = false;
        }
        return AnswerEffect::kShown;
    }
    // SaveInputs below picks its record by m_pending, so this has to be set first.
    m_pending = false;
    m_resultCode = result;
    m_resultOk = result == 0;
    if (result == 0 && row != nullptr)
        TakeRow(TradeRowInfo::FromPosition(*row));
    SaveInputs(m_sentInputs);
    m_state = kResultShown;
    m_awaitingLate = false;
    // A success answered before its position keeps the server's copy until the position comes.
    m_awaitingRow = result == 0 && row == nullptr;
    // WaitingOrder reads these ids, so they stay as long as the position is awaited and are
    // cleared once it is not.
    if (!m_awaitingRow) {
        m_order.id = 0;
        m_order.posid = 0;
    }
    return AnswerEffect::kShown;
}

AnswerEffect OrderDialogModel::OnPendingAnswer(const PXR9_DATA_ORDER* order, int result, bool modify)
{
    const bool late = m_state == kEditing;
    if (late && !m_awaitingLate)
        return AnswerEffect::kIgnored;
    // Only the answer to this dialog's own request: an order placed from another window or terminal
    // updates the lists, never this page, and a page showing its answer keeps it.
    if (!AwaitsAnswer() && !late)
        return AnswerEffect::kIgnored;
    // An answer without an order carries no number to compare, so it is accepted on the state
    // alone.
    if (order != nullptr && order->requestid != m_sentRequest)
        return AnswerEffect::kIgnored;
    m_awaitingLate = false;
    m_resultCode = result;
    m_resultOk = result == 0;
    if (result == 0 && order != nullptr) {
        TradeRowInfo row;
        row.lots = order->volume;
        row.openPrice = order->price;
        row.code = Store().TranslateName(CStringToAnsi(CString(order->symbol.Get().c_str())));
        row.dir = order->dir;
        row.stopLoss = order->stoploss;
        row.takeProfit = order->takeprofit;
        row.openTime = order->time;
        row.idText.Format(L"%u", order->id);
        row.usePoints = order->usedip;
        // With usedip set, a distance of 0 is shown as 1 and others are kept: 0 becomes 1, 25
        // stays 25. With usedip 0 the value is taken as it is. The line below does the same for
        // the take-profit.
        row.lossPoints = order->usedip != 0 && order->losspoint == 0 ? 1 : order->losspoint;
        row.winPoints = order->usedip != 0 && order->winpoint == 0 ? 1 : order->winpoint;
        TakeRow(row);
    }
    // A late answer has updated the result and the row, but m_modify, m_pending and the state
    // belong to what is being edited now and stay.
    if (late)
        return AnswerEffect::kLateNotice;
    m_modify = modify;
    m_pending = true;
    SaveInputs(m_sentInputs);
    m_state = kResultShown;
    return AnswerEffect::kShown;
}

bool OrderDialogModel::OnTimeOut()
{
    // A timer that fires after the answer changes nothing.
    if (m_state != kWaiting)
        return false;
    m_resultOk = false;
    m_resultCode = kTimedOut;
    m_state = kResultShown;
    // Still set after LeaveResult or PrepareNewOrder, so an answer that comes while the trader is
    // editing again is taken as late rather than ignored.
    m_awaitingLate = true;
    return true;
}

void OrderDialogModel::LeaveResult()
{
    m_state = kEditing;
}

std::optional<trading::WaitingOrder> OrderDialogModel::WaitingOrder() const
{
    if (!IsRouted() && m_order.id == 0)
        return std::nullopt;
    trading::WaitingOrder waiting;
    waiting.orderId = m_order.id;
    waiting.positionId = m_order.posid;
    // A modification gives the order's own id as the reference; a new order gives the refid from
    // the server's copy.
    waiting.refId = m_modify ? m_order.id : m_order.refid;
    waiting.type = m_order.type;
    return waiting;
}

} // namespace pxr9::orders
