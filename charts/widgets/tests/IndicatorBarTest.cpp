// The indicator bar: where its tabs, ">>" and settings buttons stand for a width, which formulas
// it lists in each mode, and what a click on a mode button, a tab or ">>" does to the chart.

#include "charts/widgets/ZhiBiaoSwitchWnd.h"

#include "formula/FormularContent.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/core/Utf16Field.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/CaptionInk.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/RestoredOnExit.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/VirtualScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace pxr9::widgets;
using pxr9::marketdata::testing::MarketSandbox;

// One row of the layout table: the bar's width and the number of tabs go in, the other fields are
// the expected result.
struct SlotCase
{
    int width;
    int tabs;
    int shown;
    bool more;
    int moreLeft;     // -1: no ">>"
    int settingsLeft; // -1: no settings button
};

TEST(IndicatorBarSlots, TabsMoreAndSettingsStandInTheSlotsAfterTheModeButtons)
{
    // The mode buttons end at 138 and a slot is 51 wide, so a bar of 800 has (800 - 138) / 51 = 12
    // whole slots. One is needed for the settings button, so 11 tabs still fit. With 12 tabs a
    // second slot goes to ">>", which leaves 10. A bar of 200 has a single slot, too few for a tab
    // and the settings button, and shows neither.
    const SlotCase cases[] = {
        {800, 20, 10, true, 138 + 51 * 10, 138 + 51 * 11}, // 12 slots: ten tabs, ">>", settings
        {800, 12, 10, true, 138 + 51 * 10, 138 + 51 * 11}, // as many tabs as slots
        {800, 11, 11, false, -1, 138 + 51 * 11},           // one short of the slots: all fit
        {800, 3, 3, false, -1, 138 + 51 * 3},
        {800, 0, 0, false, -1, 139}, // no tabs: settings in the first slot
        {200, 5, 0, false, -1, -1},  // no room for a tab
    };
    for (const SlotCase& c : cases) {
        const IndicatorBarSlots slots = LayoutIndicatorBar(c.width, 17, c.tabs);
        SCOPED_TRACE(::testing::Message() << c.width << " wide, " << c.tabs << " tabs");
        EXPECT_EQ(slots.shown, c.shown);
        EXPECT_EQ(slots.more, c.more);
        // A button that is not there has an empty rectangle, which is mapped to the -1 of the
        // table.
        EXPECT_EQ(slots.moreRect.IsRectEmpty() ? -1 : slots.moreRect.left, c.moreLeft);
        EXPECT_EQ(slots.settingsRect.IsRectEmpty() ? -1 : slots.settingsRect.left, c.settingsLeft);
        if (!slots.settingsRect.IsRectEmpty()) {
            EXPECT_EQ(slots.settingsRect.Width(), kTabWidth);
            EXPECT_EQ(slots.settingsRect.Height(), 17);
            EXPECT_LE(slots.settingsRect.right, c.width) << "the settings button stays inside the bar";
        }
    }
}

// Builds a formula with just the flags that the bar's lists look at. The caller owns the result: a
// test either keeps it in a vector or hands it over to AddFormula.
std::unique_ptr<CFormularContent> Formula(const wchar_t* name, int common, int builtIn, int mainChart, int shown = 1)
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = name;
    formula->m_fixed.common = common;
    formula->m_fixed.builtIn = builtIn;
    formula->m_fixed.mainChart = static_cast<std::uint8_t>(mainChart);
    formula->m_fixed.shown = shown;
    return formula;
}

// Reduces tabs to their names so that a list and its order can be compared in one step.
std::vector<CString> Names(const std::vector<IndicatorTab>& tabs)
{
    std::vector<CString> names;
    for (const IndicatorTab& tab : tabs) {
        names.push_back(tab.name);
    }
    return names;
}

// The shown mode takes formulas whose common flag is set, whether built in or not. The own mode
// takes those that are not built in and have the shown flag. That is why kdj2 appears in both
// lists, CCI in neither, and BARE is left out for its shown flag alone.
TEST(IndicatorBarTabs, ListModesPickTheirFormulasInNameOrder)
{
    std::vector<std::unique_ptr<CFormularContent>> owned;
    owned.push_back(Formula(L"MACD", 1, 1, 0));
    owned.push_back(Formula(L"MA", 1, 1, 1));
    owned.push_back(Formula(L"kdj2", 1, 0, 0)); // lower case sorts after upper case
    owned.push_back(Formula(L"BOLL", 1, 1, 1));
    owned.push_back(Formula(L"CCI", 0, 1, 0));     // not marked to be shown
    owned.push_back(Formula(L"MINE", 0, 0, 0));    // the trader's own
    owned.push_back(Formula(L"BARE", 0, 0, 0, 0)); // own, but not marked to be shown
    // Holds plain pointers into the vector above, which has to stay alive as long as they are
    // used.
    std::vector<CFormularContent*> formulas;
    for (const auto& formula : owned) {
        formulas.push_back(formula.get());
    }
    // The last two arguments decide the selection: the names drawn over the bars, and the one name
    // in the active pane. A tab that matches either is selected.
    const std::vector<IndicatorTab> shown = BuildIndicatorTabs(formulas, kListShown, {L"MA"}, L"MACD");
    EXPECT_EQ(Names(shown), (std::vector<CString>{L"BOLL", L"MA", L"MACD", L"kdj2"}));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].mainChart, 1);
    EXPECT_EQ(shown[0].selected, 0) << "BOLL is not drawn";
    EXPECT_EQ(shown[1].selected, 1) << "MA is drawn over the bars";
    EXPECT_EQ(shown[2].selected, 1) << "MACD is the active pane's";
    EXPECT_EQ(shown[3].selected, 0);

    const std::vector<IndicatorTab> own = BuildIndicatorTabs(formulas, kListOwn, {}, L"");
    EXPECT_EQ(Names(own), (std::vector<CString>{L"MINE", L"kdj2"}));

    // The intraday and tick charts take the shipped formulas of their list and the trader's own.
    const std::vector<CString> shipped = {L"MACD", L"CCI"};
    // With a shipped list, a built-in formula must be on it and also have the common flag: BOLL
    // and MA are not on it, and CCI is on it but lacks the flag. kdj2 is not built in, so it needs
    // no entry.
    EXPECT_EQ(Names(BuildIndicatorTabs(formulas, kListShown, {}, L"", &shipped)),
              (std::vector<CString>{L"MACD", L"kdj2"}));
    // The own list holds no built-in formulas, so the shipped list changes nothing here.
    EXPECT_EQ(Names(BuildIndicatorTabs(formulas, kListOwn, {}, L"", &shipped)),
              (std::vector<CString>{L"MINE", L"kdj2"}));
}

// A chart that records what the bar asks of it and shows what it was told.
class RecordingChart final : public IIndicatorBarChart
{
public:
    std::vector<CString> GetMainIndicatorNames() const override { return mainNames; }
    CString GetActivePaneIndicator() const override { return activePane; }
    // Imitates a chart closely enough for the bar to list again after a click. A main-chart
    // formula joins the names over the bars; any other name, an unknown one included, replaces the
    // active pane's indicator. The flag comes from the shared formula store, so a formula must be
    // added there before its tab is clicked.
    void SetIndicator(const CString& name) override
    {
        set.push_back(name);
        const CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
        if (formula != nullptr && formula->m_fixed.mainChart != 0) {
            mainNames.push_back(name);
        } else {
            activePane = name;
        }
    }
    void RemoveMainIndicator(const CString& name) override
    {
        removed.push_back(name);
        std::erase(mainNames, name);
    }
    // The pane count and the chart number differ on purpose: the tests read the habits under
    // number 2 and expect the value 3, so a mix-up of the two would show.
    int GetPaneCount() const override { return 3; }
    int GetChartNumber() const override { return 2; }
    int GetChartKind() const override { return kind; }

    int kind = kKLineChartKind;
    std::vector<CString> mainNames;
    CString activePane;
    std::vector<CString> set;
    std::vector<CString> removed;
};

// Sets up a bar 800 wide over twenty-one formulas and a recording chart. The tests click at
// coordinates and then look at the bar's tabs, the chart's records and the saved habits.
class IndicatorBarClicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->m_strUserName = L"80001"; // settings are kept for a trader
        // Twenty shown formulas F00 .. F19 (F00 and F01 drawn over the bars) and one of the trader's own.
        for (int i = 0; i < 20; ++i) {
            CString name;
            name.Format(L"F%02d", i);
            // The two-digit names sort in the order of their numbers, so tab i is Fi in the shown
            // list, and the tests can use one index for both.
            CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(Formula(name, 1, 1, i < 2 ? 1 : 0));
        }
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(Formula(L"OWN", 0, 0, 0));
        // Two tabs start out selected: F00 as drawn over the bars and F05 as the active pane's.
        chart.mainNames = {L"F00"};
        chart.activePane = L"F05";
        ASSERT_TRUE(frame.Create(CRect(0, 0, 800, 17)));
        ASSERT_TRUE(screen.CreateHost(CRect(0, 0, 800, 17), &frame, 1));
        for (int layer = 0; layer < 3; ++layer) {
            screen.CreateLayer(layer);
        }
        // The chart has to be set before the list is built, since the selected names and the chart
        // kind come from it.
        bar.SetChart(&chart);
        screen.AddChild(&bar, nullptr, TRUE, CRect(0, 0, 800, 17));
        bar.UpdateIndicatorList();
    }

    // A point 10 pixels inside a slot. With the 138 and 51 of the slot cases, TabX(7) is 138 + 357
    // + 10 = 505. The index counts slots on the bar, so it reaches only tabs that are not behind
    // ">>".
    static int TabX(int index) { return kModeButtonsRight + kTabSlot * index + 10; }

    // Members are destroyed in reverse order, so the bar goes first, while the chart and the
    // screen it was given still exist, and the sandbox goes last.
    MarketSandbox sandbox;
    RecordingChart chart;
    pxr9::ui::testing::TopLevelFrame frame;
    CVirtualScreen screen;
    CZhiBiaoSwitchWnd bar;
};

TEST_F(IndicatorBarClicks, ATabNamedWithAnAmpersandShowsItAsItStands)
{
    // The formula is neither common nor built in, so it appears only in the own list, which the
    // click below opens.
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(Formula(L"W&R", 0, 0, 0));
    bar.UpdateIndicatorList();
    bar.OnLButtonDown(63, 5); // the trader's own formulas
    const std::vector<pxr9::gui::PaintedCaption> texts = bar.GetPaintedTexts();
    const auto tab = std::find_if(texts.begin(), texts.end(),
                                  [](const pxr9::gui::PaintedCaption& text) { return text.text == L"W&R"; });
    ASSERT_NE(tab, texts.end());
    using pxr9::gui::testing::InkWidth;
    // The recorded text reads "W&R" even if the ampersand is taken as a mnemonic mark, so the
    // drawn width is measured instead. A swallowed ampersand would leave about the width of "WR";
    // more than 3 extra pixels means that it was drawn.
    EXPECT_GT(InkWidth(*tab), InkWidth(pxr9::gui::testing::PlainCaption(*tab, L"WR")) + 3)
        << "\"W&R\", not \"WR\" with R underlined";
}

// The font a painted text is handed: face, height and weight.
struct HandedFont
{
    CString face;
    LONG height = 0;
    LONG weight = 0;
    bool operator==(const HandedFont&) const = default;
};

// GoogleTest finds this function through the argument's type, so it has to stay in the same
// namespace as HandedFont.
void PrintTo(const HandedFont& font, std::ostream* out)
{
    *out << font.face.ToUtf8() << ", height " << font.height << ", weight " << font.weight;
}

// A caption without a readable font yields an empty face and zeros, which match neither font
// expected below, so it fails the comparison without a crash.
HandedFont FontOf(const pxr9::gui::PaintedCaption& caption)
{
    LOGFONT logFont{};
    if (caption.font == nullptr || caption.font->GetLogFont(&logFont) == 0) {
        return {};
    }
    return {pxr9::core::GetFaceName(logFont), logFont.lfHeight, logFont.lfWeight};
}

TEST_F(IndicatorBarClicks, TheModeAndSettingsButtonsUseTheBarsFontAndTheTabsTheFirstChartFont)
{
    LOGFONT& chartFont = CConfig::GetInstance()->m_fonts[0];
    // Taken before the edits below, because chartFont refers to the shared configuration itself
    // and the changes would otherwise reach later tests.
    const pxr9::testing::RestoredOnExit restored(chartFont);
    // Height and weight both differ from the bar font's 18 and 400, so text drawn in the wrong one
    // of the two fonts is noticed.
    chartFont.lfHeight = -13;
    chartFont.lfWeight = 600;
    bar.Repaint(); // the tabs follow the trader's chart font
    const HandedFont barFont{L"微软雅黑", 18, 400};
    const HandedFont tabFont{pxr9::core::GetFaceName(chartFont), -13, 600};
    ASSERT_TRUE(bar.GetSlots().more);
    int modeButtons = 0;
    int tabs = 0;
    for (const pxr9::gui::PaintedCaption& text : bar.GetPaintedTexts()) {
        // A text counts as a button if it ends within the mode buttons or fills the settings
        // rectangle. Everything else is a tab, ">>" included, which is why 11 are expected for ten
        // visible tabs.
        const bool button = text.box.right <= kModeButtonsRight || text.box == bar.GetSlots().settingsRect;
        EXPECT_EQ(FontOf(text), button ? barFont : tabFont) << text.text.ToUtf8();
        (button ? modeButtons : tabs) += 1;
    }
    EXPECT_EQ(modeButtons, 3) << "both mode buttons and the settings button";
    EXPECT_EQ(tabs, 11) << "ten tabs and \">>\"";
}

// The border lies between x 62 and 63: 62 is still the first button, and 63 already belongs to the
// second.
TEST_F(IndicatorBarClicks, ModeButtonsSwitchTheListAtTheirBorder)
{
    ASSERT_EQ(bar.GetTabs().size(), 20u);
    bar.OnLButtonDown(63, 5);
    EXPECT_EQ(bar.GetListMode(), kListOwn);
    EXPECT_EQ(Names(bar.GetTabs()), std::vector<CString>{L"OWN"});
    bar.OnLButtonDown(62, 5);
    EXPECT_EQ(bar.GetListMode(), kListShown);
    EXPECT_EQ(bar.GetTabs().size(), 20u);
    // Changing the list concerns the bar alone; the chart is not asked for anything.
    EXPECT_TRUE(chart.set.empty());
}

TEST_F(IndicatorBarClicks, ATabPutsItsIndicatorOnAndSavesThePaneCountForTheThreeCharts)
{
    // F07 is not a main-chart formula, so it takes the active pane from F05. The tab of F05 loses
    // its selection once the list is rebuilt.
    bar.OnLButtonDown(TabX(7), 8);
    EXPECT_EQ(chart.set, std::vector<CString>{L"F07"});
    ASSERT_EQ(bar.GetTabs()[7].name, CString(L"F07"));
    EXPECT_EQ(bar.GetTabs()[7].selected, 1) << "the tabs are listed again";
    EXPECT_EQ(bar.GetTabs()[5].selected, 0);
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    EXPECT_EQ(habits.GetKLineViewCount(2), 3);
    EXPECT_EQ(habits.GetFenShiViewCount(2), 3);
    EXPECT_EQ(habits.GetTickViewCount(2), 3);
}

TEST_F(IndicatorBarClicks, OnTheTickChartTheBarListsItsFormulasAndATabKeepsOnlyTheTickPaneCount)
{
    // MACD is built in and on the tick chart's shipped list. F00 to F19 are built in too but not
    // on that list, so a single tab remains.
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(Formula(L"MACD", 1, 1, 0));
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    // Set to 1, which differs from the chart's pane count of 3, so that an unwanted save would be
    // visible.
    habits.SetKLineViewCount(2, 1);
    habits.SetFenShiViewCount(2, 1);
    // The bar takes the new kind into account when it lists again, so the update has to follow.
    chart.kind = kTickChartKind;
    bar.UpdateIndicatorList();
    ASSERT_EQ(Names(bar.GetTabs()), std::vector<CString>{L"MACD"}) << "the shipped F00 .. F19 are not the tick chart's";
    bar.OnLButtonDown(TabX(0), 8);
    EXPECT_EQ(chart.set, std::vector<CString>{L"MACD"});
    EXPECT_EQ(habits.GetTickViewCount(2), 3);
    EXPECT_EQ(habits.GetKLineViewCount(2), 1) << "the K-line chart keeps its count";
    EXPECT_EQ(habits.GetFenShiViewCount(2), 1) << "the intraday chart keeps its count";
}

TEST_F(IndicatorBarClicks, ATradersOwnPricePaneFormulaHasATabOnlyWhereItsChartDrawsIt)
{
    // Common, not built in and drawn over the bars: the first two flags would admit it to the
    // shown list of each chart, so only the main-chart flag can keep it off the tick chart's.
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(Formula(L"MYMA", 1, 0, 1));
    const struct
    {
        int kind;
        bool listed;
    } cases[] = {{kKLineChartKind, true}, {kIntradayChartKind, true}, {kTickChartKind, false}};
    for (const auto& c : cases) {
        chart.kind = c.kind;
        bar.UpdateIndicatorList();
        const std::vector<CString> names = Names(bar.GetTabs());
        EXPECT_EQ(std::find(names.begin(), names.end(), CString(L"MYMA")) != names.end(), c.listed)
            << "chart kind " << c.kind;
    }
}

// A click on a selected tab depends on where the indicator is drawn: over the bars it is removed,
// in the active pane nothing happens. A tab that is not selected puts its indicator on.
TEST_F(IndicatorBarClicks, SelectedTabsRemoveAMainChartIndicatorAndLeaveThePaneAlone)
{
    bar.OnLButtonDown(TabX(5), 8); // the active pane's indicator
    EXPECT_TRUE(chart.set.empty());
    EXPECT_TRUE(chart.removed.empty());
    bar.OnLButtonDown(TabX(0), 8); // drawn over the bars: taken off
    EXPECT_EQ(chart.removed, std::vector<CString>{L"F00"});
    EXPECT_EQ(bar.GetTabs()[0].selected, 0);
    bar.OnLButtonDown(TabX(1), 8); // another main-chart formula goes on
    // The list holds F01 alone, so taking F00 off did not also pass through SetIndicator.
    EXPECT_EQ(chart.set, std::vector<CString>{L"F01"});
}

TEST_F(IndicatorBarClicks, TheMoreButtonOffersTheHiddenTabs)
{
    // A reference, so the rectangles used for the later clicks are those of the bar's current
    // layout.
    const IndicatorBarSlots& slots = bar.GetSlots();
    ASSERT_TRUE(slots.more);
    ASSERT_EQ(slots.shown, 10);
    std::vector<CString> offered;
    std::vector<bool> checked;
    // The presenter reads this through its capture each time the menu opens. 0 stands for a menu
    // closed without a choice.
    UINT answer = 0;
    pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
        for (int i = 0; i < request.menu->GetMenuItemCount(); ++i) {
            CString text;
            request.menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            offered.push_back(text);
            checked.push_back((request.menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        // With TPM_RETURNCMD the chosen command is the return value of the menu call, so the bar
        // can act on it directly.
        EXPECT_NE(request.flags & TPM_RETURNCMD, 0u);
        return answer;
    });
    chart.activePane = L"F12";
    bar.UpdateIndicatorList();
    bar.OnLButtonDown(slots.moreRect.left + 5, 8); // dismissed: nothing changes
    // Checked before the second click, which opens the menu again and appends its entries once
    // more.
    ASSERT_EQ(offered.size(), 10u);
    EXPECT_EQ(offered.front(), CString(L"F10"));
    EXPECT_EQ(offered.back(), CString(L"F19"));
    EXPECT_TRUE(checked[2]) << "F12 is shown";
    EXPECT_TRUE(chart.set.empty());

    // A command is the tab's index plus one, since 0 already means no choice. The index counts all
    // tabs, not just the hidden ones, so 15 picks tab 14.
    answer = 14 + 1; // F14
    bar.OnLButtonDown(slots.moreRect.left + 5, 8);
    EXPECT_EQ(chart.set, std::vector<CString>{L"F14"});

    bar.OnLButtonDown(slots.settingsRect.right + 3, 8); // past the settings button: nothing
    EXPECT_EQ(chart.set.size(), 1u);
}

TEST_F(IndicatorBarClicks, TheSettingsButtonOpensItsDialogAndListsAgainOnConfirm)
{
    std::vector<bool> asked;
    bool confirm = false;
    bar.SetSettingsDialog([&](bool ownList) {
        asked.push_back(ownList);
        // The chart changes on a cancel as well, so the unselected F09 after the first click
        // proves that the bar did not list again.
        chart.activePane = L"F09"; // what the dialog changed
        return confirm;
    });
    // The rectangle is looked up at each click because the button moves with the number of tabs:
    // in the own list it stands after a single one.
    const auto clickSettings = [this] { bar.OnLButtonDown(bar.GetSlots().settingsRect.left + 5, 8); };
    clickSettings();
    EXPECT_EQ(bar.GetTabs()[9].selected, 0) << "a cancel lists nothing again";
    confirm = true;
    clickSettings();
    EXPECT_EQ(bar.GetTabs()[9].selected, 1);
    bar.OnLButtonDown(63, 5); // the trader's own list
    clickSettings();
    // The callback is told which list is open: false for the shown one, true for the trader's own.
    EXPECT_EQ(asked, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(chart.set.empty());
}

} // namespace
