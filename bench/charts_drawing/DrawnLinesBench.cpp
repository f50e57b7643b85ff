// The drawn lines of one K-line pane at 1920 x 1080, as every paint of a pane with lines handles
// them: the lines placed again from their anchors, then drawn. The baseline draws the same number
// of straight lines with QPainter into a QImage.

#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/drawing/tests/TestChart.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <list>

namespace {

using namespace pxr9::drawing;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A 1920 x 1080 pane over 250 bars, with `count` lines of the common kinds spread over it.
struct Pane
{
    explicit Pane(int count) : chart(250)
    {
        chart.pane = CRect(0, 22, kWidth - 80, kHeight - 40);
        chart.barWidth = 5;
        painter.SetOwner(&chart, 0);
        const DrawLineType kinds[] = {kLineTrend,     kLineSegment, kLineFibonacci, kLineHorizontal,
                                      kLineRectangle, kLineGannFan, kLineParallel,  kLineUpArrow};
        for (int i = 0; i < count; ++i) {
            DrawLineItem item;
            item.type = kinds[i % 8];
            const int x = 20 + (i * 37) % 1500;
            item.first_point = CPoint(x, 100 + (i * 53) % 800);
            item.second_point = CPoint(x + 200, 150 + (i * 71) % 800);
            item.color = item.display_color = RGB(255, 0, 255);
            SetAnchorsFromPoints(chart, 0, item);
            items.push_back(item);
        }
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
