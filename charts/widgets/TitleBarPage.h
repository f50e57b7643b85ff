#pragma once
// What the chart title bar asks of the chart page that holds it. The page implements this (the
// title bar's library never sees the page's headers); commands that the page already handles go to
// its window as WM_COMMAND instead. UI thread.

#include "platform/core/WinTypes.h"

class CWnd;

namespace pxr9::widgets {

// What a row button does to its chart: scroll a page, bars or ticks narrower or wider, the
// cross-hair on or off.
enum class TitleChartAction
{
    PageForward,
    PageBack,
    ZoomOut,
    ZoomIn,
    CrossHair,
};

class ITitleBarPage
{
public:
    // The page's window: owner of the title bar's menus and target of its commands.
    [[nodiscard]] virtual CWnd* TitlePageWindow() = 0;
    // 0 K-line, 1 intraday, 2 tick, 4 the full tick list.
    [[nodiscard]] virtual int TitleChartMode() const = 0;
    [[nodiscard]] virtual int TitlePageCodeId() const = 0;
    // The page's chart number 1..4 (its settings section).
    [[nodiscard]] virtual int TitleChartNumber() const = 0;
    [[nodiscard]] virtual bool TitlePageLinked() const = 0;
    // Whether the main view shows the drawing palette.
    [[nodiscard]] virtual bool TitleDrawingPaletteShown() const = 0;

    // The K-line chart.
    [[nodiscard]] virtual int TitleKLineType() const = 0;
    // N of the custom period the chart shows.
    [[nodiscard]] virtual int TitleCustomCount() const = 0;
    // Shows the period, taking the configured count of a custom period.
    virtual void TitleSetKLineType(int klineType) = 0;
    // Shows the chart of a mode (0 K-line, 1 intraday, 2 tick).
    virtual void TitleSwitchChart(int chartMode) = 0;
    // One of the row buttons' actions on the chart of a mode.
    virtual void TitleChartAction(int chartMode, TitleChartAction action) = 0;
    // A bar style command (33471 .. 33480) chosen from the line-style menu.
    virtual void TitleLineTypeCommand(UINT command) = 0;
    // A product chosen from the product menu.
    virtual void TitleShowSymbol(int codeId) = 0;

protected:
    ~ITitleBarPage() = default;
};

} // namespace pxr9::widgets
