// Peak resident memory of the K-line store filled to its cap of codes (101: a 102nd evicts one),
// each with 100,000 one-minute bars delivered in pages of 1,000 as a chart scrolls into history,
// plus the three-minute and ten-minute series a chart builds from them. Baseline in the same run:
// the same bars in one plain array. Target: a peak under 1 GB.
//
// Each benchmark resets the process's peak (/proc/self/clear_refs) before it starts and reports
//   peak_rss_MB   the process's peak resident memory (VmHWM) at its end,
//   growth_MB     that peak less the resident memory at its start,
//   raw_MB        the bytes of the bars themselves,
//   overhead      growth / raw.

#include "BenchRecords.h"

#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineBuffer.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/ServerClock.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using pxr9::bench::CodeIdOf;

constexpr int kCodes = static_cast<int>(CKLineData::kMaxCodes) + 1;
constexpr int kMinuteBars = 100'000;
constexpr int kPageBars = 1'000;
constexpr int kTenMinutes = 10;
constexpr int kThreeMinuteBars = (kMinuteBars + 2) / 3;
constexpr int kTenMinuteBars = kMinuteBars / kTenMinutes;
constexpr int kBarsPerCode = kMinuteBars + kThreeMinuteBars + kTenMinuteBars;
constexpr std::int32_t kNewest = 1'704'164'400; // 2024-01-02 03:00:00 UTC
constexpr double kMegabyte = 1024.0 * 1024.0;

// A value of /proc/self/status in kB ("VmHWM:", "VmRSS:"); 0 when it cannot be read.
double StatusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0;
}

// Starts a new peak at the current resident memory.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

class PeakMeter
{
public:
    PeakMeter()
    {
        ResetPeak();
        m_start = StatusMegabytes("VmRSS:");
    }

    void Report(benchmark::State& state, double rawBytes) const
    {
        const double peak = StatusMegabytes("VmHWM:");
        const double raw = rawBytes / kMegabyte;
        state.counters["peak_rss_MB"] = peak;
        state.counters["growth_MB"] = peak - m_start;
        state.counters["raw_MB"] = raw;
        state.counters["overhead"] = (peak - m_start) / raw;
    }

private:
    double m_start = 0;
};

KLineBar BarAt(int i)
{
    const float price = 1.1f + 0.0001f * static_cast<float>(i % 977);
    return KLineBar{
        kNewest - (kMinuteBars - 1 - i) * 60, price, price + 0.0005f, price - 0.0005f, price, 10, 100, 10, 0};
}

// One page of the feed: minute bars first .. first + kPageBars - 1 (oldest first).
std::vector<FeedKLineBar> Page(int first)
{
    std::vector<FeedKLineBar> bars;
    bars.reserve(kPageBars);
    for (int i = first; i < first + kPageBars; ++i) {
        const KLineBar bar = BarAt(i);
        bars.push_back(FeedKLineBar{bar.time, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.amount});
    }
    return bars;
}

void LoadDictionary()
{
    std::vector<DictRecord> records;
    for (int i = 0; i < kCodes; ++i)
        records.push_back(pxr9::bench::MakeRecord(CodeIdOf(i), u"SYM" + std::u16string(1, u'A' + i % 26), u"外汇"));
    CData::GetInstance()->GetDict().OnRecvDict(static_cast<int>(records.size()), records.data());
}

// Fills the store as charts would: the newest page first, then older pages, then the chart reads the
// three-minute and ten-minute periods, which the store builds from the minute bars.
void FillStore(CKLineData& store)
{
    KLineBuffer buffer;
    for (int code = 0; code < kCodes; ++code) {
        const int codeId = CodeIdOf(code);
        for (int first = kMinuteBars - kPageBars; first >= 0; first -= kPageBars) {
            const std::vector<unsigned char> block = pxr9::bench::KLineBlock(codeId, KLINE_1MIN, Page(first));
            store.OnRecvKLine(codeId, KLINE_1MIN, pxr9::bench::AsDelivery(block));
        }
        DataRequestInfo slot;
        store.GetOneKLine(codeId, KLINE_3MIN, 0, -300, buffer, slot, false, 0, 0, false);
        store.GetOneKLine(codeId, KLINE_NMINUTES, 0, -300, buffer, slot, false, kTenMinutes, 0, false);
    }
}

void BM_KLineStore_FillToCap(benchmark::State& state)
{
    pxr9::marketdata::SetQuoteServerTime(static_cast<std::uint32_t>(kNewest));
    LoadDictionary();
    const PeakMeter meter;
    for (auto _ : state)
        FillStore(CData::GetInstance()->GetKLineData());
    meter.Report(state, static_cast<double>(kCodes) * kBarsPerCode * sizeof(KLineBar));
    state.counters["codes"] = static_cast<double>(CData::GetInstance()->GetKLineData().GetCodeCount());
    CData::DestroyInstance();
}
BENCHMARK(BM_KLineStore_FillToCap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Baseline_PlainArray(benchmark::State& state)
{
    const PeakMeter meter;
    for (auto _ : state) {
        std::vector<KLineBar> bars;
        bars.reserve(static_cast<std::size_t>(kCodes) * kBarsPerCode);
        for (int code = 0; code < kCodes; ++code) {
            for (int i = 0; i < kBarsPerCode; ++i)
                bars.push_back(BarAt(i % kMinuteBars));
        }
        benchmark::DoNotOptimize(bars.data());
        meter.Report(state, static_cast<double>(bars.size()) * sizeof(KLineBar));
    }
}
BENCHMARK(BM_Baseline_PlainArray)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
