// The tick lists over 300,000 ticks of one symbol in the store: the full-page list filling a
// 3840 x 2160 screen (about 1,500 ticks a page) and the compact list of a 1080-pixel column. One
// live tick to the repainted list, one page step back in the history, and a burst of store
// notices read without painting (the UI thread's cost per notice). The list's own memory is
// reported beside.

#include "bench/marketdata/BenchRecords.h"
#include "bench/support/BenchmarkTeardown.h"
#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/FullFenBiWnd.h"
#include "marketdata/Data.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"
#include "ui/VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCode = 0x10001;
constexpr int kTickCount = 300'000;
constexpr std::int32_t kFirstTime = 1'600'000'000;

void FillStore()
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    const DictRecord record = pxr9::bench::MakeRecord(kCode, u"EURUSD", u"EURUSD");
    CData* data = CData::GetInstance();
    data->GetDict().OnRecvDict(1, &record);
    data->GetMarketData().SaveOneMarket(kCode, pxr9::bench::MakeQuote(kCode, 1.2f, kFirstTime), 1);
    std::vector<unsigned char> block(sizeof(TickDelivery) + kTickCount * sizeof(TickItem));
    auto* header = reinterpret_cast<TickDelivery*>(block.data());
    *header = TickDelivery{kCode, kTickCount, kTickCount};
    auto* ticks = reinterpret_cast<TickItem*>(header + 1);
    for (int i = 0; i < kTickCount; ++i)
        ticks[i] = TickItem{kFirstTime + i, 1.2f + 0.0001f * static_cast<float>(i % 37), 1.0f + i % 9, 0, i + 1};
    data->GetDetailData().OnRecvTicks(kCode, *header);
}

class Frame : public CWnd
{};

// A screen of the size holding one list that shows the code.
template <class List>
struct ListScene
{
    Frame frame;
    CVirtualScreen screen;
    List list;

    ListScene(int width, int height)
    {
        FillStore();
        frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
        screen.CreateHost(CRect(0, 0, width, height), &frame, 1);
        screen.CreateLayer(0);
        screen.AddChild(&list, nullptr, TRUE, CRect(0, 0, width, height));
        list.SetActive(TRUE);
        list.SetCode(kCode);
        Paint();
    }

    void Paint()
    {
        screen.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
    }
};

template <class List>
ListScene<List>& Scene(int width, int height)
{
    static std::unique_ptr<ListScene<List>> scene;
    static const bool teardownSet = [] {
        pxr9::bench::RunAtBenchmarksEnd([] { scene.reset(); });
        return true;
    }();
    static_cast<void>(teardownSet);
    if (!scene)
        scene = std::make_unique<ListScene<List>>(width, height);
    return *scene;
}

void AddLiveTick()
{
    static std::int32_t time = kFirstTime + kTickCount;
    CData::GetInstance()->GetDetailData().AddLiveTick(kCode, pxr9::bench::MakeQuote(kCode, 1.21f, ++time));
}

template <class List>
void ReportBuffer(benchmark::State& state, const List& list)
{
    state.counters["ticks_shown"] = list.Ticks().nReturned;
    state.counters["buffer_kb"] = static_cast<double>(list.Ticks().ticks.capacity() * sizeof(TickItem)) / 1024.0;
}

void BM_FullTickList_LiveTickRepaint(benchmark::State& state)
{
    auto& scene = Scene<CFullFenBiWnd>(3840, 2160);
    for (auto _ : state) {
        AddLiveTick();
        scene.list.UpdateData(kCode, FALSE);
        scene.Paint();
    }
    ReportBuffer(state, scene.list);
}
BENCHMARK(BM_FullTickList_LiveTickRepaint)->Unit(benchmark::kMillisecond);

void BM_FullTickList_PageStep(benchmark::State& state)
{
    auto& scene = Scene<CFullFenBiWnd>(3840, 2160);
    bool back = true;
    for (auto _ : state) {
        if (back)
            scene.list.PageDown();
        else
            scene.list.PageUp();
        scene.Paint();
        back = !back;
    }
    ReportBuffer(state, scene.list);
}
BENCHMARK(BM_FullTickList_PageStep)->Unit(benchmark::kMillisecond);

void BM_FullTickList_NoticeWithoutPaint(benchmark::State& state)
{
    auto& scene = Scene<CFullFenBiWnd>(3840, 2160);
    for (auto _ : state)
        scene.list.UpdateData(kCode, FALSE);
    ReportBuffer(state, scene.list);
}
BENCHMARK(BM_FullTickList_NoticeWithoutPaint)->Unit(benchmark::kMicrosecond);

void BM_CompactTickList_LiveTickRepaint(benchmark::State& state)
{
    auto& scene = Scene<CFenBiWnd>(300, 1080);
    for (auto _ : state) {
        AddLiveTick();
        scene.list.UpdateData(kCode, FALSE);
        scene.Paint();
    }
    ReportBuffer(state, scene.list);
}
BENCHMARK(BM_CompactTickList_LiveTickRepaint)->Unit(benchmark::kMillisecond);

void BM_CompactTickList_NoticeWithoutPaint(benchmark::State& state)
{
    auto& scene = Scene<CFenBiWnd>(300, 1080);
    for (auto _ : state)
        scene.list.UpdateData(kCode, FALSE);
    ReportBuffer(state, scene.list);
}
BENCHMARK(BM_CompactTickList_NoticeWithoutPaint)->Unit(benchmark::kMicrosecond);

} // namespace
