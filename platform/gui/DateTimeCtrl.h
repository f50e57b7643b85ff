#pragma once
// CDateTimeCtrl: a date or time field over QDateTimeEdit. DTS_SHORTDATEFORMAT shows
// "yyyy-MM-dd", DTS_LONGDATEFORMAT "yyyy-MM-dd dddd" and DTS_TIMEFORMAT "HH:mm:ss" until SetFormat
// gives a picture in the Windows notation (d, M, y, h, H, m, s, t, 'text'); dates open a
// calendar unless DTS_UPDOWN. A change the user makes sends WM_NOTIFY DTN_DATETIMECHANGE with
// NMDATETIMECHANGE; SetTime sends nothing. The control always holds a time (no DTS_SHOWNONE).

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

#include <QDateTime>

struct NMDATETIMECHANGE
{
    NMHDR nmhdr;
    DWORD dwFlags; // GDT_VALID
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

class CDateTimeCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // Answers GDT_VALID, or GDT_ERROR without a control or a destination.
    DWORD GetTime(SYSTEMTIME* pTimeDest) const;
    // FALSE for a null or impossible time; a time outside the range is held at its ends.
    BOOL SetTime(const SYSTEMTIME* pTimeNew);
    // Answers GDTR_MIN | GDTR_MAX for the limits that are set.
    DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    // A null pointer removes that limit.
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    BOOL SetFormat(LPCTSTR pstrFormat);

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void NotifyChange();
    // The edit's value completed by the parts its format does not show.
    [[nodiscard]] QDateTime Value() const;

    QDateTime m_value; // the whole time, also the parts the format leaves out
    DWORD m_rangeFlags = 0;
    bool m_settingTime = false;
};
