#pragma once
// CSelectDayDlg: a small modal dialog with a month calendar in which the user picks one day, at
// the latest the quote server's current day. The caller sets the day (local time) before DoModal
// and reads it after IDOK.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MonthCalCtrl.h"

#include <ctime>

class CSelectDayDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 367;
    static constexpr UINT kCalendarId = 2054;

    CSelectDayDlg();

    BOOL OnInitDialog() override;

    std::time_t m_day = 0;
    CMonthCalCtrl m_calendar;

protected:
    void OnOK() override;

private:
    CButton m_ok;
    CButton m_cancel;
};
