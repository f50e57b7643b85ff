// The formula editor over the K-line store's working list, through the real dialog: a new formula
// is typed, tested and saved; an existing one opens with its fields and saves its changes; every
// refusal of OK leaves the store untouched and sends no notice; the grid's pages, the test's
// status line and focus, the colouring, the inserted functions and colours, and hostile input.

#include "FormulaDialogFixture.h"

#include "formulaui/DialogEDITZBGSHS.h"
#include "formulaui/FormulaColouring.h"
#include "formulaui/FormulaEditorRules.h"
#include "formulaui/KlineDlgCanUsedPeriod.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/Menu.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/AnsweredMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <bit>
#include <functional>

namespace pxr9::formulaui::testing {
namespace {

using Editor = CKlineDlgEditIndecator;
using Step = std::function<void(Editor&)>;

// Drives the formula editor and the insert-function dialog through their modal loops and compares
// the fields shown, the formulas stored and the notices sent. The fixture seeds the working list
// with a sub-chart formula, RSI, and a main-chart one, MA, and its Run opens the editor on a name
// with a list of steps. Button presses are posted messages, so their effect is read in a later
// step or after the loop has ended. Where a second dialog opens above the editor, ModalDriver
// takes over, and its steps return false until the window they wait for is there.
CString Shown(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// The test framework builds a new fixture for every test, so the constructor's two formulas are
// added again each time and a test may change them freely.
class FormulaEditorDialogTest : public FormulaDialogTest
{
protected:
    FormulaEditorDialogTest()
    {
        auto rsi = marketdata::testing::MakeFormula(L"RSI", L"RSI1:SMA(MAX(CLOSE-REF(CLOSE,1),0),N,1);", {{L"n", 6}});
        rsi->m_fixed.maximum[0] = 100;
        rsi->m_fixed.minimum[0] = 2;
        // Not built in, so its name stays editable; the rename and restore tests type another name
        // over it.
        rsi->m_fixed.builtIn = 0;
        rsi->m_fixed.levels[0] = 20;
        rsi->m_fixed.levels[1] = 80;
        // The empty marker is a bit pattern, which bit_cast carries over exactly, where a numeric
        // conversion would give another float. With it in the third slot the editor shows two
        // lines, "20.00;80.00;".
        rsi->m_fixed.levels[2] = std::bit_cast<float>(CFormularContent::kEmptyLevelBits);
        rsi->m_category = L"摆动";
        rsi->m_description = L"相对强弱";
        rsi->ResetPeriodParams();
        // Hands the formula over to the list; `rsi` is empty from here on, so all its fields must
        // be set before.
        Formulas().AddFormula(std::move(rsi));
        marketdata::testing::AddFormula(L"MA", L"MA1:MA(CLOSE,5);");
        Formulas().GetFormula(L"MA")->m_fixed.mainChart = 1;
    }

    // Returns the live list and not a copy, so the tests see what the editor has stored and can
    // alter a formula before opening it.
    static marketdata::FormulaLists& Formulas() { return CData::GetInstance()->GetKLineData().GetFormulas(); }

    // Runs the editor on the name (empty: a new formula); the steps act in turns of its loop.
    static INT_PTR Run(const CString& name, const std::vector<Step>& steps, int commonCount = 0)
    {
        Editor editor;
        editor.m_strEditName = name;
        // Shows up for a new formula; an existing one displays its own category, as RSI does with
        // 摆动.
        editor.m_strKind = L"我的";
        // The number of common sub-chart formulas the editor is told of; it decides whether the
        // common box is locked.
        editor.m_nCommonSubCount = commonCount;
        return RunModal(editor, steps);
    }

    static void Type(CWnd& box, const CString& text) { box.SetWindowText(text); }
    // Posted, so the call returns before the dialog has handled it. A check placed right behind it
    // in the same step would still see the old state.
    static void PressOk(Editor& editor) { editor.PostMessage(WM_FORMULA_OK, IDOK, 0); }
    static void PressCancel(Editor& editor) { editor.PostMessage(WM_FORMULA_CANCEL, IDCANCEL, 0); }
    static void PressTest(Editor& editor) { editor.PostMessage(Editor::WM_EDITOR_TEST, Editor::kTestId, 0); }
    // Asks for a page but does not guarantee it: the editor may refuse and go back, so callers
    // check GridPage in a later step.
    static void ChooseTab(Editor& editor, int tab) { editor.TabBar().SetCurSel(tab); }

    // A new formula with one parameter, ready to save.
    static void TypeNewFormula(Editor& editor)
    {
        // Fills row 0 in the column order name, maximum, minimum, default, giving N a range of 1
        // to 100 and a default of 10. The formula text uses N, so it would fail its test without
        // this row.
        Type(editor.NameBox(), L"MYMA");
        Type(editor.DescriptionBox(), L"我的均线");
        Type(editor.Cell(0, 0), L"N");
        Type(editor.Cell(0, 1), L"100");
        Type(editor.Cell(0, 2), L"1");
        Type(editor.Cell(0, 3), L"10");
        Type(editor.FormulaBox(), L"M:MA(CLOSE,N);");
    }
};

// Follows one save from the typed fields to the stored formula, the count of common formulas and
// the notice.
TEST_F(FormulaEditorDialogTest, SavesANewFormulaIntoTheWorkingListAndTellsTheCharts)
{
    int commonCount = -1;
    Editor editor;
    editor.m_strKind = L"我的";
    // With four common formulas the box comes up checked and disabled, so the new formula is saved
    // as common and the count must rise to 5.
    editor.m_nCommonSubCount = 4;
    editor.m_bCommonTabShown = true;
    const INT_PTR result = RunModal<Editor>(editor, {[](Editor& open) {
                                                EXPECT_EQ(Shown(open), Text(16012));
                                                EXPECT_EQ(Shown(open.KindBox()), CString(L"我的"));
                                                EXPECT_EQ(open.SubChartRadio().GetCheck(), BST_CHECKED);
                                                EXPECT_EQ(open.CommonCheck().GetCheck(), BST_CHECKED);
                                                EXPECT_FALSE(open.CommonCheck().IsWindowEnabled());
                                                EXPECT_FALSE(open.PasswordBox().IsWindowEnabled());
                                                TypeNewFormula(open);
                                                PressOk(open);
                                            }});
    // Read from the dialog object after its loop has ended, since saving writes the new count back
    // into the same member that carried the old one in.
    commonCount = editor.m_nCommonSubCount;
    ASSERT_EQ(result, IDOK);
    const CFormularContent* saved = Formulas().GetFormula(L"MYMA");
    ASSERT_NE(saved, nullptr);
    // Compares pointers: after the save, the editor's formula is the very object in the store, not
    // a copy of it.
    EXPECT_EQ(editor.Formula(), saved);
    EXPECT_EQ(saved->m_text, CString(L"M:MA(CLOSE,N);"));
    EXPECT_EQ(saved->m_description, CString(L"我的均线"));
    EXPECT_EQ(saved->m_category, CString(L"我的"));
    EXPECT_EQ(saved->m_fixed.builtIn, 0);
    EXPECT_EQ(saved->m_fixed.common, 1);
    EXPECT_EQ(saved->m_fixed.mainChart, 0);
    EXPECT_EQ(saved->ParamCount(), 1);
    // The name was typed as N; parameter names are stored in lower case.
    EXPECT_EQ(saved->m_paramNames[0], CString(L"n"));
    EXPECT_EQ(saved->m_fixed.defaults[0], 10.0F);
    EXPECT_EQ(commonCount, 5) << "a new common sub-chart formula";
    EXPECT_EQ(IndicatorNotices(), 1);
}

TEST_F(FormulaEditorDialogTest, OpensAnExistingFormulaWithItsFieldsAndSavesTheChange)
{
    const INT_PTR result = Run(L"RSI", {[](Editor& open) {
                                   EXPECT_EQ(Shown(open.NameBox()), CString(L"RSI"));
                                   EXPECT_EQ(Shown(open.DescriptionBox()), CString(L"相对强弱"));
                                   EXPECT_EQ(Shown(open.KindBox()), CString(L"摆动"));
                                   EXPECT_EQ(Shown(open.LevelsBox()), CString(L"20.00;80.00;"));
                                   EXPECT_EQ(Shown(open.Cell(0, 0)), CString(L"n"));
                                   EXPECT_EQ(Shown(open.Cell(0, 1)), CString(L"100"));
                                   EXPECT_EQ(Shown(open.Cell(0, 2)), CString(L"2"));
                                   EXPECT_EQ(Shown(open.Cell(0, 3)), CString(L"6"));
                                   // RSI has one parameter, so the second row stays blank.
                                   EXPECT_EQ(Shown(open.Cell(1, 0)), CString());
                                   EXPECT_TRUE(open.LevelsBox().IsWindowEnabled());
                                   EXPECT_TRUE(open.SubChartRadio().IsWindowEnabled());
                                   Type(open.Cell(0, 3), L"14");
                                   // Typed with a space and without a closing semicolon, unlike
                                   // the form the editor shows, and still read as the two levels
                                   // 30 and 70.
                                   Type(open.LevelsBox(), L"30; 70");
                                   PressOk(open);
                               }});
    ASSERT_EQ(result, IDOK);
    const CFormularContent* rsi = Formulas().GetFormula(L"RSI");
    EXPECT_EQ(rsi->m_fixed.defaults[0], 14.0F);
    EXPECT_EQ(rsi->m_fixed.levels[0], 30.0F);
    EXPECT_EQ(rsi->m_fixed.levels[1], 70.0F);
    EXPECT_EQ(IndicatorNotices(), 1);
}

TEST_F(FormulaEditorDialogTest, LocksWhatAFormulaMayNotChange)
{
    // Set before the editor opens, because the locks are checked in the first step, without any
    // further action.
    Formulas().GetFormula(L"MA")->m_fixed.builtIn = 1;
    Run(L"MA", {[](Editor& open) {
            EXPECT_EQ(open.MainChartRadio().GetCheck(), BST_CHECKED);
            EXPECT_FALSE(open.LevelsBox().IsWindowEnabled()) << "a main-chart formula draws no lines";
            EXPECT_FALSE(open.MainChartRadio().IsWindowEnabled());
            EXPECT_FALSE(open.SubChartRadio().IsWindowEnabled());
            // The name box is checked for its read-only style and not for being disabled, unlike
            // the radio buttons above.
            EXPECT_NE(open.NameBox().GetStyle() & ES_READONLY, 0u) << "a built-in formula keeps its name";
            PressCancel(open);
        }});
    // A common sub-chart formula is locked common while four or fewer are common.
    Formulas().GetFormula(L"RSI")->m_fixed.common = 1;
    // Tries both sides of the limit: with a count of 4 the box is disabled, with 5 it can be
    // changed.
    for (const auto& [count, locked] : {std::pair{4, true}, std::pair{5, false}}) {
        Run(L"RSI", {[locked = locked](Editor& open) {
                EXPECT_EQ(open.CommonCheck().IsWindowEnabled() == FALSE, locked);
                PressCancel(open);
            }},
            count);
    }
    EXPECT_EQ(IndicatorNotices(), 0);
}

// Every case must leave the dialog open with a message and the store as it was. The second step
// runs in a dialog that survived OK, so reaching it proves the refusal, and its cancel ends the
// loop.
TEST_F(FormulaEditorDialogTest, RefusedSavesLeaveTheStoreAndTheChartsAlone)
{
    struct Case
    {
        const char* what;
        CString editName;
        std::function<void(Editor&)> change;
        int answer; // to the message shown
        UINT message;
    };
    // Each input is wrong in one respect. The path, for example, has 7 characters, fewer than the
    // 11 of the length case, so its message cannot come from the length.
    const Case cases[] = {
        {"empty name", L"", [](Editor& e) { Type(e.NameBox(), L"  "); }, IDOK, 18648},
        {"eleven characters", L"", [](Editor& e) { Type(e.NameBox(), L"ABCDEFGHIJK"); }, IDOK, 18812},
        {"a name that is a path", L"", [](Editor& e) { Type(e.NameBox(), L"../../x"); }, IDOK, 32201},
        {"new name exists", L"", [](Editor& e) { Type(e.NameBox(), L"RSI"); }, IDOK, 18664},
        {"renamed onto another", L"RSI", [](Editor& e) { Type(e.NameBox(), L"MA"); }, IDOK, 18656},
        {"failed test cancelled", L"", [](Editor& e) { Type(e.FormulaBox(), L"M:MA(CLOSE,;"); }, IDCANCEL, 18652},
        // One character over the limit is refused like any longer text (a megabyte-long line only
        // makes the text box's layout slow, which loaded test machines cannot afford).
        {"a text one character over the limit", L"",
         [](Editor& e) { Type(e.FormulaBox(), CString(std::wstring(kMaxFormulaTextLength + 1, L'1').c_str())); }, IDOK,
         32200},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that a change made by one case is not charged to the next.
        const CString rsiText = Formulas().GetFormula(L"RSI")->m_text;
        const std::size_t count = Formulas().GetFormulaNames().size();
        std::vector<CString> told;
        ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
            told.push_back(request.text);
            return c.answer;
        });
        bool stillOpen = false;
        const INT_PTR result = Run(c.editName, {[&c](Editor& open) {
                                                    // Formula() is null for a new formula, which is
                                                    // first filled with valid fields so that the case's
                                                    // change is the sole fault. RSI already has its own
                                                    // fields.
                                                    if (open.Formula() == nullptr) {
                                                        TypeNewFormula(open);
                                                    }
                                                    c.change(open);
                                                    PressOk(open);
                                                },
                                                [&stillOpen](Editor& open) {
                                                    stillOpen = true;
                                                    PressCancel(open);
                                                }});
        EXPECT_EQ(result, IDCANCEL) << c.what;
        EXPECT_TRUE(stillOpen) << c.what;
        // Stops the test before front() is called on an empty vector.
        ASSERT_FALSE(told.empty()) << c.what;
        // Checks the first message, as that is the one that names the reason.
        EXPECT_NE(told.front().Find(Text(c.message)), -1) << c.what;
        EXPECT_EQ(Formulas().GetFormulaNames().size(), count) << c.what;
        EXPECT_EQ(Formulas().GetFormula(L"RSI")->m_text, rsiText) << c.what;
        // Catches a new formula stored under the name that TypeNewFormula typed, for the cases
        // that do not replace that name.
        EXPECT_EQ(Formulas().GetFormula(L"MYMA"), nullptr) << c.what;
    }
    EXPECT_EQ(IndicatorNotices(), 0);
}

// Uses the faulty text of the cancelled case above; the answer to the message is what differs, and
// it turns the refusal into a save.
TEST_F(FormulaEditorDialogTest, SavesAfterAFailedTestWhenTheUserInsists)
{
    ::pxr9::testing::ScopedAnsweredMessages boxes([](const gui::MessageBoxRequest&) { return IDOK; });
    const INT_PTR result = Run(L"", {[](Editor& open) {
                                   TypeNewFormula(open);
                                   Type(open.FormulaBox(), L"M:MA(CLOSE,;");
                                   PressOk(open);
                               }});
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(Formulas().GetFormula(L"MYMA"), nullptr);
    // The text is kept exactly as typed, although it cannot be evaluated.
    EXPECT_EQ(Formulas().GetFormula(L"MYMA")->m_text, CString(L"M:MA(CLOSE,;"));
}

TEST_F(FormulaEditorDialogTest, TheTestShowsItsVerdictAndFocusesTheFault)
{
    struct Case
    {
        const char* what;
        std::function<void(Editor&)> change;
        std::function<CWnd*(Editor&)> focused;
        // Where the test stopped. -1 means no fault; a parameter cell gives ten times the
        // parameter's number plus the cell's column, both counted from 1; a fault in the levels
        // gives 1000 plus the index of the character; a fault in the formula gives the plain index
        // in its text.
        int position;
    };
    // The default of parameter 1 is in column 4, which gives 14. In "20;8a" the letter has index
    // 4, which gives 1004. In "M:MA(CLOSE,N)+;" the plus sign has index 13.
    const Case cases[] = {
        {"sound", [](Editor&) {}, [](Editor& e) -> CWnd* { return &e.FormulaBox(); }, -1},
        {"default out of range", [](Editor& e) { Type(e.Cell(0, 3), L"0"); },
         [](Editor& e) -> CWnd* { return &e.Cell(0, 3); }, 14},
        {"line with a letter", [](Editor& e) { Type(e.LevelsBox(), L"20;8a"); },
         [](Editor& e) -> CWnd* { return &e.LevelsBox(); }, 1004},
        {"formula fault", [](Editor& e) { Type(e.FormulaBox(), L"M:MA(CLOSE,N)+;"); },
         [](Editor& e) -> CWnd* { return &e.FormulaBox(); }, 13},
    };
    for (const Case& c : cases) {
        Run(L"", {[&c](Editor& open) {
                      TypeNewFormula(open);
                      c.change(open);
                      PressTest(open);
                  },
                  [&c](Editor& open) {
                      EXPECT_EQ(open.LastTest().position, c.position) << c.what;
                      // A sound formula shows the fixed text 19512; a fault shows the text of the
                      // test's own result.
                      EXPECT_EQ(open.StatusText(), c.position == -1 ? Text(19512) : open.LastTest().text) << c.what;
                      EXPECT_EQ(Shown(open.StatusLabel()), open.StatusText()) << c.what;
                      // Compares window objects, so the caret must be in exactly the box that
                      // holds the fault, and in the formula box when there is none.
                      EXPECT_EQ(CWnd::GetFocus(), c.focused(open)) << c.what;
                      PressCancel(open);
                  }});
    }
}

// A faulty parameter is focused on its own grid page, whichever page showed when the test ran: the
// cell with the caret holds the faulty value, not the value of the parameter on the other page.
TEST_F(FormulaEditorDialogTest, TheTestFocusesAFaultyParameterOnItsOwnGridPage)
{
    struct Case
    {
        const char* what;
        int faulty;    // parameter index from 0; its default lies below its minimum
        int shownPage; // the page the grid shows when the test runs
        int position;
    };
    // Parameters 2 and 6 both sit in the second row, one on each page, so an editor that focused
    // the right row on the wrong page would be caught. Their default cells give 2 * 10 + 4 = 24
    // and 6 * 10 + 4 = 64.
    const Case cases[] = {
        {"parameter 2 while 5-8 show", 1, 1, 24},
        {"parameter 2 while 1-4 show", 1, 0, 24},
        {"parameter 6 while 1-4 show", 5, 0, 64},
        {"parameter 6 while 5-8 show", 5, 1, 64},
    };
    for (const Case& c : cases) {
        // Every parameter is complete, so the check reaches parameters 5 and 6.
        const auto typeRows = [&c](Editor& open, int page, int rows) {
            for (int row = 0; row < rows; ++row) {
                // Turns page and row into the parameter's index: page 1, row 1 gives 5, which is
                // named P6.
                const int param = page * 4 + row;
                Type(open.Cell(row, 0), CString(L"P") + CString(std::to_wstring(param + 1).c_str()));
                Type(open.Cell(row, 1), L"50");
                Type(open.Cell(row, 2), L"1");
                // The minimum is 1, so a default of 0 is out of range and 5 is within it.
                Type(open.Cell(row, 3), param == c.faulty ? L"0" : L"5");
            }
        };
        Run(L"", {[&](Editor& open) {
                      TypeNewFormula(open);
                      // Replaces the name N by P1 while the formula text still uses N. The
                      // expected positions show that the faulty parameter is reported before the
                      // text.
                      typeRows(open, 0, 4);
                      // The second page opens once all four names of the first are filled in, so
                      // this must follow typeRows.
                      ChooseTab(open, 1);
                  },
                  [&](Editor& open) {
                      // The cells belong to whichever page is showing. Typing before the page has
                      // changed would overwrite parameters 1 and 2, so the test stops here
                      // otherwise.
                      ASSERT_EQ(open.GridPage(), 1) << c.what;
                      typeRows(open, 1, 2);
                      ChooseTab(open, c.shownPage);
                  },
                  [&](Editor& open) {
                      ASSERT_EQ(open.GridPage(), c.shownPage) << c.what;
                      PressTest(open);
                  },
                  [&](Editor& open) {
                      EXPECT_EQ(open.LastTest().position, c.position) << c.what;
                      EXPECT_EQ(open.StatusText(), Text(19492)) << c.what;
                      // Index 5 gives page 5 / 4 = 1 and row 5 % 4 = 1; index 1 gives page 0 and
                      // the same row.
                      EXPECT_EQ(open.GridPage(), c.faulty / 4) << c.what;
                      EXPECT_EQ(open.TabBar().GetCurSel(), c.faulty / 4) << c.what;
                      CEdit& cell = open.Cell(c.faulty % 4, 3);
                      EXPECT_EQ(CWnd::GetFocus(), &cell) << c.what;
                      EXPECT_EQ(Shown(cell), CString(L"0")) << c.what << ": the faulty default has the caret";
                      // The name tells the pages apart, since P2 and P6 appear in the same cell.
                      EXPECT_EQ(Shown(open.Cell(c.faulty % 4, 0)),
                                CString(L"P") + CString(std::to_wstring(c.faulty + 1).c_str()))
                          << c.what;
                      PressCancel(open);
                  }});
    }
}

// One item of the formula box's right-click menu as it was offered.
struct OfferedItem
{
    UINT id;
    CString text;
    bool enabled;
    // Lets a whole menu be compared with its expected list in one check.
    bool operator==(const OfferedItem&) const = default;
};

// Used by the test framework to print the items of a menu that does not match.
std::ostream& operator<<(std::ostream& out, const OfferedItem& item)
{
    return out << item.id << " " << item.text.ToUtf8() << (item.enabled ? " enabled" : " greyed");
}

// Right-clicks the formula box as the user does and chooses `command` from the menu it offers
// (0: dismisses it); answers the items offered.
std::vector<OfferedItem> RightClickFormulaBox(Editor& open, UINT command)
{
    // Filled while the menu is being presented, so it records the state before the chosen command
    // has acted.
    std::vector<OfferedItem> offered;
    // Takes the place of the popup menu: nothing is shown, and the returned command counts as the
    // user's choice. It must stay in scope until the click has been handled.
    gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
        for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
            CString text;
            request.menu->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
            const UINT state = request.menu->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
            const UINT id = request.menu->GetMenuItemID(position);
            offered.push_back({id, text, id != 0 && (state & MF_GRAYED) == 0}); // 0: a separator
        }
        return command;
    });
    auto* box = qobject_cast<QPlainTextEdit*>(open.FormulaBox().GetWidget());
    EXPECT_NE(box, nullptr);
    if (box != nullptr) {
        // Sent to the viewport, because a Qt scroll area such as QPlainTextEdit receives its mouse
        // events there and not on the outer widget.
        QTest::mouseClick(box->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 8));
    }
    // Lets queued messages run, so that the chosen command has been carried out when the caller
    // reads the box.
    gui::MessagePump::ProcessPending();
    return offered;
}

// The edit menu of the formula box: its items in order, each enabled only when it can act (undo
// while a change can be undone, cut, copy and delete with a selection, paste with text to paste,
// select all always), and each choice carried out on the box.
TEST_F(FormulaEditorDialogTest, TheFormulaBoxMenuOffersEachEditCommandWhenItCanAct)
{
    using Box = CAutoRichEditCtrl;
    // Builds the expected menu from the three conditions that vary. Separators have id 0 and an
    // empty text and count as not enabled.
    const auto menu = [](bool undo, bool selection, bool paste) {
        return std::vector<OfferedItem>{
            {Box::kUndoCommand, L"撤销(&U)", undo},
            {0, L"", false},
            {Box::kCutCommand, L"剪切(&T)", selection},
            {Box::kCopyCommand, L"复制(&C)", selection},
            {Box::kPasteCommand, L"粘贴(&P)", paste},
            {Box::kClearCommand, L"删除(&D)", selection},
            {0, L"", false},
            {Box::kSelectAllCommand, L"全选(&A)", true},
        };
    };
    const CString text = L"M:MA(CLOSE,N);";
    // The clipboard is shared by the whole application; text left in it would enable the paste
    // item in the first menu.
    QApplication::clipboard()->clear();
    Run(L"", {[&](Editor& open) {
            TypeNewFormula(open);
            // A caret without a selection, so cut, copy and delete must be greyed. Undo is greyed
            // too, because setting the text from code leaves nothing to undo.
            open.FormulaBox().SetSel(3, 3);
            EXPECT_EQ(RightClickFormulaBox(open, Box::kSelectAllCommand), menu(false, false, false)) << "a fresh box";
            int start = -1;
            int end = -1;
            open.FormulaBox().GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, text.GetLength()) << "select all";

            // Paste is still greyed here, as the menu is recorded before the copy fills the
            // clipboard; the next menu shows it enabled.
            EXPECT_EQ(RightClickFormulaBox(open, Box::kCopyCommand), menu(false, true, false));
            EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdWString(text.GetString())) << "copy";

            EXPECT_EQ(RightClickFormulaBox(open, Box::kClearCommand), menu(false, true, true));
            EXPECT_EQ(Shown(open.FormulaBox()), CString()) << "delete";

            // The deletion has emptied the box, so there is a change to undo but nothing selected.
            EXPECT_EQ(RightClickFormulaBox(open, Box::kUndoCommand), menu(true, false, true));
            EXPECT_EQ(Shown(open.FormulaBox()), text) << "undo";

            // Selects "M:", so the cut leaves "MA(CLOSE,N);" in the box and puts the two
            // characters on the clipboard.
            open.FormulaBox().SetSel(0, 2);
            EXPECT_EQ(RightClickFormulaBox(open, Box::kCutCommand), menu(false, true, true)) << "nothing left to undo";
            EXPECT_EQ(Shown(open.FormulaBox()), text.Mid(2)) << "cut";
            EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("M:"));

            // With the caret at the start, pasting "M:" puts the original text together again.
            open.FormulaBox().SetSel(0, 0);
            RightClickFormulaBox(open, Box::kPasteCommand);
            EXPECT_EQ(Shown(open.FormulaBox()), text) << "paste";

            // The edit commands act on the box however they reach it as commands.
            open.FormulaBox().SendMessage(WM_COMMAND, Box::kSelectAllCommand, 0);
            open.FormulaBox().GetSel(start, end);
            EXPECT_EQ(end - start, text.GetLength()) << "select all as a command";
            open.FormulaBox().SendMessage(WM_COMMAND, Box::kClearCommand, 0);
            EXPECT_EQ(Shown(open.FormulaBox()), CString()) << "delete as a command";
            PressCancel(open);
        }});
}

TEST_F(FormulaEditorDialogTest, TheSecondGridPageFollowsFourNamedParameters)
{
    Run(L"", {[](Editor& open) {
                  TypeNewFormula(open);
                  // Tried with one of the four names filled in. The refusal must also set the tab
                  // bar back, or it would show a page other than the grid's.
                  ChooseTab(open, 1);
              },
              [](Editor& open) {
                  EXPECT_EQ(open.GridPage(), 0) << "three name cells are empty";
                  EXPECT_EQ(open.TabBar().GetCurSel(), 0);
                  EXPECT_EQ(Shown(open.Cell(0, 0)), CString(L"N"));
                  for (int row = 1; row < 4; ++row) {
                      Type(open.Cell(row, 0), CString(L"P") + CString(std::to_wstring(row).c_str()));
                  }
                  ChooseTab(open, 1);
              },
              [](Editor& open) {
                  EXPECT_EQ(open.GridPage(), 1);
                  EXPECT_EQ(Shown(open.Cell(0, 0)), CString());
                  // Typed on the second page and looked for again after a visit to the first,
                  // which proves that each page's values survive while the other one shows.
                  Type(open.Cell(0, 0), L"Q5");
                  ChooseTab(open, 0);
              },
              [](Editor& open) {
                  EXPECT_EQ(open.GridPage(), 0);
                  EXPECT_EQ(Shown(open.Cell(0, 0)), CString(L"N"));
                  EXPECT_EQ(Shown(open.Cell(3, 0)), CString(L"P3"));
                  ChooseTab(open, 1);
              },
              [](Editor& open) {
                  EXPECT_EQ(Shown(open.Cell(0, 0)), CString(L"Q5"));
                  PressCancel(open);
              }});
}

TEST_F(FormulaEditorDialogTest, AFormulaStoredEncryptedOpensEmptyAndIsNeverRewritten)
{
    // The lock field alone marks the formula as encrypted. Its m_text stays filled in the store,
    // so the empty box comes from the editor's own decision.
    Formulas().GetFormula(L"RSI")->m_lockText2 = L"sealed";
    const CString text = Formulas().GetFormula(L"RSI")->m_text;
    const INT_PTR result = Run(L"RSI", {[](Editor& open) {
                                            EXPECT_EQ(Shown(open.FormulaBox()), CString());
                                            // OK on the empty box must not end the dialog; a save
                                            // here would replace the stored text with nothing.
                                            PressOk(open);
                                        },
                                        [](Editor& open) { PressCancel(open); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Formulas().GetFormula(L"RSI")->m_text, text);
    EXPECT_EQ(IndicatorNotices(), 0);
}

TEST_F(FormulaEditorDialogTest, ColoursTheTextByTokenKindAsItIsTyped)
{
    Run(L"", {[](Editor& open) {
                  TypeNewFormula(open); // "M:MA(CLOSE,N);" with the parameter N
              },
              [](Editor& open) {
                  // In "M:MA(CLOSE,N);" index 0 is the output, 1 the colon, 2 the start of MA and
                  // 11 the parameter. A parameter shares the colour of functions, kind 3.
                  CRichEditFormular& box = open.FormulaBox();
                  EXPECT_EQ(box.GetCharColor(0), TokenKindColour(2)) << "the declared output";
                  EXPECT_EQ(box.GetCharColor(1), TokenKindColour(1)) << "the colon";
                  EXPECT_EQ(box.GetCharColor(2), TokenKindColour(3)) << "a function";
                  EXPECT_EQ(box.GetCharColor(11), TokenKindColour(3)) << "the parameter";
                  // The closing bracket is missing, so the text cannot be analysed; index 2 still
                  // shows the function colour from before.
                  Type(box, L"M:MA(CLOSE,N");
                  EXPECT_EQ(box.GetCharColor(2), TokenKindColour(3)) << "a text that fails keeps its colours";
                  // Index 2 is now the digit 5. Its colour changes from kind 3 to kind 0, so a
                  // valid text is coloured afresh.
                  Type(box, L"M:5;");
                  EXPECT_EQ(box.GetCharColor(2), TokenKindColour(0)) << "a number";
                  PressCancel(open);
              }});
}

TEST_F(FormulaEditorDialogTest, AParameterNamedLikeAFunctionStopsTheColouringWithAMessage)
{
    std::vector<CString> told;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });
    Run(L"", {[](Editor& open) {
            TypeNewFormula(open);
            Type(open.Cell(0, 0), L"MA");
            // The text does not use MA, so the clash of the parameter's name with the function is
            // enough to bring up the message.
            Type(open.FormulaBox(), L"M:CLOSE;");
            PressCancel(open);
        }});
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), Text(kParamRefusedForColouring));
}

TEST_F(FormulaEditorDialogTest, TheHelpTipShowsTheFunctionUnderTheMouse)
{
    struct Case
    {
        int index;
        std::vector<CString> lines; // empty: hidden
    };
    // Index 3 is the A of MA and index 6 the L of CLOSE, so a position inside a word finds the
    // whole word.
    const Case cases[] = {
        {3, {L"MA(X,N)", L"简单移动平均"}}, {6, {L"CLOSE", L"收盘价"}}, {0, {}}, // the output's own name is no function
    };
    Run(L"", {[&cases](Editor& open) {
            CRichEditFormular& box = open.FormulaBox();
            Type(box, L"M:MA(CLOSE,5);");
            box.SetFocus();
            const CPoint first = box.PosFromChar(0);
            box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.x + 1, first.y + 4)); // the first move makes the tip
            ASSERT_NE(box.Tip().GetSafeHwnd(), nullptr);
            for (const Case& c : cases) {
                // Clears the tip left by the previous case, so that stale lines cannot satisfy the
                // check.
                HideTipWnd(&box.Tip());
                const CPoint at = box.PosFromChar(c.index);
                box.Tip().ShowWindow(SW_SHOWNA); // shown from an earlier word: a move elsewhere hides it
                // The offsets of 2 and 4 pixels move the point from the character's corner into
                // the character itself.
                box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 2, at.y + 4));
                if (c.lines.empty()) {
                    EXPECT_FALSE(box.Tip().IsWindowVisible()) << c.index;
                } else {
                    EXPECT_EQ(box.Tip().Lines(), c.lines) << c.index;
                }
            }
            PressCancel(open);
        }});
}

TEST_F(FormulaEditorDialogTest, TheUsablePeriodsButtonChoosesThePeriodsTheFormulaIsSavedWith)
{
    using pxr9::testing::ModalDriver;
    // Each run clicks the editor's button, clears two boxes in the periods dialog and ends it with
    // `ending`, then saves the formula.
    const auto run = [this](UINT ending) {
        Editor editor;
        editor.m_strEditName = L"RSI";
        // The steps are tried until they return true, so each first looks for its dialog and
        // returns false while it is not yet there.
        ModalDriver driver({[] {
                                Editor* open = ModalDriver::Find<Editor>();
                                if (open == nullptr)
                                    return false;
                                // The indicator editor offers the button below its others.
                                EXPECT_TRUE(open->SkinButton(Editor::kUsablePeriodsId).IsWindowVisible());
                                EXPECT_EQ(Shown(open->SkinButton(Editor::kUsablePeriodsId)), Text(16084));
                                // Posted and not sent: the handler opens the periods dialog
                                // modally, and a direct call would not return until that dialog
                                // had closed, holding up the step meant to drive it.
                                open->PostMessage(WM_COMMAND, MAKEWPARAM(Editor::kUsablePeriodsId, BN_CLICKED));
                                return true;
                            },
                            [ending] {
                                auto* periods = ModalDriver::Find<CKlineDlgCanUsedPeriod>();
                                if (periods == nullptr)
                                    return false;
                                EXPECT_EQ(periods->CheckBox(1).GetCheck(), BST_CHECKED) << "the formula's periods";
                                EXPECT_EQ(periods->CheckBox(4).GetCheck(), BST_UNCHECKED);
                                periods->CheckBox(0).SetCheck(BST_UNCHECKED);
                                periods->CheckBox(9).SetCheck(BST_UNCHECKED);
                                periods->PostMessage(WM_COMMAND, ending);
                                return true;
                            },
                            [] {
                                Editor* open = ModalDriver::Find<Editor>();
                                // The editor exists all the time, so finding it is not enough; the
                                // periods dialog must also be gone before OK is pressed.
                                if (open == nullptr || ModalDriver::Find<CKlineDlgCanUsedPeriod>() != nullptr)
                                    return false;
                                PressOk(*open);
                                return true;
                            }});
        return editor.DoModal();
    };
    // The pointer is kept over both runs, so the checks rely on a save that updates the stored
    // formula in place.
    std::uint8_t* stored = Formulas().GetFormula(L"RSI")->m_fixed.usablePeriods;
    // One period is switched off beforehand, to show that the dialog starts from the formula's own
    // values and that saving keeps a box nobody touched.
    stored[4] = 0;
    // The cancelled run comes first, while periods 0 and 9 are still on; IDOK is the editor's
    // result here, since the formula is saved in both runs.
    ASSERT_EQ(run(IDCANCEL), IDOK);
    EXPECT_EQ(stored[0], 1) << "a cancelled choice changes nothing";
    EXPECT_EQ(stored[9], 1);
    EXPECT_EQ(stored[4], 0);
    ASSERT_EQ(run(IDOK), IDOK);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[9], 0);
    EXPECT_EQ(stored[1], 1);
    EXPECT_EQ(stored[4], 0);
}

TEST_F(FormulaEditorDialogTest, RestoreDefaultsShowsTheStoredFormulaAgain)
{
    Run(L"RSI", {[](Editor& open) {
                     CPngButtonEx& restore = open.SkinButton(Editor::kRestoreDefaultsId);
                     EXPECT_TRUE(restore.IsWindowVisible());
                     EXPECT_TRUE(restore.IsWindowEnabled());
                     EXPECT_EQ(Shown(restore), Text(16144));
                     Type(open.NameBox(), L"RSX");
                     Type(open.DescriptionBox(), L"typed");
                     Type(open.Cell(0, 3), L"9");
                     Type(open.LevelsBox(), L"1;");
                     Type(open.FormulaBox(), L"X:CLOSE;");
                     // Both radio buttons are set, as checking one from code is not relied upon to
                     // clear the other.
                     open.MainChartRadio().SetCheck(BST_CHECKED);
                     open.SubChartRadio().SetCheck(BST_UNCHECKED);
                     open.CommonCheck().SetCheck(BST_CHECKED);
                     pxr9::ui::testing::Click(restore, 5, 5);
                 },
                 [](Editor& open) {
                     // Looks at the fields in a new step, after the click has taken effect, and
                     // then saves, so that the store is checked against the restored values and
                     // not the typed ones.
                     EXPECT_EQ(Shown(open.NameBox()), CString(L"RSI"));
                     EXPECT_EQ(Shown(open.DescriptionBox()), CString(L"相对强弱"));
                     EXPECT_EQ(Shown(open.Cell(0, 3)), CString(L"6"));
                     EXPECT_EQ(Shown(open.LevelsBox()), CString(L"20.00;80.00;"));
                     EXPECT_EQ(Shown(open.FormulaBox()), CString(L"RSI1:SMA(MAX(CLOSE-REF(CLOSE,1),0),N,1);"));
                     EXPECT_EQ(open.MainChartRadio().GetCheck(), BST_UNCHECKED);
                     EXPECT_EQ(open.SubChartRadio().GetCheck(), BST_CHECKED);
                     EXPECT_EQ(open.CommonCheck().GetCheck(), BST_UNCHECKED);
                     PressOk(open);
                 }});
    // The name typed before the restore must not have created a formula.
    EXPECT_EQ(Formulas().GetFormula(L"RSX"), nullptr);
    EXPECT_EQ(Formulas().GetFormula(L"RSI")->m_description, CString(L"相对强弱"));
    EXPECT_FLOAT_EQ(Formulas().GetFormula(L"RSI")->m_fixed.defaults[0], 6.0f);
    Run(L"", {[](Editor& open) {
            EXPECT_FALSE(open.SkinButton(Editor::kRestoreDefaultsId).IsWindowEnabled()) << "a new formula has none";
            PressCancel(open);
        }});
}

TEST_F(FormulaEditorDialogTest, InsertsTheChosenFunctionAndColour)
{
    struct Case
    {
        const wchar_t* function;
        const wchar_t* inserted;
    };
    // The first text is searched for in the tree, the second expected in the box. MA is inserted
    // as listed, while PARTLINE and RGB are inserted with an argument pattern that their listed
    // names lack.
    const Case cases[] = {
        {L"MA(X,N)", L"MA(X,N)"},
        {L"PARTLINE", L"PARTLINE(PRICE,COND1,COLOR1,COND2,COLOR2...)"},
        {L"RGB", L"RGB(r , g, b)"},
    };
    for (const Case& c : cases) {
        using pxr9::testing::ModalDriver;
        CString inserted;
        Editor editor;
        ModalDriver driver({[] {
                                Editor* open = ModalDriver::Find<Editor>();
                                if (open != nullptr) {
                                    open->PostMessage(Editor::WM_EDITOR_INSERT_FUNCTION, Editor::kInsertFunctionId, 0);
                                }
                                return open != nullptr;
                            },
                            [&c] {
                                auto* chooser = ModalDriver::Find<CDialogEDITZBGSHS>();
                                if (chooser == nullptr) {
                                    return false;
                                }
                                CTreeCtrl& tree = chooser->Tree();
                                for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item != nullptr;
                                     item = tree.GetNextSiblingItem(item)) {
                                    // The match must start at 0 and run up to the dashes, so an
                                    // entry such as EMA(X,N)--- would not be taken for MA(X,N),
                                    // which it contains at index 1.
                                    if (tree.GetItemText(item).Find(CString(c.function) + L"---") == 0) {
                                        tree.SelectItem(item);
                                    }
                                }
                                chooser->PostMessage(WM_FORMULA_OK, IDOK, 0);
                                return true;
                            },
                            [&inserted] {
                                Editor* open = ModalDriver::Find<Editor>();
                                // The chooser has closed and the editor has inserted the call.
                                if (open == nullptr || ModalDriver::Find<CDialogEDITZBGSHS>() != nullptr ||
                                    Shown(open->FormulaBox()).IsEmpty()) {
                                    // Tried again until the chooser has gone and the text has
                                    // arrived; cancelling the editor earlier would leave
                                    // `inserted` empty.
                                    return false;
                                }
                                inserted = Shown(open->FormulaBox());
                                PressCancel(*open);
                                return true;
                            }});
        editor.DoModal();
        EXPECT_EQ(inserted, CString(c.inserted));
    }
    // Answers the colour dialog with red 0x12, green 0x34 and blue 0x56, and has to live until the
    // Run below has finished.
    gui::ScopedColorDialogPresenter colours([](const gui::ColorDialogRequest&, COLORREF& chosen) {
        chosen = RGB(0x12, 0x34, 0x56);
        return IDOK;
    });
    CString withColour;
    Run(L"", {[](Editor& open) {
                  Type(open.FormulaBox(), L"M:CLOSE");
                  // Puts the caret behind the seven characters of "M:CLOSE", where the colour is
                  // to be inserted.
                  open.FormulaBox().SetSel(7, 7);
                  open.PostMessage(Editor::WM_EDITOR_INSERT_COLOUR, Editor::kInsertColourId, 0);
              },
              [&withColour](Editor& open) {
                  withColour = Shown(open.FormulaBox());
                  PressCancel(open);
              }});
    // A COLORREF keeps blue in its highest used byte, so the hexadecimal digits read blue, green,
    // red: 56, 34, 12. The editor puts the comma in front itself.
    EXPECT_EQ(withColour, CString(L"M:CLOSE,COLOR563412"));
}

} // namespace
} // namespace pxr9::formulaui::testing

namespace pxr9::formulaui::testing {
namespace {

using InsertFunctionDialogTest = FormulaDialogTest;

// Collects the direct children in the order the tree shows them; a parent without children gives
// an empty vector.
std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<CString> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        texts.push_back(tree.GetItemText(item));
    }
    return texts;
}

TEST_F(InsertFunctionDialogTest, ListsTheFunctionsSortedAndByCategoryAndOffersOnlyFunctions)
{
    std::vector<CString> told;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });
    CDialogEDITZBGSHS dialog;
    const INT_PTR result = RunModal<CDialogEDITZBGSHS>(
        dialog, {[](CDialogEDITZBGSHS& open) {
            CTreeCtrl& tree = open.Tree();
            std::vector<HTREEITEM> roots;
            for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
                roots.push_back(root);
            }
            // Stops the step on another count, because roots are addressed by index up to 13
            // below.
            ASSERT_EQ(roots.size(), 14u) << "all functions and the 13 categories";
            const std::vector<CString> all = Children(tree, roots[0]);
            EXPECT_EQ(all.size(), 214u);
            EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
            const std::vector<CString> constants = Children(tree, roots[10]);
            ASSERT_EQ(constants.size(), 75u);
            // FINANCE(14) stands before FINANCE(13), so a category keeps the order of its table,
            // unlike the sorted first root.
            EXPECT_EQ(constants[50].Find(L"FINANCE(14)"), 0) << "table order";
            EXPECT_EQ(constants[52].Find(L"FINANCE(13)"), 0);
            EXPECT_TRUE(Children(tree, roots[13]).empty()) << "the distribution functions are listed nowhere";

            tree.SelectItem(roots[3]); // a category
            EXPECT_FALSE(open.OkButton().IsWindowEnabled());
            // A double click made by hand and sent directly, so the dialog has reacted to it
            // before the next line. On a category it must not close the dialog.
            NMHDR doubleClick{tree.GetSafeHwnd(), CDialogEDITZBGSHS::kTreeId, NM_DBLCLK};
            open.SendMessage(WM_NOTIFY, CDialogEDITZBGSHS::kTreeId, reinterpret_cast<LPARAM>(&doubleClick));
            const HTREEITEM function = tree.GetChildItem(roots[3]);
            // Selecting a function enables OK again and fills the help box, both of which are
            // checked before OK is posted.
            tree.SelectItem(function);
            EXPECT_TRUE(open.OkButton().IsWindowEnabled());
            CString help;
            open.HelpBox().GetWindowText(help);
            EXPECT_NE(help.Find(L"用法"), -1);
            open.PostMessage(WM_FORMULA_OK, IDOK, 0);
        }});
    EXPECT_EQ(result, IDOK) << "the double click on a category did not end it; OK on a function did";
    // IDOK alone would not show what ended the dialog; the selection does, as it holds the first
    // function of the category and not the category's name.
    EXPECT_EQ(dialog.m_strSelection.Find(L"BACKSET(X,N)---"), 0);
    EXPECT_TRUE(told.empty());
}

} // namespace
} // namespace pxr9::formulaui::testing
