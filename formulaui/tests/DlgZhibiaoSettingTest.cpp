// The shown-indicators dialog over the K-line store's formulas: its two lists, the moves between
// them (buttons and double clicks) with the moved names selected, the search and its refusals,
// show all's limit, restoring the as-loaded flags, and OK writing back while cancel leaves every
// formula as it was.

#include "FormulaDialogFixture.h"

#include "formulaui/DlgZhibiaoSetting.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/AnsweredMessages.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include <functional>

namespace pxr9::formulaui::testing {
namespace {

using pxr9::testing::ModalDriver;

// Gives a test a store with five formulas and the helpers to drive the dialog. Run opens it and
// plays the steps, Select, Press and DoubleClick act on it, Names and Selected read its lists, and
// Common and Shown read what reached the store.
class ShownIndicatorsDialogTest : public FormulaDialogTest
{
protected:
    ShownIndicatorsDialogTest()
    {
        // Shipped: MA, MACD (common), KDJ; the trader's own: MINE (common and shown in the bar's
        // own list), MYVOL.
        for (const auto& [name, common, builtIn] :
             {std::tuple{L"MA", 0, 1}, std::tuple{L"MACD", 1, 1}, std::tuple{L"KDJ", 0, 1}, std::tuple{L"MINE", 1, 0},
              std::tuple{L"MYVOL", 0, 0}}) {
            auto formula = marketdata::testing::MakeFormula(name, L"X:CLOSE;");
            // One number sets both flags, so MACD and MINE start chosen in either sense. A later
            // difference between the two shows which flag the dialog wrote: after OK in the own
            // mode MYVOL has shown 1 and common 0.
            formula->m_fixed.common = common;
            formula->m_fixed.shown = common;
            formula->m_fixed.builtIn = builtIn;
            Formulas().AddFormula(std::move(formula));
        }
    }

    static marketdata::FormulaLists& Formulas() { return CData::GetInstance()->GetKLineData().GetFormulas(); }
    // The name has to be in the store, because the formula found is dereferenced at once. The same
    // holds for Shown.
    static int Common(const wchar_t* name) { return Formulas().GetFormula(name)->m_fixed.common; }
    static int Shown(const wchar_t* name) { return Formulas().GetFormula(name)->m_fixed.shown; }

    using Step = std::function<void(CDlgZhibiaoSetting&)>;

    // Runs the dialog in a mode; each step acts in a turn of its own loop. Answers the result.
    static INT_PTR Run(int mode, const std::vector<Step>& steps)
    {
        CDlgZhibiaoSetting dialog;
        dialog.m_nMode = mode;
        std::vector<ModalDriver::Step> turns;
        for (const Step& step : steps) {
            // The turn keeps a reference to the caller's step, which stays valid because DoModal
            // returns before the steps go away.
            turns.push_back([&step] {
                CDlgZhibiaoSetting* open = ModalDriver::Find<CDlgZhibiaoSetting>();
                if (open == nullptr) {
                    // Without an open dialog the turn answers false and the step is not called.
                    return false;
                }
                step(*open);
                return true;
            });
        }
        // DoModal blocks until the dialog ends, so the driver has to exist before it, and the last
        // step of a list has to close the dialog with OK, cancel or EndDialog.
        ModalDriver driver(std::move(turns));
        return dialog.DoModal();
    }

    // An item's text holds more than the name ("KDJ(" and so on), so it is cut back to the name
    // before comparing. The names come in list order, which makes the comparisons in the tests
    // check the order too.
    static std::vector<CString> Names(const CListCtrl& list)
    {
        std::vector<CString> names;
        for (int item = 0; item < list.GetItemCount(); ++item) {
            names.push_back(ShownIndicatorsModel::NameOfItem(list.GetItemText(item, 0)));
        }
        return names;
    }
    static std::vector<CString> Selected(const CListCtrl& list)
    {
        // Starting from -1 includes item 0 in the search; a negative answer ends it.
        std::vector<CString> names;
        for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = list.GetNextItem(item, LVNI_SELECTED)) {
            names.push_back(ShownIndicatorsModel::NameOfItem(list.GetItemText(item, 0)));
        }
        return names;
    }
    static void Select(CListCtrl& list, const CString& name)
    {
        for (int item = 0; item < list.GetItemCount(); ++item) {
            const bool match = ShownIndicatorsModel::NameOfItem(list.GetItemText(item, 0)) == name;
            // Each item's state is written, not just the match's, so an earlier selection is
            // dropped. A name the list lacks leaves nothing selected.
            list.SetItemState(item, match ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
    }
    // Posts, so the dialog acts only after the current step has returned. What a press did is
    // therefore looked at in the next step.
    static void Press(CDlgZhibiaoSetting& dialog, UINT message, UINT id) { dialog.PostMessage(message, id, 0); }
    // Sends the notice a list gives on a double click. It is handled before the call returns, so
    // the same step can look at the result. The item index in the notice stays 0, yet MACD is
    // moved below while it is item 1: the dialog has to go by the selection.
    static void DoubleClick(CDlgZhibiaoSetting& dialog, CListCtrl& list)
    {
        NMITEMACTIVATE notice{};
        notice.hdr.hwndFrom = list.GetSafeHwnd();
        notice.hdr.idFrom = static_cast<UINT_PTR>(list.GetDlgCtrlID());
        notice.hdr.code = NM_DBLCLK;
        dialog.SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    }
    static void PressOk(CDlgZhibiaoSetting& dialog) { Press(dialog, WM_FORMULA_OK, IDOK); }
};

// In the common mode the five formulas are split by their common flag. The own mode leaves out the
// built-in MA, MACD and KDJ, so one formula remains on either side.
TEST_F(ShownIndicatorsDialogTest, ListsHoldTheModesFormulasByTheirFlag)
{
    struct Case
    {
        int mode;
        std::vector<CString> all;
        std::vector<CString> shown;
        bool restoreShown;
        UINT caption;
    };
    // The expected lists are in name order, not in the order of adding: MA is added before KDJ but
    // stands after it.
    const Case cases[] = {
        {ShownIndicatorsModel::kCommonMode, {L"KDJ", L"MA", L"MYVOL"}, {L"MACD", L"MINE"}, true, 10820},
        {ShownIndicatorsModel::kOwnMode, {L"MYVOL"}, {L"MINE"}, false, 10816},
    };
    for (const Case& c : cases) {
        Run(c.mode, {[&](CDlgZhibiaoSetting& open) {
                EXPECT_EQ(Names(open.AllList()), c.all);
                EXPECT_EQ(Names(open.ShownList()), c.shown);
                EXPECT_EQ(Selected(open.AllList()), std::vector<CString>{c.all.front()}) << "the first is selected";
                // Four characters are compared, so for KDJ the bracket after the name is covered
                // ("KDJ("), while for MYVOL just "MYVO" is.
                EXPECT_EQ(open.AllList().GetItemText(0, 0).Left(4), CString(c.all.front() + L"(").Left(4));
                // The restore button belongs to the common mode; in the own mode it has to be
                // hidden.
                EXPECT_EQ(open.RestoreButton().IsWindowVisible() != FALSE, c.restoreShown);
                CString caption;
                open.GetWindowText(caption);
                EXPECT_EQ(caption, Text(c.caption));
                open.EndDialog(IDCANCEL);
            }});
    }
}

// Both lists lie on the theme's list background; the chosen formulas read in blue (RGB(99, 149,
// 255), as dark or as light as the background needs), the others in the theme's list text colour.
TEST_F(ShownIndicatorsDialogTest, TheChosenListReadsInBlueOnTheThemesListBackground)
{
    // The pixels of the last row the list shows whole (not the selected first one): those that
    // differ from the background (the name's ink) and those of them that lean to blue. A list
    // showing no such row fails rather than counting nothing.
    struct RowInk
    {
        int ink = 0;
        int blue = 0;
    };
    // Walks up from the last item to one whose rectangle lies wholly inside the picture, then
    // counts its pixels. Item 0 is not taken, because the selection colours would spoil the count.
    const auto inkOfLastShownRow = [](CListCtrl& list, COLORREF background) {
        const QImage picture = gui::GrabWindow(list);
        RowInk found;
        CRect row;
        int item = list.GetItemCount() - 1;
        while (item > 0 && (!list.GetItemRect(item, &row, LVIR_BOUNDS) || row.top < 0 || row.IsRectEmpty() ||
                            row.bottom > picture.height()))
            --item;
        EXPECT_GT(item, 0) << "a row below the selected first one is shown whole";
        // EXPECT_GT does not leave the lambda, so the empty result is returned here before an
        // unusable rectangle is read.
        if (item < 1)
            return found;
        // At most the left 200 pixels of the row are read, which is where the name begins.
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = 0; x < std::min(picture.width(), 200); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (gui::detail::ToColorRef(pixel) == background)
                    continue;
                ++found.ink;
                // Blue has to lead red by more than 60 and green by more than 30. RGB(99, 149,
                // 255) passes (255 > 159 and 255 > 179); a grey such as RGB(238, 238, 238) does
                // not, so plain text adds to ink but not to blue.
                found.blue += qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 30 ? 1 : 0;
            }
        return found;
    };
    // The lists' background and the other formulas' text in each theme.
    struct Case
    {
        int theme;
        COLORREF background;
        COLORREF otherText;
    };
    const Case cases[] = {
        {CColorManager::kDarkTheme, RGB(0x1A, 0x1A, 0x1A), RGB(0xEE, 0xEE, 0xEE)},
        {CColorManager::kLightTheme, RGB(0xFF, 0xFF, 0xFF), RGB(0x33, 0x33, 0x33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // Set before the dialog is created, so that it opens in the theme under test.
        pxr9::testing::UseProgramTheme(c.theme);
        const COLORREF background = c.background;
        Run(ShownIndicatorsModel::kCommonMode, {[&](CDlgZhibiaoSetting& open) {
                for (CListCtrl* list : {&open.AllList(), &open.ShownList()}) {
                    EXPECT_EQ(list->GetBkColor(), background);
                    EXPECT_GE(foundation::ContrastRatio(list->GetTextColor(), background), foundation::kTextContrast);
                    const QImage picture = gui::GrabWindow(*list);
                    CRect last;
                    list->GetItemRect(list->GetItemCount() - 1, &last, LVIR_BOUNDS);
                    // A point ten pixels under the last row shows whether the empty part of the
                    // list has the background too, not just the rows.
                    EXPECT_EQ(gui::detail::ToColorRef(picture.pixel(20, last.bottom + 10)), background)
                        << "below the rows";
                }
                // The blue is adapted to the background, so the expected value is worked out by
                // the same function instead of being a fixed colour.
                EXPECT_EQ(open.ShownList().GetTextColor(), foundation::ReadableOn(RGB(99, 149, 255), background));
                EXPECT_EQ(open.AllList().GetTextColor(), c.otherText);
                EXPECT_GT(inkOfLastShownRow(open.ShownList(), background).blue, 10)
                    << "the chosen formulas' names are blue";
                const RowInk other = inkOfLastShownRow(open.AllList(), background);
                EXPECT_GT(other.ink, 10) << "the other formulas' names are drawn";
                // The counterpart of the blue count above: together they show that the two lists
                // differ in what is drawn, not just in the colour they report.
                EXPECT_EQ(other.blue, 0);
                open.EndDialog(IDCANCEL);
            }});
    }
    // The last case leaves the light theme on; the tests that follow start from the dark one.
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

// Follows the lists through both buttons and both double clicks. MA goes over, MINE comes back,
// KDJ goes over and MACD comes back, so MA and KDJ end up chosen, and after OK the store has to
// say the same.
TEST_F(ShownIndicatorsDialogTest, MovesSelectTheMovedNamesAndOkWritesTheFlagBack)
{
    const INT_PTR result =
        Run(ShownIndicatorsModel::kCommonMode,
            {[](CDlgZhibiaoSetting& open) {
                 Select(open.AllList(), L"MA");
                 Press(open, CDlgZhibiaoSetting::WM_SETTING_SET_SHOWN, CDlgZhibiaoSetting::kSetShownId);
             },
             [](CDlgZhibiaoSetting& open) {
                 EXPECT_EQ(Names(open.ShownList()), (std::vector<CString>{L"MA", L"MACD", L"MINE"}));
                 // MA is the beginning of MACD: both are selected after the move.
                 EXPECT_EQ(Selected(open.ShownList()), (std::vector<CString>{L"MA", L"MACD"}));
                 Select(open.ShownList(), L"MINE");
                 Press(open, CDlgZhibiaoSetting::WM_SETTING_CANCEL_SHOWN, CDlgZhibiaoSetting::kCancelShownId);
             },
             [](CDlgZhibiaoSetting& open) {
                 EXPECT_EQ(Names(open.AllList()), (std::vector<CString>{L"KDJ", L"MINE", L"MYVOL"}));
                 EXPECT_EQ(Selected(open.AllList()), std::vector<CString>{L"MINE"});
                 // A double click moves the first selected item only.
                 Select(open.AllList(), L"KDJ");
                 // Item 2 is MYVOL. With KDJ and MYVOL both selected, a move of the whole
                 // selection would show in the next comparison.
                 open.AllList().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
                 DoubleClick(open, open.AllList());
                 // The double-clicked KDJ stands at the end, whereas the button's move put MA in
                 // front of MACD.
                 EXPECT_EQ(Names(open.ShownList()), (std::vector<CString>{L"MA", L"MACD", L"KDJ"}));
                 Select(open.ShownList(), L"MACD");
                 DoubleClick(open, open.ShownList());
                 EXPECT_EQ(Names(open.ShownList()), (std::vector<CString>{L"MA", L"KDJ"}));
                 EXPECT_EQ(Common(L"MA"), 0) << "nothing is written before OK";
                 PressOk(open);
             }});
    EXPECT_EQ(result, IDOK);
    // All five flags are compared: four of them changed, and MYVOL, which was selected but not
    // moved, keeps its 0.
    for (const auto& [name, common] : {std::pair{L"MA", 1}, std::pair{L"MACD", 0}, std::pair{L"KDJ", 1},
                                       std::pair{L"MINE", 0}, std::pair{L"MYVOL", 0}}) {
        EXPECT_EQ(Common(name), common) << CString(name).ToUtf8();
    }
}

// Show all takes KDJ, MA and MYVOL over, so there are changes to throw away when cancel is
// pressed.
TEST_F(ShownIndicatorsDialogTest, CancelLeavesEveryFormulaAsItWas)
{
    const INT_PTR result =
        Run(ShownIndicatorsModel::kCommonMode, {[](CDlgZhibiaoSetting& open) {
                                                    Press(open, CDlgZhibiaoSetting::WM_SETTING_SHOW_ALL,
                                                          CDlgZhibiaoSetting::kShowAllId);
                                                },
                                                [](CDlgZhibiaoSetting& open) {
                                                    EXPECT_EQ(open.AllList().GetItemCount(), 0);
                                                    Press(open, WM_FORMULA_CANCEL, IDCANCEL);
                                                }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Common(L"MA"), 0);
    EXPECT_EQ(Common(L"MACD"), 1);
    EXPECT_EQ(Common(L"MYVOL"), 0);
}

// Here show all has just MYVOL to move. OK then writes the shown flag and leaves the common flag,
// the reverse of the common mode's test.
TEST_F(ShownIndicatorsDialogTest, TheOwnModeLeavesShippedFormulasOut)
{
    Run(ShownIndicatorsModel::kOwnMode,
        {[](CDlgZhibiaoSetting& open) {
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SHOW_ALL, CDlgZhibiaoSetting::kShowAllId);
         },
         [](CDlgZhibiaoSetting& open) {
             EXPECT_EQ(Names(open.ShownList()), (std::vector<CString>{L"MINE", L"MYVOL"}));
             PressOk(open);
         }});
    EXPECT_EQ(Shown(L"MYVOL"), 1) << "the own list's flag";
    EXPECT_EQ(Common(L"MYVOL"), 0) << "the common flag is the other list's";
    EXPECT_EQ(Shown(L"MA"), 0) << "shipped formulas are not touched from the own list";
    EXPECT_EQ(Shown(L"KDJ"), 0);
}

TEST_F(ShownIndicatorsDialogTest, SearchSelectsByTheExactNameAndRefusesClearly)
{
    // The message boxes are answered by the handler and their texts kept, so the refusals can be
    // compared at the end, in order.
    std::vector<CString> messages;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    Run(ShownIndicatorsModel::kCommonMode,
        {[](CDlgZhibiaoSetting& open) {
             open.SearchEdit().SetWindowText(L"");
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SEARCH, CDlgZhibiaoSetting::kSearchId);
         },
         [](CDlgZhibiaoSetting& open) {
             // RSI is in neither list, which is another refusal than the empty box's.
             open.SearchEdit().SetWindowText(L"RSI");
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SEARCH, CDlgZhibiaoSetting::kSearchId);
         },
         [](CDlgZhibiaoSetting& open) {
             open.SearchEdit().SetWindowText(L"myvol");
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SEARCH, CDlgZhibiaoSetting::kSearchId);
         },
         [](CDlgZhibiaoSetting& open) {
             EXPECT_EQ(Selected(open.AllList()), std::vector<CString>{L"MYVOL"}) << "letter case is ignored";
             // A chosen formula is found in the shown list; the all list keeps its selection.
             open.SearchEdit().SetWindowText(L"mine");
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SEARCH, CDlgZhibiaoSetting::kSearchId);
         },
         [](CDlgZhibiaoSetting& open) {
             EXPECT_EQ(Selected(open.ShownList()), std::vector<CString>{L"MINE"});
             EXPECT_EQ(Selected(open.AllList()), std::vector<CString>{L"MYVOL"});
             open.EndDialog(IDCANCEL);
         }});
    // Four searches, two messages: the ones for "myvol" and "mine" found their formula and said
    // nothing.
    EXPECT_EQ(messages, (std::vector<CString>{Text(12125), Text(12129)}));
}

// The limit applies to show all alone. The same 31 formulas go over when they are selected and
// moved with the other button, and cancel all brings back 33 without a message.
TEST_F(ShownIndicatorsDialogTest, ShowAllIsRefusedFromThirtyOneFormulasNotChosen)
{
    for (int i = 0; i < 28; ++i) { // with KDJ, MA and MYVOL: 31 not chosen
        CString name;
        name.Format(L"F%02d", i);
        marketdata::testing::AddFormula(name, L"X:CLOSE;");
    }
    std::vector<CString> messages;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    Run(ShownIndicatorsModel::kCommonMode,
        {[](CDlgZhibiaoSetting& open) {
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SHOW_ALL, CDlgZhibiaoSetting::kShowAllId);
         },
         [](CDlgZhibiaoSetting& open) {
             EXPECT_EQ(open.AllList().GetItemCount(), 31) << "nothing moved";
             // Chosen one by one (here: all selected at once) they still move.
             for (int item = 0; item < open.AllList().GetItemCount(); ++item) {
                 open.AllList().SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
             }
             Press(open, CDlgZhibiaoSetting::WM_SETTING_SET_SHOWN, CDlgZhibiaoSetting::kSetShownId);
         },
         [](CDlgZhibiaoSetting& open) {
             EXPECT_EQ(open.AllList().GetItemCount(), 0);
             // The 31 moved formulas and the two chosen from the start, MACD and MINE.
             EXPECT_EQ(open.ShownList().GetItemCount(), 33);
             Press(open, CDlgZhibiaoSetting::WM_SETTING_CANCEL_ALL, CDlgZhibiaoSetting::kCancelAllId);
         },
         [](CDlgZhibiaoSetting& open) {
             EXPECT_EQ(open.ShownList().GetItemCount(), 0);
             open.EndDialog(IDCANCEL);
         }});
    // A single message means that neither the selected move nor cancel all was refused.
    EXPECT_EQ(messages, std::vector<CString>{Text(26832)});
}

TEST_F(ShownIndicatorsDialogTest, RestoreDefaultsGivesBackTheAsLoadedFlags)
{
    // The as-loaded flags are the reverse of the current ones (MA 0, MACD 1), so a restore has to
    // swap the two formulas between the lists.
    for (const auto& [name, common] : {std::pair{L"MA", 1}, std::pair{L"MACD", 0}}) {
        auto formula = marketdata::testing::MakeFormula(name, L"X:CLOSE;");
        formula->m_fixed.common = common;
        Formulas().AddOriginalFormula(std::move(formula));
    }
    Run(ShownIndicatorsModel::kCommonMode, {[](CDlgZhibiaoSetting& open) {
                                                Press(open, CDlgZhibiaoSetting::WM_SETTING_RESTORE,
                                                      CDlgZhibiaoSetting::kRestoreId);
                                            },
                                            [](CDlgZhibiaoSetting& open) {
                                                // After the restore the lists hold just the
                                                // as-loaded formulas. KDJ, MINE and MYVOL are in
                                                // neither, so OK has no new flag for them.
                                                EXPECT_EQ(Names(open.AllList()), std::vector<CString>{L"MACD"});
                                                EXPECT_EQ(Names(open.ShownList()), std::vector<CString>{L"MA"});
                                                EXPECT_EQ(Selected(open.AllList()), std::vector<CString>{L"MACD"});
                                                PressOk(open);
                                            }});
    EXPECT_EQ(Common(L"MA"), 1);
    EXPECT_EQ(Common(L"MACD"), 0);
    EXPECT_EQ(Common(L"MINE"), 1) << "a formula not in the as-loaded list keeps its flag";
}

} // namespace
} // namespace pxr9::formulaui::testing
