// The drawn lines of one K-line pane at 1920 x 1080, as every paint of a pane with lines handles
// them: the lines placed again from their anchors (with the cycle lines put on their bars), then
// drawn; the whole paint of a pane tool with cycle lines among its lines; the hit test of a mouse
// move that meets no line. The baseline draws the same number of straight lines with QPainter into
// a QImage.

#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/KlineDrawLineCtrl.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/drawing/tests/TestChart.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

namespace {

using namespace pxr9::drawing;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// `count` lines of the kinds, in turn, spread over the chart's pane.
std::list<DrawLineItem> SpreadLines(const testing::TestChart& chart, int count, const std::vector<DrawLineType>& kinds)
{
    std::list<DrawLineItem> items;
    for (int i = 0; i < count; ++i) {
        DrawLineItem item;
        item.type = kinds[static_cast<std::size_t>(i) % kinds.size()];
        const int x = 20 + (i * 37) % 1500;
        item.first_point = CPoint(x, 100 + (i * 53) % 800);
        item.second_point = IsOnePointLineType(item.type) ? CPoint() : CPoint(x + 200, 150 + (i * 71) % 800);
        item.color = item.display_color = RGB(255, 0, 255);
        if (item.type == kLineText)
            item.text = L"Breakout";
        SetAnchorsFromPoints(chart, 0, item);
        items.push_back(item);
    }
    return items;
}

// The chart of a 1920 x 1080 pane over 250 bars.
void ShapeChart(testing::TestChart& chart)
{
    chart.pane = CRect(0, 22, kWidth - 80, kHeight - 40);
    chart.barWidth = 5;
}

// A 1920 x 1080 pane over 250 bars, with `count` lines of the common kinds spread over it.
struct Pane
{
    explicit Pane(int count) : chart(250)
    {
        ShapeChart(chart);
        painter.SetOwner(&chart, 0);
        items = SpreadLines(chart, count,
                            {kLineTrend, kLineSegment, kLineFibonacci, kLineHorizontal, kLineRectangle, kLineGannFan,
                             kLineParallel, kLineUpArrow});
        dc.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        dc.SelectObject(&picture);
    }

    testing::TestChart chart;
    CKlineDrawLine painter;
    std::list<DrawLineItem> items;
    CDC dc;
    CBitmap picture;
};

void BM_KlineDrawLine_PlaceLines(benchmark::State& state)
{
    Pane pane(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        UpdateLinePositions(pane.chart, 0, pane.items, pane.painter);
        benchmark::DoNotOptimize(pane.painter.GetShapes().size());
    }
}
BENCHMARK(BM_KlineDrawLine_PlaceLines)->Arg(10)->Arg(50)->Arg(200);

void BM_KlineDrawLine_DrawShapes(benchmark::State& state)
{
    Pane pane(static_cast<int>(state.range(0)));
    UpdateLinePositions(pane.chart, 0, pane.items, pane.painter);
    for (auto _ : state) {
        pane.painter.DrawShapes(pane.dc);
        benchmark::DoNotOptimize(pane.dc.GetPixel(10, 10));
    }
}
BENCHMARK(BM_KlineDrawLine_DrawShapes)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The placing part of one paint of a pane with cycle lines among its lines: the lines placed
// again from their anchors, then the cycle lines put on their bars.
void BM_KlineDrawLine_PlaceForPaint(benchmark::State& state)
{
    Pane pane(0);
    pane.items = SpreadLines(pane.chart, static_cast<int>(state.range(0)),
                             {kLineTrend, kLineCycle, kLineFibonacci, kLineHorizontal, kLineFibonacciCycle});
    for (auto _ : state) {
        UpdateLinePositions(pane.chart, 0, pane.items, pane.painter);
        SnapCycleLines(pane.chart, 0, pane.items, pane.painter);
        benchmark::DoNotOptimize(pane.painter.GetShapes().size());
    }
}
BENCHMARK(BM_KlineDrawLine_PlaceForPaint)->Arg(10)->Arg(50)->Arg(200);

// One paint of a pane tool, as the chart paints every shown pane: its lines placed again from
// their anchors, the cycle lines put on their bars and every line drawn. Among the lines are cycle
// lines and texts.
void BM_KlineDrawLineCtrl_PaintPane(benchmark::State& state)
{
    testing::TestChart chart(250);
    ShapeChart(chart);
    CKlineDrawLineCtrl tool;
    tool.SetChart(&chart, 0, nullptr);
    const std::list<DrawLineItem> items = SpreadLines(
        chart, static_cast<int>(state.range(0)),
        {kLineTrend, kLineCycle, kLineFibonacci, kLineHorizontal, kLineText, kLineFibonacciCycle, kLineParallel});
    tool.AddRestoredLines(std::vector<DrawLineItem>(items.begin(), items.end()));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&picture);
    for (auto _ : state) {
        tool.UpdateLinePositions();
        tool.PaintLines(dc);
        benchmark::DoNotOptimize(dc.GetPixel(10, 10));
    }
}
BENCHMARK(BM_KlineDrawLineCtrl_PaintPane)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The hit test of one mouse move over a pane of lines and texts that meets none of them (the
// common case: the mouse crosses the chart).
void BM_KlineDrawLine_HitTestMiss(benchmark::State& state)
{
    Pane pane(0);
    pane.items = SpreadLines(pane.chart, static_cast<int>(state.range(0)),
                             {kLineTrend, kLineText, kLineHorizontal, kLineText, kLineRectangle, kLineText});
    UpdateLinePositions(pane.chart, 0, pane.items, pane.painter);
    const CPoint mouse(kWidth - 100, kHeight - 45);
    if (pane.painter.HitTest(mouse.x, mouse.y)) {
        state.SkipWithError("the mouse meets a line");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pane.painter.HitTest(mouse.x, mouse.y));
}
BENCHMARK(BM_KlineDrawLine_HitTestMiss)->Arg(10)->Arg(50)->Arg(200);

// A restored chart state's lines taken by a pane tool, each matched against the lines taken
// before it, up to a file's worth.
void BM_KlineDrawLineCtrl_RestoreLines(benchmark::State& state)
{
    testing::TestChart chart(250);
    ShapeChart(chart);
    const std::list<DrawLineItem> spread =
        SpreadLines(chart, static_cast<int>(state.range(0)), {kLineTrend, kLineHorizontal, kLineText});
    const std::vector<DrawLineItem> items(spread.begin(), spread.end());
    for (auto _ : state) {
        CKlineDrawLineCtrl tool;
        tool.SetChart(&chart, 0, nullptr);
        tool.AddRestoredLines(items);
        benchmark::DoNotOptimize(tool.GetLines().size());
    }
}
BENCHMARK(BM_KlineDrawLineCtrl_RestoreLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: the same number of lines straight into a QImage (three per shape, a fair share of the
// level, fan and parallel figures' lines).
void BM_KlineDrawLine_BaselineQPainterLines(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const int lines = static_cast<int>(state.range(0)) * 3;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QColor(255, 0, 255));
        for (int i = 0; i < lines; ++i)
            painter.drawLine(0, 100 + i % 900, kWidth - 80, 300 + (i * 7) % 700);
        painter.end();
        benchmark::DoNotOptimize(image.pixel(10, 10));
    }
}
BENCHMARK(BM_KlineDrawLine_BaselineQPainterLines)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
