// The K-line chart page at 1920 x 1080 and 3840 x 2160 with MA and BOLL on the main pane and four
// indicator panes (VOL, MACD, KDJ, RSI), over 1,000,000 one-minute bars in the store: a full paint
// of every layer, one pan step, one zoom step, one cross-hair move and one tick of the shown code.
// The baseline draws the same number of rectangles and polylines straight into a QImage.

#include "bench/marketdata/BenchRecords.h"
#include "bench/support/BenchmarkTeardown.h"
#include "charts/kline/KLineView.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/MarketData.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kCode = 0x10001;
constexpr int kBarCount = 1'000'000;
constexpr std::int32_t kFirstMinute = 1'600'000'020;

struct FormulaText
{
    const wchar_t* name;
    const wchar_t* text;
};

constexpr FormulaText kFormulas[] = {
    {L"MA", L"MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);"},
    {L"BOLL", L"MID:MA(CLOSE,20);UPPER:MID+2*STD(CLOSE,20);LOWER:MID-2*STD(CLOSE,20);"},
    {L"VOL", L"VOL,VOLSTICK;MAVOL1:MA(VOL,5);"},
    {L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;"},
    {L"KDJ", L"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;"},
    {L"RSI", L"LC:=REF(CLOSE,1);RSI:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100;"},
};

// The heap the process holds now, mapped blocks included (not the peak resident size: filling the
// store peaks above a page's size, and memory it freed is reused by the page).
long HeapInUseKilobytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// The store with one symbol and a million one-minute bars, filled once per process.
void FillStore()
{
    static bool filled = false;
    if (filled) {
        return;
    }
    filled = true;
    const DictRecord record = pxr9::bench::MakeRecord(kCode, u"EURUSD", u"EURUSD");
    CData::GetInstance()->GetDict().OnRecvDict(1, &record);
    std::vector<FeedKLineBar> bars;
    bars.reserve(kBarCount);
    float close = 1.2f;
    for (int i = 0; i < kBarCount; ++i) {
        const float open = close;
        close = open + 0.0004f * std::sin(static_cast<float>(i) * 0.37f) + 0.0001f * std::cos(i * 1.7f);
        bars.push_back(FeedKLineBar{kFirstMinute + i * 60, open, std::max(open, close) + 0.0003f,
                                    std::min(open, close) - 0.0003f, close, 100.0f + i % 50, 1000.0f});
    }
    const auto block = pxr9::bench::KLineBlock(kCode, KLINE_1MIN, bars);
    CData::GetInstance()->GetKLineData().OnRecvKLine(kCode, KLINE_1MIN, pxr9::bench::AsDelivery(block));
    for (const FormulaText& formula : kFormulas) {
        auto definition = CFormularContent::CreateObject();
        definition->m_name = formula.name;
        definition->m_text = formula.text;
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(definition));
    }
}

class Frame : public CWnd
{};

// A chart page of the size, showing the code with MA and BOLL and four panes.
struct ChartScene
{
    Frame frame;
    CKLineView view;
    long heapBefore = 0;
    long heapAfter = 0;

    ChartScene(int width, int height)
    {
        FillStore();
        heapBefore = HeapInUseKilobytes();
        frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
        view.Create(CRect(0, 0, width, height), &frame, 1);
        CKLineWnd& kline = view.GetKLineWnd();
        kline.SetKLineType(KLINE_1MIN, 0);
        view.SetSymbol(kCode, 0, 0, 0);
        kline.SetPalette([] {
            pxr9::kline::ChartPalette palette = pxr9::kline::LoadChartPalette();
            palette.gridLines = true;
            return palette;
        }());
        kline.SetIndicator(1, L"VOL");
        kline.SetIndicator(2, L"MACD");
        kline.SetIndicator(3, L"KDJ");
        kline.SetIndicator(4, L"RSI");
        kline.AddMainIndicator(L"MA");
        kline.AddMainIndicator(L"BOLL");
        Paint();
        heapAfter = HeapInUseKilobytes();
    }

    void Paint()
    {
        view.GetScreen().UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
    }
};

ChartScene& Scene(int height)
{
    // Kept between benchmarks; destroyed once they are done, while the window layer still stands.
    static std::unique_ptr<ChartScene> fullHd;
    static std::unique_ptr<ChartScene> ultraHd;
    static const bool teardownSet = [] {
        pxr9::bench::RunAtBenchmarksEnd([] {
            fullHd.reset();
            ultraHd.reset();
        });
        return true;
    }();
    static_cast<void>(teardownSet);
    auto& scene = height > 1080 ? ultraHd : fullHd;
    if (!scene) {
        scene = std::make_unique<ChartScene>(height > 1080 ? 3840 : 1920, height);
    }
    return *scene;
}

void ReportCounters(benchmark::State& state, ChartScene& scene)
{
    state.counters["bars_shown"] = scene.view.GetKLineWnd().GetBarCount();
    state.counters["page_heap_kb"] = static_cast<double>(scene.heapAfter - scene.heapBefore);
}

void BM_KLineChart_FullPaint(benchmark::State& state)
{
    ChartScene& scene = Scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.view.GetKLineWnd().Redraw();
        scene.view.GetScreen().InvalidateChild(2, &scene.view.GetKLineWnd());
        scene.Paint();
    }
    ReportCounters(state, scene);
}
BENCHMARK(BM_KLineChart_FullPaint)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

void BM_KLineChart_PanStep(benchmark::State& state)
{
    ChartScene& scene = Scene(static_cast<int>(state.range(0)));
    CKLineWnd& kline = scene.view.GetKLineWnd();
    const std::int32_t older = kFirstMinute + (kBarCount / 2) * 60;
    bool forward = false;
    for (auto _ : state) {
        kline.RequestAt(older + (forward ? 60 : 0), 0, 0);
        kline.Redraw();
        scene.Paint();
        forward = !forward;
    }
    kline.RequestAt(0, 0, 0);
    ReportCounters(state, scene);
}
BENCHMARK(BM_KLineChart_PanStep)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

void BM_KLineChart_ZoomStep(benchmark::State& state)
{
    ChartScene& scene = Scene(static_cast<int>(state.range(0)));
    CKLineWnd& kline = scene.view.GetKLineWnd();
    bool in = true;
    for (auto _ : state) {
        if (in) {
            kline.ZoomIn();
        } else {
            kline.ZoomOut();
        }
        scene.Paint();
        in = !in;
    }
    ReportCounters(state, scene);
    if (!in) { // an odd number of steps: back to the zoom the other benchmarks use
        kline.ZoomOut();
        scene.Paint();
    }
}
BENCHMARK(BM_KLineChart_ZoomStep)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

void BM_KLineChart_CrossHairMove(benchmark::State& state)
{
    ChartScene& scene = Scene(static_cast<int>(state.range(0)));
    CKLineWnd& kline = scene.view.GetKLineWnd();
    kline.OnMouseEnter();
    if (!kline.IsCrossHair()) {
        kline.OnLButtonDblClk(400, 300);
    }
    scene.Paint();
    int x = 400;
    for (auto _ : state) {
        x = x == 400 ? 407 : 400;
        kline.OnMouseMove(x, 300);
        scene.Paint();
    }
    ReportCounters(state, scene);
}
BENCHMARK(BM_KLineChart_CrossHairMove)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

// The newest price moves between two prices inside the shown range, so its line and tag move.
void BM_KLineChart_Tick(benchmark::State& state)
{
    ChartScene& scene = Scene(static_cast<int>(state.range(0)));
    CKLineWnd& kline = scene.view.GetKLineWnd();
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < kline.GetBarCount(); ++i) {
        const auto& bar = kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + i)];
        low = std::min(low, bar.low);
        high = std::max(high, bar.high);
    }
    const std::int32_t newest = kFirstMinute + (kBarCount - 1) * 60;
    bool up = false;
    for (auto _ : state) {
        const float price = low + (high - low) * (up ? 0.6f : 0.4f);
        CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, pxr9::bench::MakeQuote(kCode, price, newest),
                                                            CMarketData::kModePageSingle);
        kline.UpdateData(kCode, 0);
        scene.Paint();
        up = !up;
    }
    ReportCounters(state, scene);
}
BENCHMARK(BM_KLineChart_Tick)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

// The same number of rectangles (one per bar and per volume column) and polylines (the
// indicator lines) drawn straight into a QImage.
void BM_Baseline_RectanglesAndPolylines(benchmark::State& state)
{
    ChartScene& scene = Scene(static_cast<int>(state.range(0)));
    const int width = state.range(0) > 1080 ? 3840 : 1920;
    const int height = static_cast<int>(state.range(0));
    const int bars = scene.view.GetKLineWnd().GetBarCount();
    constexpr int kLines = 3 + 3 + 1 + 2 + 3 + 1; // MA, BOLL, VOL's average, MACD, KDJ, RSI
    QImage image(width, height, QImage::Format_RGB32);
    std::vector<QPoint> points(static_cast<std::size_t>(bars));
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(26, 26, 26));
        for (int i = 0; i < bars; ++i) {
            painter.fillRect(i * 7, 200 + i % 300, 5, 40, QColor(67, 180, 49));
            painter.fillRect(i * 7, height - 300, 5, 30 + i % 40, QColor(215, 50, 50));
        }
        for (int line = 0; line < kLines; ++line) {
            for (int i = 0; i < bars; ++i) {
                points[static_cast<std::size_t>(i)] = QPoint(i * 7 + 2, 100 + line * 40 + (i * 13 + line) % 37);
            }
            painter.setPen(QColor(255, 255, 0));
            painter.drawPolyline(points.data(), bars);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bars_shown"] = bars;
}
BENCHMARK(BM_Baseline_RectanglesAndPolylines)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

} // namespace
