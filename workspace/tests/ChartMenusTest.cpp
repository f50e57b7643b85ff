// The chart menus of the main view: where the chart submenu stands in the menu bar, the indicator
// popups built from the formula library (ids, captions, name lists, groups, the limits of the id
// blocks), indicator and chart commands reaching the active chart page, the refresh after a trade
// change, and printing the view.

#include "workspace/ContentPane.h"
#include "ui/IndicatorMenus.h"
#include "workspace/MainView.h"
#include "workspace/MenuPositions.h"
#include "workspace/ViewPrint.h"
#include "foundation/Config.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/WorkspaceTexts.h"

#include "testsupport/WorkspaceTestSupport.h"

#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/KLineData.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/PrintPreview.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace pxr9::workspace {
namespace {

using namespace pxr9::ui;

using testing::ContentOf;

// --- Menu positions ------------------------------------------------------------------------------

TEST(MenuPositions, TheChartSubmenuGoesAfterTheSecondPopupAndLeavesEveryOtherPlaceAsItWas)
{
    // The index of each table below is a menu entry and the value is its place in the bar, with -1
    // for an entry that is not there. Entry 2 is the chart submenu. While it is out, the entries
    // behind it stand one place lower: entry 3 is at place 2 before the insertion and at place 3
    // after it.
    MenuPositions positions;
    const std::array<int, 8> loaded{0, 1, -1, 2, 3, 4, 5, 6};
    const std::array<int, 8> inserted{0, 1, 2, 3, 4, 5, 6, 7};
    // The loop runs to kCount but the tables hold eight values, so a new menu entry needs a new
    // value in both tables.
    for (int entry = 0; entry < MenuPositions::kCount; ++entry)
        EXPECT_EQ(loaded[static_cast<std::size_t>(entry)], positions.At(entry)) << entry;
    EXPECT_FALSE(positions.HasChartSubmenu());
    EXPECT_EQ(-1, positions.RemoveChart()) << "nothing to remove";

    EXPECT_EQ(2, positions.InsertChart());
    // If a repeated insertion shifted the places again, entry 3 would land on 4 and later menu
    // lookups by position would hit the wrong popup.
    EXPECT_EQ(2, positions.InsertChart()) << "a second insertion changes nothing";
    for (int entry = 0; entry < MenuPositions::kCount; ++entry)
        EXPECT_EQ(inserted[static_cast<std::size_t>(entry)], positions.At(entry)) << entry;

    EXPECT_EQ(2, positions.RemoveChart());
    for (int entry = 0; entry < MenuPositions::kCount; ++entry)
        EXPECT_EQ(loaded[static_cast<std::size_t>(entry)], positions.At(entry)) << entry;
    // An entry outside 0 to 7 gives the same -1 as an entry without a place, so callers can test
    // for one value.
    EXPECT_EQ(-1, positions.At(8));
    EXPECT_EQ(-1, positions.At(-1));
}

// --- Indicator popups ----------------------------------------------------------------------------

struct FormulaSpec
{
    const wchar_t* name;
    // Becomes m_category. An empty string stands for a formula that has not been put in a group.
    const wchar_t* group;
    // 1 for a main-chart indicator, 0 for a sub-chart one.
    int mainChart;
    // Becomes m_fixed.common, the tick that brings a formula into the Selected popup.
    int selected;
    // Becomes m_fixed.builtIn: 1 for a shipped formula, 0 for one of the user's own.
    int restricted;
};

// Gives each test its own small formula library and menu, so the popups can be checked without the
// view. Tests fill the library through Add, call MakeMenu and then let IndicatorMenus replace the
// item at position 1.
class IndicatorMenusTest : public ::testing::Test
{
protected:
    void Add(const FormulaSpec& spec)
    {
        auto formula = CFormularContent::CreateObject();
        formula->m_name = spec.name;
        formula->m_description = CString(L"about ") + spec.name;
        formula->m_category = spec.group;
        formula->m_fixed.mainChart = static_cast<std::uint8_t>(spec.mainChart);
        formula->m_fixed.common = spec.selected;
        formula->m_fixed.builtIn = spec.restricted;
        // The library takes a plain pointer, which must be read before the move on the next line
        // empties the unique_ptr. The formula itself stays at the same address when its ownership
        // moves.
        library.formulas.push_back(formula.get());
        owned.push_back(std::move(formula));
    }

    // A menu of three plain items; the popups replace item 1.
    void MakeMenu()
    {
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 1, L"first");
        menu.AppendMenu(MF_STRING, 2, L"place");
        menu.AppendMenu(MF_STRING, 3, L"last");
    }

    // Reads a caption by position rather than by id, because an item that opens a popup has no
    // command id to look it up by.
    static CString Caption(CMenu& popup, int position)
    {
        CString caption;
        popup.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
        return caption;
    }

    // Owns the formulas that library.formulas points to, in the same order, so owned[3] is the
    // fourth one added. It is declared before the library and is therefore destroyed after it.
    std::vector<std::unique_ptr<CFormularContent>> owned;
    // No formulas, three groups and the default group. The order of the groups is the order of
    // their popups in the Grouped menu.
    IndicatorLibrary library{{}, {L"其他指标", L"趋势指标", L"压力支撑指标"}, L"其他指标"};
    IndicatorMenus menus;
    CMenu menu;
};

TEST_F(IndicatorMenusTest, MainChartIndicatorsInNameOrderWithTheirDescriptions)
{
    // Added out of name order, with one sub-chart formula and one user's own among them. The
    // result has to be BOLL, MA, Mine: sorted, without MACD, and with the user's formula in the
    // same sequence as the shipped ones.
    for (const FormulaSpec& spec : {FormulaSpec{L"MA", L"", 1, 0, 1}, FormulaSpec{L"BOLL", L"", 1, 0, 1},
                                    FormulaSpec{L"MACD", L"", 0, 0, 1}, FormulaSpec{L"Mine", L"", 1, 0, 0}})
        Add(spec);
    MakeMenu();
    menus.BuildIndicatorMenu(&menu, 1, IndicatorPopupKind::MainOnly, L"Main", nullptr, library);

    ASSERT_EQ(3, menu.GetMenuItemCount()) << "the item was replaced, not added";
    EXPECT_EQ(CString(L"Main"), Caption(menu, 1));
    CMenu* popup = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(3, popup->GetMenuItemCount()) << "the sub-chart MACD is not a main-chart indicator";
    const std::array<const wchar_t*, 3> names{L"BOLL", L"MA", L"Mine"};
    for (int i = 0; i < 3; ++i) {
        // Ids follow the sorted positions without gaps, so BOLL gets kMainIndicatorFirst and Mine
        // gets that plus 2. The caption is the name, four spaces and the description, as in "BOLL
        // about BOLL".
        EXPECT_EQ(kMainIndicatorFirst + static_cast<UINT>(i), popup->GetMenuItemID(i));
        EXPECT_EQ(CString(names[static_cast<std::size_t>(i)]) + L"    about " + names[static_cast<std::size_t>(i)],
                  Caption(*popup, i));
        EXPECT_EQ(CString(names[static_cast<std::size_t>(i)]), menus.FormulaOfCommand(kMainIndicatorFirst + i));
    }
    // The three formulas used up offsets 0 to 2. An id in the block that was not handed out gives
    // an empty name instead of a neighbour's.
    EXPECT_TRUE(menus.FormulaOfCommand(kMainIndicatorFirst + 3).IsEmpty());
}

TEST_F(IndicatorMenusTest, TickedIndicatorsComeMainChartFirstThenASeparatorThenSubChart)
{
    // MA and KDJ are ticked, RSI and BOLL are not, so one formula of each chart kind has to appear
    // and one of each has to stay away.
    for (const FormulaSpec& spec : {FormulaSpec{L"MA", L"", 1, 1, 1}, FormulaSpec{L"KDJ", L"", 0, 1, 1},
                                    FormulaSpec{L"RSI", L"", 0, 0, 1}, FormulaSpec{L"BOLL", L"", 1, 0, 1}})
        Add(spec);
    MakeMenu();
    menus.BuildIndicatorMenu(&menu, 1, IndicatorPopupKind::Selected, L"Common", nullptr, library);
    CMenu* popup = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(3, popup->GetMenuItemCount());
    EXPECT_EQ(kSelectedMainIndicatorFirst, popup->GetMenuItemID(0));
    EXPECT_EQ(0u, popup->GetMenuItemID(1)) << "a separator";
    // The sub-chart part counts from its own first id, whatever the number of main-chart items
    // before it.
    EXPECT_EQ(kSelectedSubIndicatorFirst, popup->GetMenuItemID(2));
    EXPECT_EQ(CString(L"KDJ"), menus.FormulaOfCommand(kSelectedSubIndicatorFirst));

    // Nothing ticked: the separator alone.
    IndicatorLibrary none{{}, library.groups, library.defaultGroup};
    // Builds into the first popup, whose item 0 is replaced, with the same IndicatorMenus object.
    // The ids given out by the earlier build must be dropped, or KDJ would still answer to its old
    // command.
    menus.BuildIndicatorMenu(popup, 0, IndicatorPopupKind::Selected, L"Again", nullptr, none);
    CMenu* empty = popup->GetSubMenu(0);
    ASSERT_NE(nullptr, empty);
    ASSERT_EQ(1, empty->GetMenuItemCount());
    EXPECT_EQ(0u, empty->GetMenuItemID(0));
    EXPECT_TRUE(menus.FormulaOfCommand(kSelectedSubIndicatorFirst).IsEmpty()) << "the old ids are forgotten";
}

TEST_F(IndicatorMenusTest, SubChartIndicatorsByGroupWithTheNameListOfTheIntradayChart)
{
    // Each formula stands for one rule: a shipped one in the name list, a shipped one missing from
    // it, a user's own, one without a group, one with an unknown group, and a main-chart one that
    // must not appear in any group.
    for (const FormulaSpec& spec :
         {FormulaSpec{L"KDJ", L"趋势指标", 0, 0, 1}, FormulaSpec{L"ABC", L"趋势指标", 0, 0, 1},
          FormulaSpec{L"Own", L"趋势指标", 0, 0, 0}, FormulaSpec{L"NoGroup", L"", 0, 0, 1},
          FormulaSpec{L"Stray", L"无此组", 0, 0, 1}, FormulaSpec{L"MA", L"", 1, 0, 1}})
        Add(spec);
    // NoGroup and Stray are shipped formulas, so they have to be listed here to get past the name
    // filter and show where they are placed. Own is left out on purpose of the check that the
    // filter spares user formulas.
    const std::vector<CString> intraday{L"KDJ", L"NoGroup", L"Stray"};
    MakeMenu();
    menus.BuildIndicatorMenu(&menu, 1, IndicatorPopupKind::Grouped, L"Sub", &intraday, library);
    CMenu* popup = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(3, popup->GetMenuItemCount()) << "one popup per group";
    EXPECT_EQ(CString(L"压力支撑指标"), Caption(*popup, 2));
    // The last group's popup is disabled while the middle one stays usable. It is still filled,
    // which the check on group 2 below depends on.
    EXPECT_NE(0u, popup->GetMenuState(2, MF_BYPOSITION) & MF_DISABLED) << "its items are shown but not chosen";
    EXPECT_EQ(0u, popup->GetMenuState(1, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED));

    // Turns a group's popup back into formula names through the command ids, so both the items and
    // the id table are checked. A group without a popup gives an empty list.
    auto namesIn = [&](int group) {
        std::vector<CString> names;
        CMenu* items = popup->GetSubMenu(group);
        for (int i = 0; items != nullptr && i < items->GetMenuItemCount(); ++i)
            names.push_back(menus.FormulaOfCommand(items->GetMenuItemID(i)));
        return names;
    };
    // A formula without a group goes to the default group and keeps that group afterwards.
    EXPECT_EQ(std::vector<CString>{L"NoGroup"}, namesIn(0));
    // Building the menu writes the default group into the formula object itself, so this call
    // changes the library it is given.
    EXPECT_EQ(CString(L"其他指标"), owned[3]->m_category);
    // The shipped ABC is not in the intraday list; KDJ is, and the user's own formula always shows.
    EXPECT_EQ((std::vector<CString>{L"KDJ", L"Own"}), namesIn(1));
    // A group no entry names puts its formula under the last group.
    EXPECT_EQ(std::vector<CString>{L"Stray"}, namesIn(2));
}

TEST_F(IndicatorMenusTest, TheUsersOwnFormulasPopupIsGreyedWhenThereAreNone)
{
    struct Case
    {
        const char* name;
        std::vector<FormulaSpec> formulas;
        // The names expected in the popup, in order. An empty list also means that the popup's
        // item must be greyed.
        std::vector<CString> offered;
    };
    const Case cases[] = {
        {"own formulas",
         {{L"Zed", L"", 0, 0, 0}, {L"KDJ", L"", 0, 0, 1}, {L"Alpha", L"", 1, 0, 0}},
         {L"Alpha", L"Zed"}},
        {"shipped only", {{L"KDJ", L"", 0, 0, 1}}, {}},
    };
    for (const Case& test : cases) {
        // Both containers are emptied together: clearing owned destroys the formulas, and the
        // library must not keep pointers to them when the next menu is built.
        owned.clear();
        library.formulas.clear();
        for (const FormulaSpec& spec : test.formulas)
            Add(spec);
        CMenu bar;
        bar.CreatePopupMenu();
        bar.AppendMenu(MF_STRING, 1, L"place");
        // BuildIndicatorSubMenu is given no library and works from what this call left in menus,
        // so the two must run in this order. It then replaces the popup just built at the same
        // position.
        menus.BuildIndicatorMenu(&bar, 0, IndicatorPopupKind::Grouped, L"Sub", nullptr, library);
        menus.BuildIndicatorSubMenu(&bar, 0, L"Own");
        CMenu* popup = bar.GetSubMenu(0);
        ASSERT_NE(nullptr, popup) << test.name;
        std::vector<CString> offered;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            offered.push_back(menus.FormulaOfCommand(popup->GetMenuItemID(i)));
        // Zed is a sub-chart formula and Alpha a main-chart one. Both are offered, sorted by name,
        // although the Grouped popup built before takes sub-chart formulas.
        EXPECT_EQ(test.offered, offered) << test.name;
        const bool greyed = (bar.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED) != 0;
        EXPECT_EQ(test.offered.empty(), greyed) << test.name;
    }
}

TEST_F(IndicatorMenusTest, ANullMenuChangesNothingAndAHugeLibraryStaysInsideItsIdBlock)
{
    // Without a menu both calls must return before handing out ids, which the lookup below
    // confirms.
    menus.BuildIndicatorMenu(nullptr, 0, IndicatorPopupKind::MainOnly, L"x", nullptr, library);
    menus.BuildIndicatorSubMenu(nullptr, 0, L"x");
    EXPECT_TRUE(menus.FormulaOfCommand(kMainIndicatorFirst).IsEmpty());

    // 600 ticked main-chart formulas: the block of 500 ids is full and the sub-chart block is intact.
    for (int i = 0; i < 600; ++i) {
        CString name;
        // Zero padding makes the name order equal the number order, so F0000 to F0499 are the ones
        // that get an id.
        name.Format(L"F%04d", i);
        auto formula = CFormularContent::CreateObject();
        formula->m_name = name;
        formula->m_fixed.mainChart = 1;
        formula->m_fixed.common = 1;
        library.formulas.push_back(formula.get());
        owned.push_back(std::move(formula));
    }
    Add({L"SUB", L"", 0, 1, 1});
    MakeMenu();
    menus.BuildIndicatorMenu(&menu, 1, IndicatorPopupKind::Selected, L"Common", nullptr, library);
    CMenu* popup = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, popup);
    // 500 main-chart items, the separator and SUB. The remaining 100 main-chart formulas are left
    // out of the popup.
    EXPECT_EQ(500 + 1 + 1, popup->GetMenuItemCount());
    // Position 499 holds the last id of the main block, directly below the first sub-chart id. One
    // more main-chart item would take over SUB's command.
    EXPECT_EQ(kSelectedSubIndicatorFirst - 1, popup->GetMenuItemID(499));
    EXPECT_EQ(CString(L"SUB"), menus.FormulaOfCommand(kSelectedSubIndicatorFirst));
}

// --- The view's chart commands and the trade refresh --------------------------------------------

class ChartCommandsTest : public ::testing::Test
{
protected:
    // Opens a view with the default page and keeps its first chart and first quote board. The
    // queued messages are run before the panes are collected, so that the page is settled by then.
    void SetUp() override
    {
        view = sandbox.MakeView(maker);
        ASSERT_NE(nullptr, view);
        view->InitDefaultPage();
        pxr9::gui::MessagePump::ProcessPending();
        std::list<IBusinessWnd*> charts;
        view->CollectPanes(view->Root(), kPaneChart, charts);
        std::list<IBusinessWnd*> boards;
        view->CollectPanes(view->Root(), kPaneQuoteBoard, boards);
        // front() on an empty list is undefined, so a default page without a chart or a board has
        // to stop the setup here.
        ASSERT_FALSE(charts.empty());
        ASSERT_FALSE(boards.empty());
        chart = charts.front();
        board = boards.front();
    }

    testing::WorkspaceSandbox sandbox;
    testing::TestContentMaker maker;
    // Declared after the sandbox and the content maker it was made with, so it is destroyed before
    // them.
    std::unique_ptr<CMainView> view;
    // Points to a pane of the view's page and does not own it. It is valid while that pane stays
    // open.
    IBusinessWnd* chart = nullptr;
    IBusinessWnd* board = nullptr;
};

TEST_F(ChartCommandsTest, AnIndicatorItemPutsItsFormulaOnTheActiveChartPage)
{
    // The view builds its popups from the formula library in the CData singleton, so the formula
    // has to be there before BuildIndicatorMenu runs.
    CKLineData& store = CData::GetInstance()->GetKLineData();
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"ZTEST";
    formula->m_fixed.mainChart = 1;
    store.GetFormulas().AddFormula(std::move(formula));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, L"place");
    view->BuildIndicatorMenu(&menu, 0, true, false, L"Main", nullptr);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, popup);
    // The id is searched by name because the shared library may hold other main-chart formulas. 0
    // means not found, which is also what a separator reports.
    UINT command = 0;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (view->IndicatorOfCommand(popup->GetMenuItemID(i)) == L"ZTEST")
            command = popup->GetMenuItemID(i);
    ASSERT_NE(0u, command);

    // The view hands indicator and chart commands to the active pane, so the chart must be active
    // first. The board's list staying empty shows that the command is not sent to every pane.
    IBusinessWnd::SetActiveWnd(chart);
    view->SendMessage(WM_COMMAND, command, 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(std::vector<CString>{L"ZTEST"}, ContentOf(chart)->indicators);
    EXPECT_TRUE(ContentOf(board)->indicators.empty());
    // The chart's own commands reach its window as commands (it takes them as messages).
    view->SendMessage(WM_COMMAND, ID_VIEW_COMBINATION_FIRST + 2, 0);
    view->SendMessage(WM_COMMAND, ID_CROSS_HAIR, 0);
    pxr9::gui::MessagePump::ProcessPending();
    // Just these two ids, in the order sent. The indicator command is not among them, because it
    // reached the chart as a formula name and not as a command.
    EXPECT_EQ((std::vector<UINT>{ID_VIEW_COMBINATION_FIRST + 2, ID_CROSS_HAIR}), ContentOf(chart)->commands);
}

TEST_F(ChartCommandsTest, TheViewCombinationSubmenuFitsTheChart)
{
    struct Case
    {
        const char* name;
        int mode;
        // The number of panes the chart reports as shown.
        int shown;
        std::vector<UINT> items;
        // The position of the ticked item, or -1 when no item is ticked.
        int checked;
    };
    const UINT first = ID_VIEW_COMBINATION_FIRST;
    // A K-line chart keeps all five items and ticks the one at shown minus 1, so three shown panes
    // tick position 2. An intraday chart keeps the first two items and a tick chart the first
    // three, both without a tick.
    const Case cases[] = {
        {"K-line, three shown", 0, 3, {first, first + 1, first + 2, first + 3, first + 4}, 2},
        {"intraday, two shown", 1, 2, {first, first + 1}, -1},
        {"tick, three shown", 2, 3, {first, first + 1, first + 2}, -1},
    };
    IBusinessWnd::SetActiveWnd(chart);
    for (const Case& test : cases) {
        ContentOf(chart)->chartMode = test.mode;
        ContentOf(chart)->paneCount = test.shown;
        CMenu combinations;
        // Filled with all five items again for each case, because the update removes those that do
        // not fit the chart.
        combinations.CreatePopupMenu();
        for (UINT id = first; id < first + 5; ++id)
            combinations.AppendMenu(MF_STRING, id, L"x");
        view->UpdateViewCombinationMenu(&combinations);
        std::vector<UINT> items;
        int checked = -1;
        for (int i = 0; i < combinations.GetMenuItemCount(); ++i) {
            items.push_back(combinations.GetMenuItemID(i));
            if ((combinations.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0)
                checked = i;
        }
        EXPECT_EQ(test.items, items) << test.name;
        EXPECT_EQ(test.checked, checked) << test.name;
    }
}

// A page without a tick list still refreshes its charts and its quote board after a trade change.
TEST_F(ChartCommandsTest, ATradeChangeReachesTheChartsAndTheBoardOfAPageWithoutATickList)
{
    std::list<IBusinessWnd*> ticks;
    view->CollectPanes(view->Root(), kPaneTickList, ticks);
    // Walks a list collected beforehand, so closing panes changes the page but not the list being
    // walked.
    for (IBusinessWnd* tick : ticks) // the default page's tick list goes
        view->SendMessage(WM_PANE_COMMAND, kRequestClose, reinterpret_cast<LPARAM>(tick));
    // The list still holds pointers to the closed panes. It is emptied so that the second
    // collection shows what the page has now.
    ticks.clear();
    view->CollectPanes(view->Root(), kPaneTickList, ticks);
    ASSERT_TRUE(ticks.empty());
    view->RefreshTradePanes();
    pxr9::gui::MessagePump::ProcessPending();
    // Charts and boards are refreshed by different routes: the chart reloads its trade lines once,
    // the board gets one DN_MARKET notice and no reload.
    EXPECT_EQ(1, ContentOf(chart)->tradeLineReloads);
    EXPECT_EQ(0, ContentOf(board)->tradeLineReloads);
    EXPECT_EQ(1, std::count(ContentOf(board)->notices.begin(), ContentOf(board)->notices.end(), DN_MARKET));
}

// --- Printing ------------------------------------------------------------------------------------

TEST(PrintedColor, BackgroundsPrintWhiteLightColoursBlackAndTheRestGrey)
{
    // Every key gets a distinct value, so a key cannot match one of the rule cases by accident.
    PrintColorKeys keys;
    keys.toWhite = {RGB(26, 26, 26), RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    keys.toBlack = {RGB(10, 20, 30), RGB(11, 21, 31), RGB(12, 22, 32), RGB(13, 23, 33)};
    struct Case
    {
        COLORREF screen;
        COLORREF printed;
    };
    // Keys come before the general rules: (10, 20, 30) would average to grey 20 but prints black
    // as a key. The mean is cut to a whole number, so (127, 200, 200) gives 527 / 3 = 175. For
    // (200, 100, 0) red is above 127 but green is not, so it is averaged to 100 instead of
    // printing black.
    const Case cases[] = {
        {RGB(26, 26, 26), RGB(255, 255, 255)},    // the chart background
        {RGB(255, 255, 255), RGB(0, 0, 0)},       // white text on a dark chart, no white key
        {RGB(128, 128, 128), RGB(0, 0, 0)},       // light grey: red above 127, green and blue 128
        {RGB(127, 200, 200), RGB(175, 175, 175)}, // red not above 127: grey of the mean
        {RGB(200, 100, 0), RGB(100, 100, 100)},   // a rise colour: the mean of its channels
        {RGB(10, 20, 30), RGB(0, 0, 0)},          // a line key
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.printed, PrintedColor(test.screen, keys)) << std::hex << test.screen;
    // A white background key wins over the light-colour rule.
    keys.toWhite[0] = RGB(255, 255, 255);
    // The same colour printed black in the table above, where no white key matched it.
    EXPECT_EQ(RGB(255, 255, 255), PrintedColor(RGB(255, 255, 255), keys));
}

// In the light theme the charts are dark ink on light paper already: black texts stay black (black
// is among the background keys of its colour table), white stays white, and colours print as the
// mean of their channels.
TEST(PrintedColor, TheLightThemesChartsKeepTheirInk)
{
    CConfig* config = CConfig::GetInstance();
    // The configuration is a shared singleton, so the style and the colours are saved here and put
    // back once the keys have been read. The keys must be read in between, while the light theme
    // is set.
    const int style = config->m_nStyle;
    const auto scheme = config->m_clrScheme;
    config->m_nStyle = 1;
    config->m_clrScheme.fill(RGB(0, 0, 0));
    config->m_clrScheme[0] = RGB(255, 255, 255);
    const PrintColorKeys keys = CurrentPrintColorKeys();
    config->m_nStyle = style;
    config->m_clrScheme = scheme;
    // With the dark theme's rules this black would match a background key and print white, and the
    // white below would have to match a key to escape the light-colour rule. In the light theme
    // both must come out unchanged.
    EXPECT_EQ(RGB(0, 0, 0), PrintedColor(RGB(0, 0, 0), keys)) << "a black text";
    EXPECT_EQ(RGB(255, 255, 255), PrintedColor(RGB(255, 255, 255), keys)) << "the background";
    EXPECT_EQ(RGB(51, 51, 51), PrintedColor(RGB(51, 51, 51), keys)) << "a dark grey text";
    EXPECT_EQ(RGB(100, 100, 100), PrintedColor(RGB(200, 100, 0), keys)) << "a rise colour";
}

// Takes over the view with its default page from ChartCommandsTest, so there are real panes to
// capture. Output files go to the sandbox folder.
class ViewPrintTest : public ChartCommandsTest
{
protected:
    // The PDF the test presenters print into.
    CString PdfPath(const char* name) const { return CString(sandbox.Folder().Path(name).c_str()); }
};

TEST_F(ViewPrintTest, WithoutADefaultPrinterTheUserIsToldAndNothingIsPrinted)
{
    int dialogs = 0;
    // Stands in for the printer query and the print dialog while it is in scope. The first
    // function reports that there is no default printer, the second counts how often the dialog is
    // asked for.
    const pxr9::gui::ScopedPrintDialogPresenter presenter(
        {[] { return false; }, [&dialogs](const pxr9::gui::PrintDialogRequest&) { return ++dialogs > 0; }});
    view->SendMessage(WM_COMMAND, ID_PRINT, 0);
    EXPECT_EQ(0, dialogs);
    ASSERT_EQ(1u, sandbox.prompts.size());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(text::kNoDefaultPrinter), sandbox.prompts.front());
    // Rules out that the comparison above passed because both texts were empty.
    EXPECT_FALSE(CTextRes::GetInstance()->LoadStringW(text::kNoDefaultPrinter).IsEmpty());
}

// The printed page holds the view's picture in greys, landscape, pixel for pixel of the capture.
TEST_F(ViewPrintTest, PrintAndPreviewPutTheViewsPictureOnALandscapePage)
{
    // Taken before printing as the reference for the size and the pixels of both passes.
    const QImage shown = sandbox.Picture(*view);
    ASSERT_FALSE(shown.isNull());
    for (const UINT command : {ID_PRINT, ID_PRINT_PREVIEW}) {
        SCOPED_TRACE(command == ID_PRINT ? "print" : "preview");
        const CString path = PdfPath(command == ID_PRINT ? "print.pdf" : "preview.pdf");
        int shownDocuments = 0;
        // Shared by both presenters. The orientation is set before the painter gets the device
        // context, so the page is already landscape when drawing starts. The job is local and is
        // gone when the function returns, before the file is read.
        auto printToPdf = [&](const CString& title, const pxr9::gui::DocumentPainter& painter,
                              pxr9::gui::PageOrientation orientation) {
            ++shownDocuments;
            EXPECT_EQ(pxr9::gui::PageOrientation::Landscape, orientation);
            EXPECT_FALSE(title.IsEmpty());
            const auto job = pxr9::gui::PrintJob::ToPdfFile(path);
            job->SetOrientation(orientation);
            painter(job->GetDC());
            return true;
        };
        // Both presenters are installed in each pass, and the count of one document shows that a
        // command opens its own and not the other as well.
        const pxr9::gui::ScopedPrintDialogPresenter dialog({[] { return true; },
                                                            [&](const pxr9::gui::PrintDialogRequest& request) {
                                                                return printToPdf(request.title, request.painter,
                                                                                  request.orientation);
                                                            }});
        const pxr9::gui::ScopedPrintPreviewPresenter preview([&](const pxr9::gui::PrintPreviewRequest& request) {
            return printToPdf(request.title, request.painter, request.orientation);
        });
        view->SendMessage(WM_COMMAND, command, 0);
        ASSERT_EQ(1, shownDocuments);

        const ViewPrintCapture& capture = view->PrintCapture();
        ASSERT_EQ(shown.width(), capture.Size().cx);
        ASSERT_EQ(shown.height(), capture.Size().cy);
        const PrintColorKeys keys = CurrentPrintColorKeys();
        for (const QPoint point : {QPoint(5, 5), QPoint(shown.width() / 4, shown.height() / 2),
                                   QPoint(shown.width() * 3 / 4, shown.height() / 3)}) {
            // A QRgb keeps red in the high colour byte and a COLORREF keeps it in the low one, so
            // the channels are taken apart and joined again with RGB.
            const QRgb pixel = shown.pixel(point);
            EXPECT_EQ(PrintedColor(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)), keys),
                      capture.PixelAt(point.x(), point.y()))
                << point.x() << "," << point.y();
        }

        QFile file(QString::fromStdWString(path.GetString()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF do not
        // disturb the text searches.
        const QString pdf = QString::fromLatin1(file.readAll());
        // The [^s] keeps the page tree's /Type /Pages from being counted, which leaves the single
        // page object.
        EXPECT_EQ(1, pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
        // The page is wider than high, and it carries an image of the capture's size.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)")).match(pdf);
        ASSERT_TRUE(box.hasMatch());
        // The box starts at 0 0, so the two captured numbers are the page's width and height.
        EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
        // The order of keys in a PDF dictionary is not fixed, so width before height and height
        // before width are both accepted.
        EXPECT_TRUE(pdf.contains(QRegularExpression(
                        QStringLiteral("/Width\\s+%1\\s*/Height\\s+%2").arg(shown.width()).arg(shown.height()))) ||
                    pdf.contains(QRegularExpression(
                        QStringLiteral("/Height\\s+%2\\s*/Width\\s+%1").arg(shown.width()).arg(shown.height()))))
            << "an image of the view's size";
    }
}

} // namespace
} // namespace pxr9::workspace
