// The formula manager over the K-line store's formulas: the tree of each tab, the common mark and
// the rule of four common sub-chart indicators, deleting, the add-common and remove-common modes,
// Enter on the tree, new and modify through the editor, with the notices the changes send.

#include "FormulaManagerFixture.h"

#include "formulaui/DialogGSGLMM.h"
#include "formulaui/FormulaEditorLauncher.h"
#include "formulaui/FormulaTreeItems.h"
#include "formulaui/KlineDlgEditIndecator.h"
#include "formulaui/KlineIndicatorsManage.h"
#include "foundation/ColorManager.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/ProgramTheme.h"
#include "testsupport/WindowTextCheck.h"
#include "ui/LangPublic.h"

#include <functional>

namespace pxr9::formulaui::testing {
namespace {

using Manager = CKlineIndicatorsManage;
using Step = std::function<void(Manager&)>;

// Opens the manager in one of its modes over the formulas of the base fixture. Tests act on it in
// steps and then look at the tree, at the definitions in the store, and at the messages and
// notices collected meanwhile.
class KlineIndicatorsManageTest : public FormulaManagerTest
{
protected:
    static INT_PTR Run(UINT mode, const std::vector<Step>& steps)
    {
        Manager manager;
        // The mode is set before the dialog opens, because the caption, the tabs and the visible
        // buttons in the first step already depend on it.
        manager.SetMode(mode);
        return RunModal(manager, steps);
    }
    // Posted, not sent: the command runs after the step has returned, so its effect is checked in
    // the step after.
    static void Press(Manager& open, UINT message, UINT id) { open.PostMessage(message, id, 0); }
    static void Select(Manager& open, const CString& name)
    {
        const HTREEITEM item = Find(open.Tree(), name);
        // A failed ASSERT leaves this helper only, not the test that called it. It keeps a null
        // item from being selected, and the following checks then fail on their own.
        ASSERT_NE(item, nullptr) << name.ToUtf8();
        open.Tree().SelectItem(item);
    }
    static void ChooseTab(Manager& open, int tab) { open.TabBar().SetCurSel(tab); }
    static CString ButtonText(Manager& open, UINT id)
    {
        CString text;
        open.Button(id).GetWindowText(text);
        return text;
    }
    // The group name given to formulas that carry no listed one of their own, as MINE shows in the
    // first test.
    [[nodiscard]] CString Other() const { return Text(18436); }
};

TEST_F(KlineIndicatorsManageTest, TheGroupsTabPlacesEveryFormulaUnderItsGroup)
{
    Run(Manager::kManagerMode, {[&](Manager& open) {
            CKlineTreeCtl& tree = open.Tree();
            EXPECT_EQ(Texts(tree), (std::vector<CString>{Other(), L"成交量", L"超买超卖", L"趋势"}));
            EXPECT_EQ(Names(tree, Find(tree, Other())), std::vector<CString>{L"MINE"});
            // Filling the tree isn't a pure read: the name of the group is written into the
            // definition, where the other tabs and the editor then find it.
            EXPECT_EQ(Formula(L"MINE")->m_category, Other()) << "the definition now carries the group";
            // A group that is not listed: the last group node.
            EXPECT_EQ(Names(tree, Find(tree, L"趋势")), (std::vector<CString>{L"MA", L"MACD", L"ODD"}));
            // On this tab an item reads name, description and, if marked as common, the mark in
            // full-width brackets. The group is left out here because the parent node shows it;
            // the list tabs put it after the name.
            EXPECT_EQ(tree.GetItemText(Find(tree, L"MINE")), L"MINE MINE 说明");
            EXPECT_EQ(tree.GetItemText(Find(tree, L"MA")), L"MA MA 说明（" + Text(15976) + L"）");
            // Blue stands for a common formula and black for one that isn't, while group nodes
            // have a colour of their own.
            EXPECT_EQ(tree.GetItemTextColor(Find(tree, L"MA")), RGB(0, 0, 255));
            EXPECT_EQ(tree.GetItemTextColor(Find(tree, L"MINE")), RGB(0, 0, 0));
            EXPECT_EQ(tree.GetItemTextColor(Find(tree, L"趋势")), RGB(20, 0, 100));
            // Five formulas carry the common mark, but MA is a main-chart indicator and isn't
            // counted, which leaves KDJ, MACD, RSI and VOL.
            EXPECT_EQ(tree.CommonSubCharts(), 4);
            // The first root item (a group) is selected: nothing to delete, modify or mark.
            EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
            EXPECT_FALSE(open.Button(Manager::kDeleteId).IsWindowEnabled());
            EXPECT_FALSE(open.Button(Manager::kModifyId).IsWindowEnabled());
            EXPECT_FALSE(open.Button(Manager::kCommonId).IsWindowEnabled());
            CString caption;
            open.GetWindowText(caption);
            EXPECT_EQ(caption, Text(13286));
            Select(open, L"MACD");
            EXPECT_TRUE(open.Button(Manager::kDeleteId).IsWindowEnabled());
            EXPECT_TRUE(open.Button(Manager::kModifyId).IsWindowEnabled());
            // The button's caption follows the selected formula: MACD is common and gets the text
            // for taking the mark away, MINE further down gets the one for setting it.
            EXPECT_EQ(ButtonText(open, Manager::kCommonId), Text(18800));
            EXPECT_EQ(open.Notes(), L"MACD 用法");
            Select(open, L"MINE");
            EXPECT_EQ(ButtonText(open, Manager::kCommonId), Text(15996));
            open.EndDialog(IDCANCEL);
        }});
}

TEST_F(KlineIndicatorsManageTest, EachTabShowsItsViewAndIsRemembered)
{
    // Tab 1 lists all seven formulas, tab 2 the five common ones and tab 3 the two that aren't
    // shipped, all without group nodes.
    const std::vector<std::pair<int, std::vector<CString>>> cases{
        {1, {L"KDJ", L"MA", L"MACD", L"MINE", L"ODD", L"RSI", L"VOL"}},
        {2, {L"KDJ", L"MA", L"MACD", L"RSI", L"VOL"}},
        {3, {L"MINE", L"ODD"}},
    };
    std::vector<Step> steps;
    for (const auto& [tab, names] : cases) {
        // The steps run after this loop has ended, so they hold copies of the tab and the names.
        // The copies are spelled out because a structured binding could not be captured by name
        // before C++20.
        steps.push_back([tab = tab](Manager& open) { ChooseTab(open, tab); });
        steps.push_back([tab = tab, names = names](Manager& open) {
            EXPECT_EQ(Names(open.Tree()), names) << tab;
            // The last tab lives outside the dialog, so it survives the manager's closing and
            // decides which tab the next one starts on.
            EXPECT_EQ(FormulaManagerLastTab, tab);
            EXPECT_EQ(open.Tree().GetSelectedItem(), open.Tree().GetRootItem()) << "the first item is selected";
            // Tab 3 shows no common formula at all, and the count must still be 4: the rule of
            // four would go wrong if it counted what is on view.
            EXPECT_EQ(open.Tree().CommonSubCharts(), 4) << "counted over every formula";
        });
    }
    steps.push_back([](Manager& open) {
        EXPECT_EQ(open.Tree().GetItemText(Find(open.Tree(), L"MINE")), L"MINE (" + Text(18436) + L") MINE 说明");
        open.EndDialog(IDCANCEL);
    });
    Run(Manager::kManagerMode, steps);
}

// The tab band as a trader sees it in each theme: the band behind the tabs, the current tab's fill
// and underline, the line along the bottom, and the two captions' colours.
TEST_F(KlineIndicatorsManageTest, TheTabBandShowsTheThemesColours)
{
    struct Case
    {
        int theme;
        COLORREF band;
        COLORREF currentFill;
        COLORREF underline;
        COLORREF line;
        COLORREF text;
        COLORREF currentText;
    };
    // In the dark theme the underline differs from the fill of the current tab. In the light theme
    // both are white, so there the check at the bottom edge expects the fill's colour again.
    const Case cases[] = {
        {CColorManager::kDarkTheme, RGB(0x2F, 0x2F, 0x2F), RGB(0x1A, 0x1A, 0x1A), RGB(0x11, 0x11, 0x11),
         RGB(0x50, 0x50, 0x50), RGB(0x99, 0x99, 0x99), RGB(0xFF, 0xFF, 0xFF)},
        {CColorManager::kLightTheme, RGB(0xDD, 0xE3, 0xE6), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF),
         RGB(0xB9, 0xC4, 0xCB), RGB(0x66, 0x66, 0x66), RGB(0x33, 0x33, 0x33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // Chosen before the manager is created, so that the tab bar takes its colours from this
        // theme from the start.
        pxr9::testing::UseProgramTheme(c.theme);
        Run(Manager::kManagerMode, {[&](Manager& open) {
                CTabCtlBarEx& bar = open.TabBar();
                EXPECT_EQ(bar.m_crText, c.text);
                EXPECT_EQ(bar.m_crSelectedText, c.currentText);
                const std::vector<TabItem>& tabs = bar.GetTabs();
                // Two tabs are needed, one current and one not; without them the indexing below
                // would run past the end.
                ASSERT_GE(tabs.size(), 2U);
                const CRect current = tabs[bar.GetCurSel()].rect;
                // Takes tab 1 if tab 0 is current and tab 0 otherwise, so the test works on
                // whichever tab the manager opened with.
                const CRect other = tabs[bar.GetCurSel() == 0 ? 1 : 0].rect;
                CRect client;
                bar.GetClientRect(&client);
                const QImage picture = gui::GrabWindow(bar);
                const auto at = [&](int x, int y) { return gui::detail::ToColorRef(picture.pixel(x, y)); };
                // Two pixels in from the corner lies inside the tab, clear of its edge. The bottom
                // of a rectangle is exclusive, so bottom - 1 is the last row that belongs to it.
                EXPECT_EQ(at(current.left + 2, current.top + 2), c.currentFill) << "the current tab";
                EXPECT_EQ(at(current.left + 2, current.bottom - 1), c.underline) << "under the current tab";
                EXPECT_EQ(at(other.left + 2, other.top + 2), c.band) << "another tab";
                EXPECT_EQ(at(other.left + 2, client.bottom - 1), c.line) << "under another tab";
                open.EndDialog(IDCANCEL);
            }});
    }
    // The theme is shared by the whole program, so the dark one is put back for the tests that
    // follow.
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

TEST_F(KlineIndicatorsManageTest, TheCommonMarkKeepsFourSubChartIndicators)
{
    Run(Manager::kManagerMode,
        {[](Manager& open) { ChooseTab(open, 1); },
         [](Manager& open) {
             // MACD is one of exactly four common sub-chart indicators, so taking its mark away
             // would leave three. The press is refused with a message.
             Select(open, L"MACD");
             Press(open, Manager::WM_MANAGE_COMMON, Manager::kCommonId);
         },
         [&](Manager& open) {
             EXPECT_EQ(Messages(), std::vector<CString>{Text(18672)});
             EXPECT_EQ(Formula(L"MACD")->m_fixed.common, 1);
             // A refused command sends no notice, as the charts have nothing to update.
             EXPECT_EQ(IndicatorNotices(), 0);
             Select(open, L"MINE");
             Press(open, Manager::WM_MANAGE_COMMON, Manager::kCommonId);
         },
         [&](Manager& open) {
             // Setting a mark has no such limit. The item's text, its colour, the button's caption
             // and the count are all brought up to date in place, without choosing the tab again.
             EXPECT_EQ(Formula(L"MINE")->m_fixed.common, 1);
             const HTREEITEM mine = Find(open.Tree(), L"MINE");
             EXPECT_EQ(open.Tree().GetItemText(mine), L"MINE (" + Text(18436) + L") MINE 说明（" + Text(15976) + L"）");
             EXPECT_EQ(open.Tree().GetItemTextColor(mine), RGB(0, 0, 255));
             EXPECT_EQ(ButtonText(open, Manager::kCommonId), Text(18800));
             EXPECT_EQ(open.Tree().CommonSubCharts(), 5);
             EXPECT_EQ(IndicatorNotices(), 1);
             // Five now: one may go again.
             Select(open, L"MACD");
             Press(open, Manager::WM_MANAGE_COMMON, Manager::kCommonId);
         },
         [&](Manager& open) {
             EXPECT_EQ(Formula(L"MACD")->m_fixed.common, 0);
             EXPECT_EQ(open.Tree().GetItemText(Find(open.Tree(), L"MACD")), L"MACD (趋势) MACD 说明");
             EXPECT_EQ(open.Tree().GetItemTextColor(Find(open.Tree(), L"MACD")), RGB(0, 0, 0));
             EXPECT_EQ(ButtonText(open, Manager::kCommonId), Text(15996));
             EXPECT_EQ(open.Tree().CommonSubCharts(), 4);
             // A main-chart indicator always loses its mark.
             Select(open, L"MA");
             Press(open, Manager::WM_MANAGE_COMMON, Manager::kCommonId);
         },
         [&](Manager& open) {
             EXPECT_EQ(Formula(L"MA")->m_fixed.common, 0);
             EXPECT_EQ(Messages().size(), 1u);
             // One notice for each change that took place: MINE marked, MACD unmarked and MA
             // unmarked. The refused press at the beginning added none.
             EXPECT_EQ(IndicatorNotices(), 3);
             open.EndDialog(IDCANCEL);
         }});
}

TEST_F(KlineIndicatorsManageTest, RemovingTheMarkOnTheCommonTabTakesTheItemAway)
{
    Run(Manager::kManagerMode,
        {[](Manager& open) { ChooseTab(open, 2); },
         [](Manager& open) {
             Select(open, L"MA");
             Press(open, Manager::WM_MANAGE_COMMON, Manager::kCommonId);
         },
         [](Manager& open) {
             // The item leaves the list, while the definition stays in the store with its mark at
             // 0. On the tab of all formulas the item would have stayed and changed its text.
             EXPECT_EQ(Names(open.Tree()), (std::vector<CString>{L"KDJ", L"MACD", L"RSI", L"VOL"}));
             EXPECT_EQ(Formula(L"MA")->m_fixed.common, 0);
             open.EndDialog(IDCANCEL);
         }});
}

TEST_F(KlineIndicatorsManageTest, DeleteRefusesShippedFormulasAndAsksBeforeRemovingOwnOnes)
{
    // The answer to questions is set before the manager opens and stays in force until it is
    // changed, so the first attempt on ODD meets a no.
    AnswerQuestions(false);
    Run(Manager::kManagerMode, {[](Manager& open) {
                                    Select(open, L"MACD");
                                    Press(open, Manager::WM_MANAGE_DELETE, Manager::kDeleteId);
                                },
                                [&](Manager& open) {
                                    // A shipped formula is refused with a message of its own and
                                    // isn't questioned, so the answer set above plays no part.
                                    EXPECT_EQ(Messages(), std::vector<CString>{Text(18692)});
                                    EXPECT_NE(Formula(L"MACD"), nullptr);
                                    Select(open, L"ODD");
                                    Press(open, Manager::WM_MANAGE_DELETE, Manager::kDeleteId);
                                },
                                [&](Manager& open) {
                                    // The messages pile up over the steps, so the question is
                                    // found at the end of the list, after the refusal for MACD.
                                    EXPECT_EQ(Messages().back(), Text(18696));
                                    EXPECT_NE(Formula(L"ODD"), nullptr) << "answered no";
                                    AnswerQuestions(true);
                                    // ODD is still selected because the no left the tree as it
                                    // was, so the command can be repeated without selecting it
                                    // again.
                                    Press(open, Manager::WM_MANAGE_DELETE, Manager::kDeleteId);
                                },
                                [&](Manager& open) {
                                    EXPECT_EQ(Formula(L"ODD"), nullptr);
                                    EXPECT_EQ(Find(open.Tree(), L"ODD"), nullptr);
                                    // Of the three attempts only the last one removed something,
                                    // and only that one is announced.
                                    EXPECT_EQ(IndicatorNotices(), 1);
                                    open.EndDialog(IDCANCEL);
                                }});
}

TEST_F(KlineIndicatorsManageTest, TheAddCommonModeStaysOpenForSeveralFormulas)
{
    const INT_PTR result = Run(Manager::kAddCommonMode,
                               {[&](Manager& open) {
                                    CString caption;
                                    open.GetWindowText(caption);
                                    EXPECT_EQ(caption, Text(16396));
                                    // This mode shows one tab with all formulas as a list and
                                    // hides the commands that change definitions; what is left to
                                    // the user is OK and cancel.
                                    EXPECT_EQ(open.TabBar().GetTabs().size(), 1u);
                                    for (const UINT id : {Manager::kNewId, Manager::kDeleteId, Manager::kModifyId,
                                                          Manager::kImportId, Manager::kExportId, Manager::kCommonId}) {
                                        EXPECT_FALSE(open.Button(id).IsWindowVisible()) << id;
                                    }
                                    EXPECT_EQ(ButtonText(open, IDOK), Text(16400));
                                    EXPECT_EQ(Names(open.Tree()).size(), 7u) << "every formula, as a list";
                                    Select(open, L"MA");
                                    // In this mode OK marks the selected formula as common and
                                    // leaves the dialog open. MA already carries the mark, so the
                                    // answer is a message and nothing changes.
                                    Press(open, WM_FORMULA_OK, IDOK);
                                },
                                [&](Manager& open) {
                                    EXPECT_EQ(Messages(), std::vector<CString>{Text(18680)});
                                    Select(open, L"MINE");
                                    Press(open, WM_FORMULA_OK, IDOK);
                                },
                                [&](Manager& open) {
                                    EXPECT_EQ(Formula(L"MINE")->m_fixed.common, 1);
                                    EXPECT_EQ(open.Tree().GetItemTextColor(Find(open.Tree(), L"MINE")), RGB(0, 0, 255));
                                    Select(open, L"ODD");
                                    Press(open, WM_FORMULA_OK, IDOK);
                                },
                                [&](Manager& open) {
                                    EXPECT_EQ(Formula(L"ODD")->m_fixed.common, 1);
                                    // MINE and ODD account for the two notices; the attempt on MA
                                    // sent none.
                                    EXPECT_EQ(IndicatorNotices(), 2);
                                    Press(open, WM_FORMULA_CANCEL, IDCANCEL);
                                }});
    // The marks were stored one by one as OK was pressed, so leaving with cancel doesn't take them
    // back.
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(KlineIndicatorsManageTest, TheRemoveCommonModeKeepsFourSubChartIndicators)
{
    Run(Manager::kRemoveCommonMode,
        {[&](Manager& open) {
             EXPECT_EQ(Names(open.Tree()), (std::vector<CString>{L"KDJ", L"MA", L"MACD", L"RSI", L"VOL"}));
             EXPECT_TRUE(open.Button(Manager::kDeleteId).IsWindowVisible());
             // The delete button is reused with another caption: in this mode it takes the common
             // mark away instead of removing the formula.
             EXPECT_EQ(ButtonText(open, Manager::kDeleteId), Text(15916));
             Select(open, L"KDJ");
             Press(open, Manager::WM_MANAGE_DELETE, Manager::kDeleteId);
         },
         [&](Manager& open) {
             // The rule of four holds here as on the manager's own button, with the same message:
             // KDJ is one of the four and keeps its mark.
             EXPECT_EQ(Messages(), std::vector<CString>{Text(18672)});
             EXPECT_EQ(Formula(L"KDJ")->m_fixed.common, 1);
             Select(open, L"MA");
             Press(open, Manager::WM_MANAGE_DELETE, Manager::kDeleteId);
         },
         [&](Manager& open) {
             EXPECT_EQ(Formula(L"MA")->m_fixed.common, 0);
             // The definition must survive. The item leaves the tree because this mode lists
             // common formulas only.
             EXPECT_NE(Formula(L"MA"), nullptr) << "only the mark goes";
             EXPECT_EQ(Find(open.Tree(), L"MA"), nullptr);
             EXPECT_EQ(IndicatorNotices(), 1);
             open.EndDialog(IDCANCEL);
         }});
}

TEST_F(KlineIndicatorsManageTest, EnterAndDoubleClickOnTheTreeModifyInTheManagerOnlyAndNeverClose)
{
    int edits = 0;
    // Takes the place of the editor while it is in scope. Returning null tells the manager that
    // nothing was edited, so the tree stays as it is and only the number of calls counts.
    ScopedFormulaEditorLauncher editor([&](FormulaEditorRequest&) -> CFormularContent* {
        ++edits;
        return nullptr;
    });
    const auto enterAndDoubleClick = [](Manager& open) {
        Select(open, L"MINE");
        MSG enter{};
        enter.hwnd = open.Tree().GetSafeHwnd();
        enter.message = WM_KEYDOWN;
        enter.wParam = VK_RETURN;
        // The key is offered to the dialog's filter by hand. The result true means it was
        // consumed; if it were passed on, Enter would act as the default button and could close
        // the dialog.
        EXPECT_TRUE(open.PreTranslateMessage(&enter)) << "the dialog's Enter never sees it";
        NMHDR click{};
        click.hwndFrom = open.Tree().GetSafeHwnd();
        click.idFrom = Manager::kTreeId;
        click.code = NM_DBLCLK;
        // A double click reaches the dialog as a notification from the tree, so it's rebuilt here
        // with the tree's handle and id. Being sent, it is handled before the step returns.
        open.SendMessage(WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    };
    // The two edits in the manager mode are one for Enter and one for the double click. The
    // add-common mode ignores both, and in either mode the dialog has to be open still.
    for (const auto& [mode, expected] : {std::pair{Manager::kManagerMode, 2}, std::pair{Manager::kAddCommonMode, 0}}) {
        edits = 0;
        const INT_PTR result = Run(mode, {enterAndDoubleClick, [&, expected = expected](Manager& open) {
                                              EXPECT_TRUE(open.IsWindowVisible());
                                              EXPECT_EQ(edits, expected);
                                              open.EndDialog(IDCANCEL);
                                          }});
        EXPECT_EQ(result, IDCANCEL) << mode;
    }
}

TEST_F(KlineIndicatorsManageTest, NewAndModifyGoThroughTheEditorWithTheGroupAndTheCounter)
{
    std::vector<FormulaEditorRequest> requests;
    ScopedFormulaEditorLauncher editor([&](FormulaEditorRequest& request) -> CFormularContent* {
        // Recorded before the lines below change the request, so the copy holds the count the
        // manager passed in, 4, and not the 5 handed back.
        requests.push_back(request);
        request.commonSubCharts = 5;
        if (request.formula != nullptr) {
            request.formula->m_description = L"改过";
            return request.formula;
        }
        AddFormula(L"NEWONE", L"成交量", 0, 0, 0);
        return Formula(L"NEWONE");
    });
    Run(Manager::kManagerMode,
        {[](Manager& open) {
             Select(open, L"成交量");
             Press(open, Manager::WM_MANAGE_NEW, Manager::kNewId);
         },
         [&](Manager& open) {
             ASSERT_EQ(requests.size(), 1u);
             EXPECT_EQ(requests[0].formula, nullptr);
             EXPECT_EQ(requests[0].name, L"");
             // With a group node selected, the new formula is to go into that group, so its name
             // is passed along and the formula's name is empty.
             EXPECT_EQ(requests[0].group, L"成交量");
             EXPECT_EQ(requests[0].commonSubCharts, 4);
             EXPECT_EQ(open.Tree().CommonSubCharts(), 5) << "taken back from the editor";
             // The new item is placed after VOL, at the end of its group.
             EXPECT_EQ(Names(open.Tree(), Find(open.Tree(), L"成交量")), (std::vector<CString>{L"VOL", L"NEWONE"}));
             EXPECT_EQ(open.Tree().GetItemText(Find(open.Tree(), L"NEWONE")), L"NEWONE NEWONE 说明");
             Select(open, L"KDJ");
             Press(open, Manager::WM_MANAGE_MODIFY, Manager::kModifyId);
         },
         [&](Manager& open) {
             ASSERT_EQ(requests.size(), 2u);
             EXPECT_EQ(requests[1].formula, Formula(L"KDJ"));
             EXPECT_EQ(requests[1].name, L"KDJ");
             // For an existing formula the group comes from the formula, whose own item is
             // selected here and not the group's node.
             EXPECT_EQ(requests[1].group, L"超买超卖");
             // The text now shows the changed description and still has the common mark, so the
             // item was rebuilt from the definition the editor returned.
             EXPECT_EQ(open.Tree().GetItemText(Find(open.Tree(), L"KDJ")), L"KDJ 改过（" + Text(15976) + L"）");
             open.EndDialog(IDCANCEL);
         }});
}

TEST_F(KlineIndicatorsManageTest, NewAndModifyOpenTheIndicatorEditorWithTheNameAndGroup)
{
    using pxr9::testing::ModalDriver;
    std::vector<std::pair<CString, CString>> opened; // name, group
    const auto press = [](UINT message, UINT id, const wchar_t* name) {
        // A step that returns false isn't done yet and is tried again later. This one waits until
        // the editor has gone and the manager accepts input again, since a dialog is disabled
        // while a modal one is open above it.
        return ModalDriver::Step([message, id, name] {
            Manager* open = ModalDriver::Find<Manager>();
            if (open == nullptr || ModalDriver::Find<CKlineDlgEditIndecator>() != nullptr || !open->IsWindowEnabled()) {
                return false;
            }
            Select(*open, name);
            Press(*open, message, id);
            return true;
        });
    };
    const auto lookAndCancel = [&opened] {
        return ModalDriver::Step([&opened] {
            CKlineDlgEditIndecator* editor = ModalDriver::Find<CKlineDlgEditIndecator>();
            if (editor == nullptr) {
                return false;
            }
            // Name and group are noted before the cancel is posted, while the editor is certain to
            // exist.
            opened.emplace_back(editor->m_strEditName, editor->m_strKind);
            editor->PostMessage(WM_FORMULA_CANCEL, IDCANCEL, 0);
            return true;
        });
    };
    Manager manager;
    // No editor launcher is replaced here, so the manager opens the real editor as a second modal
    // dialog. The driver therefore works across both: a press in the manager, a look at the
    // editor, and so on, until the last step closes the manager.
    ModalDriver driver({press(Manager::WM_MANAGE_NEW, Manager::kNewId, L"成交量"), lookAndCancel(),
                        press(Manager::WM_MANAGE_MODIFY, Manager::kModifyId, L"KDJ"), lookAndCancel(), [] {
                            Manager* open = ModalDriver::Find<Manager>();
                            if (open == nullptr || ModalDriver::Find<CKlineDlgEditIndecator>() != nullptr) {
                                return false;
                            }
                            open->EndDialog(IDCANCEL);
                            return true;
                        }});
    manager.DoModal();
    // Shows that no step was left waiting, for instance for an editor that did not open.
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(opened, (std::vector<std::pair<CString, CString>>{{L"", L"成交量"}, {L"KDJ", L"超买超卖"}}));
    EXPECT_EQ(Store().GetFormulas().GetWorkingFormulas().size(), 7u) << "cancelled: nothing added";
}

TEST_F(KlineIndicatorsManageTest, AProtectedFormulaOpensInTheEditorOnlyWithItsPassword)
{
    // The two formulas are locked in different ways: ODD asks for its password before it opens in
    // the editor, whereas MINE can't be modified at all.
    Formula(L"ODD")->m_fixed.isProtected = 1;
    Formula(L"ODD")->m_password = L"Secret";
    Formula(L"MINE")->m_lockText2 = L"locked";
    int edits = 0;
    ScopedFormulaEditorLauncher editor([&](FormulaEditorRequest&) -> CFormularContent* {
        ++edits;
        return nullptr;
    });
    using pxr9::testing::ModalDriver;
    // Answers the password prompt once it is open; then waits until it is gone.
    const auto answerPrompt = [](const wchar_t* password) {
        return ModalDriver::Step([password] {
            CDialogGSGLMM* prompt = ModalDriver::Find<CDialogGSGLMM>();
            if (prompt == nullptr) {
                return false;
            }
            prompt->PasswordBox().SetWindowText(password);
            // An empty password stands for the user giving up: the prompt gets cancel instead of
            // OK.
            prompt->PostMessage(WM_COMMAND, password[0] != 0 ? IDOK : IDCANCEL, 0);
            return true;
        });
    };
    const auto whenBack = [](std::function<void(Manager&)> act) {
        return ModalDriver::Step([act] {
            Manager* open = ModalDriver::Find<Manager>();
            // All three conditions have to hold before the next action: the manager exists, the
            // prompt has gone and the manager is enabled again. Acting earlier would press a
            // button under an open prompt.
            if (open == nullptr || ModalDriver::Find<CDialogGSGLMM>() != nullptr || !open->IsWindowEnabled()) {
                return false;
            }
            act(*open);
            return true;
        });
    };
    Manager manager;
    ModalDriver driver({whenBack([](Manager& open) {
                            // Fully encrypted: modify is off and the command does nothing.
                            Select(open, L"MINE");
                            EXPECT_FALSE(open.Button(Manager::kModifyId).IsWindowEnabled());
                            // The disabled button isn't the only barrier; the tree's own command
                            // refuses as well, so Enter and a double click lead nowhere either.
                            EXPECT_FALSE(open.Tree().ModifyFormula());
                            Select(open, L"ODD");
                            Press(open, Manager::WM_MANAGE_MODIFY, Manager::kModifyId);
                        }),
                        answerPrompt(L"Secret"), whenBack([&](Manager& open) {
                            EXPECT_EQ(edits, 1);
                            // ODD is still selected, and the right password given before isn't
                            // remembered: the prompt comes up again, and this time it is
                            // cancelled.
                            Press(open, Manager::WM_MANAGE_MODIFY, Manager::kModifyId);
                        }),
                        answerPrompt(L""), whenBack([&](Manager& open) {
                            // The count stays at 1 because the editor is reached only after the
                            // prompt has been passed.
                            EXPECT_EQ(edits, 1) << "cancelled at the password";
                            open.EndDialog(IDCANCEL);
                        })});
    manager.DoModal();
    EXPECT_TRUE(driver.Finished());
}

// The manager's buttons and tabs hold their captions whole in each language, the common-mark
// button with both of its captions ("Mark Common" on a formula not marked, "Unmark Common" on one
// that is).
TEST_F(KlineIndicatorsManageTest, ItsCaptionsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language.id));
        Run(Manager::kManagerMode, {[&](Manager& open) {
                // MINE isn't common and MACD is, so the two selections bring up both captions of
                // the common button, which can differ in length.
                for (const CString& formula : {CString(L"MINE"), CString(L"MACD")}) {
                    Select(open, formula);
                    EXPECT_TRUE(ui::testing::TextsReadWell(open, language.script))
                        << language.name << ", " << formula.ToUtf8() << " selected";
                }
                open.EndDialog(IDCANCEL);
            }});
    }
    // The language is a setting of the whole program, so the one with id 0 is put back for the
    // tests that follow.
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
}

} // namespace
} // namespace pxr9::formulaui::testing
