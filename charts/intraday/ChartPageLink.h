#pragma once
// What the intraday and tick charts ask of the chart page that holds them. The page implements it
// (the charts never see the page's headers); commands the page already handles go to its window
// as WM_COMMAND through PostPageCommand. UI thread.

#include "platform/core/WinTypes.h"

namespace pxr9::intraday {

class IChartPageLink
{
public:
    // Posts WM_COMMAND `command` to the page's window.
    virtual void PostPageCommand(UINT command) = 0;
    // Posts a message to the page's window.
    virtual void PostPageMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The page's chart number 1..4 (the layout number of the pane settings).
    [[nodiscard]] virtual int ChartPageNumber() const = 0;
    // Enter cycles K-line, intraday, tick (1); Esc goes back to the previous chart (0).
    virtual void CycleChart(int cycle) = 0;
    // The page's chart menu at the cursor.
    virtual void ShowChartMenu() = 0;
    // PageUp (0) and PageDown (non-zero): the page shows the previous or next code of its list.
    virtual void StepSymbol(int direction) = 0;

protected:
    ~IChartPageLink() = default;
};

} // namespace pxr9::intraday
