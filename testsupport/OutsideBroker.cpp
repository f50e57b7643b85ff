/*
 * Runs the terminal's trading side against a separate broker process and checks that the trade
 * store agrees with it. SetUp starts the process, opens its text control connection and hands its
 * ports to the base fixture; the login methods then fill the store and deliver the dictionary.
 * Orders leave through the dialog's own link, while the broker's book is read back through control
 * commands, so the two sides of a comparison come by different ways. Control replies are words
 * separated by spaces, and a record within a reply is one word with its fields separated by
 * commas.
 */
#include "testsupport/OutsideBroker.h"
#include "testsupport/BusyMachineLimits.h"

#include "marketdata/CodeKey.h"
#include "marketdata/State.h"
#include "outside/qkconnect/CommTools.h"
#include "trading/RequestTable.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/ChannelController.h"
#include "trading/session/TradeRequestSender.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace pxr9::trading::session::testing {
namespace {

constexpr double kLotsTolerance = 1e-6;
// Half a cent, so two amounts that differ only by rounding noise pass and a whole cent is
// reported.
constexpr double kMoneyTolerance = 0.005;
constexpr std::uint32_t kUserId = 10001;
constexpr std::uint32_t kGroupId = 1;

// Drops empty parts, so "a,,b" gives two parts and not three. A record with an empty field
// therefore comes out short, and the field counts in ReadBrokerBook leave it out.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Reads a number whatever the locale is. Text that doesn't start with a number gives 0, and
// anything after the number is ignored.
double ToDouble(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The "name=value" figure of a reply.
double Figure(const std::string& reply, const std::string& name)
{
    for (const std::string& word : Split(reply, ' '))
        if (word.starts_with(name + "="))
            return ToDouble(word.substr(name.size() + 1));
    // NaN marks a figure the reply doesn't have. Compare reports it, whereas a 0 could pass for a
    // real balance or margin.
    return NAN;
}

// Ten significant digits: the stream's default of six would print 123456.78 as 123457 and hide the
// very difference being reported.
std::string Text(double value)
{
    std::ostringstream text;
    text.precision(10);
    text << value;
    return text.str();
}

void Compare(std::vector<std::string>& differences, const std::string& what, double store, double broker,
             double tolerance)
{
    // Written as "not within" because a comparison with NaN is false: this way a NaN on either
    // side counts as a difference, and with a plain ">" it would pass.
    if (!(std::fabs(store - broker) <= tolerance))
        differences.push_back(what + ": store " + Text(store) + ", broker " + Text(broker));
}

} // namespace

void OutsideBrokerFixture::SetUp()
{
    BrokerFixture::SetUp();
    // The simulator is looked up beside the running test program, so the working directory doesn't
    // matter.
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxr9-sim").string();
    std::string error;
    // Port 0 lets the system pick free ports, so brokers running side by side don't collide; the
    // numbers actually taken are read back through Port and FeedPort.
    m_process = sim::SimProcess::Start(
        program,
        // The broker's web keys and the copy of its centre key go to this test's own folder: brokers of
        // tests running side by side would otherwise write the same file beside the programs.
        {"--feed-port", "0", "--trade-port", "0", "--market-port", "0", "--control-port", "0", "--seed", "7",
         "--data-dir", sandbox.Path("sim-data").string(), "--centre-key-copy", sandbox.Path("centre.pem").string()},
        error);
    ASSERT_NE(m_process, nullptr) << error;
    m_control = sim::ControlClient::Connect(m_process->Port("control"), error);
    ASSERT_NE(m_control, nullptr) << error;
    UseBrokerPorts(m_process->Port("trade"), m_process->Port("market"));
    orders.orderDialogVisible = true;
    orders.closeDialogVisible = true;
    orderWindows = &orders;
    messageSink = &orders;
    // Both symbols get their prices here, before a test logs in. These calls need the control
    // connection opened above.
    Control("quote XAUUSD 2000.00 2000.50");
    Control("quote EURUSD 1.10000 1.10020");
}

// The base fixture goes first, while the broker still runs, and the control connection closes
// before the process is stopped. The process is null when SetUp could not start it.
void OutsideBrokerFixture::TearDown()
{
    BrokerFixture::TearDown();
    m_control.reset();
    if (m_process) {
        EXPECT_EQ(0, m_process->Stop());
    }
}

// The login must come first: the code ids are taken from the products it loads, so the dictionary
// delivered afterwards uses the same ids as the store.
void OutsideBrokerFixture::LoginAndLoadDataHub(const wchar_t* account)
{
    LoginAndLoad(account);
    CTradeData* store = CTradeData::GetInstance();
    std::vector<std::pair<int, std::u16string>> codes;
    for (const auto& [name, code] : {std::pair{L"XAUUSD", u"XAUUSD"}, std::pair{L"EURUSD", u"EURUSD"}}) {
        const TradeProductPtr product = store->GetProductBySymbolName(CString(name));
        ASSERT_TRUE(product) << "no product " << CString(name).ToUtf8();
        codes.emplace_back(KeyToId(product->source), code);
    }
    pxr9::trading::testing::DeliverDictionary(codes);
    ASSERT_TRUE(PumpUntil([&] { return store->IsDictArrived(); }));
}

// Writes `code` only when every step before it succeeded; after a failure the caller's value is
// unchanged.
void OutsideBrokerFixture::LoginReadyForOrders(const wchar_t* symbol, int& code, const wchar_t* account)
{
    LoginAndLoadDataHub(account);
    // A failed ASSERT leaves only the function it stands in, so a failure in the call above has to
    // be looked for here.
    if (HasFatalFailure())
        return;
    CState::GetInstance()->SetQuoteServerState(3);
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(CString(symbol));
    ASSERT_TRUE(product) << "no product " << CString(symbol).ToUtf8();
    code = KeyToId(product->source);
}

// Expects "ok <number>": for "ok 12" the first three characters are cut off and 12 is returned.
int OutsideBrokerFixture::OrderRequests()
{
    return std::stoi(Control("count order-request").substr(3));
}

void OutsideBrokerFixture::DropAndReconnect(bool endStall)
{
    // Taken before the drop, because the wait below looks for one hand-over more than this.
    const int before = HandOvers();
    Control("trade drop");
    // The loss must be seen before time moves on; otherwise the old login could still be showing.
    // "clear" goes out after the loss, so conditions set at the broker earlier last through the
    // drop itself.
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(kTradeChannel) != kChannelLoggedIn; }));
    if (endStall)
        Control("clear");
    Advance(13'000, 1'000);
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == before + 1; })) << "no reconnect";
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(kMarketChannel) == kChannelLoggedIn; }));
}

// A reply that doesn't start with "ok" fails the test but doesn't stop it, and the caller still
// gets the text. Without a connection the error text is returned and no failure is recorded here.
std::string OutsideBrokerFixture::Control(const std::string& command)
{
    if (!m_control)
        return "error no control connection";
    std::string reply = m_control->Run(command, std::chrono::milliseconds(pxr9::testing::kBrokerControlLimitMs));
    EXPECT_TRUE(reply.starts_with("ok")) << command << ": " << reply;
    return reply;
}

// Asks for positions, orders and figures in three separate commands, so the book is not one
// snapshot: a request handled in between can show in one part and not in another. Records start at
// the third word of a reply.
BrokerBook ReadBrokerBook(const std::function<std::string(const std::string&)>& control, std::uint32_t accountId)
{
    BrokerBook book;
    const std::vector<std::string> positions = Split(control("positions " + std::to_string(accountId)), ' ');
    for (std::size_t i = 2; i < positions.size(); ++i) {
        const std::vector<std::string> fields = Split(positions[i], ',');
        // A word without exactly seven fields is left out. The fields fill the struct by position,
        // so their order here must follow its declaration.
        if (fields.size() != 7)
            continue;
        book.positions.push_back({static_cast<std::uint32_t>(std::stoul(fields[0])), fields[1], std::stoi(fields[2]),
                                  ToDouble(fields[3]), ToDouble(fields[4]), ToDouble(fields[5]), ToDouble(fields[6])});
    }
    const std::vector<std::string> orderWords = Split(control("orders " + std::to_string(accountId)), ' ');
    for (std::size_t i = 2; i < orderWords.size(); ++i) {
        const std::vector<std::string> fields = Split(orderWords[i], ',');
        if (fields.size() != 8)
            continue;
        // Ids and orders grow together, so the same index means the same order in both lists.
        book.orderIds.push_back(static_cast<std::uint32_t>(std::stoul(fields[0])));
        book.orders.push_back({book.orderIds.back(), fields[1], std::stoi(fields[2]), std::stoi(fields[3]),
                               ToDouble(fields[4]), ToDouble(fields[5]), ToDouble(fields[6]), ToDouble(fields[7])});
    }
    const std::string figures = control("figures " + std::to_string(accountId));
    book.balance = Figure(figures, "balance");
    book.margin = Figure(figures, "margin");
    return book;
}

BrokerBook OutsideBrokerFixture::Book(std::uint32_t accountId)
{
    return ReadBrokerBook([this](const std::string& command) { return Control(command); }, accountId);
}

std::uint16_t OutsideBrokerFixture::FeedPort() const
{
    return m_process->FeedPort();
}

// Sends an order straight through the link, without TradeRequestSender, so a test can choose each
// field itself. Returns the request number, by which the answer can be matched.
std::uint32_t OutsideBrokerFixture::SendOrder(const OrderRequest& request, TradeRequestKind kind)
{
    CTradeData* store = CTradeData::GetInstance();
    const auto number = static_cast<std::uint32_t>(NextTradeRequestNumber());
    // Registered before the order leaves, so the store already knows the number when the answer
    // arrives.
    store->AddRequest({number, kind});
    PXR9_DATA_ORDER order;
    // Fields not set below go out as zero. Note that `type` and `Type` are two different fields.
    CCommTools::ZeroStruct(&order);
    order.accountid = kAccountId;
    order.userid = kUserId;
    order.groupid = kGroupId;
    order.dir = request.direction;
    order.type = request.type;
    order.status = 1;
    order.symbol.Set(request.symbol);
    order.volume = request.volume;
    order.price = request.price;
    order.posid = request.positionId;
    order.refid = request.positionId;
    order.range = 1000;
    order.Type = 1;
    order.requestid = number;
    Dialog().Link()->PendOrder(order);
    return number;
}

// Unlike SendOrder this goes through the terminal's own request sender, built for this one call on
// the current link and store.
std::uint32_t OutsideBrokerFixture::CancelOrder(std::uint32_t orderId)
{
    return TradeRequestSender(*Dialog().Link(), *CTradeData::GetInstance()).SendCancelOrder(orderId);
}

// Lists every mismatch instead of stopping at the first; an empty list means agreement. Lots,
// prices, orders, balance and margin are held against the broker, while profits and the margin
// total are held against the sums of the store's own rows.
std::vector<std::string> OutsideBrokerFixture::StoreDifferences(const BrokerBook& book)
{
    std::vector<std::string> differences;
    const CTradeData* store = CTradeData::GetInstance();
    const PositionBook& rows = store->Book();

    // Rows: one per open position, with its side and lots.
    std::map<std::string, std::pair<double, double>> brokerSides; // "<product> <dir>" -> lots, price x lots
    for (const BrokerPosition& position : book.positions) {
        CString id;
        id.Format(L"%d", static_cast<int>(position.id));
        const TradePositionRowPtr row = rows.GetPositionRow(id);
        if (!row) {
            differences.push_back("no row for position " + std::to_string(position.id));
        } else {
            Compare(differences, "lots of row " + std::to_string(position.id), row->row.lots, position.volume,
                    kLotsTolerance);
            if (row->row.dir != position.direction)
                differences.push_back("direction of row " + std::to_string(position.id));
        }
        // Summed even when the store has no such row, so the totals are still checked against the
        // full book. For example 0.5 lots at 2000 and 1.5 at 2010 give 2 lots and 4015 as price x
        // lots.
        auto& side = brokerSides[position.symbol + " " + std::to_string(position.direction)];
        side.first += position.volume;
        side.second += position.volume * position.price;
    }
    // The loop above finds only rows that are missing; the count also shows rows the store has and
    // the broker doesn't.
    if (rows.GetPositionRows().size() != book.positions.size())
        differences.push_back("rows: store " + std::to_string(rows.GetPositionRows().size()) + ", broker " +
                              std::to_string(book.positions.size()));

    // Product totals: the broker's sides, and the sums of the store's own rows.
    std::map<std::string, double> rowProfits; // "<product> <dir>" -> total profit of the rows
    double rowMargins = 0;
    double rowProfitTotal = 0;
    for (const auto& [id, row] : rows.GetPositionRows()) {
        // Any direction other than 2 is counted as a buy, as in RowLots.
        rowProfits[row->row.code.Get() + " " + std::to_string(row->row.dir == 2 ? 2 : 1)] += row->row.totalprofit;
        rowMargins += row->row.margin;
        rowProfitTotal += row->row.totalprofit;
    }
    // The products of both sides together, so one that only the broker or only the store's rows
    // have is compared too. "XAUUSD 1" and "XAUUSD 2" both give "XAUUSD".
    std::map<std::string, bool> products;
    for (const auto& [key, side] : brokerSides)
        products[key.substr(0, key.find(' '))] = true;
    for (const auto& [key, profit] : rowProfits)
        products[key.substr(0, key.find(' '))] = true;
    for (const auto& [product, unused] : products) {
        const ProductTotals* totals = rows.GetProductInfo(product);
        const ProductTotals none{product};
        const ProductTotals& shown = totals != nullptr ? *totals : none;
        // A side without positions is missing from the map and comes out as zero lots, so a
        // product held in one direction only needs no special case.
        const auto buy = brokerSides[product + " 1"];
        const auto sell = brokerSides[product + " 2"];
        Compare(differences, product + " buy lots", shown.buyLots, buy.first, kLotsTolerance);
        Compare(differences, product + " buy price x lots", shown.buyPriceTimesLots, buy.second, 1e-4);
        Compare(differences, product + " sell lots", shown.sellLots, sell.first, kLotsTolerance);
        Compare(differences, product + " sell price x lots", shown.sellPriceTimesLots, sell.second, 1e-4);
        Compare(differences, product + " buy profit", shown.buyProfit, rowProfits[product + " 1"], kMoneyTolerance);
        Compare(differences, product + " sell profit", shown.sellProfit, rowProfits[product + " 2"], kMoneyTolerance);
    }
    Compare(differences, "margin total", store->m_dMarginTotal, rowMargins, kMoneyTolerance);
    Compare(differences, "floating profit total", store->m_dFloatingProfitTotal, rowProfitTotal, kMoneyTolerance);

    // Pending orders and the account.
    if (rows.GetOrders().size() != book.orderIds.size())
        differences.push_back("orders: store " + std::to_string(rows.GetOrders().size()) + ", broker " +
                              std::to_string(book.orderIds.size()));
    // Orders are matched by id alone. With equal counts and distinct ids, finding each of the
    // broker's ids means both hold the same set.
    for (const std::uint32_t id : book.orderIds)
        if (!rows.GetOrder(id))
            differences.push_back("no pending order " + std::to_string(id));
    Compare(differences, "balance", store->GetAccount().Balance, book.balance, kMoneyTolerance);
    Compare(differences, "margin", store->GetAccount().Margin, book.margin, kMoneyTolerance);
    return differences;
}

// Each round holds one reading of the book against the store for up to 250 ms while messages are
// pumped. At least one round runs even with a zero limit, and after the limit the last list of
// differences is returned for the failure message.
std::vector<std::string> OutsideBrokerFixture::WaitUntilStoreMatchesBroker(std::chrono::milliseconds limit)
{
    // The broker's book is read again and again: a request still on its way may change it.
    const auto end = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> differences;
    do {
        const BrokerBook book = Book();
        const bool matched = PumpUntil(
            [&] {
                differences = StoreDifferences(book);
                return differences.empty();
            },
            std::chrono::milliseconds(250));
        if (matched)
            return {};
    } while (std::chrono::steady_clock::now() < end);
    return differences;
}

// Lots from the store's running product totals; a product without totals has 0. Direction 2 is
// sell and any other value reads the buy side.
double OutsideBrokerFixture::TotalLots(const std::string& product, int direction)
{
    const ProductTotals* totals = CTradeData::GetInstance()->Book().GetProductInfo(product);
    if (totals == nullptr)
        return 0;
    return direction == 2 ? totals->sellLots : totals->buyLots;
}

// The same figure added up from the rows, so a test can hold it against TotalLots. The direction
// must be 1 or 2, because the rows' own directions are folded to these before the comparison.
double OutsideBrokerFixture::RowLots(const std::string& product, int direction)
{
    double lots = 0;
    for (const auto& [id, row] : CTradeData::GetInstance()->Book().GetPositionRows())
        if (row->row.code.Get() == product && (row->row.dir == 2 ? 2 : 1) == direction)
            lots += row->row.lots;
    return lots;
}

// Waits for exactly this many rows, not at least as many, and answers false when the wait runs
// out. It doesn't look at which positions they are.
bool OutsideBrokerFixture::WaitForRows(std::size_t count)
{
    return PumpUntil([&] { return CTradeData::GetInstance()->Book().GetPositionRows().size() == count; });
}

} // namespace pxr9::trading::session::testing
