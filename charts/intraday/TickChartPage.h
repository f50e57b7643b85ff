#pragma once
// ITickChartPage: what the tick chart asks of the chart page that hosts it. The page implements
// it; the chart never sees the page's own headers. UI thread only.

#include "platform/core/WinTypes.h"

namespace pxr9::intraday {

class ITickChartPage
{
public:
    // The page's layout number 1..4 (selects the user's pane-indicator settings).
    [[nodiscard]] virtual int GetChartNumber() const = 0;
    // Enter: K-line -> intraday -> tick -> K-line.
    virtual void CycleChart() = 0;
    // Esc with nothing left to hide: back to the chart shown before, or out of the page.
    virtual void LeaveChart() = 0;
    // Page Up / Page Down: the previous or next code of the page's list.
    virtual void StepSymbol(bool next) = 0;
    // The page's chart context menu at the cursor.
    virtual void ShowChartMenu() = 0;
    // Posts a WM_COMMAND to the page (delete or edit the selected indicator).
    virtual void PostPageCommand(UINT command) = 0;

protected:
    ~ITickChartPage() = default;
};

} // namespace pxr9::intraday
