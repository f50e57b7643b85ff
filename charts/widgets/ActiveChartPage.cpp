/*
 * Narrows the active business window to a chart pane with a live window handle, and answers null
 * at the first test that fails.
 */
#include "charts/widgets/ActiveChartPage.h"

#include "workspace/BusinessWnd.h"

namespace pxr9::widgets {

CWnd* ActiveChartPage()
{
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    if (active == nullptr || active->GetSafeHwnd() == nullptr || active->GetBusinessType() != kPaneChart)
        return nullptr;
    return active->ContentWindow();
}

} // namespace pxr9::widgets
