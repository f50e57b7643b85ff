#include "charts/drawing/DrawingKind.h"

#include "charts/drawing/DrawLineFiles.h"
#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/FenShiDrawLine.h"
#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/drawing/TickDrawLine.h"

#include <algorithm>
#include <cmath>

ShapeRecord CKlineDrawLine::g_HitShape;
ShapeRecord CFenShiDrawLine::g_HitShape;
ShapeRecord CTickDrawLine::g_HitShape;

namespace pxr9::drawing {

namespace {

// Bars: whole-pixel slots, a line stands on the centre of its bar and counts whole bars.
class KLineKind final : public DrawingKind
{
public:
    [[nodiscard]] ChartKind Id() const override { return ChartKind::KLine; }
    [[nodiscard]] ShapeRecord& HitShape() const override { return CKlineDrawLine::g_HitShape; }
    [[nodiscard]] CString& LastTip() const override
    {
        static CString lastTip;
        return lastTip;
    }
    [[nodiscard]] int SnapX(const IDrawingChart& chart, int x) const override
    {
        const auto pitch = static_cast<int>(chart.GetSlotWidth());
        if (pitch <= 0)
            return x;
        const int left = chart.GetPlotLeft();
        return left + pitch * ((x - left) / pitch) + chart.GetBarWidth() / 2;
    }
    [[nodiscard]] double SlotOffset(const IDrawingChart& chart, int x) const override
    {
        const int pitch = std::max(1, static_cast<int>(chart.GetSlotWidth()));
        return static_cast<double>((x - chart.IndexToX(chart.GetFirstVisibleBar())) / pitch);
    }
    [[nodiscard]] int TimeStepSeconds(const IDrawingChart& chart) const override
    {
        return PeriodStepSeconds(chart.GetKLineType());
    }
    [[nodiscard]] DrawLineFileKind FileKind() const override { return DrawLineFileKind::KLine; }
    [[nodiscard]] CString FilePath(const IDrawingChart& chart, int codeId, int pane) const override
    {
        return KLineDrawLineFile(codeId, chart.GetKLineType(), pane);
    }
};

// Minutes (and ticks): fractional slots, a line stands on the slot at or left of its point and keeps
// its fractional offset until it is placed.
class IntradayKind : public DrawingKind
{
public:
    [[nodiscard]] ChartKind Id() const override { return ChartKind::Intraday; }
    [[nodiscard]] ShapeRecord& HitShape() const override { return CFenShiDrawLine::g_HitShape; }
    [[nodiscard]] CString& LastTip() const override
    {
        static CString lastTip;
        return lastTip;
    }
    [[nodiscard]] int SnapX(const IDrawingChart& chart, int x) const override
    {
        if (chart.GetSlotWidth() <= 0.0)
            return chart.GetPlotLeft();
        return chart.IndexToX(chart.GetFirstVisibleBar() + SlotAt(chart, x));
    }
    [[nodiscard]] double SlotOffset(const IDrawingChart& chart, int x) const override
    {
        const double width = chart.GetSlotWidth();
        if (width <= 0.0)
            return 0.0;
        // A snapped x gives its slot exactly, so the line stays on the slot it was drawn on.
        const int slot = SlotAt(chart, x);
        return slot + (x - chart.IndexToX(chart.GetFirstVisibleBar() + slot)) / width;
    }

private:
    // The last slot (counted from the first visible one) drawn at or left of x: slots are drawn at
    // their truncated x, so slot k stands at x when trunc(k * width) <= x - plot left. Where the
    // kind limits points to the last slot, none past it (narrower slots than a pixel share their x
    // with the place after the last one).
    int SlotAt(const IDrawingChart& chart, int x) const
    {
        const double width = chart.GetSlotWidth();
        const int first = chart.GetFirstVisibleBar();
        auto slot = static_cast<int>(std::ceil((x - chart.GetPlotLeft() + 1) / width)) - 1;
        while (chart.IndexToX(first + slot) > x)
            --slot;
        while (chart.IndexToX(first + slot + 1) <= x)
            ++slot;
        const int count = chart.GetVisibleBarCount();
        return LimitsPointsToLastSlot() && count > 0 ? std::min(slot, count - 1) : slot;
    }
    [[nodiscard]] int TimeStepSeconds(const IDrawingChart&) const override { return 60; }
    [[nodiscard]] DrawLineFileKind FileKind() const override { return DrawLineFileKind::Intraday; }
    [[nodiscard]] CString FilePath(const IDrawingChart&, int codeId, int pane) const override
    {
        return PaneDrawLineFile(FileKind(), codeId, pane);
    }
};

// Ticks: the intraday rules over the visible ticks; several ticks may share a second.
class TickKind final : public IntradayKind
{
public:
    [[nodiscard]] ChartKind Id() const override { return ChartKind::Tick; }
    [[nodiscard]] ShapeRecord& HitShape() const override { return CTickDrawLine::g_HitShape; }
    [[nodiscard]] CString& LastTip() const override
    {
        static CString lastTip;
        return lastTip;
    }
    [[nodiscard]] int TimeStepSeconds(const IDrawingChart&) const override { return 1; }
    [[nodiscard]] bool ClampMovesWholeLine() const override { return true; }
    [[nodiscard]] DrawLineFileKind FileKind() const override { return DrawLineFileKind::Tick; }
};

} // namespace

const DrawingKind& KindOf(ChartKind kind)
{
    static const KLineKind kline;
    static const IntradayKind intraday;
    static const TickKind tick;
    switch (kind) {
    case ChartKind::Intraday:
        return intraday;
    case ChartKind::Tick:
        return tick;
    case ChartKind::KLine:
        break;
    }
    return kline;
}

} // namespace pxr9::drawing
