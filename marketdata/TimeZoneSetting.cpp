/*
 * Keeps the display time zone and the stored user setting in step; a stored value outside -12 to
 * 12 is returned to the caller but not applied.
 */
#include "foundation/UserSetting.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"

int GetTimeZoneSetting()
{
    const int hours = GetUserTimeZone();
    if (hours >= -12 && hours <= 12)
        pxr9::marketdata::SetDisplayTimeZone(hours);
    return hours;
}

void SetTimeZoneSetting(int hours)
{
    if (hours != pxr9::marketdata::GetDisplayTimeZone()) {
        pxr9::marketdata::SetDisplayTimeZone(hours);
        SetUserTimeZone(hours);
    }
    CData::GetInstance()->NotifyWnds(DN_DETAIL_TIMEOUT, 0);
}
