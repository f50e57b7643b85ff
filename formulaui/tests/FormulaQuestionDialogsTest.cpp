// The overwrite question of an import (each button's choice, the close box and Escape stopping
// the import, Enter replacing, the question's lines by language) and the usable-periods dialog
// (bytes in and out, an empty choice refused, cancel changing nothing).

#include "FormulaDialogFixture.h"

#include "formulaui/DlgFormularFugai.h"
#include "formulaui/KlineDlgCanUsedPeriod.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <array>
#include <cstdint>
#include <functional>

namespace pxr9::formulaui::testing {
namespace {

using FormulaQuestionDialogsTest = FormulaDialogTest;

// Each answer is tried twice, once on a dialog the test owns and once through AskFormulaOverwrite.
// The modal result alone is not enough: overwrite and overwrite all both end with IDOK, skip and
// cancel all both with IDCANCEL, so m_nChoice has to tell them apart.
TEST_F(FormulaQuestionDialogsTest, EachOverwriteAnswerGivesItsChoice)
{
    using Act = std::function<void(CDlgFormularFugai&)>;
    // Builds the step that presses one button. The command is posted, so the step returns before
    // the dialog handles it, and the id is captured by value because the step outlives this call.
    const auto command = [](UINT id) {
        return Act([id](CDlgFormularFugai& open) { open.PostMessage(WM_COMMAND, id); });
    };
    struct Case
    {
        const char* label;
        Act act;
        int choice;
        INT_PTR result;
        // What AskFormulaOverwrite must return for the same act; choices 0 to 3 correspond to
        // Overwrite, OverwriteAll, Skip and SkipAll.
        formula::OverwriteChoice asked;
    };
    const std::vector<Case> cases{
        {"overwrite", command(CDlgFormularFugai::kOverwriteId), 0, IDOK, formula::OverwriteChoice::Overwrite},
        {"overwrite all", command(CDlgFormularFugai::kOverwriteAllId), 1, IDOK, formula::OverwriteChoice::OverwriteAll},
        {"skip", command(CDlgFormularFugai::kSkipId), 2, IDCANCEL, formula::OverwriteChoice::Skip},
        {"cancel all", command(CDlgFormularFugai::kCancelAllId), 3, IDCANCEL, formula::OverwriteChoice::SkipAll},
        {"close box", [](CDlgFormularFugai& open) { open.PostMessage(WM_CLOSE); }, 3, IDCANCEL,
         formula::OverwriteChoice::SkipAll},
        {"escape", command(IDCANCEL), 3, IDCANCEL, formula::OverwriteChoice::SkipAll},
        {"id 1, which no button carries, then skip",
         [](CDlgFormularFugai& open) {
             // IDOK is 1. It is sent rather than posted, so the dialog has already dealt with it
             // when the next line looks whether the window is still there; the skip posted
             // afterwards is what ends the dialog.
             open.SendMessage(WM_COMMAND, IDOK);
             EXPECT_TRUE(open.IsWindowVisible()) << "OK does nothing";
             open.PostMessage(WM_COMMAND, CDlgFormularFugai::kSkipId);
         },
         2, IDCANCEL, formula::OverwriteChoice::Skip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new dialog for each case, so that a choice left by the case before cannot pass for
        // this one's.
        CDlgFormularFugai dialog;
        dialog.m_strName = L"MACD";
        EXPECT_EQ(RunModal(dialog, {c.act}), c.result);
        EXPECT_EQ(dialog.m_nChoice, c.choice);
        // The turn below holds this vector by reference, so it is declared before the driver and
        // outlives it.
        const std::vector<std::function<void(CDlgFormularFugai&)>> steps{c.act};
        std::vector<pxr9::testing::ModalDriver::Step> turns{[&steps] {
            // AskFormulaOverwrite makes its own dialog, so there is no object to hand to RunModal
            // and the step has to look up the open one. It reports false while there is none and
            // true once it has acted.
            CDlgFormularFugai* open = pxr9::testing::ModalDriver::Find<CDlgFormularFugai>();
            if (open == nullptr) {
                return false;
            }
            steps.front()(*open);
            return true;
        }};
        // The driver has to be in place before the call, which gives its answer only after the
        // dialog has been closed.
        pxr9::testing::ModalDriver driver(std::move(turns));
        EXPECT_EQ(AskFormulaOverwrite(nullptr, L"MACD"), c.asked);
    }
}

// In Chinese the question is the text table's: text 20392, the name, text 20396, on one line; a
// name too long for one line carries it on in a second line. In English it is the statement with
// the name, and the question on a second line.
TEST_F(FormulaQuestionDialogsTest, TheQuestionNamesTheFormulaInTheWordsOfEachLanguage)
{
    // The language belongs to the shared CTextRes instance, not to the dialog, so the one found
    // here is remembered and set again on the last line of the test.
    const int language = CTextRes::GetInstance()->GetLangType();
    // Takes the blanks out of a copy, so that the comparison does not depend on blanks at the
    // place where the question was broken.
    const auto withoutBlanks = [](CString text) {
        text.Remove(L' ');
        return text;
    };
    // 36 letters without a blank, long enough to need the second line in both Chinese languages.
    const CString longName(L"ALONGFORMULANAMEOFTHIRTYSIXLETTERSXY");
    for (const int shown : {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese}) {
        SCOPED_TRACE(shown);
        CTextRes::GetInstance()->SetLangType(shown);
        CDlgFormularFugai dialog;
        dialog.m_strName = L"MACD";
        EXPECT_EQ(dialog.QuestionLines(), std::vector<CString>{Text(20392) + L"MACD" + Text(20396)});
        dialog.m_strName = longName;
        const std::vector<CString> lines = dialog.QuestionLines();
        ASSERT_EQ(lines.size(), 2u);
        // Where the break falls is left open; the two lines joined must give the whole question
        // again, with nothing lost or doubled.
        EXPECT_EQ(withoutBlanks(lines[0] + lines[1]), withoutBlanks(Text(20392) + longName + Text(20396)));
    }
    // In English only text 20392 still comes from the table; the words after the name and the
    // second line are fixed ones, and text 20396 is not part of the question.
    CTextRes::GetInstance()->SetLangType(CTextRes::kEnglish);
    CDlgFormularFugai dialog;
    dialog.m_strName = L"MACD";
    EXPECT_EQ(dialog.QuestionLines(),
              (std::vector<CString>{Text(20392) + L"MACD already exists.", CString(L"Would you like to replace it?")}));
    CTextRes::GetInstance()->SetLangType(language);
}

// The dialog takes and gives one byte for each of 14 periods, 1 for usable and 0 for not. Cancel
// and OK are tried on separate dialogs that start from the same bytes.
TEST_F(FormulaQuestionDialogsTest, UsablePeriodsGoInAndOutAsBytesAndAnEmptyChoiceIsRefused)
{
    std::vector<CString> messages;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    // Set and clear bytes are mixed, so that box 0 must come up ticked and box 1 clear; a dialog
    // that ignored its input would fail one of the two.
    const std::array<std::uint8_t, 14> start{1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1};

    // Cancel: the caller's bytes stay.
    {
        CKlineDlgCanUsedPeriod dialog;
        dialog.SetPeriodFlags(start.data());
        EXPECT_EQ(RunModal(dialog, {[](CKlineDlgCanUsedPeriod& open) {
                               CString caption;
                               open.GetWindowText(caption);
                               EXPECT_EQ(caption, Text(16084));
                               EXPECT_EQ(open.CheckBox(0).GetCheck(), BST_CHECKED);
                               EXPECT_EQ(open.CheckBox(1).GetCheck(), BST_UNCHECKED);
                               // This changes the control only. After the cancel below, byte 1
                               // must still be 0 as in the start bytes.
                               open.CheckBox(1).SetCheck(BST_CHECKED);
                               open.PostMessage(WM_COMMAND, IDCANCEL);
                           }}),
                  IDCANCEL);
        // Starts as all zeros, so it can equal the start bytes only if GetPeriodFlags has written
        // them.
        std::array<std::uint8_t, 14> out{};
        dialog.GetPeriodFlags(out.data());
        EXPECT_EQ(out, start) << "the ticked box is not taken";
    }
    // Every box clear: refused and still open; then one box and OK.
    CKlineDlgCanUsedPeriod dialog;
    dialog.SetPeriodFlags(start.data());
    // Two steps on one dialog: the second can run only because the refused OK of the first has
    // left the dialog open.
    const INT_PTR result = RunModal(dialog, {[](CKlineDlgCanUsedPeriod& open) {
                                                 for (int i = 0; i < CKlineDlgCanUsedPeriod::kPeriodCount; ++i) {
                                                     open.CheckBox(i).SetCheck(BST_UNCHECKED);
                                                 }
                                                 open.PostMessage(WM_COMMAND, IDOK);
                                             },
                                             [&](CKlineDlgCanUsedPeriod& open) {
                                                 // Exactly one message by now, text 18632, from the
                                                 // OK with every box clear.
                                                 EXPECT_EQ(messages, std::vector<CString>{Text(18632)});
                                                 EXPECT_TRUE(open.IsWindowVisible());
                                                 open.CheckBox(1).SetCheck(BST_CHECKED);
                                                 // 13 is the last valid index. Together with box 1
                                                 // this gives a result that differs from the start
                                                 // bytes, where byte 1 was 0 and byte 0 was 1.
                                                 open.CheckBox(13).SetCheck(BST_CHECKED);
                                                 open.PostMessage(WM_COMMAND, IDOK);
                                             }});
    EXPECT_EQ(result, IDOK);
    std::array<std::uint8_t, 14> out{};
    dialog.GetPeriodFlags(out.data());
    // Byte 0 was set at the start and is 0 now, so the result comes from the boxes as they stood
    // at OK and is not merged with the input.
    EXPECT_EQ(out, (std::array<std::uint8_t, 14>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

} // namespace
} // namespace pxr9::formulaui::testing
