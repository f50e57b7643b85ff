/*
 * Opens the grid's in-place editors in real windows, feeds them messages and key events, and
 * checks the text they show and what they report to the owner. The first fixture places a bare
 * CInPlaceEdit on a GridOwnerWnd, whose editorItems hold the reported edits. The second puts a
 * CGridCellCombo into a grid, starts the edit with OnEditCell and finds the open list through the
 * cell's edit window. Part of this work waits in the message queue, so the tests pump it after
 * starting an edit and before checks that depend on it.
 */
#include "ui/ComboEdit.h"
#include "ui/GridCellCombo.h"
#include "ui/GridCtrl.h"
#include "ui/InPlaceEdit.h"
#include "ui/InPlaceList.h"
#include "ui/NumSpinCtrl.h"
#include "ui/tests/GridTestSupport.h"

#include "platform/gui/DC.h"
#include "platform/gui/InputState.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using pxr9::ui::testing::GridOwnerWnd;

// Handles the messages waiting in the queue, so that posted work, such as an editor's first
// character, is done before the next check.
void Pump()
{
    pxr9::gui::MessagePump::ProcessPending();
}

CString TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

class GridInPlaceEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 300, 200)));
        owner.SetFocus();
    }

    // Row 3 and column 4 come back in the items the owner records, and 7 is the id the spin's
    // notification carries. The caller owns the object, which outlives its window, so a test can
    // still question an editor that has closed.
    std::unique_ptr<CInPlaceEdit> Open(const wchar_t* initial, UINT firstChar, BOOL spin = FALSE)
    {
        auto editor = std::make_unique<CInPlaceEdit>(&owner, CRect(10, 10, 90, 30), ES_LEFT, 8, 3, 4, CString(initial),
                                                     firstChar, spin, 7);
        // Delivers firstChar: opened with 77 and '5', the editor already reads 5 on return. Limits
        // applied after Open therefore never judge that first character.
        Pump();
        return editor;
    }

    // Sends each character straight to the window as WM_CHAR, without key-down or key-up, so it is
    // handled before the next one goes out and needs no Pump.
    static void Type(CWnd& editor, const wchar_t* keys)
    {
        for (const wchar_t* key = keys; *key != L'\0'; ++key) {
            editor.SendMessage(WM_CHAR, static_cast<WPARAM>(*key), 1);
        }
    }

    // A fixture member outlives the test's local variables, so the editors are destroyed while
    // their parent object still exists.
    GridOwnerWnd owner;
};

// The 1 is in the editor before the limits apply. Then 2, the point, 3 and 4 give 12.34; the 5
// would be a third decimal and x is no number character, so both leave the text as it is.
TEST_F(GridInPlaceEditTest, NumericLimitsShapeWhatIsTyped)
{
    auto editor = Open(L"", '1');
    _GV_EDIT_LIMITS limits;
    limits.bNumeric = 1;
    limits.bDecimalPoint = 1;
    limits.nDecimals = 2;
    editor->ApplyLimits(limits);
    Type(*editor, L"2.345x");
    EXPECT_EQ(TextOf(*editor), L"12.34");
    EXPECT_EQ(editor->GetLastText(), L"12.34");
}

// The 5 replaces the initial 77 on screen, yet the reported item carries 77 again, so an owner
// that stores the reported text changes nothing. Its lParam is 27, the code of the Esc key that
// ended the edit.
TEST_F(GridInPlaceEditTest, EscapeRestoresTheInitialTextAndReportsIt)
{
    auto editor = Open(L"77", '5');
    ASSERT_EQ(TextOf(*editor), L"5");
    editor->SendMessage(WM_CHAR, VK_ESCAPE, 1);
    Pump();
    ASSERT_EQ(owner.editorItems.size(), 1U);
    EXPECT_EQ(owner.editorItems[0].strText, L"77");
    EXPECT_EQ(owner.editorItems[0].lParam, 27);
    EXPECT_EQ(owner.editorItems[0].row, 3);
    EXPECT_EQ(owner.editorItems[0].col, 4);
    EXPECT_EQ(editor->GetSafeHwnd(), nullptr) << "the editor closed";
}

// The 5 that opens the editor replaces 77 and the 6 goes after it, which makes 56. The lParam 13
// is the code of Enter.
TEST_F(GridInPlaceEditTest, EnterReportsTheTypedText)
{
    auto editor = Open(L"77", '5');
    Type(*editor, L"6");
    editor->SendMessage(WM_CHAR, VK_RETURN, 1);
    Pump();
    ASSERT_EQ(owner.editorItems.size(), 1U);
    EXPECT_EQ(owner.editorItems[0].strText, L"56");
    EXPECT_EQ(owner.editorItems[0].lParam, 13);
}

TEST_F(GridInPlaceEditTest, AnEditorStartedByAClickKeepsArrowKeysUnlessCtrlIsHeld)
{
    auto clicked = Open(L"12", VK_LBUTTON);
    clicked->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_TRUE(owner.editorItems.empty());
    // The key state is kept outside the fixture, so Ctrl is released right after the one key
    // press; left down, it would change how later keys and tests behave.
    pxr9::gui::detail::InputState::Get().SetKeyDown(VK_CONTROL, true);
    clicked->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    pxr9::gui::detail::InputState::Get().SetKeyDown(VK_CONTROL, false);
    ASSERT_EQ(owner.editorItems.size(), 1U);
    EXPECT_EQ(owner.editorItems[0].lParam, static_cast<LPARAM>(VK_LEFT));

    // Emptied so that the single item counted below can only come from the second editor.
    owner.editorItems.clear();
    owner.SetFocus();
    auto typed = Open(L"12", '3');
    typed->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(owner.editorItems.size(), 1U) << "an editor started by typing ends on arrows";
}

TEST_F(GridInPlaceEditTest, FocusGoingToTheSpinKeepsTheEditorOpen)
{
    auto editor = Open(L"3", VK_LBUTTON, TRUE);
    ASSERT_NE(editor->GetSpin(), nullptr);
    // The spin is a window of its own, so clicking it takes the focus from the editor. That must
    // not count as leaving the edit: after the pump the focus is back in the editor and nothing
    // has been reported.
    editor->GetSpin()->SetFocus();
    Pump();
    EXPECT_TRUE(owner.editorItems.empty());
    EXPECT_EQ(CWnd::GetFocus(), editor.get());
    // No Pump follows, so the edit has to be reported during the focus change itself.
    owner.SetFocus();
    EXPECT_EQ(owner.editorItems.size(), 1U) << "focus anywhere else ends the edit";
}

// Three steps of 0.5 from 3 would reach 4.5. The value goes to 3.5, then 4, and the third click
// leaves it there, shown as 4 without decimals.
TEST_F(GridInPlaceEditTest, SpinStepsTheValueWithinItsRange)
{
    auto editor = Open(L"3", VK_LBUTTON, TRUE);
    _GV_EDIT_STEP step{0.0, 4.0, 0.5};
    editor->SetSpinRange(step, 3.0);
    // Built by hand and sent to the owner, where an up-down control sends its notifications, so
    // the test needs no mouse. The handle and the id 7 identify the spin it comes from.
    NMUPDOWN up{};
    up.hdr.hwndFrom = editor->GetSpin()->GetSafeHwnd();
    up.hdr.idFrom = 7;
    up.hdr.code = UDN_DELTAPOS;
    up.iDelta = 1;
    for (int click = 0; click < 3; ++click) {
        owner.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&up));
    }
    EXPECT_EQ(TextOf(*editor), L"4") << "held at the highest value";
}

// The editor starts 80 pixels wide at x 10, and 52 letters need more room than that. It has to
// widen, but its right edge may not pass the 300 pixels of the owner.
TEST_F(GridInPlaceEditTest, EditorGrowsWithItsTextButNotBeyondTheParent)
{
    auto editor = Open(L"", 'a');
    Type(*editor, L"bcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    CRect rect;
    editor->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates; without the conversion the right edge could not
    // be compared with the owner's width.
    owner.ScreenToClient(&rect);
    EXPECT_GT(rect.Width(), 80);
    EXPECT_LE(rect.right, 300);
}

TEST_F(GridInPlaceEditTest, OwnerVetoOfAChangeBringsBackTheLastText)
{
    // As a cell does: the limits apply before the first character arrives.
    auto editor =
        std::make_unique<CInPlaceEdit>(&owner, CRect(10, 10, 90, 30), ES_LEFT, 8, 3, 4, CString(), '1', FALSE, 7);
    _GV_EDIT_LIMITS limits;
    limits.bNumeric = 1;
    limits.bAskOwner = 1;
    // With a maximum of 1000, the 12 typed below is within the limits, so only the owner's answer
    // can turn it down.
    limits.dMax = 1000;
    editor->ApplyLimits(limits);
    Pump();
    ASSERT_EQ(TextOf(*editor), L"1");
    // Set only after the 1 has been accepted, which makes 1 the text to fall back to. The answer
    // -1 to this notification is the refusal.
    owner.answers[LVN_LAST] = -1;
    Type(*editor, L"2");
    EXPECT_EQ(TextOf(*editor), L"1");
    ASSERT_FALSE(owner.editorItems.empty());
    EXPECT_EQ(owner.editorItems.back().strText, L"12") << "the owner saw the change it refused";
}

// Combo cells and their drop-down list.
class GridComboTest : public ::testing::Test
{
protected:
    // Builds a 4 by 3 grid with the combo cell at row 2, column 1. Its text 2.50 is deliberately
    // none of the three options, so a list opens with a text but no selection.
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(pxr9::ui::testing::CreateGrid(grid, owner, CRect(0, 0, 400, 300)));
        owner.SetFocus();
        pxr9::ui::testing::FillGrid(grid, 4, 3, 1, 0);
        auto combo = std::make_unique<CGridCellCombo>();
        combo->SetText(L"2.50");
        combo->SetOptions({L"1.00", L"2.00", L"3.00"});
        // Taken before the move, because the grid owns the cell from then on. The pointer is good
        // only while that cell stays in the grid.
        pCombo = combo.get();
        grid.SetCell(2, 1, std::move(combo));
        // No limits are given here, so a list opened from this cell uses the default number rules.
        pCombo->SetNumericEdit(TRUE, nullptr, FALSE, nullptr);
    }

    // The open list, found from the edit part the cell hands out (the list's own field).
    CInPlaceList* OpenList() const
    {
        // Null when the cell hands out no edit window, as with the pick-only style, so callers
        // assert the result before using it.
        CWnd* edit = pCombo->GetEditWnd();
        if (edit == nullptr) {
            return nullptr;
        }
        EXPECT_NE(dynamic_cast<CComboEdit*>(edit), nullptr) << "the cell hands out the list's edit part";
        return dynamic_cast<CInPlaceList*>(edit->GetParent());
    }

    // Members are destroyed in reverse order, so the grid goes before the owner window it was
    // created on.
    GridOwnerWnd owner;
    CGridCtrl grid;
    CGridCellCombo* pCombo = nullptr;
};

// Ending an edit can be asked for by several events in a row. Two calls to EndEdit must raise the
// owner's count by one only, or the same edit would be stored twice.
TEST_F(GridComboTest, ListEndsOnceHoweverOftenItIsEnded)
{
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
    Pump();
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(TextOf(*pList), L"2.50") << "a text not among the options is shown as typed";
    EXPECT_EQ(pList->GetCurSel(), CB_ERR);
    pList->SetWindowText(L"3.00");
    const int before = owner.Count(LVN_ENDLABELEDITW);
    pList->EndEdit();
    pList->EndEdit();
    Pump();
    EXPECT_EQ(owner.Count(LVN_ENDLABELEDITW), before + 1);
    EXPECT_FALSE(pCombo->IsEditing());
}

TEST_F(GridComboTest, EachDropSetsTheDroppedWidthFromTheOptionsAgain)
{
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
    Pump();
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // Closed first, so that the ShowDropDown(TRUE) below is a new drop and measures the options
    // again.
    pList->ShowDropDown(FALSE);
    // Long enough to exceed the width limit in the fonts used, so the expected width is the limit
    // itself and not a text measurement.
    pList->AddString(L"A much longer option than the cell can show, and longer still");
    pList->SetDroppedWidth(10);
    pList->ShowDropDown(TRUE);
    EXPECT_EQ(pList->GetDroppedWidth(), CInPlaceList::kMaxDropWidth) << "widened again, to the 200-pixel limit";
    pList->EndEdit();
    Pump();
}

TEST_F(GridComboTest, TheKeyThatStartsAListIsTypedOverOrAfterTheCellsText)
{
    struct Case
    {
        UINT firstChar;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L'7', L"7"},         // a character replaces the whole text
        {VK_BACK, L"2.5"},    // erases from the end of the text
        {VK_RETURN, L"2.50"}, // keeps the text as it is
        {L'x', L"2.50"},      // a key the cell's number rules refuse keeps the text too
    };
    for (const Case& start : cases) {
        grid.OnEditCell(2, 1, CPoint(-1, -1), start.firstChar);
        Pump();
        auto* pList = OpenList();
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(TextOf(*pList).Str(), std::wstring(start.expected)) << "started by " << start.firstChar;
        pList->EndEdit();
        Pump();
        // Each case has to start from 2.50, whatever the edit that just ended left in the cell.
        pCombo->SetText(L"2.50");
    }
}

// The list's edit field is a window of its own (id 1001, a child of the list) that real keys reach:
// Page Down and Ctrl+arrows go on to the list, which steps its selection once per key, instead of
// moving the caret; other keys edit the text; losing the focus ends the edit once.
TEST_F(GridComboTest, EditFieldPassesPagingAndCtrlArrowsToTheList)
{
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_RETURN);
    Pump();
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // With the drop-down closed, the keys below act on the edit field and the selection alone.
    pList->ShowDropDown(FALSE);
    CComboEdit* edit = pList->GetEditPart();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), static_cast<int>(CComboEdit::kControlId));
    EXPECT_EQ(edit->GetParent(), pList);
    // Key events sent to the Qt widget take the same path as real typing, which a message sent to
    // the CWnd would bypass.
    auto* field = qobject_cast<QLineEdit*>(edit->GetWidget());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(CWnd::FromHandle(edit->GetSafeHwnd()), edit);

    QTest::keyClick(field, Qt::Key_PageDown);
    EXPECT_EQ(pList->GetCurSel(), 2) << "one page down from no selection: the last of three options";
    EXPECT_EQ(TextOf(*pList), L"3.00");
    QTest::keyClick(field, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(pList->GetCurSel(), 1) << "one step, not two";
    // In 2.00 the caret now stands behind the point, where a word step to the left would visibly
    // move it.
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(field->cursorPosition(), 2) << "Ctrl+Left is the list's, not a word step";
    EXPECT_EQ(pList->GetCurSel(), 1);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(TextOf(*pList), L"2.0") << "other keys edit the text";

    const int before = owner.Count(LVN_ENDLABELEDITW);
    owner.SetFocus();
    Pump();
    EXPECT_EQ(owner.Count(LVN_ENDLABELEDITW), before + 1);
    EXPECT_FALSE(pCombo->IsEditing());
}

// The list's edit part hands the key-up of Esc, Tab and Enter to the list (with its repeat count and
// flags) and keeps every other key-up.
TEST(ComboEditTest, HandsTheKeyUpOfEscTabAndEnterToItsList)
{
    pxr9::gui::test::RecordingWnd list;
    ASSERT_TRUE(list.CreateEx(0, nullptr, L"list", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 40), nullptr, 0));
    CComboEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 20), &list, CComboEdit::kControlId));
    struct Case
    {
        UINT key;
        bool handedOver;
    };
    const Case cases[] = {{VK_ESCAPE, true}, {VK_TAB, true}, {VK_RETURN, true}, {'A', false}, {VK_LEFT, false}};
    // A repeat count of 1 in the low word and a value in the bits above, so a key-up passed on
    // with a rebuilt or empty lParam would not match.
    const LPARAM repeatAndFlags = 1 | (0x1C << 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        list.received.clear();
        edit.SendMessage(WM_KEYUP, c.key, repeatAndFlags);
        const auto keyUps = list.Of(WM_KEYUP);
        ASSERT_EQ(keyUps.size(), c.handedOver ? 1U : 0U);
        if (c.handedOver) {
            EXPECT_EQ(keyUps.front().wParam, c.key);
            EXPECT_EQ(keyUps.front().lParam, repeatAndFlags);
        }
    }
    // The child window goes before its parent, so that destroying the list does not take the
    // edit's window along.
    edit.DestroyWindow();
    list.DestroyWindow();
}

// OpenList would find nothing here, as it starts from the edit window. IsEditing is what shows
// that the list did open.
TEST_F(GridComboTest, PickOnlyListHasNoEditWindow)
{
    pCombo->SetStyle(CBS_DROPDOWNLIST);
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
    Pump();
    EXPECT_TRUE(pCombo->IsEditing());
    EXPECT_EQ(pCombo->GetEditWnd(), nullptr);
}

// The first list runs on the rules used when SetNumericEdit got no limits: up to 9999 with two
// decimals. New limits reach a list only when it is opened, so the first edit is ended before the
// second one starts.
TEST_F(GridComboTest, ListTakesTheCellsLimitsOrTwoDecimalsUpTo9999)
{
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
    Pump();
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->m_rules.maximum, 9999.0);
    EXPECT_EQ(pList->m_rules.maxDecimals, 2);
    pList->EndEdit();
    Pump();

    _GV_EDIT_LIMITS limits;
    limits.dMax = 50;
    limits.dMin = 5;
    pCombo->SetNumericEdit(TRUE, &limits, FALSE, nullptr);
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
    Pump();
    // Looked up again, because the earlier pointer belongs to the edit that has ended.
    pList = OpenList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->m_rules.maximum, 50.0);
    EXPECT_EQ(pList->m_rules.minimum, 5.0);
}

TEST_F(GridComboTest, DropButtonShowsOnlyOnAnEditableCellWithRoom)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 200, 40);
    dc.SelectObject(&picture);
    // Paints the picture white before each drawing, or a button left from the previous call would
    // be taken for a new one. The probe is the pixel two in from the right and two down, where a
    // drawn button has its own colour.
    const auto buttonShown = [&](const CRect& rect) {
        dc.FillSolidRect(0, 0, 200, 40, RGB(255, 255, 255));
        pCombo->Draw(&dc, 2, 1, rect, TRUE);
        return dc.GetPixel(rect.right - 2, rect.top + 2) == RGB(0x2A, 0x2A, 0x2B);
    };
    EXPECT_TRUE(buttonShown(CRect(0, 0, 120, 30)));
    EXPECT_FALSE(buttonShown(CRect(0, 0, 10, 30))) << "narrower than a scroll bar";
    EXPECT_FALSE(buttonShown(CRect(0, 0, 120, 10))) << "lower than a scroll bar";
    pCombo->SetStateFlag(GVIS_READONLY, TRUE);
    EXPECT_FALSE(buttonShown(CRect(0, 0, 120, 30))) << "read-only";
    // Lifted again, so that the last check fails to find the button because of the grid's switch
    // and nothing else.
    pCombo->SetStateFlag(GVIS_READONLY, FALSE);
    grid.SetNumericEditing(FALSE);
    EXPECT_FALSE(buttonShown(CRect(0, 0, 120, 30))) << "the grid's numeric editing is off";
}

// Both characters are tried at the end of 2.50. Since a refusal leaves the text alone, the second
// one meets the same text as the first.
TEST_F(GridComboTest, AnEditTheNumberRulesRefuseKeepsTheTextWhileTheListIsOpen)
{
    grid.OnEditCell(2, 1, CPoint(-1, -1), VK_RETURN);
    Pump();
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    for (const wchar_t refused : {L'x', L'7'}) { // a letter; a third decimal
        pList->TypeInEditField(refused);
        Pump();
        EXPECT_EQ(TextOf(*pList).Str(), std::wstring(L"2.50")) << "typed " << static_cast<char>(refused);
    }
}

} // namespace
