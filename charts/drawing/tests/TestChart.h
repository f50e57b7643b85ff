/*
 * Answers the IDrawingChart queries from plain vectors, so what a drawing tool gets back can be
 * worked out by hand. The constructor fills times, closes, highs and lows in step, so one index
 * addresses the same bar in each of them. Time queries go through IndexOf, while pixel queries use
 * plotLeft, the bar pitch and firstVisible for x, and pane with top and bottom for y. The fields
 * are public, so a test can move the view or the scale between calls.
 */
#pragma once
// A K-line chart for the drawing tools' tests: bars at known times and prices, a linear price
// scale over one pane rectangle, and the store's bar counting over the same bars.

#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/DrawingKind.h"
#include "charts/drawing/LineAnchors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pxr9::drawing::testing {

class TestChart final : public IDrawingChart
{
public:
    // `barCount` daily bars from `firstTime`, all in view, closes rising by one from 100.
    explicit TestChart(int barCount = 40, std::uint32_t firstTime = 1'700'000'000u)
    {
        for (int i = 0; i < barCount; ++i) {
            times.push_back(firstTime + static_cast<std::uint32_t>(i) * 86400u);
            // Bar 4, for example, closes at 101.0, which makes its high 102.0 and its low 100.0.
            closes.push_back(100.0F + static_cast<float>(i) * 0.25F);
        }
        highs = closes;
        lows = closes;
        for (float& high : highs)
            high += 1.0F;
        for (float& low : lows)
            low -= 1.0F;
        visibleCount = barCount;
    }

    [[nodiscard]] int GetPlotLeft() const override { return plotLeft; }
    [[nodiscard]] int GetBarWidth() const override { return barWidth; }
    [[nodiscard]] const DrawingKind& Kind() const override { return KindOf(ChartKind::KLine); }
    [[nodiscard]] int GetBarPitch() const { return barWidth + barWidth / 2; }
    [[nodiscard]] double GetSlotWidth() const override { return GetBarPitch(); }
    [[nodiscard]] int GetFirstVisibleBar() const override { return firstVisible; }
    [[nodiscard]] int GetVisibleBarCount() const override { return visibleCount; }
    [[nodiscard]] std::uint32_t GetBarTime(int index) const override
    {
        return index >= 0 && index < static_cast<int>(times.size()) ? times[static_cast<std::size_t>(index)] : 0;
    }
    [[nodiscard]] int GetRightSpace() const override { return 0; }
    [[nodiscard]] int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const override
    {
        const int first = IndexOf(time1);
        const int second = IndexOf(time2);
        // An unknown time2 has index -1, which is below any valid first, so it also ends in -1;
        // equal known times give 0.
        return first < 0 || second < first ? -1 : second - first;
    }
    [[nodiscard]] std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const override
    {
        // Tested before the lookup, so the failure value comes back even for a time the chart
        // holds.
        if (storeFails)
            return 0xFFFFFFFFu;
        const int index = IndexOf(time);
        if (index < 0)
            return time;
        // Offsets past either end stop at the first or last bar: index 38 plus 5 among 40 bars
        // gives bar 39.
        return times[static_cast<std::size_t>(std::clamp(index + offset, 0, static_cast<int>(times.size()) - 1))];
    }
    [[nodiscard]] int GetKLineType() const override { return kLineType; }
    [[nodiscard]] bool IsPaneShown(int pane) const override { return pane == 0; }
    [[nodiscard]] CRect GetPaneRect(int) const override { return pane; }
    [[nodiscard]] float PriceToY(float price, int) const override
    {
        // With the default scale a price of 100 lies halfway down: 20 + 20 / 40 * 200 = 120. top
        // and bottom must differ, or this divides by zero.
        return static_cast<float>(pane.top) + (top - price) / (top - bottom) * static_cast<float>(pane.Height());
    }
    [[nodiscard]] float YToPrice(double y, int) const override
    {
        return top - static_cast<float>((y - pane.top) / pane.Height()) * (top - bottom);
    }
    void CollectPricePoints(int xFrom, int xTo, PriceKind kind, std::vector<CPoint>& points) const override
    {
        const int from = (xFrom - plotLeft) / GetBarPitch() + firstVisible;
        const int to = (xTo - plotLeft) / GetBarPitch() + firstVisible;
        const auto inView = [this](int i) { return i >= firstVisible && i < firstVisible + visibleCount; };
        // Integer division truncates towards zero, so an x just left of plotLeft would land on the
        // first visible bar; the two x tests rule that out.
        if (visibleCount <= 0 || xFrom < plotLeft || xTo < plotLeft || !inView(from) || !inView(to))
            return;
        const std::vector<float>& values = kind == PriceKind::High ? highs : kind == PriceKind::Low ? lows : closes;
        // The bar under xTo is left out: in the default view x 15 to 30 covers bars 2 and 3, and
        // two x values within one bar give no points.
        for (int i = from; i < to; ++i) {
            points.emplace_back(IndexToX(i) + barWidth / 2,
                                RoundFloatSnap(PriceToY(values[static_cast<std::size_t>(i)], 0)));
        }
    }
    [[nodiscard]] CVirtualScreen* GetScreen() const override { return nullptr; }
    [[nodiscard]] CVirtualWnd* GetWnd() const override { return nullptr; }
    [[nodiscard]] COLORREF GetBackgroundColor() const override { return background; }

    [[nodiscard]] int IndexOf(std::uint32_t time) const
    {
        const auto found = std::find(times.begin(), times.end(), time);
        return found == times.end() ? -1 : static_cast<int>(found - times.begin());
    }

    int plotLeft = 0;
    int barWidth = 5; // pitch 7
    int firstVisible = 0;
    // CollectPricePoints checks bars against this view, not against the vector sizes, so the view
    // must stay within the series.
    int visibleCount = 0;
    int kLineType = 5; // day
    bool storeFails = false;
    std::vector<std::uint32_t> times;
    std::vector<float> closes;
    std::vector<float> highs;
    std::vector<float> lows;
    CRect pane{0, 20, 400, 220};
    float top = 120.0F;   // the price at the pane's top row
    float bottom = 80.0F; // the price at its bottom row
    COLORREF background = RGB(26, 26, 26);
};

} // namespace pxr9::drawing::testing
