#include "platform/gui/ControlLanguage.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>

namespace pxr9::gui {

void SetControlLanguage(const CString& localeName)
{
    const QLocale locale(QString::fromWCharArray(localeName.GetString()));
    QLocale::setDefault(locale);
    // Widgets take their parent's language, or the default when they have none: the windows and
    // the date controls shown already are told here.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* calendar = qobject_cast<QCalendarWidget*>(widget);
        if (widget->isWindow() || calendar != nullptr || qobject_cast<QDateTimeEdit*>(widget) != nullptr) {
            widget->setLocale(locale);
        }
        if (calendar != nullptr) {
            calendar->setFirstDayOfWeek(locale.firstDayOfWeek());
        }
    }
}

} // namespace pxr9::gui
