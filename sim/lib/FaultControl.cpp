/*
 * Turns a line of text into a call on the trade or feed service and gives back a one-line reply.
 * The commands sit in one table, built on first use from four groups; an entry holds its leading
 * words, its help text and a function that checks the remaining words and acts. Run splits the
 * line, takes the first entry whose words lead it, logs the line and passes on the rest. Usage
 * walks the same table, so an added entry shows up in the help without further work. Handlers
 * check the form of their arguments before they call a service, so a line with wrong arguments
 * changes nothing.
 */
#include "sim/lib/FaultControl.h"

#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "sim/lib/FeedService.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/TradeService.h"

#include <json/writer.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::sim {
namespace {

using Words = std::span<const std::string_view>;

// One command: its leading words, what follows them, and what it does with the rest of the line.
struct Command
{
    // Matched whole and in order against the start of the line. No entry's words lead another
    // entry's, so the table order matters only for the help; a new entry such as "feed" alone,
    // placed before "feed drop", would take its lines.
    std::vector<std::string_view> words;
    // Shown in the help only. The check of count and form is up to run.
    std::string_view arguments;
    std::string_view help;
    // Gets the words after the leading ones. They are views into the line being run, so a handler
    // must copy what it keeps beyond the call.
    std::function<std::string(TradeService&, FeedService&, Words)> run;
};

// Splits at spaces only; a run of spaces counts as one, and leading or trailing spaces give no
// empty word. The words are views into line and live no longer than its text.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t first = line.find_first_not_of(' ');
    while (first != std::string_view::npos) {
        // For "  trade  drop": first is 2 and end 7, giving "trade"; first moves to 9 and no
        // further space is found, so the rest, "drop", is the last word and first becomes npos,
        // which ends the loop.
        const std::size_t end = line.find(' ', first);
        words.push_back(line.substr(first, end == std::string_view::npos ? end : end - first));
        first = end == std::string_view::npos ? end : line.find_first_not_of(' ', end);
    }
    return words;
}

// Reads a number only when the whole text is one. "12x" fails because reading stops before the
// end, "-1" fails for an unsigned type, and a value too large for the type fails instead of
// wrapping. On false, value may still have been changed ("12x" leaves 12), so callers must not use
// it.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Why a quote cannot stand; empty when it can. from_chars reads "inf" and "nan" as numbers, and a
// price the engine values positions by must be a real amount.
std::string QuoteRefusal(const TradeQuote& quote)
{
    // Both sides are checked for being above zero, so 0 is refused as well as a negative price.
    if (!std::isfinite(quote.bid) || !std::isfinite(quote.ask) || !(quote.bid > 0) || !(quote.ask > 0))
        return "error prices must be finite and positive";
    // An ask equal to the bid is accepted, which is what lets a single price be checked by passing
    // it as both sides.
    if (quote.ask < quote.bid)
        return "error the ask is below the bid";
    return {};
}

// Fixed notation with the given count of decimals, so 1.1 with 5 decimals reads "1.10000". At most
// 63 characters are kept.
std::string Number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

const char* kBadArguments = "error wrong arguments";

// A command without arguments that applies one thing.
template <typename Apply>
auto Plain(Apply apply)
{
    // Extra words are refused before apply runs, so "trade drop now" closes nothing. The reply is
    // "ok" as soon as apply returns, since apply has no result to report.
    return [apply](TradeService& trade, FeedService& feed, Words rest) -> std::string {
        if (!rest.empty())
            return kBadArguments;
        apply(trade, feed);
        return "ok";
    };
}

// A command without arguments that takes the history feed down or brings it back.
auto HistoryFeed(bool down)
{
    // Unlike the commands made by Plain, this one can fail, so the service's reason is passed on
    // after "error ".
    return [down](TradeService&, FeedService& feed, Words rest) -> std::string {
        if (!rest.empty())
            return kBadArguments;
        std::string error;
        return feed.SetHistoryFeedDown(down, error) ? "ok" : "error " + error;
    };
}

// A command with one count (1 when left out, at most `maximum`).
template <typename Apply>
auto Counted(Apply apply, std::size_t maximum)
{
    return [apply, maximum](TradeService& trade, FeedService&, Words rest) -> std::string {
        // Stays 1 when the line has no count.
        std::size_t count = 1;
        // The order of the tests matters: rest[0] is touched only when there is exactly one word,
        // and count is compared only after it was read. With a maximum of 1000, "1000" passes and
        // "1001" is refused; 0 passes and is handed on as it is.
        if (rest.size() > 1 || (rest.size() == 1 && (!ReadNumber(rest[0], count) || count > maximum)))
            return kBadArguments;
        apply(trade, count);
        return "ok";
    };
}

// A command with one account id.
template <typename Report>
auto PerAccount(Report report)
{
    // Joins "ok" and the report without a space, so a report function must begin its text with
    // one, as the three used here do.
    return [report](TradeService& trade, FeedService&, Words rest) -> std::string {
        std::uint32_t accountId = 0;
        if (rest.size() != 1 || !ReadNumber(rest[0], accountId))
            return kBadArguments;
        return "ok" + report(trade, accountId);
    };
}

// One position might read " 1 7,EURUSD,0,0.10,1.08500,1.08000,0.00000": the count, then the
// entries separated by spaces, with commas inside an entry. With no positions the text is " 0". A
// caller that splits at spaces and commas relies on the symbol holding neither.
std::string PositionsText(TradeService& trade, std::uint32_t accountId)
{
    const std::vector<_st_Data2_Pos> positions = trade.Positions(accountId);
    std::string text = " " + std::to_string(positions.size());
    for (const _st_Data2_Pos& position : positions)
        text += " " + std::to_string(position.posid) + "," + core::WideToUtf8(position.symbol.Get()) + "," +
                std::to_string(position.dr) + "," + Number(position.volume, 2) + "," + Number(position.price, 5) + "," +
                Number(position.stoploss, 5) + "," + Number(position.takeprofit, 5);
    return text;
}

// Same layout as PositionsText, with one more field: the type follows the direction, so volume is
// the fifth field here and the fourth there. Callers pick fields by place, so a new field in the
// middle would shift theirs.
std::string OrdersText(TradeService& trade, std::uint32_t accountId)
{
    const std::vector<PXR9_DATA_ORDER> orders = trade.Orders(accountId);
    std::string text = " " + std::to_string(orders.size());
    for (const PXR9_DATA_ORDER& order : orders)
        text += " " + std::to_string(order.id) + "," + core::WideToUtf8(order.symbol.Get()) + "," +
                std::to_string(order.dir) + "," + std::to_string(order.type) + "," + Number(order.volume, 2) + "," +
                Number(order.price, 5) + "," + Number(order.stoploss, 5) + "," + Number(order.takeprofit, 5);
    return text;
}

// Named fields in place of a bare list, each with two decimals, so a reader can find a figure by
// its name.
std::string FiguresText(TradeService& trade, std::uint32_t accountId)
{
    const AccountFigures figures = trade.Figures(accountId);
    return " balance=" + Number(figures.balance, 2) + " credit=" + Number(figures.credit, 2) +
           " equity=" + Number(figures.equity, 2) + " margin=" + Number(figures.margin, 2) +
           " free=" + Number(figures.freeMargin, 2) + " level=" + Number(figures.marginLevel, 2);
}

// A pushed notice for the terminal's pop-up: "Notice ID" with a line of text, and the web address
// when one is given.
std::string PushNoticeCommand(TradeService& trade, Words rest)
{
    std::uint32_t id = 0;
    // Only the number of words and the ID are checked. The link is a single word, taken as it
    // stands, so it cannot hold a space.
    if (rest.empty() || rest.size() > 2 || !ReadNumber(rest[0], id))
        return kBadArguments;
    Json::Value notice;
    notice["pop_set"]["pxtc"] = "lower_pop";
    notice["detail_id"] = id;
    notice["title"] = "Notice " + std::to_string(id);
    notice["content"] = "Trading hours change on the next holiday.<br/>Details in the notice.";
    notice["ctime"] = "2026-12-16 09:30:00";
    // Without a LINK word the "link" key is left out altogether instead of being sent empty.
    if (rest.size() == 2)
        notice["link"] = std::string(rest[1]);
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer put the whole notice on one line; the default would
    // spread it over several.
    writer["indentation"] = "";
    trade.PushNotice(2, Json::writeString(writer, notice));
    return "ok";
}

// Answers with one number after "ok ". A wrong count of words and an unknown name end in the same
// refusal at the bottom.
std::string CountText(TradeService& trade, const FeedService& feed, Words rest)
{
    // These two figures have calls of their own and are not among the CountedRequest values, so
    // they are handled before the name table. The first comes from the feed service, the others
    // from the trade service.
    if (rest.size() == 1 && rest[0] == "history-request")
        return "ok " + std::to_string(feed.HistoryRequests());
    if (rest.size() == 1 && rest[0] == "held-request")
        return "ok " + std::to_string(trade.HeldTradeRequests());
    // A counted request can be asked for only when it has a name here. A new name also belongs in
    // the help text of "count", which lists them by hand.
    static const std::vector<std::pair<std::string_view, CountedRequest>> kNames = {
        {"trade-login", CountedRequest::TradeLogin},           {"trade-keepalive", CountedRequest::TradeKeepAlive},
        {"market-keepalive", CountedRequest::MarketKeepAlive}, {"order-request", CountedRequest::OrderRequest},
        {"position-list", CountedRequest::PositionList},
    };
    if (rest.size() == 1) {
        for (const auto& [name, request] : kNames) {
            if (name == rest[0])
                return "ok " + std::to_string(trade.Count(request));
        }
    }
    return kBadArguments;
}

// Begins with a space, so it can follow either "ok" or a symbol code directly.
std::string CountsText(const QuoteStats::Counts& counts)
{
    return " sent=" + std::to_string(counts.sent) + " held=" + std::to_string(counts.heldBack);
}

// "stats": the feed's live quotes in all; "stats SYMBOL": one code's; "stats reset".
std::string QuoteStatsText(FeedService& feed, Words rest)
{
    // The total also tells how many codes were counted, as in "ok sent=12 held=3 symbols=2".
    if (rest.empty())
        return "ok" + CountsText(feed.Stats().Total()) + " symbols=" + std::to_string(feed.Stats().Codes());
    if (rest.size() != 1)
        return kBadArguments;
    // Tested before the catalog is searched, so the word "reset" is never looked up as a symbol.
    if (rest[0] == "reset") {
        feed.ResetStats();
        return "ok";
    }
    // The word is looked up as a code of the feed's catalog, whereas "feed price" takes a trade
    // symbol and has it translated. The reply repeats the catalog's code, as in "ok EURUSD sent=12
    // held=3".
    const SymbolSpec* spec = feed.Catalog().FindCode(rest[0]);
    if (spec == nullptr)
        return "error unknown symbol";
    return "ok " + spec->code + CountsText(feed.Stats().Of(spec->codeId));
}

// The command that lists the others.
std::vector<Command> HelpCommands()
{
    return {
        {{"help"},
         "",
         "these lines",
         [](TradeService&, FeedService&, Words) {
             // Usage reads the finished command table. That works because this function runs only
             // when a help line is handled; calling Usage while the groups are being gathered
             // would enter the table's own initialisation again.
             std::string text = FaultControl::Usage();
             // A reply must stay on one line, so the line ends of the help become '|'. Each help
             // line ends with one, the last included.
             for (char& c : text)
                 c = c == '\n' ? '|' : c;
             return "ok " + text;
         }},
    };
}

// Faults of the trade, market and feed connections.
std::vector<Command> ConnectionFaultCommands()
{
    // Most entries only name a fault and leave the work to the service, so their handlers differ
    // just in the service called and the value passed. Those for the trade and market connections
    // go to the trade service, those for the feed connections to the feed service.
    return {
        {{"trade", "drop"}, "", "close every trade connection", Plain([](TradeService& t, FeedService&) {
             t.InjectFault(TradeFault::DropTradeConnections);
         })},
        {{"trade", "stall"},
         "",
         "trade connections fall silent; what they get and send waits until clear",
         Plain([](TradeService& t, FeedService&) { t.InjectFault(TradeFault::StallTrade); })},
        {{"trade", "malformed-frame"},
         "",
         "every trade connection gets a frame with a short record",
         Plain([](TradeService& t, FeedService&) { t.InjectFault(TradeFault::MalformedTradeFrame); })},
        {{"trade", "malformed-command"},
         "",
         "every trade connection gets a command whose text overruns it",
         Plain([](TradeService& t, FeedService&) { t.InjectFault(TradeFault::MalformedTradeCommand); })},
        {{"trade", "split"},
         "BYTES",
         "trade frames go out in pieces of BYTES (0: whole)",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             // Being unsigned, the type already refuses a negative size; 65536 is the largest
             // piece accepted, and 0 is let through because it switches the splitting off.
             std::size_t bytes = 0;
             if (rest.size() != 1 || !ReadNumber(rest[0], bytes) || bytes > 65536)
                 return kBadArguments;
             trade.SetTradeFramePieceBytes(bytes);
             return "ok";
         }},
        {{"market", "drop"}, "", "close every market/message connection", Plain([](TradeService& t, FeedService&) {
             t.InjectFault(TradeFault::DropMarketConnections);
         })},
        {{"market", "stall"},
         "",
         "market/message connections fall silent until clear",
         Plain([](TradeService& t, FeedService&) { t.InjectFault(TradeFault::StallMarket); })},
        {{"market", "malformed-frame"},
         "",
         "every market/message connection gets a frame with a short record",
         Plain([](TradeService& t, FeedService&) { t.InjectFault(TradeFault::MalformedMarketFrame); })},
        {{"feed", "drop"}, "", "close every feed connection", Plain([](TradeService&, FeedService& f) {
             f.InjectFault(FeedFault::DropConnections);
         })},
        {{"feed", "stall"}, "", "feed connections fall silent", Plain([](TradeService&, FeedService& f) {
             f.InjectFault(FeedFault::Stall);
         })},
        {{"feed", "malformed-frame"},
         "",
         "every feed connection gets a quote push one byte short",
         Plain([](TradeService&, FeedService& f) { f.InjectFault(FeedFault::MalformedFrame); })},
        {{"feed", "hold-history-logins"},
         "",
         "logins of the history library wait unanswered until feed release-logins",
         Plain([](TradeService&, FeedService& f) { f.HoldHistoryLogins(true); })},
        {{"feed", "release-logins"}, "", "answer the feed logins that wait", Plain([](TradeService&, FeedService& f) {
             f.HoldHistoryLogins(false);
         })},
        {{"feed", "drop-history"},
         "",
         "the history feed goes down: its connections close and the feed port refuses new ones until feed "
         "restore-history",
         HistoryFeed(true)},
        {{"feed", "restore-history"}, "", "the feed port takes connections again", HistoryFeed(false)},
        {{"stats"},
         "[SYMBOL|reset]",
         "live quotes sent and held back (for a slow reader), in all or of a symbol; reset zeroes them",
         [](TradeService&, FeedService& feed, Words rest) { return QuoteStatsText(feed, rest); }},
        {{"refuse-logins"},
         "",
         "refuse every trade and market login until clear",
         Plain([](TradeService& t, FeedService&) { t.InjectFault(TradeFault::RefuseLogins); })},
    };
}

// The broker's order answers held, delayed, lost or doubled, its list answers held or refused; the
// end of every fault.
std::vector<Command> AnswerCommands()
{
    // "clear" calls the trade service only. History logins held back and a history feed taken down
    // are ended by "feed release-logins" and "feed restore-history" in the group before.
    return {
        {{"answers", "delay"},
         "MS",
         "order answers go out MS later, in the broker's order",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             // Signed, so "-5" is read as a number and then refused by the range test. The longest
             // delay accepted is 3,600,000 ms, one hour; 0 is accepted.
             std::int64_t ms = 0;
             if (rest.size() != 1 || !ReadNumber(rest[0], ms) || ms < 0 || ms > 3'600'000)
                 return kBadArguments;
             trade.SetOrderAnswerDelay(std::chrono::milliseconds(ms));
             return "ok";
         }},
        {{"answers", "hold"},
         "",
         "order answers wait until released, in the broker's order",
         Plain([](TradeService& t, FeedService&) { t.HoldAnswers(); })},
        {{"answers", "release"}, "", "send every answer that waits", Plain([](TradeService& t, FeedService&) {
             t.ReleaseAnswers();
         })},
        {{"lists", "hold"},
         "",
         "list requests (orders, positions, deals, symbols, trade times, margin levels) wait until released or "
         "refused",
         Plain([](TradeService& t, FeedService&) { t.HoldLists(); })},
        {{"lists", "release"},
         "",
         "answer the list requests that wait, and later ones at once",
         Plain([](TradeService& t, FeedService&) { t.ReleaseLists(); })},
        {{"lists", "refuse"},
         "RESULT",
         "refuse the list requests that wait, and later ones until released, with the result code RESULT",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             std::int32_t result = 0;
             // Only a result code above zero is accepted: "0" and "-3" are refused here and the
             // lists are left as they were.
             if (rest.size() != 1 || !ReadNumber(rest[0], result) || result <= 0)
                 return kBadArguments;
             trade.RefuseLists(result);
             return "ok";
         }},
        {{"cancels", "refuse"},
         "RESULT",
         "refuse the cancels of pending orders with the result code RESULT until clear: the orders stay",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             std::int32_t result = 0;
             // The same rule as for "lists refuse": the code must be above zero and fit in 32
             // signed bits, so 2147483648 is refused as well.
             if (rest.size() != 1 || !ReadNumber(rest[0], result) || result <= 0)
                 return kBadArguments;
             trade.RefuseCancels(result);
             return "ok";
         }},
        {{"answers", "drop"},
         "[N]",
         "lose the answers of the next N order requests (default 1)",
         Counted([](TradeService& t, std::size_t n) { t.DropNextAnswers(n); }, 1000)},
        {{"answers", "duplicate"},
         "[N]",
         "send the answers of the next N order requests twice (default 1)",
         Counted([](TradeService& t, std::size_t n) { t.DuplicateNextAnswers(n); }, 1000)},
        {{"answers", "first"},
         "[N]",
         "send the responses of the next N order requests before their commands (default 1)",
         Counted([](TradeService& t, std::size_t n) { t.AnswerFirstNextAnswers(n); }, 1000)},
        {{"clear"},
         "",
         "end every trade fault; held traffic, answers and lists go out",
         Plain([](TradeService& t, FeedService&) { t.ClearFaults(); })},
    };
}

// Prices, settlement and sessions of the accounts, and what the broker holds and counted.
std::vector<Command> AccountCommands()
{
    // These commands check in two steps: the form of the words here, then whether the symbol or
    // field exists, which only the service can tell. The wording of the error shows which step
    // refused.
    return {
        {{"quote"},
         "SYMBOL BID ASK",
         "quote a trade symbol from now on",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             TradeQuote quote;
             // The symbol is not looked at yet, so a price that is no number is reported as wrong
             // arguments even when the symbol is unknown too.
             if (rest.size() != 3 || !ReadNumber(rest[1], quote.bid) || !ReadNumber(rest[2], quote.ask))
                 return kBadArguments;
             // Must come before SetQuote, as "inf" and "nan" get through ReadNumber. "quote EURUSD
             // 1.1 1.0" stops here with "error the ask is below the bid".
             if (std::string refusal = QuoteRefusal(quote); !refusal.empty())
                 return refusal;
             // No default branch, so a compiler that checks enum switches can point out a setting
             // added later. Set leaves the switch and reaches the "ok" below.
             switch (trade.SetQuote(std::string(rest[0]), quote)) {
             case TradeService::QuoteSetting::UnknownSymbol:
                 return "error unknown symbol";
             case TradeService::QuoteSetting::OutsideRange:
                 return "error prices outside the symbol's range";
             case TradeService::QuoteSetting::Set:
                 break;
             }
             return "ok";
         }},
        {{"feed", "price"},
         "SYMBOL PRICE",
         "the feed's live quotes of a trade symbol carry this price from now on (its bid: the terminal adds "
         "the symbol's spread for the ask)",
         [](TradeService& trade, FeedService& feed, Words rest) -> std::string {
             double price = 0;
             if (rest.size() != 2 || !ReadNumber(rest[1], price))
                 return kBadArguments;
             // One price stands for both sides, so the test of ask against bid always passes and
             // only the finite and positive test can refuse.
             if (std::string refusal = QuoteRefusal({price, price}); !refusal.empty())
                 return refusal;
             // The feed knows its quotes by code id, so the trade symbol is translated first.
             // Without a match nothing is pinned.
             const std::optional<std::int32_t> codeId = trade.FeedCodeOf(std::string(rest[0]));
             if (!codeId)
                 return "error unknown symbol";
             feed.PinPrice(*codeId, price);
             return "ok";
         }},
        {{"symbol"},
         "SYMBOL FIELD VALUE",
         "set a trade symbol's enable, tradestate, stoplevel, maxstoplevel, type, starttime, endtime or "
         "contractsize; logged-in terminals are told",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             // One unsigned 32-bit value serves every field, so a fraction such as "0.5" or a
             // negative number is refused whichever field is named.
             std::uint32_t value = 0;
             if (rest.size() != 3 || !ReadNumber(rest[2], value))
                 return kBadArguments;
             // The field name is not checked here; the service decides, and its single false
             // covers both an unknown symbol and an unknown field.
             if (!trade.ChangeSymbol(std::string(rest[0]), std::string(rest[1]), value))
                 return "error unknown symbol or field";
             return "ok";
         }},
        {{"settle"}, "", "run the daily settlement now", Plain([](TradeService& t, FeedService&) {
             t.RunSettlement();
         })},
        {{"kick"},
         "ACCOUNT REASON",
         "force the account's sessions out",
         [](TradeService& trade, FeedService&, Words rest) -> std::string {
             std::uint32_t account = 0;
             std::uint32_t reason = 0;
             // Both words must be numbers before anything happens, so a bad reason leaves the
             // account's sessions alone.
             if (rest.size() != 2 || !ReadNumber(rest[0], account) || !ReadNumber(rest[1], reason))
                 return kBadArguments;
             trade.KickOut(account, reason);
             return "ok";
         }},
        {{"figures"},
         "ACCOUNT",
         "balance, credit, equity, margin, free margin and margin level",
         PerAccount(FiguresText)},
        {{"positions"},
         "ACCOUNT",
         "count, then id,symbol,direction,volume,price,stoploss,takeprofit of each open position",
         PerAccount(PositionsText)},
        {{"orders"},
         "ACCOUNT",
         "count, then id,symbol,direction,type,volume,price,stoploss,takeprofit of each pending order",
         PerAccount(OrdersText)},
        {{"notice"},
         "ID [LINK]",
         "every logged-in market/message connection gets a pop-up notice \"Notice ID\" (with the web address LINK)",
         [](TradeService& trade, FeedService&, Words rest) { return PushNoticeCommand(trade, rest); }},
        {{"count"},
         "REQUEST",
         "requests received: trade-login trade-keepalive market-keepalive "
         "order-request position-list history-request; held-request: requests the stalled trade connections hold "
         "now",
         [](TradeService& trade, FeedService& feed, Words rest) { return CountText(trade, feed, rest); }},
    };
}

const std::vector<Command>& Commands()
{
    // Built once, on the first call, and constant afterwards, so references to its entries stay
    // valid. The string views inside point at literals, which last as long as the program.
    static const std::vector<Command> kCommands = [] {
        std::vector<Command> commands;
        // The order of the groups is the order of the help lines.
        for (std::vector<Command> (*group)() :
             {HelpCommands, ConnectionFaultCommands, AnswerCommands, AccountCommands}) {
            std::vector<Command> part = group();
            // Moves the entries out of part, which is dropped right after, so their word lists and
            // functions are not copied.
            commands.insert(commands.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return commands;
    }();
    return kCommands;
}

// True when every prefix word equals the word at the same place: "feed drop now" starts with
// {"feed", "drop"}, while "feed" alone does not. Whole words are compared, so "feed drop-history"
// does not match "feed drop".
bool StartsWith(const std::vector<std::string_view>& words, const std::vector<std::string_view>& prefix)
{
    if (words.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (words[i] != prefix[i])
            return false;
    }
    return true;
}

} // namespace

FaultControl::FaultControl(TradeService& trade, FeedService& feed) : m_trade(trade), m_feed(feed) {}

std::string FaultControl::Run(std::string_view line)
{
    // A line ended by CR LF may still carry the CR. Left in place it would become part of the last
    // word, and "clear" would not be found.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::vector<std::string_view> words = SplitWords(line);
    // Catches a line of nothing but spaces as well as an empty one.
    if (words.empty())
        return "error empty command";
    for (const Command& command : Commands()) {
        if (!StartsWith(words, command.words))
            continue;
        // Logged before the command runs, so lines refused for their arguments are in the log too;
        // an unknown command is not. The CR is already gone from the text.
        SimLog("control: " + std::string(line));
        // StartsWith has made sure that there are at least as many words as the command has, so
        // the subspan stays in range; it is empty when nothing follows. It looks into words, which
        // lives until run returns.
        const Words rest = Words(words).subspan(command.words.size());
        return command.run(m_trade, m_feed, rest);
    }
    return "error unknown command (try help)";
}

std::string FaultControl::Usage()
{
    std::string text;
    for (const Command& command : Commands()) {
        std::string name;
        for (const std::string_view word : command.words)
            name += (name.empty() ? "" : " ") + std::string(word);
        if (!command.arguments.empty())
            name += " " + std::string(command.arguments);
        // Pads the name so the help texts begin in one column: "trade drop" has 10 characters and
        // is filled up to 28. A name of 28 or more gets a single space instead, so name and help
        // never run together.
        name.resize(std::max<std::size_t>(name.size() + 1, 28), ' ');
        text += "  " + name + std::string(command.help) + "\n";
    }
    return text;
}

} // namespace pxr9::sim
