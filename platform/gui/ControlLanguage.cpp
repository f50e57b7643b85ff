#include "platform/gui/ControlLanguage.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace pxr9::gui {

namespace {

// Qt's translation of its own words (standard buttons, the stock dialogs) in the locale's
// language; none for English, Qt's own, or when the system has no translation.
void UseQtTranslation(const QLocale& locale)
{
    static std::unique_ptr<QTranslator> installed;
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (QCoreApplication::instance() == nullptr || locale.language() == QLocale::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + locale.name(),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}

CString& PageSuffix()
{
    static CString suffix;
    return suffix;
}

CString PageSuffixOf(const QLocale& locale)
{
    if (locale.language() == QLocale::English)
        return L"_en";
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::TraditionalHanScript)
        return L"_tr";
    return {};
}

} // namespace

CString LocalPageSuffix()
{
    return PageSuffix();
}

void SetControlLanguage(const CString& localeName)
{
    const QLocale locale(QString::fromWCharArray(localeName.GetString()));
    PageSuffix() = PageSuffixOf(locale);
    QLocale::setDefault(locale);
    UseQtTranslation(locale);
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
