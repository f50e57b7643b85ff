/*
 * Turns m_day into calendar fields when the dialog opens and back into a time_t on OK, in local
 * time both ways. The constructor supplies only a frame size; OnInitDialog creates the controls,
 * places the buttons by the height the calendar really needs, then sets the calendar's range and
 * its selection. Leaving by Cancel keeps m_day as it was.
 */
#include "ui/SelectDayDlg.h"

#include "marketdata/ServerClock.h"
#include "ui/LangPublic.h"

#include <algorithm>

namespace {

constexpr UINT kCaptionText = 21024;
constexpr UINT kOkText = 18392;
constexpr UINT kCancelText = 15776;

SYSTEMTIME LocalSystemTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    SYSTEMTIME day{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become the year 2024 and month 1.
    day.wYear = static_cast<WORD>(local.tm_year + 1900);
    day.wMonth = static_cast<WORD>(local.tm_mon + 1);
    day.wDay = static_cast<WORD>(local.tm_mday);
    day.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    day.wHour = static_cast<WORD>(local.tm_hour);
    day.wMinute = static_cast<WORD>(local.tm_min);
    day.wSecond = static_cast<WORD>(local.tm_sec);
    return day;
}

std::time_t LocalTimeOf(const SYSTEMTIME& day)
{
    std::tm local{};
    local.tm_year = day.wYear - 1900;
    local.tm_mon = day.wMonth - 1;
    local.tm_mday = day.wDay;
    local.tm_hour = day.wHour;
    local.tm_min = day.wMinute;
    local.tm_sec = day.wSecond;
    // With -1, mktime works out itself whether daylight saving applies on that day; a fixed 0
    // would move summer times by an hour.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

CSelectDayDlg::CSelectDayDlg() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate layout;
    layout.size = CSize(298, 244);
    SetDialogTemplate(layout);
}

BOOL CSelectDayDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    m_calendar.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 11, 288, 174), this, kCalendarId);
    // The calendar shows six weeks: where the font needs more room, the dialog grows under it.
    CRect needed;
    // 163 is the planned height (174 - 11). A need of 180 gives 17, which moves the buttons' top
    // from 209 to 226; a smaller need or a failed query gives 0.
    const int taller = m_calendar.GetMinReqRect(&needed) ? std::max(needed.Height() - 163, 0) : 0;
    if (taller > 0) {
        m_calendar.MoveWindow(10, 11, 278, 163 + taller);
        CRect window;
        GetWindowRect(&window);
        MoveWindow(window.left, window.top, window.Width(), window.Height() + taller);
    }
    m_ok.Create(LoadLangText(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                CRect(124, 209 + taller, 199, 232 + taller), this, IDOK);
    m_cancel.Create(LoadLangText(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    CRect(213, 209 + taller, 288, 232 + taller), this, IDCANCEL);
    SetWindowText(LoadLangText(kCaptionText));
    // The latest day is the quote server's: its last time plus the seconds since it arrived.
    const SYSTEMTIME latest = LocalSystemTime(static_cast<std::time_t>(GetQuoteServerTime()));
    // The null lower bound leaves past days open.
    m_calendar.SetRange(nullptr, &latest);
    const SYSTEMTIME day = LocalSystemTime(m_day);
    m_calendar.SetCurSel(&day);
    return result;
}

void CSelectDayDlg::OnOK()
{
    SYSTEMTIME chosen{};
    // Without a selection m_day keeps its value. It is stored before the base class ends the
    // dialog.
    if (m_calendar.GetCurSel(&chosen)) {
        m_day = LocalTimeOf(chosen);
    }
    CDialog::OnOK();
}
