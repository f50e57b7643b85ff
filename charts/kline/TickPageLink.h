#pragma once
// What the page's tick chart reaches of the page: its chart number, the chart switches of Enter
// and Esc, stepping through the page's list, the chart menu and the page's commands.

#include "charts/intraday/TickChartPage.h"

class CKLineView;

namespace pxr9::kline {

class TickPageLink final : public intraday::ITickChartPage
{
public:
    explicit TickPageLink(CKLineView& page) : m_page(page) {}

    [[nodiscard]] int GetChartNumber() const override;
    void CycleChart() override;
    void LeaveChart() override;
    void StepSymbol(bool next) override;
    void ShowChartMenu() override;
    void PostPageCommand(UINT command) override;

private:
    CKLineView& m_page;
};

} // namespace pxr9::kline
