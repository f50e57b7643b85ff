/*
 * Puts a Windows-style date and time control on a QDateTimeEdit, translating styles, format
 * pictures, times and ranges between the two. The edit may show just a date or just a time, so
 * m_value keeps the whole time and Value() joins its hidden parts to what the edit shows. A change
 * in the edit reaches NotifyChange through the dateTimeChanged connection, which refreshes m_value
 * and sends the notification. SetTime, SetRange and SetFormat hold a QuietChange on m_settingTime
 * while they alter the edit, so that path stays silent.
 */
#include "platform/gui/DateTimeCtrl.h"
#include "platform/core/Clock.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/QuietChange.h"
#include "platform/gui/SystemTimeConversion.h"

#include <QDateTimeEdit>

#include <algorithm>

using pxr9::gui::detail::QuietChange;
using pxr9::gui::detail::ToQDateTime;
using pxr9::gui::detail::ToSystemTime;

namespace {

QDateTimeEdit* EditOf(const CWnd& window)
{
    return qobject_cast<QDateTimeEdit*>(window.GetWidget());
}

QString DefaultFormat(DWORD style)
{
    // DTS_TIMEFORMAT has several bits and shares one with DTS_UPDOWN, so the whole mask is
    // compared; a plain non-zero test would turn a date field with spin buttons into a time field.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) {
        return QStringLiteral("HH:mm:ss");
    }
    return (style & DTS_LONGDATEFORMAT) != 0 ? QStringLiteral("yyyy-MM-dd dddd") : QStringLiteral("yyyy-MM-dd");
}

// The Windows picture in Qt's notation: the AM/PM marks (t, tt) and the year lengths differ;
// quoted text passes unchanged.
QString QtFormatOf(const QString& windows)
{
    QString format;
    bool quoted = false;
    for (int i = 0; i < windows.size();) {
        const QChar ch = windows[i];
        if (ch == u'\'') {
            quoted = !quoted;
            format += ch;
            ++i;
            continue;
        }
        // The length of a run of equal characters picks the Qt mark: "yyy" becomes "yyyy", and "tt
        // h:mm" becomes "AP h:mm".
        int run = 1;
        while (i + run < windows.size() && windows[i + run] == ch) {
            ++run;
        }
        if (!quoted && ch == u't') {
            format += run == 1 ? QStringLiteral("A") : QStringLiteral("AP");
        } else if (!quoted && ch == u'y') {
            format += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            format += QString(run, ch);
        }
        i += run;
    }
    return format;
}

} // namespace

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"SysDateTimePick32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CDateTimeCtrl::CreateWidget(const CREATESTRUCT& cs)
{
    auto edit = std::make_unique<QDateTimeEdit>(QDateTime::fromSecsSinceEpoch(pxr9::core::WallNow()));
    const auto style = static_cast<DWORD>(cs.style);
    edit->setDisplayFormat(DefaultFormat(style));
    edit->setCalendarPopup((style & DTS_UPDOWN) == 0);
    // Connected after the format is set, so the set-up above notifies nobody. The edit is also the
    // context object, which ends the connection when the edit is destroyed.
    QObject::connect(edit.get(), &QDateTimeEdit::dateTimeChanged, edit.get(), [this](const QDateTime&) {
        if (!m_settingTime) {
            NotifyChange();
        }
    });
    return edit;
}

QDateTime CDateTimeCtrl::Value() const
{
    const QDateTimeEdit* edit = EditOf(*this);
    if (edit == nullptr) {
        return m_value;
    }
    // A group with no section on show comes from m_value. With "yyyy-MM-dd" and m_value at
    // 2024-03-05 14:30, picking the 6th gives 2024-03-06 14:30. Until m_value is valid, both
    // halves come from the edit.
    const QDateTimeEdit::Sections shown = edit->displayedSections();
    const QDate date =
        (shown & QDateTimeEdit::DateSections_Mask) != 0 || !m_value.isValid() ? edit->date() : m_value.date();
    const QTime time =
        (shown & QDateTimeEdit::TimeSections_Mask) != 0 || !m_value.isValid() ? edit->time() : m_value.time();
    return QDateTime(date, time);
}

void CDateTimeCtrl::NotifyChange()
{
    m_value = Value();
    NMDATETIMECHANGE record{};
    record.dwFlags = GetTime(&record.st) == GDT_VALID ? GDT_VALID : GDT_NONE;
    pxr9::gui::detail::SendNotify(*this, record.nmhdr, DTN_DATETIMECHANGE);
}

LRESULT CDateTimeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        // Keeps the arrow keys and typed characters for the field; otherwise a dialog would use
        // the arrows to move between its controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* pTimeDest) const
{
    const QDateTimeEdit* edit = EditOf(*this);
    if (edit == nullptr || pTimeDest == nullptr) {
        return GDT_ERROR;
    }
    *pTimeDest = ToSystemTime(Value());
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew)
{
    QDateTimeEdit* edit = EditOf(*this);
    const QDateTime time = pTimeNew != nullptr ? ToQDateTime(*pTimeNew) : QDateTime();
    if (edit == nullptr || !time.isValid()) {
        return FALSE;
    }
    const QuietChange quiet(m_settingTime);
    edit->setDateTime(time);
    // NotifyChange is silenced here, so m_value has to be stored by hand, or Value() would go on
    // completing the edit with the old hidden parts.
    m_value = std::clamp(time, edit->minimumDateTime(), edit->maximumDateTime());
    return TRUE;
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const
{
    const QDateTimeEdit* edit = EditOf(*this);
    if (edit == nullptr) {
        return 0;
    }
    // A limit that is not set leaves its output untouched, so callers must test the returned flags
    // before reading either time.
    if (pMinRange != nullptr && (m_rangeFlags & GDTR_MIN) != 0) {
        *pMinRange = ToSystemTime(edit->minimumDateTime());
    }
    if (pMaxRange != nullptr && (m_rangeFlags & GDTR_MAX) != 0) {
        *pMaxRange = ToSystemTime(edit->maximumDateTime());
    }
    return m_rangeFlags;
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange)
{
    QDateTimeEdit* edit = EditOf(*this);
    const QDateTime lowest = pMinRange != nullptr ? ToQDateTime(*pMinRange) : QDateTime();
    const QDateTime highest = pMaxRange != nullptr ? ToQDateTime(*pMaxRange) : QDateTime();
    // Both limits are checked before either is applied, so a failed call changes nothing.
    if (edit == nullptr || (pMinRange != nullptr && !lowest.isValid()) ||
        (pMaxRange != nullptr && !highest.isValid())) {
        return FALSE;
    }
    const QuietChange quiet(m_settingTime);
    // Read before the limits move, since the edit shifts its own value to fit them. A value of
    // 2024-05-10 with a new minimum of 2024-06-01 ends as 2024-06-01, without a notification.
    const QDateTime value = Value();
    lowest.isValid() ? edit->setMinimumDateTime(lowest) : edit->clearMinimumDateTime();
    highest.isValid() ? edit->setMaximumDateTime(highest) : edit->clearMaximumDateTime();
    m_value = std::clamp(value, edit->minimumDateTime(), edit->maximumDateTime());
    m_rangeFlags = (lowest.isValid() ? GDTR_MIN : 0) | (highest.isValid() ? GDTR_MAX : 0);
    return TRUE;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    QDateTimeEdit* edit = EditOf(*this);
    if (edit == nullptr) {
        return FALSE;
    }
    const QString format = pxr9::gui::detail::ToQString(pstrFormat);
    // Must be read under the old format, because Value() chooses its sources by the sections on
    // show.
    const QDateTime value = Value();
    const QuietChange quiet(m_settingTime);
    edit->setDisplayFormat(format.isEmpty() ? DefaultFormat(GetStyle()) : QtFormatOf(format));
    // Parts the new format reveals are now read from the edit, so the edit needs the whole time,
    // not just what it showed before.
    edit->setDateTime(value);
    return TRUE;
}
