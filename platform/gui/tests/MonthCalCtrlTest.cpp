/*
 * Checks CMonthCalCtrl against the QCalendarWidget behind it: which selections are reported to the
 * owner, and how a latest day limits them. The owner maps both notification codes in its
 * constructor and stores what arrives, so a test compares the order of codes as well as the days.
 * Picks by the user are imitated on the Qt widget, since selections made through the control are
 * expected to stay silent.
 */
#include "platform/gui/MonthCalCtrl.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>

namespace {

using pxr9::gui::test::RecordingWnd;

constexpr UINT kCalendarId = 2054;

// The third SYSTEMTIME field is the day of the week and stays 0; the day of the month comes
// fourth.
SYSTEMTIME Day(WORD year, WORD month, WORD day)
{
    return SYSTEMTIME{year, month, 0, day, 0, 0, 0, 0};
}

class CalendarOwner : public RecordingWnd
{
public:
    std::vector<std::pair<UINT, WORD>> picks; // (code, day of the month)
    CalendarOwner()
    {
        for (const UINT code : {MCN_SELCHANGE, MCN_SELECT}) {
            MapNotify(code, kCalendarId, [this, code](NMHDR* header, LRESULT*) {
                // NMSELCHANGE begins with its NMHDR, which makes the cast from the header pointer
                // possible.
                picks.emplace_back(code, reinterpret_cast<NMSELCHANGE*>(header)->stSelStart.wDay);
            });
        }
    }
};

struct MonthCalCtrlTest : ::testing::Test
{
    // Declared before the calendar, so it is destroyed after it: members go in reverse order.
    CalendarOwner owner;
    CMonthCalCtrl calendar;
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"calendar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE | MCS_NOTODAY, CRect(7, 7, 370, 200), &owner, kCalendarId));
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(MonthCalCtrlTest, SetCurSelIsSilentAndTheUsersPickIsReported)
{
    const SYSTEMTIME day = Day(2024, 5, 20);
    ASSERT_TRUE(calendar.SetCurSel(&day));
    SYSTEMTIME read{};
    ASSERT_TRUE(calendar.GetCurSel(&read));
    EXPECT_EQ(read.wYear, 2024);
    EXPECT_EQ(read.wMonth, 5);
    EXPECT_EQ(read.wDay, 20);
    EXPECT_EQ(read.wHour, 0);
    // The day passed in had 0 here, so the 1 has to be worked out from the date.
    EXPECT_EQ(read.wDayOfWeek, 1) << "a Monday";
    EXPECT_TRUE(owner.picks.empty());

    auto* widget = qobject_cast<QCalendarWidget*>(calendar.GetWidget());
    widget->setSelectedDate(QDate(2024, 5, 21)); // as the user's click does, with its signal
    // Setting the date on the widget does not emit clicked, so the test emits it to get MCN_SELECT
    // after MCN_SELCHANGE.
    Q_EMIT widget->clicked(QDate(2024, 5, 21));
    EXPECT_EQ(owner.picks, (std::vector<std::pair<UINT, WORD>>{{MCN_SELCHANGE, 21}, {MCN_SELECT, 21}}));
}

TEST_F(MonthCalCtrlTest, DaysAfterTheLatestCannotBeSelected)
{
    const SYSTEMTIME latest = Day(2024, 6, 30);
    // A null first argument leaves the range open at the bottom, and GetRange then reports
    // GDTR_MAX alone.
    ASSERT_TRUE(calendar.SetRange(nullptr, &latest));
    const SYSTEMTIME past = Day(1999, 1, 1);
    const SYSTEMTIME future = Day(2024, 7, 1);
    EXPECT_TRUE(calendar.SetCurSel(&past)) << "no earliest day";
    EXPECT_FALSE(calendar.SetCurSel(&future));
    SYSTEMTIME read{};
    calendar.GetCurSel(&read);
    EXPECT_EQ(read.wYear, 1999);
    SYSTEMTIME low{};
    SYSTEMTIME high{};
    EXPECT_EQ(calendar.GetRange(&low, &high), GDTR_MAX);
    EXPECT_EQ(high.wDay, 30);

    auto* widget = qobject_cast<QCalendarWidget*>(calendar.GetWidget());
    // Goes past SetCurSel straight to the widget, which limits the date by itself: 1 January 2025
    // becomes 30 June 2024.
    widget->setSelectedDate(QDate(2025, 1, 1));
    calendar.GetCurSel(&read);
    EXPECT_EQ(read.wYear, 2024) << "held at the latest day";
    EXPECT_EQ(read.wMonth, 6);
    EXPECT_EQ(read.wDay, 30);
}

} // namespace
