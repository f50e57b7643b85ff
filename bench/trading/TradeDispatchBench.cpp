// Gateway commands decoded and dispatched into the trade store (positions opened, changed and
// closed, deals, pending-order pages, and a quote-driven profit recalculation every eight
// commands), against a baseline that only decodes the same frames.

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/CommandDecoder.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "platform/core/Paths.h"
#include "testsupport/QuietNeighbours.h"
#include "trading/TradeCommandDispatcher.h"
#include "trading/TradeData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pxr9::trading;

// The dispatcher's load state and the test symbol both get this group id, so the symbol belongs to
// the group that is logged in.
constexpr std::uint32_t kGroup = 7;
// Each position makes five frames, so a round is 64 * 5 = 320 frames. That divides by eight, so a
// round ends right on a quote and holds 320 / 8 = 40 of them.
constexpr int kPositionsPerRound = 64;

// Peers that do nothing: the benchmark measures the store, not the windows.
class NullPeers final : public ITradeListRequests,
                        public ITradeSessionHost,
                        public pxr9::trading::testing::QuietTradeWindows
{
public:
    void GetOrderList(std::uint32_t, std::uint32_t) override {}
    void GetPositionList(std::uint32_t, std::uint32_t) override {}
    void GetGroupSymbolList(std::uint32_t, std::uint32_t) override {}
    void GetGroupTradeTimeList(std::uint32_t, std::uint32_t) override {}
    void GetMarginLevelList(std::uint32_t, std::uint32_t) override {}
    void GetMarginLevelBatchUpdateList(std::uint32_t, std::uint32_t) override {}
    void GetDealTodayList(std::uint32_t, std::uint32_t) override {}
    void StartAfterLogin(int, const PXR9_USERLOGININFO*) override {}
    void ShowMainWindow() override {}
    void OnKickOut(int) override {}
    void ReattachPanel() override {}
    void OnOrderAdded(const PXR9_DATA_ORDER&) override {}
    void OnOrderChanged(const PXR9_DATA_ORDER&) override {}
    void OnOrderCancelled(std::uint32_t, const PXR9_DATA_ORDER*, bool) override {}
    void RefreshQuotes() override {}
    void InitDataHub() override {}
    void NotifyPanesConfigChanged() override {}
    void ReportUsageEvent(const std::string&, const std::string&, const std::string&) override {}
    CString GetStatusText() const override { return {}; }
    void SetStatusText(const CString&) override {}
    // Closed positions leave the panel as they would with a window there.
    bool RemoveChiCangList(const CString&) override { return true; }

    // This one object fills the first six places and the last stays null. It has to live as long
    // as the dispatcher that is given the result.
    TradeDispatchPeers Peers() { return TradeDispatchPeers{*this, *this, *this, *this, *this, *this, nullptr}; }
};

// One encoded command. The code stays beside the bytes because DecodeCommand takes the two as
// separate arguments.
struct Frame
{
    std::uint16_t code;
    std::vector<std::uint8_t> payload;
};

// Encodes a single record behind an envelope. The callers in MakeFrames leave the sequence at 0.
template <class Record>
Frame RecordFrame(std::uint16_t code, const Record& record, std::uint32_t sequence = 0)
{
    return {code, pxr9::qkconnect::EncodePayload(pxr9::qkconnect::CommandEnvelope{sequence}, record)};
}

// Builds a page with one pending order by hand, because two heads come before the order: the
// envelope, then the page record. They must be written in that order, with the order record as the
// tail.
Frame OrderPageFrame(std::uint32_t orderId)
{
    PXR9_DATA_ORDER order;
    order.id = orderId;
    order.type = 2;
    order.status = 1;
    order.symbol.Set(L"XAUUSD");
    order.price = 1990;
    pxr9::qkconnect::PayloadWriter writer;
    writer.Head(pxr9::qkconnect::CommandEnvelope{});
    writer.Head(pxr9::qkconnect::ListPageRecord{1, 1, 1, 0, 1, 0});
    writer.Tail(order);
    return {pxr9::CMD_ORDER_LIST, writer.Finish()};
}

// One round: every position is opened, changed, dealt and closed; a pending-order page goes with
// each position.
std::vector<Frame> MakeFrames()
{
    std::vector<Frame> frames;
    for (int i = 0; i < kPositionsPerRound; ++i) {
        _st_Data2_Pos position;
        // Ids run from 1000 to 1063 for positions, 5000 to 5063 for deals and 9000 to 9063 for
        // orders, so no two positions, deals or orders of a round share an id.
        position.posid = 1000 + i;
        position.accountid = 5001;
        position.dr = i % 2 == 0 ? 1 : 2;
        position.Status = 1;
        // Volumes cycle through 0.1, 0.2, 0.3, 0.4 and 0.5, while the side alternates with each
        // position.
        position.volume = 0.1 * (1 + i % 5);
        position.symbol.Set(L"XAUUSD");
        // Open prices run from 2000 to 2015.75, so the starting quote of 2010 lies inside their
        // range and the recalculated profits are not all of one sign.
        position.price = 2000 + i * 0.25;
        frames.push_back(RecordFrame(pxr9::CMD_POSITION_ADD, position));
        position.takeprofit = 2100;
        frames.push_back(RecordFrame(pxr9::CMD_POSITION_UPDATE, position));
        PXR9_DATA_DEAL deal;
        deal.id = 5000 + i;
        // Ties the deal to the position that the two frames before it opened and changed.
        deal.posid = position.posid;
        deal.Reason = 1;
        deal.Symbol.Set(L"XAUUSD");
        deal.ADst = 10000;
        frames.push_back(RecordFrame(pxr9::CMD_DEAL_ADD, deal));
        frames.push_back(OrderPageFrame(9000 + i));
        // The same record goes out once more, now with Status 2. This closes the position, so the
        // next iteration can replay the frames and open the same ids again.
        position.Status = 2;
        frames.push_back(RecordFrame(pxr9::CMD_POSITION_UPDATE, position));
    }
    return frames;
}

// A trade store with the gold symbol of the login, priced, in a temporary program folder.
class DispatchBench
{
public:
    // The order matters: the program folder is set before the store is first asked for, the store
    // has its group and account before the dispatcher is built on it, and the group id is in place
    // before the symbol is added. The first quote comes last because it goes through the
    // dispatcher's refresher.
    DispatchBench()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards
        // holds the name of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-tsbench-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        m_appDir = std::make_unique<pxr9::core::ScopedAppDir>(CString(m_root.string()));
        CTradeData& store = *CTradeData::GetInstance();
        PXR9_GROUP_INFO group;
        group.currency.Set(L"USD");
        store.SetGroup(group);
        // The same account number as in the position frames.
        store.GetAccount().AccID = 5001;
        m_dispatcher = std::make_unique<TradeCommandDispatcher>(store, m_peers.Peers(), CString(m_root.string() + "/"));
        m_dispatcher->LoadState().groupId = kGroup;
        PXR9_DATA_SYMBOL symbol;
        symbol.id = 1;
        symbol.groupid = kGroup;
        symbol.name.Set(L"XAUUSD");
        symbol.displayname.Set(L"XAUUSD");
        // Quote derives its market code from this same source text, which is what links a saved
        // quote to the symbol.
        symbol.source.Set(L"XAU");
        symbol.basecurrency.Set(L"XAU");
        symbol.profitcurrency.Set(L"USD");
        symbol.enable = 1;
        symbol.digits = 2;
        symbol.contractsize = 100;
        symbol.margininit = 1000;
        symbol.tradestate = 1;
        symbol.type = 3;
        m_dispatcher->Lists().AddOneSymbol(symbol, false);
        Quote(2010);
    }
    // Takes things down in reverse order of use: the dispatcher works on the store, so it goes
    // before the store is destroyed, and the program folder setting is released after both.
    ~DispatchBench()
    {
        m_dispatcher.reset();
        CTradeData::DestroyInstance();
        m_appDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Sell lies 0.3 under buy, so Quote(2010) stores a buy and a last price of 2010 and a sell
    // price of about 2009.7. The other fields of the quote stay zero.
    void Quote(float price)
    {
        // A quote reaches the trade side as the feed delivers it: into the market store, then the
        // refresher takes it from there.
        const int code = KeyToId("XAU");
        MarketInfo quote{};
        quote.nCodeId = code;
        quote.fBuy = price;
        quote.fSell = price - 0.3f;
        quote.fPrice = price;
        CData::GetInstance()->GetMarketData().SaveOneMarket(code, quote, CMarketData::kModePageMulti);
        m_dispatcher->Refresher().RefreshQuote(code);
    }
    // Decodes a frame, queues the command in the store and at once lets the dispatcher work on the
    // queue, so commands are handed over one by one in frame order.
    void Dispatch(const Frame& frame)
    {
        std::string error;
        CTradeData::GetInstance()->PushCommand(pxr9::qkconnect::DecodeCommand(frame.code, frame.payload, error));
        m_dispatcher->OnPXR9Cmd();
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<pxr9::core::ScopedAppDir> m_appDir;
    // Declared before the dispatcher, so it is also destroyed after it.
    NullPeers m_peers;
    std::unique_ptr<TradeCommandDispatcher> m_dispatcher;
};

void BM_TradeDispatch_DecodeAndDispatch(benchmark::State& state)
{
    // Encoded once before the timed loop, so the cost of building frames is not measured. The
    // store is kept across iterations too.
    const std::vector<Frame> frames = MakeFrames();
    DispatchBench bench;
    std::int64_t commands = 0;
    float price = 2010;
    for (auto _ : state) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            bench.Dispatch(frames[i]);
            // True after the 8th, 16th, 24th frame and so on. The price rises by 0.01 each time,
            // about 0.4 per iteration, so each recalculation sees a new quote. Its time counts as
            // part of the round.
            if (i % 8 == 7)
                bench.Quote(price += 0.01f);
        }
        commands += static_cast<std::int64_t>(frames.size());
    }
    // Gives a rate in commands per second. Quotes are not counted as items.
    state.SetItemsProcessed(commands);
}
BENCHMARK(BM_TradeDispatch_DecodeAndDispatch)->Unit(benchmark::kMicrosecond);

// Baseline: the same frames decoded into command objects, nothing stored.
void BM_TradeDispatch_DecodeOnly(benchmark::State& state)
{
    const std::vector<Frame> frames = MakeFrames();
    std::int64_t commands = 0;
    for (auto _ : state) {
        for (const Frame& frame : frames) {
            // Made anew for each frame, as Dispatch does, so that the difference between the two
            // benchmarks is the storing and the quotes.
            std::string error;
            auto command = pxr9::qkconnect::DecodeCommand(frame.code, frame.payload, error);
            // Keeps the compiler from dropping a decode whose result is not used.
            benchmark::DoNotOptimize(command);
        }
        commands += static_cast<std::int64_t>(frames.size());
    }
    state.SetItemsProcessed(commands);
}
BENCHMARK(BM_TradeDispatch_DecodeOnly)->Unit(benchmark::kMicrosecond);

} // namespace
