#pragma once
// CFenShiDrawingChart: the intraday chart as its drawing tools see it (IDrawingChart). The slots
// are the shown minutes (minute i at plot left + i * pixels per minute); counting and stepping go
// over them. It reads the chart on every call and keeps nothing of its own. UI thread only.

#include "charts/drawing/DrawingChart.h"

class CFenShiWnd;

namespace pxr9::intraday {

class CFenShiDrawingChart final : public drawing::IDrawingChart
{
public:
    explicit CFenShiDrawingChart(CFenShiWnd& chart) : m_chart(chart) {}

    [[nodiscard]] const drawing::DrawingKind& Kind() const override;
    [[nodiscard]] int GetPlotLeft() const override;
    [[nodiscard]] int GetBarWidth() const override { return 0; }
    [[nodiscard]] double GetSlotWidth() const override;
    [[nodiscard]] int GetFirstVisibleBar() const override { return 0; }
    [[nodiscard]] int GetVisibleBarCount() const override;
    [[nodiscard]] std::uint32_t GetBarTime(int index) const override;
    [[nodiscard]] int GetRightSpace() const override { return 0; }
    // CountMinutes and StepMinutes: over the shown minutes; a step beyond them fails.
    [[nodiscard]] int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const override;
    [[nodiscard]] std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const override;
    [[nodiscard]] int GetKLineType() const override { return 0; }
    [[nodiscard]] bool IsPaneShown(int pane) const override;
    [[nodiscard]] CRect GetPaneRect(int pane) const override;
    [[nodiscard]] float PriceToY(float price, int pane) const override;
    [[nodiscard]] float YToPrice(double y, int pane) const override;
    // The minute prices for all three kinds (the intraday chart has no highs and lows).
    void CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind, std::vector<CPoint>& points) const override;
    [[nodiscard]] CVirtualScreen* GetScreen() const override;
    [[nodiscard]] CVirtualWnd* GetWnd() const override;
    [[nodiscard]] COLORREF GetBackgroundColor() const override;

private:
    CFenShiWnd& m_chart;
};

} // namespace pxr9::intraday
