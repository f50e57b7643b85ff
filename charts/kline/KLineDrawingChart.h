#pragma once
// CKLineDrawingChart: a K-line chart window as its drawing tools see it (IDrawingChart). It holds
// the window, reads it on every call and keeps nothing of its own. UI thread only.

#include "charts/drawing/DrawingChart.h"

class CKLineWnd;

namespace pxr9::kline {

class CKLineDrawingChart final : public drawing::IDrawingChart
{
public:
    explicit CKLineDrawingChart(CKLineWnd& chart) : m_chart(chart) {}

    [[nodiscard]] const drawing::DrawingKind& Kind() const override;
    [[nodiscard]] int GetPlotLeft() const override;
    [[nodiscard]] int GetBarWidth() const override;
    // Bar width + bar gap, in whole pixels.
    [[nodiscard]] int GetBarPitch() const;
    [[nodiscard]] double GetSlotWidth() const override { return GetBarPitch(); }
    [[nodiscard]] int GetFirstVisibleBar() const override;
    [[nodiscard]] int GetVisibleBarCount() const override;
    [[nodiscard]] std::uint32_t GetBarTime(int index) const override;
    [[nodiscard]] int GetRightSpace() const override;
    [[nodiscard]] int GetBarCountBetween(std::uint32_t time1, std::uint32_t time2) const override;
    [[nodiscard]] std::uint32_t GetBarTimeByOffset(std::uint32_t time, int offset) const override;
    [[nodiscard]] int GetKLineType() const override;
    [[nodiscard]] bool IsPaneShown(int pane) const override;
    [[nodiscard]] CRect GetPaneRect(int pane) const override;
    [[nodiscard]] float PriceToY(float price, int pane) const override;
    [[nodiscard]] float YToPrice(double y, int pane) const override;
    void CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind, std::vector<CPoint>& points) const override;
    [[nodiscard]] CVirtualScreen* GetScreen() const override;
    [[nodiscard]] CVirtualWnd* GetWnd() const override;
    [[nodiscard]] COLORREF GetBackgroundColor() const override;

private:
    // The open of the first bar in view: the base of the percent scale.
    [[nodiscard]] float PercentBase() const;

    CKLineWnd& m_chart;
};

} // namespace pxr9::kline
