// Formula files through the manager's real dialogs: importing asks about each clashing name with
// the overwrite dialog and refreshes the tab the manager shows; damaged, hostile and missing files
// are refused with a clear message and change nothing; the export dialog ticks groups, shows the
// selected formula, refuses an empty choice and writes the ticked formulas, with a password where
// asked, in one complete file.

#include "FormulaManagerFixture.h"

#include "formula/FormulaLibraryFile.h"
#include "formulaui/ExportFormular.h"
#include "formulaui/FormulaTreeItems.h"
#include "formulaui/KlineIndicatorsManage.h"
#include "platform/gui/FileDialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>

namespace pxr9::formulaui::testing {
namespace {

using Manager = CKlineIndicatorsManage;
using Step = std::function<void(Manager&)>;

// Adds to the manager fixture a file chooser that answers by itself, helpers that write import
// files, and turns that drive the open dialogs. A test sets the chosen path first and then runs a
// manager, because the run does not return until the dialog has ended.
class FormulaFilesDialogTest : public FormulaManagerTest
{
protected:
    CString PathOf(const char* name) const { return folder.File(name); }

    // Writes an export file of definitions made from (name, description) pairs.
    CString WriteExportFile(const char* fileName, const std::vector<std::pair<const wchar_t*, const wchar_t*>>& rows)
    {
        // Owns the formulas while the second list holds plain pointers to them. Both must live
        // until WriteExport has returned its bytes.
        std::vector<std::unique_ptr<CFormularContent>> owned;
        std::vector<const CFormularContent*> definitions;
        for (const auto& [name, description] : rows) {
            owned.push_back(marketdata::testing::MakeFormula(name, L"X:CLOSE;"));
            owned.back()->m_description = description;
            owned.back()->m_category = L"导入";
            // Set on purpose, so that a test can see the import clear the flag.
            owned.back()->m_fixed.common = 1;
            definitions.push_back(owned.back().get());
        }
        return WriteBytes(fileName, formula::FormulaLibraryFile::WriteExport(definitions));
    }
    CString WriteBytes(const char* fileName, const std::string& bytes)
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is handed out. Binary mode keeps the bytes as they are, with no
        // change of line ends.
        std::ofstream(folder.Path() / fileName, std::ios::binary) << bytes;
        return PathOf(fileName);
    }

    // The file chooser answers the path (empty: cancelled) and keeps what it was asked.
    void ChooseFile(const CString& path) { m_chosen = path; }
    // Grows by one entry for each time a file was asked for, so an empty list proves that the
    // chooser was not opened.
    [[nodiscard]] const std::vector<gui::FileDialogRequest>& FileRequests() const { return m_fileRequests; }

    static INT_PTR RunManager(const std::vector<Step>& steps)
    {
        // Each run builds a new manager. What carries over to the next one is state outside the
        // dialog, such as FormulaManagerLastTab.
        Manager manager;
        return RunModal(manager, steps);
    }
    // Posted and not sent, so the caller returns at once. A sent message would hold the turn
    // inside the import while its questions wait for answers from later turns.
    static void Import(Manager& open) { open.PostMessage(Manager::WM_MANAGE_IMPORT, Manager::kImportId, 0); }
    // Runs the manager; each turn is retried until it answers true.
    static INT_PTR RunManagerTurns(std::vector<pxr9::testing::ModalDriver::Step> turns)
    {
        Manager manager;
        // The driver must exist before DoModal is called, since that call blocks until the dialog
        // ends and the turns have to run meanwhile.
        pxr9::testing::ModalDriver driver(std::move(turns));
        return manager.DoModal();
    }
    static Manager* OpenManager() { return pxr9::testing::ModalDriver::Find<Manager>(); }
    // A turn that waits for the overwrite question about the name and answers it by the button.
    static pxr9::testing::ModalDriver::Step Answer(const CString& name, UINT buttonId)
    {
        return [name, buttonId] {
            CDlgFormularFugai* question = pxr9::testing::ModalDriver::Find<CDlgFormularFugai>();
            // Comparing the name keeps a turn from answering the wrong question. While the
            // previous question is still closing, or the next is not yet open, the turn answers
            // false and is tried again.
            if (question == nullptr || question->m_strName != name) {
                return false;
            }
            // No button has the id 0 here; it stands for the close box in the title bar, which
            // sends WM_CLOSE instead of a command.
            if (buttonId == 0) {
                question->PostMessage(WM_CLOSE);
            } else {
                question->PostMessage(WM_COMMAND, buttonId, 0);
            }
            return true;
        };
    }
    // A turn that waits until no question is open and `ready` holds, then checks and ends the manager.
    static pxr9::testing::ModalDriver::Step Finish(
        std::function<void(Manager&)> check, std::function<bool()> ready = [] { return true; })
    {
        return [check, ready] {
            Manager* open = OpenManager();
            // The condition is asked last, once a manager is open and no overwrite question is
            // left. The posted answer of the turn before may not have been handled yet, which is
            // why the open question is looked for too.
            if (open == nullptr || pxr9::testing::ModalDriver::Find<CDlgFormularFugai>() != nullptr || !ready()) {
                return false;
            }
            // The check runs before the dialog is ended because it reads the tree and the tabs of
            // the live window.
            check(*open);
            open->EndDialog(IDCANCEL);
            return true;
        };
    }
    static pxr9::testing::ModalDriver::Step StartImport()
    {
        return [] {
            Manager* open = OpenManager();
            if (open == nullptr) {
                return false;
            }
            Import(*open);
            return true;
        };
    }

private:
    CString m_chosen;
    std::vector<gui::FileDialogRequest> m_fileRequests;
    // Declared after the two members its lambda uses, so it is built after them and destroyed
    // before them. The lambda holds the fixture's address and must not outlive it.
    gui::ScopedFileDialogPresenter m_files{[this](const gui::FileDialogRequest& request, CString& path) {
        // The request is recorded before the answer is given, so cancelled choices are kept as
        // well.
        m_fileRequests.push_back(request);
        path = m_chosen;
        return m_chosen.IsEmpty() ? IDCANCEL : IDOK;
    }};
};

TEST_F(FormulaFilesDialogTest, ImportAsksAboutEachClashAndRefreshesTheTree)
{
    // Three records but two questions: MACD and KDJ are already in the store, NEW1 is not. The
    // answers below follow the order of the file.
    ChooseFile(WriteExportFile("in.xj", {{L"MACD", L"新MACD"}, {L"NEW1", L"新一"}, {L"KDJ", L"新KDJ"}}));
    RunManagerTurns(
        {StartImport(), Answer(L"MACD", CDlgFormularFugai::kSkipId), Answer(L"KDJ", CDlgFormularFugai::kOverwriteId),
         Finish(
             [&](Manager& open) {
                 EXPECT_EQ(Formula(L"MACD")->m_description, L"MACD 说明") << "skipped";
                 EXPECT_EQ(Formula(L"KDJ")->m_description, L"新KDJ") << "replaced";
                 ASSERT_NE(Formula(L"NEW1"), nullptr);
                 EXPECT_EQ(Formula(L"NEW1")->m_fixed.common, 0) << "imported formulas are not common";
                 // The count is 2, for the replaced KDJ and the added NEW1; the skipped MACD is
                 // not counted.
                 EXPECT_EQ(Messages().back(), Text(20384) + L"2" + Text(20388) + L"!");
                 // The new group is listed and the tree shows the imported formulas in it.
                 EXPECT_EQ(Names(open.Tree(), Find(open.Tree(), L"导入")), (std::vector<CString>{L"KDJ", L"NEW1"}));
                 EXPECT_EQ(IndicatorNotices(), 0) << "an import sends no notice";
             },
             // The import ends with its count.
             [&] { return !Messages().empty(); })});
    ASSERT_EQ(FileRequests().size(), 1u);
    EXPECT_TRUE(FileRequests()[0].open);
    EXPECT_EQ(FileRequests()[0].fileName, L"*.xj");
    EXPECT_EQ(FileRequests()[0].filter, L"*.xj||");
    // The folder is passed without the closing slash that the application directory carries.
    EXPECT_EQ(FileRequests()[0].initialDir + L"/", GetAppDir());
}

TEST_F(FormulaFilesDialogTest, ANewManagerImportsIntoTheGroupsTabItOpensOn)
{
    // The first step moves to tab 3 and the second closes the manager, which leaves 3 behind as
    // the last tab.
    RunManager({[](Manager& open) { open.TabBar().SetCurSel(3); }, [](Manager& open) { open.EndDialog(IDCANCEL); }});
    // Without this the rest would prove nothing: the new manager must open on tab 0 although the
    // last one was left on another.
    ASSERT_EQ(FormulaManagerLastTab, 3) << "a closed manager was left on the own formulas tab";
    ChooseFile(WriteExportFile("new.xj", {{L"NEW1", L"新一"}}));
    RunManagerTurns({StartImport(), Finish(
                                        [&](Manager& open) {
                                            EXPECT_EQ(open.TabBar().GetCurSel(), 0);
                                            EXPECT_EQ(FormulaManagerLastTab, 0) << "the tab shown now";
                                            const HTREEITEM imported = Find(open.Tree(), L"导入");
                                            ASSERT_NE(imported, nullptr) << "the groups tab is refreshed";
                                            EXPECT_EQ(Names(open.Tree(), imported), std::vector<CString>{L"NEW1"});
                                        },
                                        [&] { return !Messages().empty(); })});
}

TEST_F(FormulaFilesDialogTest, CancelAllAndTheCloseBoxStopTheImportAtTheFirstClash)
{
    // Both ways out must have the same effect. The 0 is what Answer turns into a click on the
    // close box.
    for (const UINT button : {CDlgFormularFugai::kCancelAllId, UINT{0}}) {
        SCOPED_TRACE(button == 0 ? "close box" : "cancel all");
        ChooseFile(WriteExportFile("stop.xj", {{L"MACD", L"新MACD"}, {L"NEW2", L"新二"}}));
        // Finish gets no condition to wait for, because a stopped import shows no message. MACD
        // comes first in the file, so the stop comes before NEW2 is reached.
        RunManagerTurns({StartImport(), Answer(L"MACD", button), Finish([](Manager&) {})});
        EXPECT_EQ(Formula(L"MACD")->m_description, L"MACD 说明");
        EXPECT_EQ(Formula(L"NEW2"), nullptr) << "nothing after the stop";
        EXPECT_TRUE(Messages().empty()) << "a stopped import imported nothing";
    }
}

TEST_F(FormulaFilesDialogTest, DamagedHostileAndMissingFilesAreRefusedClearly)
{
    // MINE is written before ODD. Cutting 20 bytes off the end therefore leaves the first record
    // whole and damages the second.
    const std::string good = formula::FormulaLibraryFile::WriteExport({Formula(L"MINE"), Formula(L"ODD")});
    // Eight bytes in all, of which the first four are set to the highest count. The import must
    // answer with the message for a damaged file and not trust the announced number.
    std::string hugeCount(8, '\0');
    hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = '\xFF'; // 4294967295 records, none there
    struct Case
    {
        const char* label;
        CString path;
        // The exact messages in their order. The file that ends early gives two: first that it is
        // damaged, then that one formula was imported.
        std::vector<CString> messages;
        bool firstKept; // the complete first record of a file that ends early is imported
    };
    const std::vector<Case> cases{
        {"missing file", PathOf("missing.xj"), {PathOf("missing.xj") + Text(20376)}, false},
        {"ends early",
         WriteBytes("short.xj", good.substr(0, good.size() - 20)),
         {Text(20380), Text(20384) + L"1" + Text(20388) + L"!"},
         true},
        {"huge record count", WriteBytes("huge.xj", hugeCount), {Text(20380)}, false},
        {"noise", WriteBytes("noise.xj", std::string(4096, '\x7F')), {Text(20380)}, false},
        {"empty file", WriteBytes("empty.xj", ""), {Text(20380)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The file names formulas the store does not hold.
        Store().GetFormulas().RemoveFormula(*Formula(L"MINE"));
        // Both formulas are taken out first, since a name still in the store would bring up the
        // overwrite question, which no turn here answers.
        Store().GetFormulas().RemoveFormula(*Formula(L"ODD"));
        // The messages of all cases gather in one list, so each case compares just those added
        // after this point.
        const std::size_t before = Messages().size();
        ChooseFile(c.path);
        RunManagerTurns({StartImport(), Finish([](Manager&) {})});
        const std::vector<CString> shown(Messages().begin() + static_cast<std::ptrdiff_t>(before), Messages().end());
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(Formula(L"MINE") != nullptr, c.firstKept);
        EXPECT_EQ(Formula(L"ODD"), nullptr) << "the damaged record is never imported";
        // Puts the store back for the next case, which looks both formulas up and dereferences
        // them. MINE may already be there from the file that ended early; adding it again would
        // make a second one.
        if (Formula(L"MINE") == nullptr) {
            AddFormula(L"MINE", L"", 0, 0, 0);
        }
        AddFormula(L"ODD", L"外来", 0, 0, 0);
    }
}

class ExportDialogTest : public FormulaFilesDialogTest
{
protected:
    using ExportStep = std::function<void(CExportFormular&)>;

    // Runs the export dialog on its own, without a manager around it, and returns how it was
    // closed.
    static INT_PTR RunExport(const std::vector<ExportStep>& steps)
    {
        CExportFormular dialog;
        return RunModal(dialog, steps);
    }
    // A click on the item's check box, as the user makes it.
    static void ClickBox(CExportFormular& open, HTREEITEM item)
    {
        CRect row;
        // A failed assertion leaves just this helper, which must return void for that, and the
        // calling test goes on.
        ASSERT_TRUE(open.Tree().GetItemRect(item, &row, TRUE));
        // Qt delivers a tree's mouse events to its viewport, so the click is sent there, with a
        // point in viewport coordinates.
        QWidget* viewport = qobject_cast<QTreeWidget*>(open.Tree().GetWidget())->viewport();
        const QPoint point(row.left + 6, row.CenterPoint().y);
        // On the press the left button is among those held down, on the release none is, although
        // both events name it as the button that changed. The events are sent and not queued, so
        // the click has been handled when the function returns.
        for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QMouseEvent event(type, QPointF(point), QPointF(viewport->mapToGlobal(point)), Qt::LeftButton,
                              Qt::MouseButtons(buttons), Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    }
    static std::vector<CString> Checked(CExportFormular& open, HTREEITEM group)
    {
        std::vector<CString> names;
        // Visits the direct children of the group and no deeper level. The data of each ticked
        // item is turned back into its formula to get the name.
        for (HTREEITEM item = open.Tree().GetChildItem(group); item != nullptr;
             item = open.Tree().GetNextSiblingItem(item)) {
            if (open.Tree().GetCheck(item)) {
                names.push_back(CKlineTreeCtl::FormulaOf(open.Tree().GetItemData(item))->m_name);
            }
        }
        return names;
    }
    static CString TextOf(CWnd& box)
    {
        CString text;
        box.GetWindowText(text);
        return text;
    }
};

TEST_F(ExportDialogTest, ClickingAGroupsBoxTicksAndUnticksEveryFormulaBelowIt)
{
    RunExport({[](CExportFormular& open) {
        const HTREEITEM trend = Find(open.Tree(), L"趋势");
        ASSERT_NE(trend, nullptr);
        EXPECT_TRUE(open.Tree().GetItemState(trend, TVIS_EXPANDED)) << "the export tree opens every group";
        ClickBox(open, trend);
        EXPECT_TRUE(open.Tree().GetCheck(trend));
        EXPECT_EQ(Checked(open, trend), (std::vector<CString>{L"MA", L"MACD", L"ODD"}));
        // A second group is checked too, as a click that ticked the whole tree would also pass the
        // line above.
        EXPECT_TRUE(Checked(open, Find(open.Tree(), L"成交量")).empty()) << "other groups stay as they were";
        ClickBox(open, trend);
        EXPECT_TRUE(Checked(open, trend).empty());
        open.EndDialog(IDCANCEL);
    }});
}

TEST_F(ExportDialogTest, TheSelectedFormulaShowsItsTextsAndAGroupEmptiesThem)
{
    // Prepares the three kinds of formula: MACD stays open, ODD has a password and MINE carries a
    // lock text.
    Formula(L"ODD")->m_fixed.isProtected = 1;
    Formula(L"ODD")->m_password = L"pw";
    Formula(L"MINE")->m_lockText1 = L"sealed";
    struct Case
    {
        const wchar_t* name;
        CString text;
    };
    // The open formula shows its text, the one with a password shows a notice in its place, and
    // the sealed one shows nothing. Description and explanation are shown for all three.
    const std::vector<Case> cases{{L"MACD", L"X:CLOSE;"}, {L"ODD", Text(18440)}, {L"MINE", L""}};
    RunExport({[&](CExportFormular& open) {
        for (const Case& c : cases) {
            open.Tree().SelectItem(Find(open.Tree(), c.name));
            EXPECT_EQ(TextOf(open.DescriptionBox()), CString(c.name) + L" 说明") << CString(c.name).ToUtf8();
            EXPECT_EQ(TextOf(open.ExplanationBox()), CString(c.name) + L" 用法");
            EXPECT_EQ(TextOf(open.TextBox()), c.text) << CString(c.name).ToUtf8();
        }
        // Typed by hand so that the password box has something to lose. Without it, the check that
        // a group empties the box would pass on a box that was empty anyway.
        open.PasswordBox().SetWindowText(L"typed");
        open.Tree().SelectItem(Find(open.Tree(), L"趋势"));
        for (CWnd* box : std::initializer_list<CWnd*>{&open.PasswordBox(), &open.DescriptionBox(),
                                                      &open.ExplanationBox(), &open.TextBox()}) {
            EXPECT_EQ(TextOf(*box), L"");
        }
        open.EndDialog(IDCANCEL);
    }});
}

TEST_F(ExportDialogTest, NothingTickedIsRefusedAndTheDialogStaysOpen)
{
    // The first step confirms with nothing ticked. The second can run at all only because the
    // dialog is still open, and it then cancels.
    const INT_PTR result = RunExport({[](CExportFormular& open) { open.PostMessage(WM_FORMULA_OK, IDOK, 0); },
                                      [&](CExportFormular& open) {
                                          EXPECT_EQ(Messages(), std::vector<CString>{Text(19600)});
                                          EXPECT_TRUE(open.IsWindowVisible());
                                          open.PostMessage(WM_FORMULA_CANCEL, IDCANCEL, 0);
                                      }});
    EXPECT_EQ(result, IDCANCEL);
    // The refusal comes before the file chooser, so the user is not asked for a name in vain.
    EXPECT_TRUE(FileRequests().empty());
}

TEST_F(ExportDialogTest, TheTickedFormulasAreWrittenWithTheNewPasswordWhereTheyHadNone)
{
    // ODD has a password of its own before the export, to show that the new one does not replace
    // it.
    Formula(L"ODD")->m_fixed.isProtected = 1;
    Formula(L"ODD")->m_password = L"own";
    ChooseFile(PathOf("mine")); // no dot: ".xj" is added
    const INT_PTR result = RunExport({[](CExportFormular& open) {
        // Ticking the group takes in its three formulas, MA, MACD and ODD.
        ClickBox(open, Find(open.Tree(), L"趋势"));
        open.SetPasswordBox().SetCheck(BST_CHECKED);
        open.PasswordBox().SetWindowText(L"new");
        open.PostMessage(WM_FORMULA_OK, IDOK, 0);
    }});
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(FileRequests().size(), 1u);
    EXPECT_FALSE(FileRequests()[0].open);
    std::string bytes;
    // Reading "mine.xj" also proves that the ending was added to the chosen "mine".
    ASSERT_TRUE(formula::ReadFormulaFile(PathOf("mine.xj"), bytes));
    const formula::LibraryContents contents = formula::FormulaLibraryFile::ParseExport(bytes);
    ASSERT_TRUE(contents.complete);
    ASSERT_EQ(contents.definitions.size(), 3u);
    // Keyed by name, so the comparison does not depend on the order in which the formulas were
    // written.
    std::map<CString, CString> passwords;
    for (const auto& definition : contents.definitions) {
        EXPECT_EQ(definition->m_fixed.isProtected, 1);
        passwords[definition->m_name] = definition->m_password;
    }
    EXPECT_EQ(passwords, (std::map<CString, CString>{{L"MA", L"new"}, {L"MACD", L"new"}, {L"ODD", L"own"}}));
    // The new password belongs to the exported definitions alone; MA in the store must stay
    // unprotected.
    EXPECT_EQ(Formula(L"MA")->m_fixed.isProtected, 0) << "the formulas in use keep no password";
    EXPECT_EQ(Messages().back(), Text(18616) + L"3" + Text(18620));
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(), ignored)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file is left";
    }
}

TEST_F(FormulaFilesDialogTest, TheManagersExportButtonOpensTheExportDialog)
{
    // The steps follow the two dialogs: the first opens the export dialog from the manager, the
    // second finds it on top and cancels it, and the third sees it gone with the manager still
    // open.
    RunManager({[](Manager& open) { open.PostMessage(Manager::WM_MANAGE_EXPORT, Manager::kExportId, 0); },
                [](Manager&) {
                    CExportFormular* exporter = pxr9::testing::ModalDriver::Find<CExportFormular>();
                    ASSERT_NE(exporter, nullptr);
                    CString caption;
                    exporter->GetWindowText(caption);
                    EXPECT_EQ(caption, Text(19916));
                    // Posted, so the step returns before the dialog closes; the next step is the
                    // one to check that it has gone.
                    exporter->PostMessage(WM_FORMULA_CANCEL, IDCANCEL, 0);
                },
                [](Manager& open) {
                    EXPECT_EQ(pxr9::testing::ModalDriver::Find<CExportFormular>(), nullptr);
                    open.EndDialog(IDCANCEL);
                }});
}

} // namespace
} // namespace pxr9::formulaui::testing
