#pragma once
// What a chart page asks of the program around it: its linkage with the other chart pages of the
// main view (the flag is its pane's, the register of linked pages the main view's), the main view's
// indicator menus after a formula was edited on the page, the main toolbar's period selection and
// the main view's side columns. The program implements it over the page's pane and the main view; a page
// without one (alone in a window) is never linked and collapses nothing. UI thread.

#include "charts/widgets/ChartToolsHost.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CKLineView;

namespace pxr9::charts {

class IChartPageHost
{
public:
    virtual ~IChartPageHost() = default;
    [[nodiscard]] virtual bool IsPageLinked() const = 0;
    // Inverts the page's linkage flag; the page joins or leaves the main view's linked pages.
    virtual void TogglePageLinkage() = 0;
    // The quote board and every linked chart page of the main view show the code.
    virtual void ShowSymbolOnLinkedPages(int codeId) = 0;
    // The chart pages of the main view linked with one another (none when the main view has none).
    [[nodiscard]] virtual std::vector<CKLineView*> LinkedChartPages() = 0;
    // A formula was edited from the page: the main view builds its indicator menus anew and the
    // page becomes the active pane.
    virtual void AfterFormulaEdited() = 0;
    // The page's K-line chart took the period of a period command (the main toolbar's button of
    // that command), or went back to the period it had before a cancelled custom period.
    virtual void SelectToolbarButton(UINT commandId) = 0;
    virtual void RestoreToolbarSelection() = 0;
    // The main view's columns, chart layout and chart pages, as the side toolbar reaches them.
    [[nodiscard]] virtual IChartToolsHost& MainViewTools() = 0;
};

} // namespace pxr9::charts
