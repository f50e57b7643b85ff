/*
 * Flips whether the snail calendar is shown, zeroing its time only on showing, and redraws the
 * chart either way.
 */
#include "charts/drawing/KlineDrawLineCtrl.h"

#include "charts/drawing/DrawLineCommands.h"

void CKlineDrawLineCtrl::ToggleSnailCalendar()
{
    if (g_SnailCalendarShown != 0) {
        pxr9::drawing::SetSnailCalendarShown(false);
    } else {
        g_SnailCalendarTime = 0;
        pxr9::drawing::SetSnailCalendarShown(true);
    }
    InvalidateChart();
}
