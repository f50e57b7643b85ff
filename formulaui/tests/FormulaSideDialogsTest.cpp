// The small formula dialogs: the notes box (read-only unless asked, caption by its use, OK hands
// back the text), the password prompt (only the exact password opens; a wrong one is told and
// the prompt stays) and the number boxes' typing.

#include "FormulaDialogFixture.h"

#include "formulaui/DialogGSGLMM.h"
#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/FloatEdit.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/AnsweredMessages.h"

#include <functional>

namespace pxr9::formulaui::testing {
namespace {

// Reads the text through the window itself, so it serves dialog captions, labels and edit boxes
// alike.
CString Shown(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

using NotesDialogTest = FormulaDialogTest;

// Runs the same box for its three uses. The first two cases share a caption and differ only in
// being read-only, the last two differ only in the caption, so the two settings are shown not to
// depend on each other.
TEST_F(NotesDialogTest, ShowsTheTextReadOnlyOrForEditingUnderTheCaptionOfItsUse)
{
    struct Case
    {
        const char* what;
        BYTE readOnly;
        int caption;
        UINT captionText;
    };
    const Case cases[] = {
        {"the chart's usage notes", 1, CDialogLOGGSSM::kExplanationCaption, 16096},
        {"the editor's explanation", 0, CDialogLOGGSSM::kExplanationCaption, 16096},
        {"the editor's parameter notes", 0, CDialogLOGGSSM::kParamNotesCaption, 16080},
    };
    for (const Case& c : cases) {
        CDialogLOGGSSM dialog;
        dialog.m_strText = L"MACD: 用法\nDIF 上穿 DEA 买入";
        dialog.m_bReadOnly = c.readOnly;
        dialog.m_nCaption = c.caption;
        const INT_PTR result =
            RunModal<CDialogLOGGSSM>(dialog, {[&](CDialogLOGGSSM& open) {
                                         EXPECT_EQ(Shown(open), Text(c.captionText)) << c.what;
                                         // Two empty texts would also compare equal, so this makes
                                         // sure that the caption check above has compared real
                                         // words.
                                         EXPECT_FALSE(Text(c.captionText).IsEmpty());
                                         EXPECT_EQ(Shown(open.TextBox()), dialog.m_strText) << c.what;
                                         // The style bit is turned into a yes or no before it is
                                         // compared, because ES_READONLY is a mask and readOnly
                                         // holds 0 or 1.
                                         EXPECT_EQ((open.TextBox().GetStyle() & ES_READONLY) != 0, c.readOnly != 0)
                                             << c.what;
                                         // ES_READONLY keeps the user from typing but does not
                                         // stop SetWindowText, so the text handed back by OK can
                                         // be checked in the read-only case too.
                                         open.TextBox().SetWindowText(L"edited");
                                         // OK reaches this dialog as its own message
                                         // WM_FORMULA_OK, not as a WM_COMMAND. It is posted, so
                                         // the step is over before the dialog handles it.
                                         open.PostMessage(WM_FORMULA_OK, IDOK, 0);
                                     }});
        EXPECT_EQ(result, IDOK) << c.what;
        EXPECT_EQ(dialog.m_strText, CString(L"edited")) << c.what;
    }
}

TEST_F(NotesDialogTest, CancelKeepsTheText)
{
    CDialogLOGGSSM dialog;
    dialog.m_strText = L"kept";
    dialog.m_bReadOnly = 0;
    const INT_PTR result = RunModal<CDialogLOGGSSM>(dialog, {[](CDialogLOGGSSM& open) {
                                                        // The box is changed first, so that a cancel which
                                                        // copied the box back into m_strText would be
                                                        // noticed.
                                                        open.TextBox().SetWindowText(L"thrown away");
                                                        open.PostMessage(WM_FORMULA_CANCEL, IDCANCEL, 0);
                                                    }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.m_strText, CString(L"kept"));
}

using PasswordDialogTest = FormulaDialogTest;

// One dialog goes through all the attempts: "secret7" and "Secret7 " with a trailing blank are
// refused, then "Secret7" ends it with IDOK. That makes two messages in all.
TEST_F(PasswordDialogTest, OpensOnlyForTheExactPassword)
{
    std::vector<CString> told;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });
    CDialogGSGLMM dialog;
    dialog.m_strExpected = L"Secret7";
    // Filled by the step after the first refusal, when the focus must be in the password box again
    // for the next try.
    bool focusBack = false;
    const auto typeAndConfirm = [](const wchar_t* typed) {
        return [typed](CDialogGSGLMM& open) {
            open.PasswordBox().SetWindowText(typed);
            // Sent, not posted: the check of the password and the answered message box are
            // finished when the step returns, so the next step sees the prompt as the refusal left
            // it.
            open.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
    };
    const INT_PTR result = RunModal<CDialogGSGLMM>(
        dialog, {[this](CDialogGSGLMM& open) {
                     EXPECT_EQ(Shown(open), Text(16416));
                     EXPECT_EQ(Shown(*open.GetDlgItem(CDialogGSGLMM::kLabelId)), Text(16420));
                     EXPECT_EQ(CWnd::GetFocus(), &open.PasswordBox());
                     EXPECT_NE(open.PasswordBox().GetStyle() & ES_PASSWORD, 0u);
                 },
                 typeAndConfirm(L"secret7"), // letter case counts
                 [&focusBack](CDialogGSGLMM& open) { focusBack = CWnd::GetFocus() == &open.PasswordBox(); },
                 typeAndConfirm(L"Secret7 "), typeAndConfirm(L"Secret7")});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(focusBack);
    // Stops the test here if the count is wrong, since told[0] may not be read from an empty list.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], Text(18708));
    EXPECT_FALSE(Text(18708).IsEmpty());
}

// The right password is in the box, and cancel still gives IDCANCEL: what was typed does not count
// unless it is confirmed.
TEST_F(PasswordDialogTest, CancelKeepsTheFormulaClosed)
{
    CDialogGSGLMM dialog;
    dialog.m_strExpected = L"x";
    const INT_PTR result =
        RunModal<CDialogGSGLMM>(dialog, {[](CDialogGSGLMM& open) {
                                    open.PasswordBox().SetWindowText(L"x");
                                    open.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                }});
    EXPECT_EQ(result, IDCANCEL);
}

// Puts the number box into a real top-level frame, because it is tested through the window
// messages it receives.
class FloatEditTest : public FormulaDialogTest
{
protected:
    FloatEditTest()
    {
        EXPECT_TRUE(frame.Create(CRect(0, 0, 200, 60)));
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(4, 4, 150, 26), &frame, 995));
        // Counts the refusals instead of sounding them, so a test can tell a refused key from one
        // that was accepted.
        edit.m_refusedKeySound = [this] { ++beeps; };
    }

    // Sends each character straight to the box as a WM_CHAR with repeat count 1, so neither the
    // focus nor a key-down message is involved.
    void Type(const wchar_t* keys)
    {
        for (const wchar_t* key = keys; *key != 0; ++key) {
            edit.SendMessage(WM_CHAR, *key, 1);
        }
    }

    ui::testing::TopLevelFrame frame;
    // Declared after the frame, so it is destroyed before its parent.
    CFloatEdit edit;
    int beeps = 0;
};

// Of "-1.5." only the second point is refused, which is one beep; "x", "+" and the blank add three
// more and make four.
TEST_F(FloatEditTest, TypingKeepsASignedDecimalAndBeepsAtTheRest)
{
    Type(L"-1.5.");
    EXPECT_EQ(Shown(edit), CString(L"-1.5"));
    EXPECT_EQ(beeps, 1);
    Type(L"x+ ");
    EXPECT_EQ(Shown(edit), CString(L"-1.5"));
    EXPECT_EQ(beeps, 4);
    // Backspace arrives as character 8 and must pass the filter although it is no digit. It leaves
    // "-1.", so a number still unfinished is allowed to stand.
    edit.SendMessage(WM_CHAR, 8, 1); // backspace
    EXPECT_EQ(Shown(edit), CString(L"-1."));
}

// A misplaced minus is handled differently from other wrong keys: it is removed without a beep and
// the caret goes to the start. The same key typed once more then makes "12" into "-12".
TEST_F(FloatEditTest, AMinusAfterADigitIsTakenOutAgainWithTheCaretAtTheStart)
{
    Type(L"12");
    Type(L"-");
    EXPECT_EQ(Shown(edit), CString(L"12"));
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(beeps, 0);
    Type(L"-"); // at the start now: a leading minus stays
    EXPECT_EQ(Shown(edit), CString(L"-12"));
}

// SetWindowText sends no WM_CHAR, so the filter for typed characters never sees this text.
TEST_F(FloatEditTest, PastedTextIsNotFiltered)
{
    edit.SetWindowText(L"abc");
    EXPECT_EQ(Shown(edit), CString(L"abc"));
}

} // namespace
} // namespace pxr9::formulaui::testing
