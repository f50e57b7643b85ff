/*
 * Presents a QCalendarWidget as a Windows month calendar control. Qt's selection and click signals
 * become WM_NOTIFY records carrying the selected day, while SYSTEMTIME arguments are reduced to
 * dates on the way in and come back as midnight. The setters share a flag with the selection
 * handler, so changes made by the program are not reported. The widget holds the limits
 * themselves; the control remembers only which of them the caller set.
 */
#include "platform/gui/MonthCalCtrl.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/QuietChange.h"
#include "platform/gui/SystemTimeConversion.h"

#include <QCalendarWidget>
#include <QLocale>

using pxr9::gui::detail::QuietChange;
using pxr9::gui::detail::ToQDateTime;
using pxr9::gui::detail::ToSystemTime;

namespace {

// QCalendarWidget's own limits, which stand for "no limit".
const QDate kEarliest(100, 1, 1);
const QDate kLatest(9999, 12, 31);

QCalendarWidget* CalendarOf(const CWnd& window)
{
    // Null when there is no widget or it is of another kind; callers test for it and fail.
    return qobject_cast<QCalendarWidget*>(window.GetWidget());
}

SYSTEMTIME DayOf(const QDate& date)
{
    return ToSystemTime(QDateTime(date, QTime(0, 0)));
}

} // namespace

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"SysMonthCal32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CMonthCalCtrl::CreateWidget(const CREATESTRUCT& /*cs*/)
{
    auto calendar = std::make_unique<QCalendarWidget>();
    calendar->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt emits this signal for programmatic changes as well, hence the flag test. The calendar is
    // the connection's context, so the handler goes away with the widget.
    QObject::connect(calendar.get(), &QCalendarWidget::selectionChanged, calendar.get(), [this] {
        if (!m_settingSelection) {
            Notify(MCN_SELCHANGE);
        }
    });
    // Needs no flag test, since it comes from mouse clicks and not from the setters. Clicking the
    // day already selected sends MCN_SELECT alone.
    QObject::connect(calendar.get(), &QCalendarWidget::clicked, calendar.get(), [this](QDate) { Notify(MCN_SELECT); });
    return calendar;
}

void CMonthCalCtrl::Notify(UINT code)
{
    NMSELCHANGE record{};
    GetCurSel(&record.stSelStart);
    // One day is selected at a time, so the range starts and ends on it.
    record.stSelEnd = record.stSelStart;
    pxr9::gui::detail::SendNotify(*this, record.nmhdr, code);
}

LRESULT CMonthCalCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        // Keeps the arrow keys for moving between days; a dialog would otherwise use them to move
        // the focus.
        return DLGC_WANTARROWS;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* pDateTime) const
{
    const QCalendarWidget* calendar = CalendarOf(*this);
    if (calendar == nullptr || pDateTime == nullptr) {
        return FALSE;
    }
    *pDateTime = DayOf(calendar->selectedDate());
    return TRUE;
}

BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* pDateTime)
{
    QCalendarWidget* calendar = CalendarOf(*this);
    const QDate day = pDateTime != nullptr ? ToQDateTime(*pDateTime).date() : QDate();
    // A null pointer leaves an invalid date and fails here like an impossible one. Both limits are
    // inclusive: with a range of 5 to 20 March, the 20th is accepted and the 21st refused, leaving
    // the selection as it was.
    if (calendar == nullptr || !day.isValid() || day < calendar->minimumDate() || day > calendar->maximumDate()) {
        return FALSE;
    }
    const QuietChange quiet(m_settingSelection);
    calendar->setSelectedDate(day);
    return TRUE;
}

DWORD CMonthCalCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const
{
    const QCalendarWidget* calendar = CalendarOf(*this);
    if (calendar == nullptr) {
        return 0;
    }
    // A limit that is not set leaves the caller's structure untouched, so the returned flags tell
    // which of the two were filled.
    if (pMinRange != nullptr && (m_rangeFlags & GDTR_MIN) != 0) {
        *pMinRange = DayOf(calendar->minimumDate());
    }
    if (pMaxRange != nullptr && (m_rangeFlags & GDTR_MAX) != 0) {
        *pMaxRange = DayOf(calendar->maximumDate());
    }
    return m_rangeFlags;
}

BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange)
{
    QCalendarWidget* calendar = CalendarOf(*this);
    const QDate lowest = pMinRange != nullptr ? ToQDateTime(*pMinRange).date() : QDate();
    const QDate highest = pMaxRange != nullptr ? ToQDateTime(*pMaxRange).date() : QDate();
    // A limit that is given but impossible refuses the whole call before anything changes; a null
    // one passes as "no limit".
    if (calendar == nullptr || (pMinRange != nullptr && !lowest.isValid()) ||
        (pMaxRange != nullptr && !highest.isValid())) {
        return FALSE;
    }
    // Narrowing the range can move the selection inside it, which would otherwise send
    // MCN_SELCHANGE.
    const QuietChange quiet(m_settingSelection);
    // Qt ignores the call unless both dates are valid, so a missing limit is replaced by the
    // calendar's own. With only a minimum given, the maximum becomes kLatest and the flags hold
    // GDTR_MIN alone.
    calendar->setDateRange(lowest.isValid() ? lowest : kEarliest, highest.isValid() ? highest : kLatest);
    m_rangeFlags = (lowest.isValid() ? GDTR_MIN : 0) | (highest.isValid() ? GDTR_MAX : 0);
    return TRUE;
}

BOOL CMonthCalCtrl::GetMinReqRect(RECT* pRect) const
{
    const QCalendarWidget* calendar = CalendarOf(*this);
    if (calendar == nullptr || pRect == nullptr) {
        return FALSE;
    }
    const QSize size = calendar->sizeHint().expandedTo(calendar->minimumSizeHint());
    *pRect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}
