/*
 * Checks number entry from the bare rules up to the window that applies them. The first tests call
 * plain functions and value types: formatting and parsing of numbers, the mapping of a range onto
 * spin positions, and the decision on a typed text. The combo box tests then send command messages
 * to a parent frame and look at the text shown, the last accepted text and the messages or handler
 * calls that come out. These notifications are read after the message queue has been pumped.
 */
#include "ui/NumSpinRange.h"
#include "ui/NumericText.h"
#include "ui/TradeComboFilter.h"
#include "ui/TradeCombobox.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::DecideTradeComboEdit;
using pxr9::ui::NumSpinRange;
using pxr9::ui::ShortNumberText;
using pxr9::ui::TradeComboDecision;
using pxr9::ui::TradeComboRules;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;
using Action = TradeComboDecision::Action;

TEST(NumericText, ShortFormKeepsSixDigitsAndLargeIntegers)
{
    const struct
    {
        double value;
        const wchar_t* text;
    } cases[] = {
        {0.1 + 0.2, L"0.3"},     {1.5, L"1.5"},        {99999, L"99999"}, {1234567, L"1234567"},
        {-2500000, L"-2500000"}, {0.000001, L"1e-06"}, {1e16, L"1e+16"},  {0, L"0"},
    };
    // 0.1 + 0.2 is not exactly 0.3 in binary but rounds to it at six digits, while the seven
    // digits of 1234567 are kept because it is an integer; 1e16 goes to exponent form all the
    // same.
    for (const auto& c : cases) {
        EXPECT_EQ(ShortNumberText(c.value), CString(c.text)) << c.value;
    }
    EXPECT_DOUBLE_EQ(pxr9::ui::LeadingNumber(L"  12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(pxr9::ui::LeadingNumber(L"abc"), 0.0);
}

TEST(NumSpinRange, PositionCountIsCappedAndFollowsTheRange)
{
    NumSpinRange range;
    // 99999 steps exceed the cap. The maximum still falls on the last position, and -5, below the
    // minimum, on position 0.
    EXPECT_TRUE(range.SetRangeAndStep(0, 99999, 1));
    EXPECT_EQ(range.PositionCount(), NumSpinRange::kMaxPositions);
    int position = -1;
    ASSERT_TRUE(range.PositionOf(99999, position));
    EXPECT_EQ(position, NumSpinRange::kMaxPositions);
    ASSERT_TRUE(range.PositionOf(-5, position));
    EXPECT_EQ(position, 0);

    EXPECT_TRUE(range.SetRangeAndStep(1, 2, 0.25));
    // (2 - 1) / 0.25 = 4 steps; 1.5 lies (1.5 - 1) / 0.25 = 2 steps up.
    EXPECT_EQ(range.PositionCount(), 4);
    ASSERT_TRUE(range.PositionOf(1.5, position));
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(range.SetRangeAndStep(1, 3, 0)) << "a step of 0 keeps the old count";
    EXPECT_EQ(range.PositionCount(), 4);
    // Equal bounds leave no span to place a value in, so PositionOf reports failure even for 5
    // itself.
    range.SetRangeAndStep(5, 5, 1);
    EXPECT_FALSE(range.PositionOf(5, position));
}

TEST(NumSpinRange, ArrowClicksStopAtTheBounds)
{
    NumSpinRange range;
    // 9.6 + 0.5 = 10.1 is brought back to 10, and 0.2 - 0.5 = -0.3 up to 0. The last check can
    // tell 10 + 1e-10 from 10, since EXPECT_DOUBLE_EQ allows just a few units in the last place.
    range.SetRangeAndStep(0, 10, 0.5);
    EXPECT_DOUBLE_EQ(range.Step(3, 1), 3.5);
    EXPECT_DOUBLE_EQ(range.Step(10, 1), 10);
    EXPECT_DOUBLE_EQ(range.Step(0.2, -1), 0);
    EXPECT_DOUBLE_EQ(range.Step(9.6, 1), 10);
    // Above the maximum by less than the tolerance: left as it is.
    EXPECT_DOUBLE_EQ(range.Step(10 - 0.5 + 1e-10, 1), 10 + 1e-10);
}

TEST(TradeComboFilter, NumericEditsFollowTheRules)
{
    TradeComboRules rules;
    rules.numeric = true;
    rules.decimalPoint = true;
    rules.maxDecimals = 2;
    rules.minimum = 0;
    rules.maximum = 9999;
    const struct
    {
        const wchar_t* typed;
        Action action;
        const wchar_t* text;
    } cases[] = {
        {L"05", Action::ShowAndNotify, L"5"}, {L".", Action::ShowSilently, L"0."},  {L"1.23", Action::Notify, L"1.23"},
        {L"1.234", Action::Reject, L""},      {L"10000", Action::RestoreOnly, L""}, {L"00", Action::Reject, L""},
        {L"00.5", Action::Reject, L""},       {L"0.5", Action::Notify, L"0.5"},     {L"1.2.", Action::Reject, L""},
        {L"12a", Action::Reject, L""},        {L"", Action::Notify, L""},           {L"010000", Action::Reject, L""},
    };
    // "05" loses its zero and is shown again; a lone point becomes "0." without a notification;
    // "1.234" has more than two decimals; "10000" exceeds 9999 and gives RestoreOnly, whereas
    // "010000" is rejected outright.
    for (const auto& c : cases) {
        const TradeComboDecision decision = DecideTradeComboEdit(c.typed, rules);
        EXPECT_EQ(decision.action, c.action) << CString(c.typed).ToUtf8();
        // The text is not compared for the other actions, so their empty strings in the table have
        // no meaning.
        if (c.action == Action::Notify || c.action == Action::ShowAndNotify || c.action == Action::ShowSilently) {
            EXPECT_EQ(decision.text, CString(c.text)) << CString(c.typed).ToUtf8();
        }
    }
}

TEST(TradeComboFilter, DecimalPointRules)
{
    TradeComboRules rules{true, false, 2, 0, 100};
    EXPECT_EQ(DecideTradeComboEdit(L"1.5", rules).action, Action::Reject);
    rules.decimalPoint = true;
    // With no decimals allowed the point is refused although decimalPoint is set; backspace
    // passes, as it is needed for editing.
    rules.maxDecimals = 0;
    EXPECT_FALSE(pxr9::ui::IsTradeComboCharAllowed(L'.', rules));
    EXPECT_TRUE(pxr9::ui::IsTradeComboCharAllowed(L'\b', rules));
    EXPECT_EQ(DecideTradeComboEdit(L"1.", rules).action, Action::Reject);
    rules.minimum = 5;
    // Too small a value gets its own action: 3 < 5 gives RejectThenFocus, where too large a one
    // gave RestoreOnly in the test above.
    EXPECT_EQ(DecideTradeComboEdit(L"3", rules).action, Action::RejectThenFocus);
    EXPECT_EQ(DecideTradeComboEdit(L"abc", TradeComboRules{}).action, Action::Notify) << "filter off";
}

class RecordingHandler : public ITradeComboboxMessageHandler
{
public:
    void OnComboChanged(UINT controlId) override { changes.push_back(controlId); }
    void OnComboKillFocus(UINT controlId) override {}
    std::vector<UINT> changes;
};

TEST(TradeCombobox, SelectionGoesToTheHandlerOrTheParent)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
    CTradeCombobox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 24), &frame, 31));
    combo.AddString(L"0.01");
    combo.AddString(L"0.10");
    combo.m_nChangeMessage = WM_USER + 50;
    combo.SetCurSel(1);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(31, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    Pump();
    EXPECT_EQ(combo.GetLastAcceptedText(), CString(L"0.10"));
    ASSERT_EQ(frame.userMessages.size(), 1u);
    EXPECT_EQ(frame.userMessages[0].first, WM_USER + 50);

    RecordingHandler handler;
    combo.m_pHandler = &handler;
    // With a handler set and the message number cleared, the change goes to the handler, and the
    // frame's count stays at 1.
    combo.m_nChangeMessage = 0;
    combo.SetCurSel(0);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(31, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    Pump();
    EXPECT_EQ(handler.changes, (std::vector<UINT>{31}));
    EXPECT_EQ(frame.userMessages.size(), 1u);
}

TEST(TradeCombobox, RejectedEditsFallBackToTheLastAcceptedText)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
    CTradeCombobox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 24), &frame, 32));
    combo.m_rules = TradeComboRules{true, true, 2, 0, 9999};
    combo.m_nChangeMessage = WM_USER + 51;
    // The text is set first and the edit notification sent after it, so the combo judges the new
    // text.
    const auto edit = [&](const wchar_t* text) {
        combo.SetWindowText(text);
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(32, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    };
    edit(L"12.5");
    edit(L"12.555");
    CString shown;
    combo.GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"12.5"));
    edit(L"05");
    combo.GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"5"));
    Pump();
    // "12.5" and "05" notify; "12.555", with three decimals, does not.
    EXPECT_EQ(frame.userMessages.size(), 2u);
}

TEST(TradeCombobox, ArrowIsADownwardTriangle)
{
    CDC screen;
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateBitmap(20, 10, 1, 32, nullptr);
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 20, 10, RGB(0, 0, 0));
    CTradeCombobox::DrawArrow(memory, CRect(2, 2, 14, 8), RGB(200, 200, 200), RGB(100, 100, 100));
    // (8, 3) lies near the middle of the wide top edge, (2, 7) in the bottom left corner that a
    // triangle pointing down leaves black, and (17, 3) to the right of the rectangle, which ends
    // before x = 14.
    EXPECT_EQ(memory.GetPixel(8, 3), RGB(200, 200, 200));
    EXPECT_EQ(memory.GetPixel(2, 7), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(17, 3), RGB(0, 0, 0));
    // The bitmap has to be deselected before its destructor runs, which happens ahead of the
    // device context's.
    memory.SelectObject(previous);
}

} // namespace
