/*
 * Builds the message for a trade event: time in seconds, category, title, product code and a
 * content line in two Chinese scripts. A builder typically resolves the product's shown name and
 * price digits through ProductOf, joins language texts and numbers into one line, and ends in
 * Finish, which derives the traditional forms and so must run last. Nothing is stored or sent
 * here. An empty optional means the event deserves no message, while the builders that return a
 * plain TradeMsgInfo always produce one. Names, digits and position rows are read from the trade
 * store at the time of the call.
 */
#include "tradelists/TradeMsgTexts.h"

#include "foundation/TextConvert.h"
#include "marketdata/PriceText.h"
#include "outside/glossa/TextRes.h"
#include "trading/PriceEquality.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"

#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace pxr9::tradelists {

namespace {

using pxr9::trading::session::LangText;

// Titles and words (language text ids).
constexpr unsigned kMarketOrderTitle = 13659;
constexpr unsigned kPendingOpenedTitle = 13663;
constexpr unsigned kClosePositionTitle = 13667;
constexpr unsigned kStopOutTitle = 13671;
constexpr unsigned kStopLossCloseTitle = 13675;
constexpr unsigned kTakeProfitCloseTitle = 13679;
constexpr unsigned kSystemCloseTitle = 13683;
constexpr unsigned kPendingAnswerTitle = 13704;
constexpr unsigned kModifyOrderTitle = 13700;
constexpr unsigned kCancelOrderTitle = 13708;
constexpr unsigned kStopsTitle = 12894;
constexpr unsigned kNewPendingTitle = 26836;
// This text and the next serve twice: as words inside OrderStatus content and as the title of a
// PositionStops message that only removes levels.
constexpr unsigned kByThisTerminalText = 8600;
constexpr unsigned kElsewhereText = 8604;
// Deal wording for buy and sell, used for reason 1 alone. The other deal reasons and pending
// orders take kBuyText and kSellText.
constexpr unsigned kDealBuyText = 8272;
constexpr unsigned kDealSellText = 8276;
constexpr unsigned kBuyText = 9002;
constexpr unsigned kSellText = 8998;
constexpr unsigned kLotsUnitText = 13856;
constexpr unsigned kNotSetText = 11485;
// The labels go with listings that name both levels even when unset; the words further down serve
// RowStops when it lists only set levels.
constexpr unsigned kStopLossLabel = 9890;
constexpr unsigned kTakeProfitLabel = 61031; // 9894 titles the swap column
constexpr unsigned kStopLossWord = 9938;
constexpr unsigned kTakeProfitWord = 9942;
constexpr unsigned kRemoveText = 9234;
constexpr unsigned kPendingWord = 11705;
constexpr unsigned kPriceLabel = 10054;
constexpr unsigned kVolumeLabel = 10098;
constexpr unsigned kModifyStopLossLabel = 10058;
constexpr unsigned kModifyTakeProfitLabel = 10062;
constexpr unsigned kPointsUnitText = 13772;
constexpr unsigned kFilledText = 11713;

// The full-width colon used in Chinese text, placed between a label and its value.
constexpr wchar_t kColon[] = L"\uFF1A";

// The order status of a pending order that was filled.
constexpr int kOrderStatusFilled = 6;

// A request's answer: a refusal reads "<prefix>！<error text>(code)"; a success reads the success
// text alone, never the refusal's prefix (some prefixes say "failed") or a code.
struct ResponseKind
{
    int requestKind;
    std::uint8_t category;
    unsigned title;
    unsigned prefix;
    unsigned success;
    unsigned successTail; // 0: none
};
// Response searches this table by requestKind. Kind 6 has no row, so it yields no message. The
// array size must match the rows: a spare element would be zero-filled and match request kind 0.
constexpr std::array<ResponseKind, 7> kResponses{{
    {1, kMsgMarketOrder, kMarketOrderTitle, 11669, 11617, 0},
    {2, kMsgMarketOrder, kMarketOrderTitle, 11677, 11617, 0},
    {3, kMsgPendingOrder, kPendingAnswerTitle, 11673, 11625, 0},
    {4, kMsgModifyOrder, kModifyOrderTitle, 11689, 11621, 0},
    {5, kMsgClosePosition, kClosePositionTitle, 11685, 9190, 0},
    {7, kMsgStops, kStopsTitle, 11693, kStopsTitle, 26924},
    {8, kMsgCancelOrder, kCancelOrderTitle, 13712, 91521, 0},
}};

struct DealReason
{
    int reason;
    std::uint8_t category;
    unsigned title;
};
// Reasons are compared as whole values, not as bit flags: 160 has its own row and does not match
// those of 128 or 32. A reason added here without a case in DealText gets that function's default
// wording.
constexpr std::array<DealReason, 9> kDealReasons{{
    {1, kMsgMarketOrder, kMarketOrderTitle},
    {2, kMsgPendingOpened, kPendingOpenedTitle},
    {4, kMsgPendingOpened, kPendingOpenedTitle},
    {8, kMsgClosePosition, kClosePositionTitle},
    {128, kMsgStopOut, kStopOutTitle},
    {64, kMsgSystemClose, kSystemCloseTitle},
    {160, kMsgSystemClose, kSystemCloseTitle},
    {16, kMsgStopLossClose, kStopLossCloseTitle},
    {32, kMsgTakeProfitClose, kTakeProfitCloseTitle},
}};

// Pairs of simplified and traditional script replaced in the traditional text and title.
using ScriptPair = std::pair<const wchar_t*, const wchar_t*>;
// Only listed words are converted; other text stays as it is. The single-character entries change
// every occurrence, also inside longer words. Titles have a table of their own because they use
// other words.
constexpr std::array<ScriptPair, 15> kContentPairs{{
    {L"买入", L"買入"},
    {L"卖出", L"賣出"},
    {L"止损", L"止損"},
    {L"开仓", L"開倉"},
    {L"平仓", L"平倉"},
    {L"挂单", L"掛單"},
    {L"没有设置", L"沒有設置"},
    {L"系统", L"系統"},
    {L"拒绝", L"拒絕"},
    {L"手动", L"手動"},
    {L"价格", L"價格"},
    {L"数", L"數"},
    {L"点", L"點"},
    {L"失败", L"失敗"},
    {L"闪电", L"閃電"},
}};
constexpr std::array<ScriptPair, 11> kTitlePairs{{
    {L"系统", L"系統"},
    {L"市价", L"市價"},
    {L"开仓", L"開倉"},
    {L"平仓", L"平倉"},
    {L"挂单", L"掛單"},
    {L"止损", L"止損"},
    {L"设置", L"設置"},
    {L"手动", L"手動"},
    {L"闪电", L"閃電"},
    {L"撤单", L"撤單"},
    {L"失败", L"失敗"},
}};

// Pairs are applied in table order, each on the result of the one before. Words already in
// traditional script find no match and stay unchanged.
template <std::size_t N>
void ReplaceAll(CString& text, const std::array<ScriptPair, N>& pairs)
{
    for (const auto& [simplified, traditional] : pairs)
        text.Replace(simplified, traditional);
}

// A stop price counts as set outside (-0.001, 0.001).
bool IsStopSet(double value)
{
    // The limits themselves count as set: 0.0005 is unset, 0.001 is set. Written as a negated
    // range, the test also treats NaN as set.
    return !(value > -0.001 && value < 0.001);
}

// Used for position, order and deal ids alike: 42 becomes "#42".
CString Number(std::uint32_t value)
{
    CString text;
    text.Format(L"#%d", static_cast<int>(value));
    return text;
}

CString ToCString(const pxr9::qkconnect::RecordText& text)
{
    // Goes through c_str(), so the text ends at the first zero character.
    return CString(text.Get().c_str());
}

enum class StopChange
{
    Unchanged,
    Changed,
    Removed,
};

// Compares two levels with a tolerance one decimal finer than the price: 2 digits give 0.001, 5
// digits give 0.000001. With 2 digits, 1.50 to 0 is Removed, 0 to 1.50 is Changed, and 1.50 to
// 1.50 is Unchanged.
StopChange ClassifyStop(double oldValue, double newValue, int digits)
{
    const double tolerance = std::pow(10.0, -(digits + 1));
    const bool newZero = std::fabs(newValue) < tolerance;
    const bool oldZero = std::fabs(oldValue) < tolerance;
    // Removal is tested first, so that a level going to zero is not reported as an ordinary
    // change.
    if (newZero && !oldZero)
        return StopChange::Removed;
    if ((newZero && oldZero) || std::fabs(oldValue - newValue) < tolerance)
        return StopChange::Unchanged;
    return StopChange::Changed;
}

} // namespace

// What a message says of its product: its display name and price digits.
struct TradeMsgTexts::Product
{
    CString name;
    // Holds only until ProductOf sets the digits, which it does for known and unknown products
    // alike.
    int digits = 5;

    [[nodiscard]] CString Price(double value) const { return FormatPrice(digits, value); }
};

void MakeTraditionalForms(TradeMsgInfo& message, const CString& simplifiedName, const CString& traditionalName)
{
    // A builder that loaded both scripts has filled contentTrad already; otherwise the traditional
    // text starts as a copy of the content. The copy is taken before the content's product name is
    // changed.
    CString traditional = message.contentTrad.IsEmpty() ? message.content : message.contentTrad;
    // Both names are required, because replacing a name with an empty text would delete it from
    // the message.
    if (!simplifiedName.IsEmpty() && !traditionalName.IsEmpty()) {
        message.content.Replace(traditionalName, simplifiedName);
        // The name is replaced before the word pairs run. They could alter a character inside the
        // simplified name, and it would then no longer be found.
        traditional.Replace(simplifiedName, traditionalName);
    }
    ReplaceAll(traditional, kContentPairs);
    message.contentTrad = traditional;
    message.typeTrad = message.type;
    ReplaceAll(message.typeTrad, kTitlePairs);
}

// A caller that already has the product passes it as known and saves the lookup. A product the
// store does not find still gets a name and digits, both looked up by trade name.
TradeMsgTexts::Product TradeMsgTexts::ProductOf(const std::string& tradeName, const TradeProduct* known) const
{
    // Keeps the looked-up product alive to the end of the function, since known is only a raw
    // pointer to it.
    TradeProductPtr found;
    if (known == nullptr) {
        // The store is searched by the translated name, while the display name below is asked for
        // with the original trade name.
        found = m_store.GetProductByName(m_store.TranslateName(tradeName));
        known = found.get();
    }
    const pxr9::trading::TradeShowNames names(m_store);
    const pxr9::trading::SymbolQueries symbols(m_store);
    Product product;
    if (known != nullptr) {
        const int codeId = known->codeId;
        product.name = names.GetShowName(&codeId, tradeName);
        product.digits = symbols.GetDigits(codeId);
    } else {
        product.name = names.GetShowName(nullptr, tradeName);
        product.digits = symbols.GetDigitsByName(tradeName);
    }
    return product;
}

CString TradeMsgTexts::LotsText(double volume) const
{
    CString text;
    // A volume of 1.5 reads "1.50" followed by the unit. GetString() passes a plain pointer to the
    // variable argument list.
    text.Format(L"%.2f%s", volume, LangText(kLotsUnitText).GetString());
    return text;
}

CString TradeMsgTexts::StopText(const Product& product, double stop) const
{
    return IsStopSet(stop) ? product.Price(stop) : LangText(kNotSetText);
}

// usedip decides whether the level is read as a price or as points. With usedip 0 and stoploss
// 1.25 the price is shown; with usedip 1 and losspoint 50 the text is "50" and the points unit.
// The other field is not a fallback: usedip 1 with 0 points reads as not set, whatever the price.
CString TradeMsgTexts::OrderStopText(const Product& product, const PXR9_DATA_ORDER& order, bool takeProfit) const
{
    const double price = takeProfit ? order.takeprofit : order.stoploss;
    const int points = takeProfit ? order.winpoint : order.losspoint;
    if (IsStopSet(price) && order.usedip == 0)
        return product.Price(price);
    if (points != 0 && order.usedip != 0) {
        CString text;
        text.Format(L"%d%s", points, LangText(kPointsUnitText).GetString());
        return text;
    }
    return LangText(kNotSetText);
}

CString TradeMsgTexts::RowStops(const Product& product, const std::string& positionIdText, bool onlySet) const
{
    // The levels come from the position book, not from the deal. The row must therefore be in the
    // book before the deal's message is built; otherwise the message simply carries no levels.
    const TradePositionRowPtr row = m_store.Book().GetPositionRow(AnsiToCString(positionIdText));
    if (!row)
        return {};
    const double stopLoss = row->row.stoploss;
    const double takeProfit = row->row.takeprofit;
    CString text;
    if (!onlySet) {
        text = L"  " + LangText(kStopLossLabel) + kColon + StopText(product, stopLoss) + L"  " +
               LangText(kTakeProfitLabel) + kColon + StopText(product, takeProfit);
        return text;
    }
    // Each unset level is left out, so a position with neither gives an empty text and the
    // caller's line closes straight after the price.
    if (IsStopSet(stopLoss))
        text += L"  " + LangText(kStopLossWord) + kColon + product.Price(stopLoss);
    if (IsStopSet(takeProfit))
        text += L"  " + LangText(kTakeProfitWord) + kColon + product.Price(takeProfit);
    return text;
}

CString TradeMsgTexts::DealText(const PXR9_DATA_DEAL& deal, const Product& product, const CString& reasonWord) const
{
    // The lead names the position. The number inside the brackets of the later cases is another
    // one: the order's for reasons 2 and 4, the deal's for the rest.
    const CString lead = product.name + L" " + Number(deal.posid) + L" " + reasonWord;
    const CString lots = LotsText(deal.volume);
    const CString price = product.Price(deal.price);
    const std::string positionId = std::to_string(deal.posid);
    switch (deal.Reason) {
    case 1:
        return lead + L" " + LangText(deal.dr == 1 ? kDealBuyText : kDealSellText) + L" " + lots + L" @" + price +
               RowStops(product, positionId, false);
    case 2:
    case 4:
        // Levels are added inside the bracket and only when set, unlike reason 1, which always
        // lists both.
        return lead + L"(" + Number(deal.orderid) + L" " + LangText(deal.dr == 1 ? kBuyText : kSellText) + L" " + lots +
               L" @ " + price + RowStops(product, positionId, true) + L")";
    case 16:
    case 32:
        // The side reads the other way round from the opening cases: dr 1 gives the sell text here
        // and the buy text for reason 1. For example, position 7 closed by deal 9 with dr 1 and
        // volume 0.5 reads "#7", the reason, then "(#9", sell, "0.50".
        return lead + L" (" + Number(deal.id) + L" " + LangText(deal.dr == 1 ? kSellText : kBuyText) + L" " + lots +
               L" @" + price + L")";
    default: // 8, 64, 128, 160
        // For dr 1 and 2 this gives the same side as the case above: 1 reads sell, 2 reads buy.
        return lead + L"(" + Number(deal.id) + L" " + LangText(deal.dr == 2 ? kBuyText : kSellText) + L" " + lots +
               L" @" + price + L")";
    }
}

void TradeMsgTexts::Finish(TradeMsgInfo& message) const
{
    CString simplified;
    CString traditional;
    CString english;
    // Request answers carry no symbol. Their names stay empty, so MakeTraditionalForms skips the
    // name step and applies just the word pairs.
    if (!message.symbol.empty())
        pxr9::trading::TradeShowNames(m_store).GetShowNames(simplified, traditional, english, message.symbol);
    MakeTraditionalForms(message, simplified, traditional);
}

std::optional<TradeMsgInfo> TradeMsgTexts::Response(int code, int requestKind, std::int64_t serverTimeMs) const
{
    for (const ResponseKind& kind : kResponses) {
        if (kind.requestKind != requestKind)
            continue;
        TradeMsgInfo message;
        // Integer division drops the milliseconds: 5999 becomes 5.
        message.time = serverTimeMs / 1000;
        message.logtype = kind.category;
        message.type = LangText(kind.title);
        if (code == 0) {
            // Both Chinese forms from the tables: the word pairs of the conversion do not cover them.
            std::tie(message.content, message.contentTrad) = CTextRes::GetInstance()->LoadStringEx(kind.success);
            // A success text may come in two parts. The tail is added to each script separately,
            // so both forms stay complete.
            if (kind.successTail != 0) {
                const auto [simplifiedTail, traditionalTail] = CTextRes::GetInstance()->LoadStringEx(kind.successTail);
                message.content += simplifiedTail;
                message.contentTrad += traditionalTail;
            }
        } else {
            const auto [simplifiedError, traditionalError] = pxr9::trading::session::FormatServerErrorForms(code);
            const CString prefix = LangText(kind.prefix);
            // A full-width exclamation mark separates prefix and error. The same prefix goes into
            // both forms; the word pairs in Finish convert it in the traditional one.
            message.content = prefix + L"\uFF01" + simplifiedError;
            message.contentTrad = prefix + L"\uFF01" + traditionalError;
        }
        Finish(message);
        return message;
    }
    // A request kind without a table row produces no message, and the sink then publishes nothing.
    return std::nullopt;
}

std::optional<TradeMsgInfo> TradeMsgTexts::Deal(const PXR9_DATA_DEAL& deal) const
{
    // A deal stamped exactly at the first server time is dropped too: with 1000 stored there, 1000
    // gives no message and 1001 does.
    if (deal.time <= m_store.m_nFirstServerTime)
        return std::nullopt;
    for (const DealReason& reason : kDealReasons) {
        if (reason.reason != deal.Reason)
            continue;
        TradeMsgInfo message;
        message.time = deal.time;
        message.logtype = reason.category;
        message.type = LangText(reason.title);
        message.symbol = CStringToAnsi(ToCString(deal.Symbol));
        // Symbol and title must be set before this line: the symbol finds the product, and the
        // title is reused as the reason word in the text.
        message.content = DealText(deal, ProductOf(message.symbol), message.type);
        Finish(message);
        return message;
    }
    return std::nullopt;
}

std::optional<TradeMsgInfo> TradeMsgTexts::PendingOrder(const PXR9_DATA_ORDER& order) const
{
    // The same limit as for deals, so an order no later than the first server time gives no
    // message.
    if (order.time <= m_store.m_nFirstServerTime)
        return std::nullopt;
    TradeMsgInfo message;
    message.time = order.time;
    message.logtype = kMsgPendingOrder;
    message.type = LangText(kNewPendingTitle);
    message.symbol = CStringToAnsi(ToCString(order.symbol));
    const Product product = ProductOf(message.symbol);
    // Both levels are always listed, with the not-set text for a missing one. A dir other than 1
    // reads as sell.
    message.content = product.name + L" " + Number(order.id) + L" " + LangText(kPendingWord) + L" " +
                      LangText(order.dir == 1 ? kBuyText : kSellText) + L" " + LotsText(order.volume) + L" @" +
                      product.Price(order.price) + L"  " + LangText(kStopLossLabel) + kColon +
                      StopText(product, order.stoploss) + L"  " + LangText(kTakeProfitLabel) + kColon +
                      StopText(product, order.takeprofit);
    Finish(message);
    return message;
}

TradeMsgInfo TradeMsgTexts::OrderModify(const PXR9_DATA_ORDER& order, const PXR9_DATA_ORDER& old,
                                        std::int64_t eventTime) const
{
    TradeMsgInfo message;
    message.time = eventTime;
    message.logtype = kMsgModifyOrder;
    message.type = LangText(kModifyOrderTitle);
    message.symbol = CStringToAnsi(ToCString(order.symbol));
    const Product product = ProductOf(message.symbol);
    CString text = product.name + L" " + Number(order.id) + L" ";
    // Adds one "label: before -> after" part to text, which it holds by reference. The checks
    // below call it only for fields that differ, so an order with no visible difference yields
    // just its name and number.
    const auto segment = [&](unsigned label, const CString& before, const CString& after) {
        text += L"  " + LangText(label) + kColon + before + L" -> " + after;
    };
    if (!IsPriceEqual(product.digits, old.price, order.price))
        segment(kPriceLabel, product.Price(old.price), product.Price(order.price));
    // Volumes are compared with a fixed tolerance, not the price digits: 0.10 to 0.11 is listed,
    // 0.1000 to 0.1005 is not.
    if (std::fabs(old.volume - order.volume) >= 0.001) {
        CString before;
        CString after;
        before.Format(L"%.2f", old.volume);
        after.Format(L"%.2f", order.volume);
        segment(kVolumeLabel, before, after);
    }
    // Points are checked beside the price, because a level given in points can change while the
    // price field stays equal. With usedip 1, losspoint 50 to 80 is listed as 50 -> 80 points.
    if (!IsPriceEqual(product.digits, old.stoploss, order.stoploss) || old.losspoint != order.losspoint)
        segment(kModifyStopLossLabel, OrderStopText(product, old, false), OrderStopText(product, order, false));
    if (!IsPriceEqual(product.digits, old.takeprofit, order.takeprofit) || old.winpoint != order.winpoint)
        segment(kModifyTakeProfitLabel, OrderStopText(product, old, true), OrderStopText(product, order, true));
    message.content = text;
    Finish(message);
    return message;
}

TradeMsgInfo TradeMsgTexts::OrderStatus(const PXR9_DATA_ORDER& order, int status, bool elsewhere,
                                        std::int64_t eventTime) const
{
    TradeMsgInfo message;
    message.time = eventTime;
    message.logtype = kMsgPendingOrder;
    message.type = LangText(kCancelOrderTitle);
    message.symbol = CStringToAnsi(ToCString(order.symbol));
    // Only the name is needed, as no price appears in this message, so ProductOf and its digits
    // lookup are not used.
    const CString name = pxr9::trading::TradeShowNames(m_store).GetShowNameW(ToCString(order.symbol), nullptr);
    CString text = name + L" " + Number(order.id) + L" ";
    // The origin outranks the status: an event of this terminal gets the terminal's text even with
    // the filled status. The status is looked at only for events from elsewhere.
    if (!elsewhere)
        text += LangText(kByThisTerminalText);
    else
        text += LangText(status == kOrderStatusFilled ? kFilledText : kElsewhereText);
    // The broker's note on the order, when it wrote one.
    if (elsewhere && !order.Comment.Get().empty())
        text += L" " + ToCString(order.Comment);
    message.content = text;
    Finish(message);
    return message;
}

TradeMsgInfo TradeMsgTexts::PositionStops(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                          bool byThisTerminal, std::int64_t eventTime) const
{
    TradeMsgInfo message;
    message.time = eventTime;
    message.logtype = kMsgStops;
    message.symbol = row.code.Get();
    // The product attached to the row is preferred, with no lookup. Without one, the product is
    // found by the position's symbol, while message.symbol keeps the row's code for the names in
    // Finish.
    const Product product = row.product != nullptr ? ProductOf(message.symbol, row.product)
                                                   : ProductOf(CStringToAnsi(ToCString(position.symbol)));
    // row must still hold the old levels when this runs. If it were updated first, both
    // comparisons would come out unchanged.
    const StopChange stopLoss = ClassifyStop(row.stoploss, position.stoploss, product.digits);
    const StopChange takeProfit = ClassifyStop(row.takeprofit, position.takeprofit, product.digits);
    CString text = product.name + L" #" + ToCString(row.id);
    // Without a newly set or moved level, the title tells where the change came from and the text
    // names the removed levels, with no prices.
    if (stopLoss != StopChange::Changed && takeProfit != StopChange::Changed) {
        message.type = LangText(byThisTerminal ? kByThisTerminalText : kElsewhereText);
        text += L" " + LangText(kRemoveText);
        if (stopLoss == StopChange::Removed)
            text += LangText(kStopLossLabel);
        if (takeProfit == StopChange::Removed)
            text += LangText(kTakeProfitLabel);
    } else {
        // One changed level is enough for this form, and a removal beside it is listed the same
        // way. With 2 digits, a stop loss 1.50 to 1.60 and a take profit 2.00 to 0 give two parts,
        // the second ending in the not-set text.
        message.type = LangText(kStopsTitle);
        // Zero is judged with the product's digits, so a level that counts as zero at that
        // precision reads as not set.
        const auto value = [&](double price) {
            return IsPriceEqual(product.digits, price, 0) ? LangText(kNotSetText) : product.Price(price);
        };
        if (stopLoss != StopChange::Unchanged)
            text += L" " + LangText(kStopLossWord) + kColon + L" " + value(row.stoploss) + L" --> " +
                    value(position.stoploss);
        if (takeProfit != StopChange::Unchanged)
            text += L" " + LangText(kTakeProfitLabel) + kColon + L" " + value(row.takeprofit) + L" --> " +
                    value(position.takeprofit);
    }
    message.content = text;
    Finish(message);
    return message;
}

TradeMsgInfo TradeMsgTexts::PositionStopsCleared(const PXR9_CHICANG_INDENT& row, const _st_Data2_Pos& position,
                                                 std::int64_t eventTime) const
{
    TradeMsgInfo message;
    message.time = eventTime;
    message.logtype = kMsgStops;
    message.type = LangText(kElsewhereText);
    message.symbol = row.code.Get();
    const Product product = row.product != nullptr ? ProductOf(message.symbol, row.product)
                                                   : ProductOf(CStringToAnsi(ToCString(position.symbol)));
    CString text = product.name + L" #" + ToCString(row.id) + L" " + LangText(kRemoveText);
    // The row's old levels decide which words appear, so the row must not be cleared before this
    // call. The position serves only to find the product when the row has none.
    if (!IsPriceEqual(product.digits, row.stoploss, 0))
        text += LangText(kStopLossWord);
    if (!IsPriceEqual(product.digits, row.takeprofit, 0))
        text += LangText(kTakeProfitWord);
    message.content = text;
    Finish(message);
    return message;
}

} // namespace pxr9::tradelists
