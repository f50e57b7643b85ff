// The tick lists over 300,000 ticks of one symbol in the store: the full-page list filling a
// 3840 x 2160 screen (2,520 ticks a page) and the compact list of a 1080-pixel column. One
// live tick to the repainted list, one page step back in the history (its time split into the
// page's read, the paint and the window's copy), and a burst of store
// notices read without painting (the UI thread's cost per notice). The list's own memory is
// reported beside. Three baselines in the same run: the same screen repainting a child that only
// fills the frame (what any repaint of the whole list costs), a child whose picture flows down
// one row (what a live tick costs when the whole picture is kept and moved: the rows moved
// within it and the window's copy of them all; the list moves and shows only its rows of ink), and the page's texts
// (three a tick) drawn straight into an image of the frame's size with QPainter (what writing every cell again costs at
// the least).

#include "bench/marketdata/BenchRecords.h"
#include "bench/support/BenchmarkTeardown.h"
#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/FullFenBiWnd.h"
#include "charts/intraday/TickListDrawing.h"
#include "marketdata/Data.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"
#include "ui/VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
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

// A child that only fills its area: the frame's part of every repaint.
class FrameFiller final : public CVirtualWnd
{
public:
    void OnPaint(int layerId, CDC* pDC) override
    {
        if (layerId == 0)
            pDC->FillSolidRect(0, 0, 3840, 2160, RGB(20, 20, 20));
    }
};

// A child whose picture flows down one row of the list at each repaint, as the full-page list's
// rows do at a live tick: the copy within the picture and the window's copy of it, with no cell
// drawn (what a live tick costs when every pixel row of the list moves and is shown again).
class RowMover final : public CVirtualWnd
{
public:
    static constexpr int kRowHeight = 20;

    void OnPaint(int layerId, CDC* pDC) override
    {
        if (layerId != 0)
            return;
        if (!m_filled) {
            pDC->FillSolidRect(0, 0, 3840, 2160, RGB(20, 20, 20));
            m_filled = true;
            return;
        }
        pDC->BitBlt(0, kRowHeight, 3840, 2160 - kRowHeight, pDC, 0, 0, SRCCOPY);
    }

private:
    bool m_filled = false;
};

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
        if constexpr (requires { list.SetCode(kCode); }) {
            list.SetActive(TRUE);
            list.SetCode(kCode);
        }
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

// The lists draw a change arrow beside each price from the program's pictures; without them a
// list draws less than the program's does, and its figures would flatter it.
bool ArrowsLoaded(benchmark::State& state)
{
    using pxr9::intraday::TickArrows;
    if (TickArrows::Get().Picture(1) != nullptr && TickArrows::Get().Picture(-1) != nullptr)
        return true;
    state.SkipWithError("the change arrows' pictures are not beside the benchmark program");
    return false;
}

void BM_FullTickList_LiveTickRepaint(benchmark::State& state)
{
    if (!ArrowsLoaded(state))
        return;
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
    if (!ArrowsLoaded(state))
        return;
    auto& scene = Scene<CFullFenBiWnd>(3840, 2160);
    bool back = true;
    // Where a step's time goes: reading the page, painting the layer, the window's copy of it.
    std::array<double, 3> stages{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (back)
            scene.list.PageDown();
        else
            scene.list.PageUp();
        const auto read = std::chrono::steady_clock::now();
        scene.screen.UpdateWindow();
        const auto painted = std::chrono::steady_clock::now();
        pxr9::gui::MessagePump::ProcessPending();
        const auto shown = std::chrono::steady_clock::now();
        stages[0] += std::chrono::duration<double, std::milli>(read - start).count();
        stages[1] += std::chrono::duration<double, std::milli>(painted - read).count();
        stages[2] += std::chrono::duration<double, std::milli>(shown - painted).count();
        back = !back;
    }
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["read_ms"] = stages[0] / iterations;
    state.counters["paint_ms"] = stages[1] / iterations;
    state.counters["show_ms"] = stages[2] / iterations;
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

// The whole child of a full screen repainted again and again.
template <class Child>
void RepaintWholeChild(benchmark::State& state)
{
    auto& scene = Scene<Child>(3840, 2160);
    for (auto _ : state) {
        scene.screen.InvalidateChild(0, &scene.list);
        scene.Paint();
    }
}

void BM_FullTickList_BaselineFrameFill(benchmark::State& state)
{
    RepaintWholeChild<FrameFiller>(state);
}
BENCHMARK(BM_FullTickList_BaselineFrameFill)->Unit(benchmark::kMillisecond);

void BM_FullTickList_BaselineRowFlow(benchmark::State& state)
{
    RepaintWholeChild<RowMover>(state);
}
BENCHMARK(BM_FullTickList_BaselineRowFlow)->Unit(benchmark::kMillisecond);

void BM_FullTickList_BaselineQPainterTexts(benchmark::State& state)
{
    constexpr int kTicksShown = 2520;
    constexpr int kRows = 105;
    QImage image(3840, 2160, QImage::Format_RGB32);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int i = 0; i < kTicksShown; ++i) {
            const int x = (i / kRows) * 160;
            const int y = 60 + (i % kRows) * 20;
            painter.drawText(
                x + 4, y + 14,
                QStringLiteral("12:%1:%2").arg(i / 60 % 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')));
            painter.drawText(x + 64, y + 14, QString::number(1.2 + 0.0001 * (i % 37), 'f', 5));
            painter.drawText(x + 124, y + 14, QString::number(1 + i % 9));
        }
    }
}
BENCHMARK(BM_FullTickList_BaselineQPainterTexts)->Unit(benchmark::kMillisecond);

void BM_CompactTickList_LiveTickRepaint(benchmark::State& state)
{
    if (!ArrowsLoaded(state))
        return;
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
