#pragma once
// What the chart page's title bar reaches of the page: the page's window, its code and chart
// number, and its K-line chart. The page holds one and hands it to its title bar.

#include "charts/widgets/TitleBarPage.h"

class CKLineView;

namespace pxr9::kline {

class TitlePageLink final : public widgets::ITitleBarPage
{
public:
    explicit TitlePageLink(CKLineView& page) : m_page(page) {}

    [[nodiscard]] CWnd* TitlePageWindow() override;
    [[nodiscard]] int TitleChartMode() const override;
    [[nodiscard]] int TitlePageCodeId() const override;
    [[nodiscard]] int TitleChartNumber() const override;
    [[nodiscard]] bool TitlePageLinked() const override;
    [[nodiscard]] bool TitleDrawingPaletteShown() const override;
    [[nodiscard]] int TitleKLineType() const override;
    [[nodiscard]] int TitleCustomCount() const override;
    void TitleSetKLineType(int klineType) override;
    void TitleSwitchChart(int chartMode) override;
    void TitleChartAction(int chartMode, widgets::TitleChartAction action) override;
    void TitleLineTypeCommand(UINT command) override;
    void TitleShowSymbol(int codeId) override;

private:
    CKLineView& m_page;
};

} // namespace pxr9::kline
