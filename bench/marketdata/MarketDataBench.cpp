// The hot paths of market data against hand-written baselines measured in the same run:
// - feed path: live quote pushes applied to the quote store (with the tick, minute and K-line live
//   updates they trigger) over 2,000 codes, against copying the same 136-byte records;
// - the 500 ms flush of 2,000 changed codes to 20 registered windows, against posting one message to
//   each window;
// - a chart's window of 300 bars (plus 1,000 lead bars) out of a 200,000-bar series, against a
//   memcpy of the same bars;
// - building 15-minute bars from 500,000 five-minute bars, against a plain loop over the bars;
// - applying a 5,000-symbol dictionary, against copying its records;
// - one symbol-search keystroke over 5,000 symbols, against a plain substring walk of the codes.

#include "BenchRecords.h"

#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/Dict.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/KLineBuffer.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/KLineSynthesizer.h"
#include "marketdata/MarketData.h"
#include "marketdata/SearchDict.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "outside/barfetch/KDataRecords.h"
#include "platform/core/Messages.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using pxr9::bench::CodeIdOf;
using pxr9::bench::MakeRecord;

constexpr int kCodes = 2000;
constexpr std::int32_t kStart = 1'704'164'400; // 2024-01-02 03:00:00 UTC

// Symbols SYM0000.. with two-character Chinese names drawn from a fixed list.
std::vector<DictRecord> Records(int count)
{
    // Two picks from eight names give 64 different names, so a longer list repeats them every 64
    // symbols. Symbol 10 takes entries 2 and 1, which is 原油白银.
    static const std::u16string kNames[] = {u"黄金", u"白银", u"原油", u"美元", u"欧元", u"日元", u"港股", u"指数"};
    std::vector<DictRecord> records;
    for (int i = 0; i < count; ++i) {
        std::u16string code = u"SYM";
        // Adding 10000 and dropping the first digit pads the number to four places: 42 becomes
        // "10042" and then "0042". Codes are distinct only for counts up to 10,000, since symbol
        // 10,000 would give "0000" again.
        const std::string digits = std::to_string(10000 + i).substr(1);
        code.append(digits.begin(), digits.end());
        records.push_back(MakeRecord(CodeIdOf(i), code, kNames[i % 8] + kNames[(i / 8) % 8]));
    }
    return records;
}

MarketInfo Quote(int codeId, float price, std::int32_t time)
{
    MarketInfo quote;
    // Zeroes the whole record first, so the fields not set below hold zero rather than stack
    // garbage.
    std::memset(&quote, 0, sizeof(quote));
    quote.fPreClose = quote.fOpen = quote.fHigh = quote.fLow = quote.fPrice = price;
    quote.fBuy = price;
    quote.fSell = price + 0.0002f;
    quote.fCurVolume = 1;
    quote.fVolume = 100;
    quote.nTime = time;
    quote.nCategoryLow = 0x01;
    quote.nCategoryMiddle = 0x03;
    quote.nCategoryHigh = 0x08;
    quote.nCodeId = codeId;
    return quote;
}

// The hub with the 2,000-code dictionary and a first quote of every code, built once.
CData& Market()
{
    // The lambda runs on the first call only, so whichever benchmark comes first pays for the
    // setup, before its timed loop. The spelled-out return type keeps the result a reference;
    // without it the lambda would return a CData by value. The reference is kept for the rest of
    // the process, so no benchmark here may destroy the CData instance.
    static CData& hub = []() -> CData& {
        CState::GetInstance()->SetAccept(true);
        pxr9::marketdata::SetQuoteServerTime(kStart);
        CData& data = *CData::GetInstance();
        const std::vector<DictRecord> records = Records(kCodes);
        data.GetDict().OnRecvDict(static_cast<int>(records.size()), records.data());
        // Saves a quote for each code up front, so the timed pushes of BM_QuoteStore_ApplyPush
        // update codes that have already had one.
        for (int i = 0; i < kCodes; ++i)
            data.GetMarketData().SaveOneMarket(CodeIdOf(i), Quote(CodeIdOf(i), 1.1f, kStart),
                                               CMarketData::kModePageSingle);
        return data;
    }();
    return hub;
}

void BM_QuoteStore_ApplyPush(benchmark::State& state)
{
    CMarketData& quotes = Market().GetMarketData();
    std::vector<MarketInfo> pushes;
    // Prices differ between neighbouring codes, but a code keeps its price through the whole run;
    // only the time of its quote moves.
    for (int i = 0; i < kCodes; ++i)
        pushes.push_back(Quote(CodeIdOf(i), 1.1f + 0.0001f * (i % 7), kStart));
    std::int64_t n = 0;
    for (auto _ : state) {
        // Goes round the codes in turn. Push 4,001 is for code index 1 and is stamped kStart + 2,
        // because two full rounds of 2,000 came before it.
        MarketInfo& push = pushes[static_cast<std::size_t>(n % kCodes)];
        push.nTime = kStart + static_cast<std::int32_t>(n / kCodes); // one push per code per second
        benchmark::DoNotOptimize(quotes.SaveOneMarket(push.nCodeId, push, CMarketData::kModeLivePush));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
// The fixed count makes exactly 1,000 rounds over the 2,000 codes, so the quote times run from
// kStart to kStart + 999 and the amount of live data built up does not depend on the machine's
// speed.
BENCHMARK(BM_QuoteStore_ApplyPush)->Iterations(2'000'000);

void BM_Baseline_CopyQuote(benchmark::State& state)
{
    std::vector<MarketInfo> stored(kCodes);
    const MarketInfo push = Quote(1, 1.1f, kStart);
    std::int64_t n = 0;
    for (auto _ : state) {
        // Writes to the 2,000 slots in turn, so the copy touches as many records as the store has
        // codes instead of one that stays in the nearest cache.
        std::memcpy(&stored[static_cast<std::size_t>(n++ % kCodes)], &push, sizeof(push));
        // Makes the compiler treat the copied bytes as read; otherwise it could drop the copies.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_CopyQuote)->Iterations(2'000'000);

// A registered window that only counts what it receives.
class CountingWindow final : public pxr9::core::IMessageTarget
{
public:
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return ++received; }
    long received = 0;
};

// Keeps 20 windows registered for its own lifetime. Registration takes the addresses of the
// array's elements, so an object must stay where it was built: a copy would hold the same handles
// and unregister them a second time. The destructor's body runs before the members are destroyed,
// so the handles are given up while their targets still exist.
struct Windows
{
    Windows()
    {
        for (auto& target : targets)
            handles.push_back(pxr9::core::RegisterWindow(&target));
    }
    ~Windows()
    {
        for (HWND hWnd : handles)
            pxr9::core::UnregisterWindow(hWnd);
    }
    CountingWindow targets[20];
    std::vector<HWND> handles;
};

// Pumps until a call reports no messages handled, so messages posted during handling are delivered
// too and none are left for the next iteration.
void Drain()
{
    while (pxr9::core::PumpMessages() > 0) {
    }
}

void BM_QuoteStore_FlushNotify(benchmark::State& state)
{
    const int changed = static_cast<int>(state.range(0));
    CMarketData& quotes = Market().GetMarketData();
    Windows windows;
    for (HWND hWnd : windows.handles)
        quotes.AddWnd(hWnd);
    for (auto _ : state) {
        // Marking is kept out of the time and repeated before each flush, so every iteration
        // flushes the same number of changed codes.
        state.PauseTiming();
        for (int i = 0; i < changed; ++i)
            quotes.MarkChanged(CodeIdOf(i));
        state.ResumeTiming();
        quotes.FlushNotify();
        // Delivery is left out of the time here as in the baseline, so both measure posting alone.
        // The queue is still emptied each time, or it would grow with the iterations.
        state.PauseTiming();
        Drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuoteStore_FlushNotify)
    ->Arg(2000)
    ->Arg(static_cast<int>(CMarketData::kMaxPerCodeFlush))
    ->Unit(benchmark::kMicrosecond);

void BM_Baseline_PostToEachWindow(benchmark::State& state)
{
    Windows windows;
    for (auto _ : state) {
        for (HWND hWnd : windows.handles)
            PostMessage(hWnd, WM_USER + 1, 30, -1);
        state.PauseTiming();
        Drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_PostToEachWindow)->Unit(benchmark::kMicrosecond);

constexpr int kSeriesBars = 200'000;
constexpr int kWindowBars = 300;

// Loads the long one-minute series into the shared store on the first call and afterwards only
// returns its code. Calling it before the timed loop keeps the load out of the measurement.
int KLineCode()
{
    static const int code = [] {
        std::vector<FeedKLineBar> bars;
        for (int i = 0; i < kSeriesBars; ++i) {
            const float price = 1.0f + 0.001f * static_cast<float>(i % 100);
            // Times rise by a minute per bar, oldest first: bar 0 lies 200,000 minutes before
            // kStart and the last bar one minute before it.
            bars.push_back(
                FeedKLineBar{kStart - (kSeriesBars - i) * 60, price, price + 0.01f, price - 0.01f, price, 10, 100});
        }
        const std::vector<unsigned char> block = pxr9::bench::KLineBlock(CodeIdOf(0), KLINE_1MIN, bars);
        Market().GetKLineData().OnRecvKLine(CodeIdOf(0), KLINE_1MIN, pxr9::bench::AsDelivery(block));
        return CodeIdOf(0);
    }();
    return code;
}

void BM_KLineStore_GetOneKLine(benchmark::State& state)
{
    const int code = KLineCode();
    CKLineData& store = Market().GetKLineData();
    KLineBuffer buffer;
    DataRequestInfo slot;
    // This is exactly the time of bar 100,000, the middle of the series, so the window is looked
    // up deep in history and not at either end.
    const auto position = static_cast<std::uint32_t>(kStart - (kSeriesBars / 2) * 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            store.GetOneKLine(code, KLINE_1MIN, position, -kWindowBars, buffer, slot, false, 0, 0, false));
    // Reports how many bars the last call copied, to be held against the 1,300 the baseline
    // copies; a query that found nothing would show up here instead of passing as a fast one.
    state.counters["bars"] = buffer.nCopied;
}
BENCHMARK(BM_KLineStore_GetOneKLine)->Unit(benchmark::kMicrosecond);

void BM_Baseline_CopyKLineWindow(benchmark::State& state)
{
    const std::vector<KLineBar> series(kSeriesBars, KLineBar{1, 1, 1, 1, 1, 1, 1, 0, 0});
    std::vector<KLineBar> window(kWindowBars + 1000);
    for (auto _ : state) {
        // Copies the 1,300 bars just before the middle of the series, indices 98,700 to 99,999.
        std::memcpy(window.data(), series.data() + kSeriesBars / 2 - window.size(), window.size() * sizeof(KLineBar));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_CopyKLineWindow)->Unit(benchmark::kMicrosecond);

constexpr int kSynthesisBars = 500'000;

const KLineSeries& FiveMinuteSeries()
{
    static const KLineSeries series = [] {
        KLineSeries built;
        // Counting from 1 stamps the first three bars 5, 10 and 15 minutes after kStart, which is
        // itself on a quarter hour. The last stamp is kStart + 150,000,000, about 1.85 billion,
        // which still fits the signed 32-bit time; a much longer series would overflow it.
        for (int i = 1; i <= kSynthesisBars; ++i) {
            const float price = 1.0f + 0.001f * static_cast<float>(i % 100);
            built.Put(KLineBar{kStart + i * 300, price, price + 0.01f, price - 0.01f, price, 10, 100, 0, 0});
        }
        return built;
    }();
    return series;
}

void BM_KLineSynthesis_FifteenFromFiveMinutes(benchmark::State& state)
{
    const KLineSeries& base = FiveMinuteSeries();
    KLineSeries derived;
    for (auto _ : state) {
        // Starts from an empty series, so each iteration measures a full build and not an update
        // of bars already there. Releasing the previous result is part of the time.
        derived = KLineSeries{};
        pxr9::marketdata::KLineSynthesizer::Synthesize(base, derived, KLINE_15MIN, 0);
        benchmark::DoNotOptimize(derived.Size());
    }
    state.counters["bars"] = static_cast<double>(derived.Size());
}
BENCHMARK(BM_KLineSynthesis_FifteenFromFiveMinutes)->Unit(benchmark::kMillisecond);

void BM_Baseline_GroupBarsByThree(benchmark::State& state)
{
    const KLineSeries& base = FiveMinuteSeries();
    std::vector<KLineBar> derived;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so only the first iteration pays for its growth.
        derived.clear();
        // Groups by position alone, without looking at times. The bound i + 2 stays correct for
        // series shorter than three bars, where Size() - 2 would wrap around. Of the 500,000 bars
        // it makes 166,666 groups and leaves out the last two.
        for (std::size_t i = 0; i + 2 < base.Size(); i += 3) {
            KLineBar bar = base.At(i);
            bar.high = std::max({bar.high, base.At(i + 1).high, base.At(i + 2).high});
            bar.low = std::min({bar.low, base.At(i + 1).low, base.At(i + 2).low});
            bar.close = base.At(i + 2).close;
            bar.volume += base.At(i + 1).volume + base.At(i + 2).volume;
            derived.push_back(bar);
        }
        benchmark::DoNotOptimize(derived.data());
    }
}
BENCHMARK(BM_Baseline_GroupBarsByThree)->Unit(benchmark::kMillisecond);

constexpr int kDictionary = 5000;

void BM_Dict_Apply(benchmark::State& state)
{
    const std::vector<DictRecord> records = Records(kDictionary);
    // One dictionary serves all iterations, so the first fills it and the later ones apply the
    // same 5,000 records over it.
    CDict dict;
    for (auto _ : state)
        dict.OnRecvDict(kDictionary, records.data());
}
BENCHMARK(BM_Dict_Apply)->Unit(benchmark::kMillisecond);

void BM_Baseline_CopyDictRecords(benchmark::State& state)
{
    const std::vector<DictRecord> records = Records(kDictionary);
    std::vector<DictRecord> copy(kDictionary);
    for (auto _ : state) {
        std::memcpy(copy.data(), records.data(), records.size() * sizeof(DictRecord));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_CopyDictRecords)->Unit(benchmark::kMillisecond);

// Passes the records through a dictionary once, so both search benchmarks walk the code
// information the program derives from them and not the raw records.
const CodeTable& SearchTable()
{
    static const CodeTable table = [] {
        CDict dict;
        const std::vector<DictRecord> records = Records(kDictionary);
        dict.OnRecvDict(kDictionary, records.data());
        CodeTable copy;
        // The index operator creates the entry first, and GetCodeInfo then fills it in place.
        for (const DictRecord& record : records)
            dict.GetCodeInfo(record.nCodeId, copy[record.nCodeId]);
        return copy;
    }();
    return table;
}

void BM_SearchDict_Keystroke(benchmark::State& state)
{
    // The display language is shared by the process, so it is set before the first search instead
    // of depending on what ran earlier.
    pxr9::marketdata::SetDisplayLanguage(0);
    const CodeTable& table = SearchTable();
    CSearchDict search;
    std::set<int> found;
    search.Search(table, 1, L"zq", found); // prepares the names once, as the first keystroke does
    for (auto _ : state) {
        search.Search(table, 1, L"zq", found); // matches nothing: every matcher walks every symbol
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_SearchDict_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_Baseline_SubstringWalk(benchmark::State& state)
{
    const CodeTable& table = SearchTable();
    for (auto _ : state) {
        int hits = 0;
        // Each comparison adds 0 or 1. No code made of "SYM" and digits contains "zq", so the walk
        // goes through all symbols and the count stays 0, as in the search it is compared with.
        for (const auto& [id, info] : table)
            hits += info.strCode.Str().find(L"zq") != std::wstring::npos;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Baseline_SubstringWalk)->Unit(benchmark::kMicrosecond);

} // namespace
