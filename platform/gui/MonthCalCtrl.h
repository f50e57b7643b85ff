#pragma once
// CMonthCalCtrl: a month calendar over QCalendarWidget, selecting one day within its range. A day
// the user picks sends WM_NOTIFY MCN_SELCHANGE and MCN_SELECT (NMSELCHANGE, the day at 00:00);
// SetCurSel sends nothing.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

struct NMSELCHANGE
{
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
using NMSELECT = NMSELCHANGE;

class CMonthCalCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // The selected day, with the time of day 00:00:00.
    BOOL GetCurSel(SYSTEMTIME* pDateTime) const;
    // FALSE for an impossible day or one outside the range.
    BOOL SetCurSel(const SYSTEMTIME* pDateTime);
    // Answers GDTR_MIN | GDTR_MAX for the limits that are set.
    DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    // A null pointer removes that limit; the selection is kept within the range.
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    // The smallest rectangle (at 0, 0) that shows a whole month.
    BOOL GetMinReqRect(RECT* pRect) const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(UINT code);

    DWORD m_rangeFlags = 0;
    bool m_settingSelection = false;
};
