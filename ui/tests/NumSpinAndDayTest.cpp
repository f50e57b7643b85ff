/*
 * Drives a spin control with its buddy edit and a day-selection dialog through real windows, and
 * reads the results back from them. In the spin tests a simulated notification goes to the frame,
 * and the new value is read from the edit. The dialog test sets the quote server's time before it
 * creates the dialog, checks that the calendar has a latest day but no earliest one, then picks a
 * day and confirms with OK. The server time is shared state, so the test resets it after use.
 */
#include "ui/NumSpinCtrl.h"
#include "ui/SelectDayDlg.h"

#include "marketdata/ServerClock.h"
#include "platform/core/Clock.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/Edit.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::TopLevelFrame;

class NumSpinCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 22), &frame, 10));
        ASSERT_TRUE(
            spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS, CRect(80, 0, 96, 22), &frame, 11));
        spin.SetBuddy(&edit);
    }

    // An arrow click as the up-down control reports it to its parent.
    void Click(int delta)
    {
        // idFrom repeats the id 11 given in Create; a positive delta raises the value, a negative
        // one lowers it.
        NMUPDOWN notify{};
        notify.hdr.hwndFrom = spin.GetSafeHwnd();
        notify.hdr.idFrom = 11;
        notify.hdr.code = UDN_DELTAPOS;
        notify.iDelta = delta;
        frame.SendMessage(WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&notify));
    }

    CString Shown() const
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    TopLevelFrame frame;
    CEdit edit;
    CNumSpinCtrl spin;
};

TEST_F(NumSpinCtrlTest, ArrowClicksStepTheBuddysValueWithinTheRange)
{
    spin.SetRangeAndStep(0, 10, 0.5);
    spin.SetValue(9);
    EXPECT_EQ(Shown(), CString(L"9"));
    // Positions count steps from the minimum: (9 - 0) / 0.5 = 18.
    EXPECT_EQ(spin.GetPos32(), 18);
    Click(1);
    EXPECT_EQ(Shown(), CString(L"9.5"));
    // 9.5 + 0.5 reaches 10, and the second click stays there.
    Click(1);
    Click(1);
    EXPECT_EQ(Shown(), CString(L"10"));
    Click(-1);
    EXPECT_EQ(Shown(), CString(L"9.5"));
}

TEST_F(NumSpinCtrlTest, LargeValuesKeepTheirDigits)
{
    spin.SetRangeAndStep(0, 1e9, 1);
    spin.SetValue(1234567);
    EXPECT_EQ(Shown(), CString(L"1234567"));
    Click(1);
    EXPECT_EQ(Shown(), CString(L"1234568"));
    EXPECT_DOUBLE_EQ(spin.GetValue(), 1234568);
}

TEST(SelectDayDlg, LatestDayIsTheQuoteServersDay)
{
    pxr9::core::ManualClock clock;
    pxr9::marketdata::SetQuoteServerTime(static_cast<std::uint32_t>(pxr9::core::ManualClock::kDefaultWallStart));
    TopLevelFrame owner;
    ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
    CSelectDayDlg dialog;
    dialog.m_day = pxr9::core::ManualClock::kDefaultWallStart - 3 * 86400;
    ASSERT_TRUE(dialog.Create(CSelectDayDlg::kTemplateId, &owner));
    CRect calendar;
    CRect needed;
    CRect ok;
    CRect client;
    dialog.m_calendar.GetWindowRect(&calendar);
    ASSERT_TRUE(dialog.m_calendar.GetMinReqRect(&needed));
    EXPECT_GE(calendar.Height(), needed.Height()) << "six whole weeks show";
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    EXPECT_GE(ok.top, calendar.bottom) << "the buttons stay under the calendar";
    dialog.ScreenToClient(&ok);
    dialog.GetClientRect(&client);
    EXPECT_LE(ok.bottom, client.bottom) << "and inside the dialog";
    SYSTEMTIME minimum{};
    SYSTEMTIME maximum{};
    EXPECT_EQ(dialog.m_calendar.GetRange(&minimum, &maximum) & GDTR_MAX, GDTR_MAX);
    EXPECT_EQ(dialog.m_calendar.GetRange(&minimum, &maximum) & GDTR_MIN, 0u);
    SYSTEMTIME later = maximum;
    // Past the 28th the day becomes 1 and the month moves on, so the day exists in every month: 10
    // March gives 11 March, 28 March gives 1 April.
    later.wDay = static_cast<WORD>(later.wDay + 1 > 28 ? 1 : later.wDay + 1);
    later.wMonth = static_cast<WORD>(later.wDay == 1 ? later.wMonth % 12 + 1 : later.wMonth);
    EXPECT_FALSE(dialog.m_calendar.SetCurSel(&later));

    SYSTEMTIME chosen = maximum;
    // The calendar has no minimum, so a day one year back is accepted.
    chosen.wYear = static_cast<WORD>(chosen.wYear - 1);
    ASSERT_TRUE(dialog.m_calendar.SetCurSel(&chosen));
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    pxr9::marketdata::ResetServerClocksForTesting();
    std::tm local{};
    // The chosen day comes back in m_day as a time value; tm_year counts from 1900 and tm_mon from
    // 0, hence the additions below.
    localtime_r(&dialog.m_day, &local);
    EXPECT_EQ(local.tm_year + 1900, chosen.wYear);
    EXPECT_EQ(local.tm_mon + 1, chosen.wMonth);
    EXPECT_EQ(local.tm_mday, chosen.wDay);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_FALSE(caption.IsEmpty());
}

} // namespace
