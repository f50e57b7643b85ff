#pragma once
// CFenShiDrawingChart: the intraday chart as its drawing tools see it (IDrawingChart). The slots
// are the shown minutes (minute i at plot left + i * pixels per minute); counting and stepping go
// over them, and a step beyond them fails. UI thread only.

#include "charts/intraday/VisibleSlotsDrawingChart.h"

namespace pxr9::intraday {

class CFenShiDrawingChart final : public CVisibleSlotsDrawingChart<CFenShiWnd, FenShiGeometry>
{
public:
    explicit CFenShiDrawingChart(CFenShiWnd& chart)
        : CVisibleSlotsDrawingChart(chart, drawing::ChartKind::Intraday, drawing::StepBeyondEnd::Fail)
    {
    }

    [[nodiscard]] double GetSlotWidth() const override;
    [[nodiscard]] int GetFirstVisibleBar() const override { return 0; }
    [[nodiscard]] int GetVisibleBarCount() const override;
    [[nodiscard]] std::uint32_t GetBarTime(int index) const override;
    [[nodiscard]] bool IsPaneShown(int pane) const override;
    [[nodiscard]] CRect GetPaneRect(int pane) const override;
    // The minute prices for all three kinds (the intraday chart has no highs and lows).
    void CollectPricePoints(int xFrom, int xTo, drawing::PriceKind kind, std::vector<CPoint>& points) const override;
    [[nodiscard]] COLORREF GetBackgroundColor() const override;

private:
    [[nodiscard]] const FenShiGeometry& ChartGeometry() const override;
};

} // namespace pxr9::intraday
