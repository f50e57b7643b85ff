// The indicator bar's settings button on a chart page: it opens the shown-indicators dialog for
// the bar's list, and after OK the tabs of the page's bar and of every other chart page follow the
// trader's choice; cancel changes nothing.

#include "KLineChartFixture.h"

#include "charts/kline/ChartCommands.h"
#include "formula/FormularContent.h"
#include "formulaui/DlgZhibiaoSetting.h"
#include "formulaui/FormulaSkinDialog.h"
#include "testsupport/ModalDriver.h"

namespace pxr9::kline::testing {
namespace {

using pxr9::formulaui::ShownIndicatorsModel;
using pxr9::testing::ModalDriver;
using pxr9::ui::testing::Click;

// The page is 400 pixels high, so the bar takes rows 383 to 399. The clicks below aim at 400 -
// kBarHeight / 2, which integer division makes 392, a row inside the bar.
constexpr int kBarHeight = 17;

// Each test starts from the same four formulas with the bar switched on, opens the dialog through
// ClickSettings, acts in it, and then compares TabNames with the tabs it started from.
class ChartPageIndicatorSettings : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        // The numbers are common, then builtIn. MA and MACD start as tabs of the common list, KDJ
        // is left off it so that a test can add it, and MINE is the one formula with builtIn 0,
        // which makes it the own list's single entry.
        for (const auto& [name, common, builtIn] : {std::tuple{L"MA", 1, 1}, std::tuple{L"MACD", 1, 1},
                                                    std::tuple{L"KDJ", 0, 1}, std::tuple{L"MINE", 0, 0}}) {
            AddFormula(name, L"X:CLOSE;");
            CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
            // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so the
            // null pointer is not used.
            ASSERT_NE(formula, nullptr);
            formula->m_fixed.common = common;
            formula->m_fixed.builtIn = builtIn;
        }
        DeliverDays(60, RisingBar);
        // The command flips the bar's state, so it is sent once and after the base SetUp; a second
        // send would hide the bar again.
        view.OnChartCommand(kCmdIndicatorBar); // the fixture turned it off
        ShowChart();
        pxr9::gui::MessagePump::ProcessPending();
    }

    // Names come in the bar's own order, and the tests compare that order too: adding KDJ to MA
    // and MACD gives KDJ, MA, MACD.
    std::vector<CString> TabNames()
    {
        std::vector<CString> names;
        for (const auto& tab : view.GetIndicatorBar().GetTabs()) {
            names.push_back(tab.name);
        }
        return names;
    }

    // Clicks the bar's settings button through the page's window; `act` runs in the dialog that
    // opens. True when it opened.
    bool ClickSettings(const std::function<void(CDlgZhibiaoSetting&)>& act)
    {
        bool opened = false;
        // The driver has to exist before the click, because the modal dialog keeps control until
        // it closes. For the same reason `act` must end by posting OK or cancel. The step returns
        // false while no dialog is found.
        ModalDriver driver({[&] {
            CDlgZhibiaoSetting* open = ModalDriver::Find<CDlgZhibiaoSetting>();
            if (open == nullptr) {
                return false;
            }
            opened = true;
            act(*open);
            return true;
        }});
        const CRect settings = view.GetIndicatorBar().GetSlots().settingsRect;
        // EXPECT is used because the fatal ASSERT macros need a function that returns void.
        EXPECT_FALSE(settings.IsRectEmpty());
        Click(view.GetScreen(), settings.CenterPoint().x, 400 - kBarHeight / 2);
        pxr9::gui::MessagePump::ProcessPending();
        return opened;
    }

    // Sets the state of every row, so an earlier selection is dropped. A name that is not in the
    // list leaves nothing selected and reports no failure.
    static void SelectInAll(CDlgZhibiaoSetting& dialog, const CString& name)
    {
        CListCtrl& list = dialog.AllList();
        for (int item = 0; item < list.GetItemCount(); ++item) {
            const bool match = ShownIndicatorsModel::NameOfItem(list.GetItemText(item, 0)) == name;
            // The mask limits the change to the selected bit; a row's other states, such as focus,
            // stay.
            list.SetItemState(item, match ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
    }

    pxr9::gui::MessagePump pump; // the dialog's own loop delivers its posted messages
};

TEST_F(ChartPageIndicatorSettings, OkPutsTheChosenFormulaAmongTheTabsOfEveryPage)
{
    ASSERT_EQ(TabNames(), (std::vector<CString>{L"MA", L"MACD"}));
    CKLineView other;
    ASSERT_TRUE(other.Create(CRect(0, 0, 600, 400), &frame, 1, 2));
    other.GetIndicatorBar().UpdateIndicatorList();
    ASSERT_EQ(other.GetIndicatorBar().GetTabs().size(), 2U);
    // Stays -1 unless the dialog was reached, and is filled while the dialog is still open.
    int mode = -1;
    const bool opened = ClickSettings([&mode](CDlgZhibiaoSetting& dialog) {
        mode = dialog.m_nMode;
        SelectInAll(dialog, L"KDJ");
        // Sent, so the choice is handled before the next line; OK is posted, so this function
        // returns before the dialog acts on it.
        dialog.SendMessage(CDlgZhibiaoSetting::WM_SETTING_SET_SHOWN, CDlgZhibiaoSetting::kSetShownId, 0);
        dialog.PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(mode, ShownIndicatorsModel::kCommonMode) << "the bar lists the common formulas";
    EXPECT_EQ(TabNames(), (std::vector<CString>{L"KDJ", L"MA", L"MACD"}));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(other.GetIndicatorBar().GetTabs().size(), 3U) << "the other page's bar lists its tabs again";
}

TEST_F(ChartPageIndicatorSettings, CancelLeavesTheTabs)
{
    const bool opened = ClickSettings([](CDlgZhibiaoSetting& dialog) {
        dialog.SendMessage(CDlgZhibiaoSetting::WM_SETTING_CANCEL_ALL, CDlgZhibiaoSetting::kCancelAllId, 0);
        dialog.PostMessage(pxr9::formulaui::WM_FORMULA_CANCEL, IDCANCEL, 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(TabNames(), (std::vector<CString>{L"MA", L"MACD"}));
}

TEST_F(ChartPageIndicatorSettings, TheOwnListOpensTheDialogForTheTradersFormulas)
{
    // The second mode button: the trader's own formulas.
    Click(view.GetScreen(), 100, 400 - kBarHeight / 2);
    // Lets the bar finish changing lists before the settings button is clicked, since the dialog's
    // mode depends on the list in view.
    pxr9::gui::MessagePump::ProcessPending();
    std::vector<CString> offered;
    int mode = -1;
    const bool opened = ClickSettings([&](CDlgZhibiaoSetting& dialog) {
        mode = dialog.m_nMode;
        for (int item = 0; item < dialog.AllList().GetItemCount(); ++item) {
            offered.push_back(ShownIndicatorsModel::NameOfItem(dialog.AllList().GetItemText(item, 0)));
        }
        dialog.PostMessage(pxr9::formulaui::WM_FORMULA_CANCEL, IDCANCEL, 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(mode, ShownIndicatorsModel::kOwnMode);
    EXPECT_EQ(offered, std::vector<CString>{L"MINE"});
}

// The two lists keep separate choices: choosing MINE fills the empty own list, while the common
// list still has MA and MACD.
TEST_F(ChartPageIndicatorSettings, AFormulaChosenForTheOwnListShowsThereAndNotInTheFirstList)
{
    Click(view.GetScreen(), 100, 400 - kBarHeight / 2); // the own list: nothing chosen yet
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_TRUE(TabNames().empty());
    const bool opened = ClickSettings([](CDlgZhibiaoSetting& dialog) {
        SelectInAll(dialog, L"MINE");
        dialog.SendMessage(CDlgZhibiaoSetting::WM_SETTING_SET_SHOWN, CDlgZhibiaoSetting::kSetShownId, 0);
        dialog.PostMessage(pxr9::formulaui::WM_FORMULA_OK, IDOK, 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(TabNames(), std::vector<CString>{L"MINE"});
    Click(view.GetScreen(), 30, 400 - kBarHeight / 2); // back to the common formulas
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(TabNames(), (std::vector<CString>{L"MA", L"MACD"})) << "the common list is not changed";
}

} // namespace
} // namespace pxr9::kline::testing
