/*
 * Changes the control language at run time and checks that date pickers, calendars, Qt's standard
 * buttons and the suffix of local pages follow it. The language is one setting shared by the whole
 * process, so controls that already exist must change along with those created later. Tests set it
 * before they read any text, and the fixture puts back en_US afterwards so that no test passes its
 * language on to the next.
 */
#include "platform/gui/ControlLanguage.h"

#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/MonthCalCtrl.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QLocale>

namespace {

using pxr9::gui::SetControlLanguage;

class ControlLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"dates", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    }
    void TearDown() override { SetControlLanguage(L"en_US"); }

    // A picker showing Tuesday 2 January 2024 with the weekday's name.
    void MakePicker(CDateTimeCtrl& picker)
    {
        picker.Create(WS_CHILD | WS_VISIBLE | DTS_LONGDATEFORMAT, CRect(0, 0, 260, 26), &owner, 1);
        // The fields not set stay zero, including wDayOfWeek, where zero means Sunday. The picker
        // is still expected to show Tuesday, so the weekday must come from the date itself.
        SYSTEMTIME day{};
        day.wYear = 2024;
        day.wMonth = 1;
        day.wDay = 2;
        picker.SetTime(&day);
    }
    // Reads the text from the Qt widget, so the tests compare what is displayed and not the stored
    // date. The picker must have been created first, as the widget is used without a null check.
    static QString Shown(const CDateTimeCtrl& picker)
    {
        return qobject_cast<QDateTimeEdit*>(picker.GetWidget())->text();
    }

    pxr9::gui::test::RecordingWnd owner;
};

TEST_F(ControlLanguageTest, PickersMadeBeforeAndAfterTheChangeNameTheDayInTheTerminalsLanguage)
{
    SetControlLanguage(L"en_US");
    CDateTimeCtrl before;
    MakePicker(before);
    EXPECT_TRUE(Shown(before).contains(QStringLiteral("Tuesday"))) << Shown(before).toStdString();

    SetControlLanguage(L"zh_CN");
    EXPECT_TRUE(Shown(before).contains(QStringLiteral("星期二"))) << Shown(before).toStdString();
    CDateTimeCtrl after;
    MakePicker(after);
    EXPECT_TRUE(Shown(after).contains(QStringLiteral("星期二"))) << Shown(after).toStdString();

    // Both Chinese locales write this weekday the same way, so this step only shows that the name
    // survives the change. The switch to en_US below is what proves that the second picker follows
    // too.
    SetControlLanguage(L"zh_TW");
    EXPECT_TRUE(Shown(after).contains(QStringLiteral("星期二"))) << Shown(after).toStdString();
    SetControlLanguage(L"en_US");
    EXPECT_TRUE(Shown(after).contains(QStringLiteral("Tuesday"))) << Shown(after).toStdString();
}

TEST_F(ControlLanguageTest, CalendarsTakeTheLanguagesMonthNamesAndFirstDayOfTheWeek)
{
    CMonthCalCtrl calendar;
    calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 200), &owner, 2);
    auto* widget = qobject_cast<QCalendarWidget*>(calendar.GetWidget());
    ASSERT_NE(widget, nullptr);
    SetControlLanguage(L"zh_CN");
    EXPECT_EQ(widget->locale().language(), QLocale::Chinese);
    EXPECT_EQ(widget->locale().monthName(12), QStringLiteral("十二月"));
    // The expected day is asked of QLocale instead of being written out, so the check agrees with
    // whatever locale data Qt carries.
    EXPECT_EQ(widget->firstDayOfWeek(), QLocale(QStringLiteral("zh_CN")).firstDayOfWeek());
    // Two languages whose weeks start on different days.
    SetControlLanguage(L"en_GB");
    // en_GB and en_US share a language but start the week on Monday and Sunday, so the calendar
    // must take the territory into account as well.
    EXPECT_EQ(widget->firstDayOfWeek(), Qt::Monday);
    SetControlLanguage(L"en_US");
    EXPECT_EQ(widget->locale().language(), QLocale::English);
    EXPECT_EQ(widget->firstDayOfWeek(), Qt::Sunday);
    // Only the object exists at this point; its window is created after the language change and
    // must pick up Monday on its own.
    CMonthCalCtrl later;
    SetControlLanguage(L"en_GB");
    later.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 200), &owner, 3);
    EXPECT_EQ(qobject_cast<QCalendarWidget*>(later.GetWidget())->firstDayOfWeek(), Qt::Monday);
}

// Qt's own dialogs (the print set-up, the file, font and colour choosers) speak the language too:
// their standard buttons read as the interface does.
TEST_F(ControlLanguageTest, StandardButtonsReadInTheLanguage)
{
    // A new button box is built on each call, so its text comes from the translation in force at
    // that moment. The mnemonic mark is removed, so "&Cancel" compares equal to "Cancel".
    const auto cancelText = [] {
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    };
    // zh_CN comes again after en_US to check that a translation can be brought back once it has
    // been replaced.
    for (const auto& [locale, cancel] : {std::pair{L"zh_CN", "取消"}, std::pair{L"zh_TW", "取消"},
                                         std::pair{L"en_US", "Cancel"}, std::pair{L"zh_CN", "取消"}}) {
        SetControlLanguage(locale);
        EXPECT_EQ(cancelText(), QString::fromUtf8(cancel)) << QString::fromWCharArray(locale).toStdString();
    }
}

// The local pages follow the language: the traditional and the English files in those languages,
// the simplified ones in simplified Chinese and in a language without pages of its own.
TEST_F(ControlLanguageTest, LocalPagesAreChosenByTheLanguage)
{
    // The territory variants share pages: zh_HK gets the suffix of zh_TW, and en_GB that of en_US.
    // vi_VN falls back to the empty suffix, as zh_CN does.
    const struct
    {
        const wchar_t* locale;
        const wchar_t* suffix;
    } cases[] = {{L"zh_TW", L"_tr"}, {L"en_US", L"_en"}, {L"zh_CN", L""},
                 {L"zh_HK", L"_tr"}, {L"en_GB", L"_en"}, {L"vi_VN", L""}};
    for (const auto& c : cases) {
        SetControlLanguage(c.locale);
        EXPECT_EQ(CString(c.suffix), pxr9::gui::LocalPageSuffix()) << CString(c.locale).ToUtf8();
    }
}

} // namespace
