#include "charts/drawing/KlineDrawLineCtrl.h"

void CKlineDrawLineCtrl::ToggleSnailCalendar()
{
    if (g_SnailCalendarShown != 0) {
        g_SnailCalendarShown = 0;
    } else {
        g_SnailCalendarShown = 1;
        g_SnailCalendarTime = 0;
    }
    InvalidateChart();
}
