/*
 * Creates a real date picker under a popup window and checks both directions of its behaviour.
 * Calls such as SetTime, SetRange and SetFormat go in through the Win32-style interface, and their
 * effect is read back either through that interface or from the Qt editor behind it. A change made
 * on the Qt editor takes the opposite path and must arrive at the owner as a DTN_DATETIMECHANGE
 * notification. The fixture builds a fresh owner and picker for each test, so the recorded changes
 * start empty.
 */
#include "platform/gui/DateTimeCtrl.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>

namespace {

using pxr9::gui::test::RecordingWnd;

constexpr UINT kPickerId = 1350;

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    // SYSTEMTIME puts wDayOfWeek before wDay, hence the 0 in third place. A weekday read back as 2
    // was therefore worked out by the control, not echoed from the input.
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

// Keeps the time each DTN_DATETIMECHANGE carried.
class PickerOwner : public RecordingWnd
{
public:
    std::vector<SYSTEMTIME> changes;
    PickerOwner()
    {
        // NMDATETIMECHANGE begins with its NMHDR, so the header pointer can be cast to the whole
        // structure. The time is copied because the list outlives the notification.
        MapNotify(DTN_DATETIMECHANGE, kPickerId, [this](NMHDR* header, LRESULT*) {
            changes.push_back(reinterpret_cast<NMDATETIMECHANGE*>(header)->st);
        });
    }
};

struct DateTimeCtrlTest : ::testing::Test
{
    // Declared before the picker so that it is destroyed after it: the parent outlives its
    // control.
    PickerOwner owner;
    CDateTimeCtrl picker;
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"picker", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        ASSERT_TRUE(
            picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, CRect(10, 10, 200, 40), &owner, kPickerId));
        pxr9::gui::MessagePump::ProcessPending();
    }
    QDateTimeEdit* Edit() const { return qobject_cast<QDateTimeEdit*>(picker.GetWidget()); }
};

TEST_F(DateTimeCtrlTest, SetTimeIsSilentAndGetTimeAnswersItWithTheWeekday)
{
    const SYSTEMTIME wanted = Time(2024, 1, 2, 3, 4, 5);
    ASSERT_TRUE(picker.SetTime(&wanted));
    SYSTEMTIME read{};
    EXPECT_EQ(picker.GetTime(&read), GDT_VALID);
    EXPECT_EQ(read.wYear, 2024);
    EXPECT_EQ(read.wMonth, 1);
    EXPECT_EQ(read.wDay, 2);
    EXPECT_EQ(read.wHour, 3);
    EXPECT_EQ(read.wSecond, 5);
    EXPECT_EQ(read.wDayOfWeek, 2) << "a Tuesday";
    EXPECT_TRUE(owner.changes.empty());
    EXPECT_EQ(Edit()->text(), QStringLiteral("2024-01-02"));

    const SYSTEMTIME impossible = Time(2024, 2, 30);
    EXPECT_FALSE(picker.SetTime(&impossible));
    EXPECT_FALSE(picker.SetTime(nullptr));
}

TEST_F(DateTimeCtrlTest, TheUsersChangeIsReported)
{
    const SYSTEMTIME start = Time(2024, 3, 15);
    picker.SetTime(&start);
    // Goes straight to the Qt editor, bypassing SetTime, which reports nothing. Only the day
    // moves, from 15 to 16, so one notification is due.
    Edit()->setDate(QDate(2024, 3, 16)); // as typing or the calendar does
    ASSERT_EQ(owner.changes.size(), 1u);
    EXPECT_EQ(owner.changes[0].wDay, 16);
}

TEST_F(DateTimeCtrlTest, TheRangeHoldsTheTime)
{
    const SYSTEMTIME lowest = Time(2024, 1, 1);
    const SYSTEMTIME highest = Time(2024, 12, 31, 23, 59, 59);
    ASSERT_TRUE(picker.SetRange(&lowest, &highest));
    const SYSTEMTIME late = Time(2030, 6, 1);
    // June 2030 lies past the upper bound, so the picker must end at December 2024 instead of
    // keeping the value.
    picker.SetTime(&late);
    SYSTEMTIME read{};
    picker.GetTime(&read);
    EXPECT_EQ(read.wYear, 2024);
    EXPECT_EQ(read.wMonth, 12);
    SYSTEMTIME low{};
    SYSTEMTIME high{};
    EXPECT_EQ(picker.GetRange(&low, &high), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(high.wDay, 31);
    // A null bound lifts that side of the range, so only GDTR_MAX comes back.
    ASSERT_TRUE(picker.SetRange(nullptr, &highest));
    EXPECT_EQ(picker.GetRange(&low, &high), GDTR_MAX);
}

TEST_F(DateTimeCtrlTest, WindowsPicturesBecomeQtFormats)
{
    const SYSTEMTIME afternoon = Time(2024, 7, 9, 15, 30, 0);
    picker.SetTime(&afternoon);
    struct Case
    {
        const wchar_t* picture;
        const char* shown;
    };
    // One afternoon time tells the pictures apart: HH gives 15, hh with tt gives 03 and PM, and
    // the single M and d drop the leading zeros of 07 and 09. Quoted separators are literal text.
    const Case cases[] = {
        {L"yyyy'/'MM'/'dd", "2024/07/09"},
        {L"HH':'mm", "15:30"},
        {L"hh':'mm tt", "03:30 PM"},
        {L"yy-M-d", "24-7-9"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(picker.SetFormat(c.picture));
        EXPECT_EQ(Edit()->text(), QString::fromLatin1(c.shown)) << c.shown;
    }
}

} // namespace
