// What the formula dialogs take from the shell: the terminal's message dialog for every question
// and refusal (no owner window, its first button as yes), the shared tree images in the manager's
// and the insert-function dialog's trees, and the program icon.

#include "FormulaManagerFixture.h"
#include "testsupport/SourceTree.h"

#include "formulaui/DialogEDITZBGSHS.h"
#include "formulaui/DialogGSGLMM.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "formulaui/KlineIndicatorsManage.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Screenshot.h"
#include "ui/ShellServices.h"
#include "testsupport/AnsweredMessages.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <filesystem>

namespace pxr9::formulaui::testing {
namespace {

// Runs the formula dialogs modally, with step lists that act on the open dialog, and compares what
// reached the shell's services. Answering installs a handler that appends each request to the
// shared `asked` vector, so the message test clears the vector before a run and reads it
// afterwards. The handler holds for as long as the returned scope object lives. The tree test
// builds the shared image list before it opens a dialog, and the fixture's destructor releases it
// again. The icon test relies on the file that the fixture's constructor puts into the sandbox.
struct Asked
{
    CString text;
    UINT flags;
    HWND owner;
};

class FormulaDialogShellTest : public FormulaManagerTest
{
protected:
    // Without overwrite_existing, copy_file reports an error when the sandbox already holds an
    // img/main.ico, and the fixture could not be built.
    FormulaDialogShellTest()
    {
        std::filesystem::copy_file(pxr9::testing::SourceDir() / "resources/img/main.ico", sandbox.Path("img/main.ico"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Runs after every test of this fixture, including those that built no image list, and before
    // the base fixture is torn down.
    ~FormulaDialogShellTest() override { ui::ReleaseTreeImageList(); }

    // Installs a message dialog that records what it is asked and answers `answer`.
    [[nodiscard]] ui::ScopedMessageDialog Answering(int answer)
    {
        // The handler keeps `this`, so the returned object must not outlive the fixture. Dropping
        // the result would destroy it at once and end the scope before a dialog runs, hence the
        // nodiscard. The second argument is not recorded.
        return ui::ScopedMessageDialog([this, answer](const CString& text, const CString&, UINT flags, HWND owner) {
            asked.push_back({text, flags, owner});
            return answer;
        });
    }

    // Grows over all runs of a test; a caller that expects one request must clear it first.
    std::vector<Asked> asked;
};

TEST_F(FormulaDialogShellTest, QuestionsAndRefusalsGoThroughTheTerminalsMessageDialog)
{
    struct Case
    {
        const char* what;
        int answer;
        std::function<INT_PTR()> run;
        UINT message;
        UINT flags;
        INT_PTR result;
    };
    // Builds a runner that makes a fresh dialog on every call. Its second step cancels a dialog
    // that is still open, so a result of IDCANCEL means that OK was refused, and IDOK that the
    // save ended the dialog.
    const auto editor = [](const CString& name, std::function<void(CKlineDlgEditIndecator&)> act) {
        // Captured by value, because the runner is stored in the case table and called after the
        // arguments of this call are gone.
        return [name, act] {
            CKlineDlgEditIndecator dialog;
            dialog.m_strEditName = name;
            return RunModal<CKlineDlgEditIndecator>(
                dialog, {act, [](CKlineDlgEditIndecator& open) { open.PostMessage(WM_FORMULA_CANCEL, IDCANCEL, 0); }});
        };
    };
    const auto typeAndSave = [](const CString& name, const CString& text) {
        return [name, text](CKlineDlgEditIndecator& open) {
            open.NameBox().SetWindowText(name);
            open.FormulaBox().SetWindowText(text);
            open.PostMessage(WM_FORMULA_OK, IDOK, 0);
        };
    };
    // The answers are the message dialog's own and not the Windows button codes: 1 accepts the
    // MB_YESNO question too, where a plain box would give IDYES, which is 6. The declining answers
    // are 2 and 8.
    const Case cases[] = {
        {"a refused name", 1, editor(L"", typeAndSave(L" ", L"X:CLOSE;")), 18648, MB_OK | MB_ICONWARNING, IDCANCEL},
        {"a failed test, not saved", 2, editor(L"", typeAndSave(L"NEW", L"X:MA(CLOSE,;")), 18652,
         MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {"a failed test, saved all the same", 1, editor(L"", typeAndSave(L"NEW", L"X:MA(CLOSE,;")), 18652,
         MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {"a shipped formula changed", 1, editor(L"MACD", typeAndSave(L"MACD", L"X:CLOSE*2;")), 18660,
         MB_YESNO | MB_ICONQUESTION, IDOK},
        {"a shipped formula left alone", 8, editor(L"MACD", typeAndSave(L"MACD", L"X:CLOSE*2;")), 18660,
         MB_YESNO | MB_ICONQUESTION, IDCANCEL},
        {"a wrong password", 1,
         [] {
             CDialogGSGLMM prompt;
             // Differs from the typed word in the case of one letter, so a comparison that ignored
             // case would accept it and no refusal would be recorded.
             prompt.m_strExpected = L"secret";
             return RunModal<CDialogGSGLMM>(prompt, {[](CDialogGSGLMM& open) {
                                                         open.PasswordBox().SetWindowText(L"Secret");
                                                         open.PostMessage(WM_COMMAND, IDOK, 0);
                                                     },
                                                     [](CDialogGSGLMM& open) { open.EndDialog(IDCANCEL); }});
         },
         18708, MB_OK | MB_ICONWARNING, IDCANCEL},
    };
    for (const Case& c : cases) {
        asked.clear();
        ::pxr9::testing::ScopedAnsweredMessages noBoxes([&c](const gui::MessageBoxRequest& request) -> int {
            // A dialog that bypassed the shell would land here. The test fails with the case's
            // name, and IDCANCEL lets the run go on to its end.
            ADD_FAILURE() << c.what << ": a plain message box: " << request.text.ToUtf8();
            return IDCANCEL;
        });
        const ui::ScopedMessageDialog dialog = Answering(c.answer);
        EXPECT_EQ(c.run(), c.result) << c.what;
        // Must stop the test on a mismatch, because the checks below index asked[0].
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_NE(asked[0].text.Find(Text(c.message)), -1) << c.what << ": " << asked[0].text.ToUtf8();
        EXPECT_EQ(asked[0].flags, c.flags) << c.what;
        EXPECT_EQ(asked[0].owner, nullptr) << c.what << ": the dialog has no owner window";
        // The case that saves despite the failed test leaves NEW in the store; it is taken out so
        // that a later case finds the name unused.
        if (const CFormularContent* saved = Formula(L"NEW"); saved != nullptr) {
            Store().GetFormulas().RemoveFormula(*saved);
        }
    }
}

TEST_F(FormulaDialogShellTest, TheFormulaTreesShowTheSharedTreeImages)
{
    ASSERT_TRUE(ui::BuildTreeImageList());
    CImageList* shared = ui::GetTreeImageList();
    ASSERT_NE(shared, nullptr);
    // Both numbers start at -1, so an item whose images could not be read matches none of the
    // expected pairs.
    const auto imageOf = [](CTreeCtrl& tree, HTREEITEM item) {
        int image = -1;
        int selected = -1;
        tree.GetItemImage(item, image, selected);
        return std::pair{image, selected};
    };
    CKlineIndicatorsManage manager;
    manager.SetMode(CKlineIndicatorsManage::kManagerMode);
    RunModal<CKlineIndicatorsManage>(
        manager, {[&](CKlineIndicatorsManage& open) {
            CKlineTreeCtl& tree = open.Tree();
            EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), shared);
            const HTREEITEM group = Find(tree, L"趋势");
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(imageOf(tree, group), (std::pair{1, 1}));
            EXPECT_EQ(imageOf(tree, Find(tree, L"MACD")), (std::pair{2, 2}));
            // The picture shows the folder on the group's row.
            const QImage picture = gui::GrabWindow(tree);
            picture.save(QString::fromStdString(
                (pxr9::testing::PictureFolder("formulaui") / "formula-tree-images.png").string()));
            CRect row;
            // FALSE asks for the whole line of the item and not just its text, so the rows scanned
            // below include the picture left of the label.
            ASSERT_TRUE(tree.GetItemRect(group, &row, FALSE));
            int folderPixels = 0;
            for (int y = row.top; y < row.bottom; ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    // Counts yellowish pixels. A colour such as (255, 200, 60) counts; white fails
                    // on its blue part and black on its red.
                    folderPixels += c.red() > 200 && c.green() > 150 && c.blue() < 100 ? 1 : 0;
                }
            EXPECT_GT(folderPixels, 20) << "the group's folder picture is drawn";
            open.EndDialog(IDCANCEL);
        }});
    CDialogEDITZBGSHS functions;
    RunModal<CDialogEDITZBGSHS>(functions, {[&](CDialogEDITZBGSHS& open) {
                                    CTreeCtrl& tree = open.Tree();
                                    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), shared);
                                    // The first root is the list of all functions and its next
                                    // sibling a category; both show picture 1, and the functions
                                    // under them picture 3.
                                    const HTREEITEM all = tree.GetRootItem();
                                    EXPECT_EQ(imageOf(tree, all), (std::pair{1, 1}));
                                    EXPECT_EQ(imageOf(tree, tree.GetChildItem(all)), (std::pair{3, 3}));
                                    const HTREEITEM category = tree.GetNextSiblingItem(all);
                                    EXPECT_EQ(imageOf(tree, category), (std::pair{1, 1}));
                                    EXPECT_EQ(imageOf(tree, tree.GetChildItem(category)), (std::pair{3, 3}));
                                    open.EndDialog(IDCANCEL);
                                }});
}

TEST_F(FormulaDialogShellTest, TheEditorShowsTheProgramIcon)
{
    CKlineDlgEditIndecator editor;
    RunModal<CKlineDlgEditIndecator>(editor, {[](CKlineDlgEditIndecator& open) {
                                         const QIcon icon = open.GetWidget()->windowIcon();
                                         EXPECT_FALSE(icon.isNull());
                                         // A QIcon made from a file name is not null even when the
                                         // file cannot be read, so a pixmap is requested to prove
                                         // that the picture loads.
                                         EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
                                         open.EndDialog(IDCANCEL);
                                     }});
}

} // namespace
} // namespace pxr9::formulaui::testing
