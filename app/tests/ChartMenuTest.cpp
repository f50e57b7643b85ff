// The menu bar follows the active pane of the main view: a chart page brings the chart submenu
// (after the page popup, in the language of the menus, with its indicator popups built from the
// formula library), a quote board takes it away; an indicator chosen from it reaches the chart, and
// so do the formulas and hot-key commands chosen in the quote board's keyboard wizard.

#include "app/AppMessages.h"
#include "app/DlgDefaultSetting.h"
#include "app/DlgSysSetting.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"
#include "workspace/SeparateBar.h"
#include "workspace/WorkspaceMessages.h"
#include "platform/gui/Menu.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartPageHost.h"
#include "charts/widgets/DlgZhouQiCiXu.h"
#include "formulaui/KlineIndicatorsManage.h"
#include "foundation/ChartSwitches.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "quotes/DlgEditBlockName.h"
#include "quotes/DlgKeyAngel.h"
#include "quotes/DlgProduct.h"
#include "quotes/EditBlockStock.h"
#include "quotes/KBWizard.h"
#include "quotes/ReportView.h"
#include "quotes/logic/StockPublic.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/FormulaLists.h"
#include "marketdata/KLineData.h"
#include "marketdata/ZiXuan.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PrintDialog.h"
#include "testsupport/ModalDriver.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <list>
#include <map>
#include <memory>

namespace pxr9::app {
namespace {

class ChartMenuTest : public ChartPageFrameTest
{
protected:
    void SetUp() override
    {
        ChartPageFrameTest::SetUp();
        shippedFormulas_ = Formulas().GetFormulaNames();
    }

    // The formulas a test added leave the process-wide store with it, so that the next test's
    // menus offer only what that test sets up.
    void TearDown() override
    {
        for (const CString& name : Formulas().GetFormulaNames()) {
            if (std::find(shippedFormulas_.begin(), shippedFormulas_.end(), name) == shippedFormulas_.end())
                Formulas().RemoveFormula(*Formulas().GetFormula(name));
        }
        ChartPageFrameTest::TearDown();
    }

    static pxr9::marketdata::FormulaLists& Formulas() { return CData::GetInstance()->GetKLineData().GetFormulas(); }

    static CString CaptionAt(CMenu& menu, int position)
    {
        CString caption;
        menu.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
        return caption;
    }

    // The captions of the menu bar's popups, in order.
    std::vector<CString> BarCaptions() const
    {
        std::vector<CString> captions;
        for (int i = 0; i < frame->MainMenu().GetMenuItemCount(); ++i)
            captions.push_back(CaptionAt(frame->MainMenu(), i));
        return captions;
    }

    std::vector<CString> shippedFormulas_;
};

TEST_F(ChartMenuTest, TheChartSubmenuComesWithAChartPageAndGoesWithTheBoard)
{
    Activate(board);
    const std::vector<CString> withoutChart = BarCaptions();
    ASSERT_EQ(7u, withoutChart.size()) << "system, charts, trade, tools, help, layouts, news";
    EXPECT_FALSE(frame->MenuBarPositions().HasChartSubmenu());
    EXPECT_EQ(nullptr, frame->ChartSubmenu());

    Activate(chart);
    ASSERT_NE(nullptr, frame->ChartSubmenu());
    EXPECT_EQ(2, frame->MenuBarPositions().ChartPosition());
    EXPECT_EQ((std::vector<CString>{withoutChart[0], withoutChart[1], L"分析(&A)", withoutChart[2], withoutChart[3],
                                    withoutChart[4], withoutChart[5], withoutChart[6]}),
              BarCaptions());
    EXPECT_EQ(3, frame->MenuBarPositions().At(3)) << "the popups behind it moved one on";
    // The indicator popups stand in their places: ticked, main-chart, sub-chart, the user's own.
    CMenu& analysis = *frame->ChartSubmenu();
    ASSERT_NE(nullptr, analysis.GetSubMenu(3));
    ASSERT_NE(nullptr, analysis.GetSubMenu(4));
    EXPECT_EQ(CString(L"常用指标"), CaptionAt(*analysis.GetSubMenu(3), 0));
    EXPECT_NE(nullptr, analysis.GetSubMenu(3)->GetSubMenu(0));
    EXPECT_EQ(CString(L"主图指标"), CaptionAt(*analysis.GetSubMenu(4), 1));
    EXPECT_NE(nullptr, analysis.GetSubMenu(4)->GetSubMenu(1));
    EXPECT_EQ(CString(L"副图指标"), CaptionAt(analysis, 5));
    EXPECT_NE(nullptr, analysis.GetSubMenu(5));
    EXPECT_EQ(CString(L"自编指标"), CaptionAt(analysis, 6));
    // The K-line chart shows five view combinations.
    ASSERT_NE(nullptr, analysis.GetSubMenu(9));
    EXPECT_EQ(5, analysis.GetSubMenu(9)->GetMenuItemCount());

    Activate(chart);
    EXPECT_EQ(8u, BarCaptions().size()) << "activating the chart page again inserts nothing more";

    Activate(board);
    EXPECT_EQ(withoutChart, BarCaptions());
    EXPECT_FALSE(frame->MenuBarPositions().HasChartSubmenu());
}

TEST_F(ChartMenuTest, TheChartSubmenuFollowsTheLanguageOfTheMenus)
{
    Activate(chart);
    Command(ID_LANGUAGE_FIRST + 2);
    ASSERT_NE(nullptr, frame->ChartSubmenu());
    EXPECT_EQ(CString(L"Analysis(&A)"), CaptionAt(frame->MainMenu(), frame->MenuBarPositions().ChartPosition()));
    EXPECT_EQ(CString(L"Sub-chart Indicators"), CaptionAt(*frame->ChartSubmenu(), 5));
    Command(ID_LANGUAGE_FIRST);
    EXPECT_EQ(CString(L"分析(&A)"), CaptionAt(frame->MainMenu(), frame->MenuBarPositions().ChartPosition()));
    EXPECT_EQ(8, frame->MainMenu().GetMenuItemCount()) << "one chart submenu after the menus were reloaded";
}

TEST_F(ChartMenuTest, AnIndicatorChosenFromTheChartSubmenuGoesOnTheChart)
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"MYLINE";
    formula->m_description = L"own line";
    formula->m_text = L"MA(CLOSE,5);";
    formula->m_fixed.mainChart = 1;
    formula->m_fixed.builtIn = 0;
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    Activate(board);
    Activate(chart);
    CMenu* mainIndicators = frame->ChartSubmenu()->GetSubMenu(4)->GetSubMenu(1);
    ASSERT_NE(nullptr, mainIndicators);
    UINT command = 0;
    for (int i = 0; i < mainIndicators->GetMenuItemCount(); ++i)
        if (CaptionAt(*mainIndicators, i) == L"MYLINE    own line")
            command = mainIndicators->GetMenuItemID(i);
    ASSERT_NE(0u, command) << "the user's main-chart formula is offered";

    Command(command);
    pxr9::gui::MessagePump::ProcessPending();
    auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(chart)->Content()->Window());
    ASSERT_NE(nullptr, page);
    bool shown = false;
    for (const auto& indicator : page->GetKLineWnd().GetMainIndicators())
        shown = shown || (indicator != nullptr && indicator->Name() == L"MYLINE");
    EXPECT_TRUE(shown);
}

// The second default page, restored from the menu without a saved default page, makes four charts
// that start from their defaults, not from the chart the trader changed last on the page before.
TEST_F(ChartMenuTest, TheChartsOfTheSecondDefaultPageStartFromTheirDefaults)
{
    // Whether the K-line, intraday and tick chart of each chart page shows its cross-hair.
    const auto crossHairs = [this] {
        std::map<int, std::array<bool, 3>> byChart;
        for (CContentPane* pane : ChartPanes()) {
            if (auto* page = dynamic_cast<CKLineView*>(pane->Content()->Window()); page != nullptr)
                byChart[page->GetChartNumber()] = {page->GetKLineWnd().IsCrossHair(),
                                                   page->GetFenShiWnd().IsCrossHairShown(),
                                                   page->GetTickWnd().IsCrossHairShown() != 0};
        }
        return byChart;
    };
    Command(pxr9::workspace::ID_PAGE_DEFAULT2);
    const auto defaults = crossHairs();
    ASSERT_EQ(4u, defaults.size());

    // The trader turns the cross-hair on in each of the four charts (K-line, tick, K-line, intraday)
    // from the chart menu.
    for (CContentPane* pane : ChartPanes()) {
        Activate(pane);
        Command(pxr9::kline::kCmdCrossHair);
    }
    const auto changed = crossHairs();
    for (const auto& [chartNumber, shown] : changed)
        ASSERT_NE(defaults.at(chartNumber), shown) << "chart " << chartNumber;

    Command(pxr9::workspace::ID_PAGE_DEFAULT2);
    EXPECT_EQ(defaults, crossHairs());
}

TEST_F(ChartMenuTest, AFormulaEditedOnAChartPageRebuildsTheIndicatorMenusAndMakesThePageActive)
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"MYPANE";
    formula->m_description = L"own pane";
    formula->m_text = L"A:CLOSE-OPEN;";
    formula->m_fixed.common = 1; // offered among the ticked formulas
    CFormularContent& mine = *formula;
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    Activate(board);
    Activate(chart);
    const auto offered = [this](const CString& caption) {
        CMenu* common = frame->ChartSubmenu()->GetSubMenu(3)->GetSubMenu(0);
        for (int i = 0; common != nullptr && i < common->GetMenuItemCount(); ++i)
            if (CaptionAt(*common, i) == caption)
                return true;
        return false;
    };
    ASSERT_TRUE(offered(L"MYPANE    own pane"));

    // The trader edits the formula from the chart page's indicator menu: after the editor's OK the
    // page tells the program, which builds the menus anew though the page stayed active.
    auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(chart)->Content()->Window());
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->GetPageHost());
    mine.m_description = L"edited pane";
    page->GetPageHost()->AfterFormulaEdited();
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_NE(nullptr, frame->ChartSubmenu());
    EXPECT_TRUE(offered(L"MYPANE    edited pane")) << "the indicator menus were built anew";
    EXPECT_FALSE(offered(L"MYPANE    own pane"));

    // Edited while another pane was active (the board took the keys meanwhile): the page becomes
    // the active pane again.
    Activate(board);
    page->GetPageHost()->AfterFormulaEdited();
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(chart, IBusinessWnd::GetActiveWnd());
    EXPECT_NE(nullptr, frame->ChartSubmenu());
}

TEST_F(ChartMenuTest, ThePriceAdjustmentItemsReachTheChartPageAndTickTheConfigurationsMode)
{
    Activate(chart);
    CMenu& analysis = *frame->ChartSubmenu();
    CMenu* adjustment = nullptr;
    for (int i = 0; i < analysis.GetMenuItemCount() && adjustment == nullptr; ++i) {
        CMenu* sub = analysis.GetSubMenu(i);
        if (sub != nullptr && sub->GetMenuItemCount() == 3 &&
            sub->GetMenuItemID(0) == pxr9::workspace::ID_EX_RIGHTS_FIRST)
            adjustment = sub;
    }
    ASSERT_NE(nullptr, adjustment) << "the chart submenu offers the three modes";
    EXPECT_EQ(CString(L"前复权"), CaptionAt(*adjustment, 1));
    for (const int mode : {2, 1, 0}) {
        Command(pxr9::workspace::ID_EX_RIGHTS_FIRST + static_cast<UINT>(mode));
        EXPECT_EQ(mode, pxr9::foundation::GetExRightsMode()) << "the page carried the command out";
        pxr9::gui::UpdateMenuCommands(*adjustment, *frame, FALSE);
        for (int item = 0; item < 3; ++item) {
            const UINT state = adjustment->GetMenuState(static_cast<UINT>(item), MF_BYPOSITION);
            EXPECT_EQ(item == mode, (state & MF_CHECKED) != 0) << "mode " << mode << " item " << item;
        }
    }
}

TEST_F(ChartMenuTest, AChartLayoutChosenInAChartPageRearrangesTheShownFrameAtOnce)
{
    const auto chartCount = [this] { return frame->MainView()->Layout().ChartPanes().size(); };
    const auto firstPage = [this] {
        return dynamic_cast<CKLineView*>(static_cast<CContentPane*>(FirstPane(kPaneChart))->Content()->Window());
    };
    const auto choose = [&firstPage](UINT command) {
        CKLineView* page = firstPage();
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(page->OnChartCommand(command));
        pxr9::gui::MessagePump::ProcessPending();
    };
    ASSERT_EQ(1U, chartCount());
    ASSERT_NE(nullptr, firstPage());
    const int period = firstPage()->GetKLineWnd().GetKLineType();
    // A hidden frame keeps its page; the choice is stored for the next arrangement.
    choose(8007);
    EXPECT_EQ(1, CUserUsageHabit::GetInstance()->GetChartMode());
    EXPECT_EQ(1U, chartCount());

    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    for (const auto& [command, count] : {std::pair{8008U, 4U}, std::pair{8007U, 2U}, std::pair{8006U, 1U}}) {
        choose(command);
        EXPECT_EQ(static_cast<int>(command - 8006), CUserUsageHabit::GetInstance()->GetChartMode());
        EXPECT_EQ(count, chartCount()) << "after command " << command;
    }
    // The chart left alone keeps its own period, not the week of the four-chart page's third chart.
    ASSERT_NE(nullptr, firstPage());
    EXPECT_EQ(period, firstPage()->GetKLineWnd().GetKLineType());
}

TEST_F(ChartMenuTest, TheChartSubmenuStaysWhileAChartPageOfTheNewLayoutIsActive)
{
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    for (const UINT command : {8008U, 8007U, 8006U}) {
        Activate(FirstPane(kPaneChart));
        auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(FirstPane(kPaneChart))->Content()->Window());
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(page->OnChartCommand(command));
        pxr9::gui::MessagePump::ProcessPending();
        IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
        ASSERT_NE(nullptr, active) << "after command " << command;
        EXPECT_EQ(kPaneChart, active->GetBusinessType()) << "after command " << command;
        EXPECT_NE(nullptr, frame->ChartSubmenu()) << "after command " << command;
    }
}

TEST_F(ChartMenuTest, AChartPagesBlockCommandsReachTheWatchListThroughTheNamedDialog)
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.RemoveAllBlocks();
    watchList.Init();
    auto* pane = static_cast<CContentPane*>(FirstPane(kPaneChart));
    auto* page = dynamic_cast<CKLineView*>(pane->Content()->Window());
    ASSERT_NE(nullptr, page);
    pane->ShowSymbol(3223601);
    ASSERT_EQ(3223601, page->GetCodeId());

    // The new-block command asks for the name in the block-name dialog over the frame.
    pxr9::testing::ModalDriver driver({
        [&] { return pxr9::testing::ModalDriver::Find<CDlgEditBlockName>() != nullptr; },
        [&] {
            auto* dialog = pxr9::testing::ModalDriver::Find<CDlgEditBlockName>();
            dialog->NameEdit().SetWindowText(L"Metals");
            dialog->SendMessage(WM_COMMAND, IDOK, 0);
            return true;
        },
    });
    ASSERT_TRUE(page->OnChartCommand(ID_EDITBLOCK_NEW));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(driver.Finished());
    ASSERT_TRUE(watchList.HasBlock(L"Metals"));

    // The third block is the new one: the page's code goes there.
    ASSERT_TRUE(page->OnChartCommand(ID_EDITBLOCK_ADD_FIRST + 2));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(watchList.HasCode(L"Metals", page->GetCodeId()));
}

TEST_F(ChartMenuTest, TheSystemSettingsRearrangeTheChartsOnOk)
{
    CDlgSysSetting dialog(frame.get());
    bool autorun = false;
    dialog.SetAutorunAccess({[&autorun] { return autorun; },
                             [&autorun](bool on) {
                                 autorun = on;
                                 return true;
                             }});
    ASSERT_TRUE(dialog.Create(CDlgSysSetting::kTemplateId, frame.get()));
    dialog.DefaultPage().SelectBox(CDlgDefaultSetting::kTwoCharts);
    dialog.Apply();
    EXPECT_EQ(2U, frame->MainView()->Layout().ChartPanes().size());
    dialog.DestroyWindow();
}

TEST_F(ChartMenuTest, AFormulaChosenFromTheChartSubmenuIsMarkedOnThePagesIndicatorBar)
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"MYPANE";
    formula->m_description = L"own pane";
    formula->m_text = L"A:CLOSE-OPEN;";
    formula->m_fixed.common = 1; // offered on the bar
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    Activate(board);
    Activate(chart);
    CMenu* common = frame->ChartSubmenu()->GetSubMenu(3)->GetSubMenu(0);
    ASSERT_NE(nullptr, common);
    UINT command = 0;
    for (int i = 0; i < common->GetMenuItemCount(); ++i)
        if (CaptionAt(*common, i) == L"MYPANE    own pane")
            command = common->GetMenuItemID(i);
    ASSERT_NE(0u, command) << "the marked pane formula is offered";

    Command(command);
    pxr9::gui::MessagePump::ProcessPending();
    auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(chart)->Content()->Window());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(CString(L"MYPANE"), page->GetKLineWnd().GetActivePaneIndicator());
    bool marked = false;
    for (const auto& tab : page->GetIndicatorBar().GetTabs())
        marked = marked || (tab.name == L"MYPANE" && tab.selected != 0);
    EXPECT_TRUE(marked) << "the bar lists its tabs again";
}

// The command of the item with that caption anywhere in the menu or its popups; 0 when none.
UINT FindItemCommand(CMenu& menu, const CString& caption)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* popup = menu.GetSubMenu(i); popup != nullptr) {
            if (const UINT command = FindItemCommand(*popup, caption); command != 0)
                return command;
            continue;
        }
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text == caption)
            return menu.GetMenuItemID(i);
    }
    return 0;
}

// The intraday chart's menus offer only the shipped indicators of its list; the item chosen there,
// carried out by the page as the title bar's menu has it, puts that indicator on the chart, not
// the one the K-line chart's menus number alike.
TEST_F(ChartMenuTest, AShippedIndicatorChosenForTheIntradayChartGoesOnTheIntradayChart)
{
    pxr9::marketdata::FormulaLists& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    for (const wchar_t* name : {L"AAONLYKLINE", L"PSY"}) {
        ASSERT_EQ(formulas.GetFormula(name), nullptr) << CString(name).ToUtf8();
        auto formula = CFormularContent::CreateObject();
        formula->m_name = name;
        formula->m_description = L"shipped";
        formula->m_text = L"A:CLOSE-OPEN;";
        formula->m_fixed.builtIn = 1;
        formulas.AddFormula(std::move(formula));
    }
    auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(chart)->Content()->Window());
    ASSERT_NE(nullptr, page);
    page->OnChartCommand(kline::kCmdIntradayChart);
    Activate(board);
    Activate(chart);
    ASSERT_EQ(page->GetChartMode(), 1);
    EXPECT_EQ(FindItemCommand(*frame->ChartSubmenu(), L"AAONLYKLINE    shipped"), 0u) << "not offered";
    const UINT command = FindItemCommand(*frame->ChartSubmenu(), L"PSY    shipped");
    ASSERT_NE(0u, command) << "the intraday chart's shipped indicator is offered";

    // The title bar's indicator menu numbers its items alike and hands the command to the page.
    page->SendMessage(WM_COMMAND, command, 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CString(L"PSY"), page->GetFenShiWnd().GetActivePaneIndicator());
    for (const wchar_t* name : {L"AAONLYKLINE", L"PSY"})
        formulas.RemoveFormula(*formulas.GetFormula(name));
}

TEST_F(ChartMenuTest, TheChartSubmenuHidesThePeriodBarAndOpensThePeriodOrder)
{
    Activate(board);
    Activate(chart);
    CMenu* chartMenu = frame->ChartSubmenu();
    ASSERT_NE(nullptr, chartMenu);
    std::vector<UINT> commands;
    for (int i = 0; i < chartMenu->GetMenuItemCount(); ++i)
        commands.push_back(chartMenu->GetMenuItemID(i));
    EXPECT_NE(std::find(commands.begin(), commands.end(), 33351u), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), 33364u), commands.end());

    auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(chart)->Content()->Window());
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(page->GetPageFields().thirdSwitch, 1);
    Command(33351);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(page->GetPageFields().thirdSwitch, 0) << "the period bar item hid the page's title bar";

    bool opened = false;
    pxr9::testing::ModalDriver driver({
        [&] { return pxr9::testing::ModalDriver::Find<CDlgZhouQiCiXu>() != nullptr; },
        [&] {
            opened = true;
            pxr9::testing::ModalDriver::Find<CDlgZhouQiCiXu>()->SendMessage(WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    Command(33364);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(opened) << "the period order dialog opened over the main view";
}

TEST_F(ChartMenuTest, TheKeyboardWizardsFormulasAndHotKeyCommandsReachTheActiveChartPage)
{
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"MYLINE";
    formula->m_text = L"MA(CLOSE,5);";
    formula->m_fixed.mainChart = 1;
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    CConfig::GetInstance()->LoadHotKeys();
    CConfig::GetInstance()->UpdateHotKeyNames();
    auto* quotes = dynamic_cast<CReportView*>(static_cast<CContentPane*>(board)->Content()->Window());
    auto* page = dynamic_cast<CKLineView*>(static_cast<CContentPane*>(chart)->Content()->Window());
    ASSERT_NE(nullptr, quotes);
    ASSERT_NE(nullptr, page);
    const auto choose = [&](wchar_t first, const char* rest) {
        quotes->OpenKeyWizard(first);
        QWidget* edit = quotes->GetKeyWizard()->GetWizard().GetEdit().GetWidget();
        QTest::keyClicks(edit, rest);
        QTest::keyClick(edit, Qt::Key_Return);
        pxr9::gui::MessagePump::ProcessPending();
    };
    const auto onChart = [&] {
        for (const auto& indicator : page->GetKLineWnd().GetMainIndicators())
            if (indicator != nullptr && indicator->Name() == L"MYLINE")
                return true;
        return false;
    };

    Activate(board);
    choose(L'M', "YLINE");
    EXPECT_FALSE(onChart()) << "a formula needs a chart page as the active pane";
    Activate(chart);
    choose(L'M', "YLINE");
    EXPECT_TRUE(onChart());

    // "6+ENTER" and "7+ENTER" are two periods of the chart page.
    choose(L'6', "");
    const int afterSix = page->GetKLineWnd().GetKLineType();
    choose(L'7', "");
    EXPECT_NE(page->GetKLineWnd().GetKLineType(), afterSix);
    choose(L'6', "");
    EXPECT_EQ(page->GetKLineWnd().GetKLineType(), afterSix);
}

// The print items of the system menu (and Ctrl+P) reach the main view: without a default printer
// the user is told so.
// On a page of charts only (the quote board closed), the main menu's product lookup and block editor
// still open their dialogs, the lookup for looking codes up only (the column editor is offered only
// with a board or no pane active).
TEST_F(ChartMenuTest, TheBoardsMenuDialogsOpenOnAPageOfChartsOnly)
{
    Activate(board);
    Command(pxr9::workspace::ID_PAGE_CLOSE_PANE);
    ASSERT_EQ(nullptr, FirstPane(kPaneQuoteBoard));
    ASSERT_NE(nullptr, FirstPane(kPaneChart));
    Activate(FirstPane(kPaneChart));

    int lookupMode = 0;
    bool blocksOpened = false;
    pxr9::testing::ModalDriver driver({
        [&] { return pxr9::testing::ModalDriver::Find<CDlgProduct>() != nullptr; },
        [&] {
            auto* lookup = pxr9::testing::ModalDriver::Find<CDlgProduct>();
            lookupMode = lookup->m_nMode;
            lookup->SendMessage(WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { return pxr9::testing::ModalDriver::Find<CEditBlockStock>() != nullptr; },
        [&] {
            blocksOpened = true;
            pxr9::testing::ModalDriver::Find<CEditBlockStock>()->SendMessage(WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    Command(32967);
    Command(33334);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(CDlgProduct::kLookupOnly, lookupMode);
    EXPECT_TRUE(blocksOpened);
}

// The user's quote columns stay when a new quote board is made: the default page loaded again from
// the menu makes its board afresh, and the board shows the user's columns, not the built-in ones.
TEST_F(ChartMenuTest, TheQuoteColumnsSurviveAPageSwitch)
{
    // The columns of the page the board shows; a new board starts on the page the last one showed.
    auto* before = dynamic_cast<CReportView*>(static_cast<CContentPane*>(board)->Content()->Window());
    ASSERT_NE(nullptr, before);
    const int page = before->GetCategoryKey();
    const pxr9::quotes::ReportColumnList chosen{{8, 120}, {5, 140}, {3, 70}};
    CStockPublic::GetInstance()->SetColumns(page, chosen);
    Command(pxr9::workspace::ID_PAGE_DEFAULT);
    pxr9::gui::MessagePump::ProcessPending();
    auto* pane = dynamic_cast<CContentPane*>(FirstPane(kPaneQuoteBoard));
    ASSERT_NE(nullptr, pane);
    auto* quotes = dynamic_cast<CReportView*>(pane->Content()->Window());
    ASSERT_NE(nullptr, quotes);
    std::vector<int> fields;
    for (const pxr9::quotes::ReportColumn& column : CStockPublic::GetInstance()->GetColumnList(page))
        fields.push_back(column.fieldId);
    EXPECT_EQ(fields, (std::vector<int>{8, 5, 3}));
    EXPECT_EQ(quotes->GetCategoryKey(), page);
    EXPECT_GE(quotes->GetGridManager().GetColumnOfField(5), 0) << "the new board shows the time column";
}

TEST_F(ChartMenuTest, ThePrintCommandsOfTheMenuAndCtrlPReachTheView)
{
    CString caption;
    ASSERT_GT(frame->MainMenu().GetMenuString(pxr9::workspace::ID_PRINT, caption, MF_BYCOMMAND), 0);
    EXPECT_EQ(CString(L"打印\tCtrl+P"), caption);
    ASSERT_GT(frame->MainMenu().GetMenuString(pxr9::workspace::ID_PRINT_PREVIEW, caption, MF_BYCOMMAND), 0);

    std::vector<CString> prompts;
    frame->MainView()->SetPrompt([&prompts](const CString& text, const CString&, UINT) {
        prompts.push_back(text);
        return IDOK;
    });
    int printed = 0;
    const pxr9::gui::ScopedPrintDialogPresenter noPrinter(
        {[] { return false; }, [&printed](const pxr9::gui::PrintDialogRequest&) { return ++printed > 0; }});
    Command(pxr9::workspace::ID_PRINT);
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(18828), prompts.front());

    frame->ShowWindow(SW_SHOW);
    QTest::keyClick(frame->GetWidget(), Qt::Key_P, Qt::ControlModifier);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(2u, prompts.size()) << "Ctrl+P prints too";
    EXPECT_EQ(0, printed);
}

// Close Window closes a pane of a split (or explains itself without an active pane), never a page's
// only pane; the column editor serves a quote board, or every board without an active pane or on a
// page without a board.
TEST_F(ChartMenuTest, CloseWindowAndTheColumnEditorAreEnabledOnlyWhereTheyCanAct)
{
    // The items of the menu bar the frame built, as the bar updates them before it opens a popup.
    const auto enabled = [this](UINT command) {
        CMenu& bar = frame->MainMenu();
        pxr9::gui::UpdateMenuCommands(bar, *frame, FALSE);
        const UINT state = bar.GetMenuState(command, MF_BYCOMMAND);
        EXPECT_NE(0xFFFFFFFFu, state) << command << " is an item of the menu bar";
        return (state & MF_GRAYED) == 0;
    };
    struct Case
    {
        const char* name;
        std::function<void()> activate;
        bool closeWindow;
        bool editColumns;
    };
    const Case cases[] = {
        {"no active pane", [] { IBusinessWnd::SetActiveWnd(nullptr); }, true, true},
        {"the board of the split page", [this] { Activate(board); }, true, true},
        {"the chart of the split page", [this] { Activate(chart); }, true, false},
        // A page without a quote board: the editor edits every board's columns.
        {"a new page's only pane", [this] { Command(pxr9::workspace::ID_PAGE_NEW); }, false, true},
    };
    for (const Case& test : cases) {
        test.activate();
        const IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
        EXPECT_EQ(test.closeWindow, active == nullptr || active->m_pParent != nullptr) << test.name << ": the setting";
        EXPECT_EQ(test.closeWindow, enabled(pxr9::workspace::ID_PAGE_CLOSE_PANE)) << test.name;
        EXPECT_EQ(test.editColumns, enabled(ID_EDIT_COLUMNS)) << test.name;
    }
}

// The analysis menu's linkage item reaches the chart page and carries a check mark while the page's
// K-lines are linked.
TEST_F(ChartMenuTest, TheKLineLinkageItemIsCheckedWhileTheChartIsLinked)
{
    Activate(chart);
    CMenu* analysis = frame->ChartSubmenu();
    ASSERT_NE(nullptr, analysis);
    auto* content = static_cast<CContentPane*>(chart)->Content();
    auto* page = dynamic_cast<CKLineView*>(content->Window());
    ASSERT_NE(nullptr, page);
    const auto checked = [&] {
        pxr9::gui::UpdateMenuCommands(*analysis, *frame, FALSE);
        return (analysis->GetMenuState(pxr9::workspace::ID_KLINE_LINKAGE, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    ASSERT_NE(0xFFFFFFFFu, analysis->GetMenuState(pxr9::workspace::ID_KLINE_LINKAGE, MF_BYCOMMAND))
        << "the analysis menu offers the linkage";
    const bool linkedAtStart = page->GetKLineWnd().IsLinked() != 0;
    EXPECT_EQ(linkedAtStart, checked());
    for (const bool linked : {!linkedAtStart, linkedAtStart}) {
        Command(pxr9::workspace::ID_KLINE_LINKAGE);
        ASSERT_EQ(linked, page->GetKLineWnd().IsLinked() != 0) << "the page carried the command out";
        EXPECT_EQ(linked, checked());
    }
}

// Back on a chart page first returns the page to the chart it showed before; the page itself
// stays a chart page.
TEST_F(ChartMenuTest, BackOnAChartPageReturnsToThePagesPreviousChartFirst)
{
    Activate(chart);
    const pxr9::workspace::IPaneContent* content = static_cast<CContentPane*>(chart)->Content();
    ASSERT_NE(nullptr, content);
    ASSERT_EQ(0, content->GetChartMode());
    Command(pxr9::workspace::ID_PAGE_INTRADAY);
    ASSERT_EQ(1, content->GetChartMode());
    Command(pxr9::workspace::ID_PAGE_BACK);
    EXPECT_EQ(chart, IBusinessWnd::GetActiveWnd());
    EXPECT_EQ(chart, FirstPane(kPaneChart)) << "the page is still there";
    EXPECT_EQ(0, content->GetChartMode()) << "back to the K-line chart shown before";
}

// The main view shows the resize cursor over a split bar only: once the pointer has left the view
// (into a pane too), a pane asking for its cursor gets no resize cursor from the view.
TEST_F(ChartMenuTest, TheSplitBarsResizeCursorEndsWhenThePointerLeavesTheView)
{
    // Shown, so that the window system's mouse events reach it.
    frame->MoveWindow(0, 0, 1280, 720);
    frame->ShowWindow(SW_SHOW);
    pxr9::gui::MessagePump::ProcessPending();
    CMainView* view = frame->MainView();
    const auto* bar = dynamic_cast<const CSeparateBar*>(view->Root());
    ASSERT_NE(nullptr, bar) << "the default page is split";
    const CPoint onBar = bar->m_rcBar.CenterPoint();
    const HCURSOR resize = LoadCursor(nullptr, bar->IsSideBySide() ? IDC_SIZEWE : IDC_SIZENS);
    const auto cursorAsked = [view] {
        view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->GetSafeHwnd()), MAKELPARAM(HTCLIENT, 0));
        return GetCursor();
    };
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onBar.x, onBar.y));
    ASSERT_EQ(resize, cursorAsked()) << "over the bar";
    view->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_NE(resize, cursorAsked()) << "after the pointer left";
    // The leave the view asked for while the pointer was elsewhere comes first.
    pxr9::gui::MessagePump::ProcessPending();

    // The pointer's own way, through the window system's mouse events: over the bar, then on into
    // the chart pane beside it.
    const auto pointerTo = [](CWnd& window, CPoint point) {
        QWidget* widget = window.GetWidget();
        QTest::mouseMove(widget->window()->windowHandle(), widget->mapTo(widget->window(), QPoint(point.x, point.y)));
        pxr9::gui::MessagePump::ProcessPending();
    };
    pointerTo(*view, onBar);
    ASSERT_EQ(resize, cursorAsked()) << "the pointer over the bar";
    CRect pane;
    chart->GetClientRect(&pane);
    pointerTo(*chart, pane.CenterPoint());
    EXPECT_NE(resize, cursorAsked()) << "the pointer moved on into the chart pane";
}

// The chart submenu's indicators popup offers adding and removing a common indicator, in the
// language of the menus; each item opens the formula manager in that task, and the chart submenu
// is built again for the page afterwards.
TEST_F(ChartMenuTest, TheIndicatorsPopupOpensTheManagerToAddOrRemoveACommonIndicator)
{
    struct Case
    {
        int language;
        const wchar_t* add;
        const wchar_t* remove;
    };
    for (const Case& shown : {Case{0, L"新增常用指标", L"删除常用指标"}, Case{1, L"新增常用指標", L"刪除常用指標"},
                              Case{2, L"Add Common Indicator", L"Remove Common Indicator"}}) {
        SCOPED_TRACE(shown.language);
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(shown.language));
        Activate(board);
        Activate(chart);
        for (const auto& [caption, modeText] : {std::pair{shown.add, CKlineIndicatorsManage::kAddCommonMode},
                                                std::pair{shown.remove, CKlineIndicatorsManage::kRemoveCommonMode}}) {
            ASSERT_NE(nullptr, frame->ChartSubmenu());
            CMenu* indicators = frame->ChartSubmenu()->GetSubMenu(3);
            ASSERT_NE(nullptr, indicators);
            const UINT command = FindItemCommand(*indicators, caption);
            ASSERT_NE(0u, command) << CString(caption).ToUtf8() << " is offered";

            CString title;
            pxr9::testing::ModalDriver driver({[&title] {
                CKlineIndicatorsManage* manager = pxr9::testing::ModalDriver::Find<CKlineIndicatorsManage>();
                if (manager == nullptr)
                    return false;
                manager->GetWindowText(title);
                manager->EndDialog(IDCANCEL);
                return true;
            }});
            Command(command);
            EXPECT_TRUE(driver.Finished());
            EXPECT_EQ(LoadLangText(modeText), title);
            EXPECT_NE(nullptr, frame->ChartSubmenu()) << "the chart submenu came back for the page";
        }
    }
    Command(ID_LANGUAGE_FIRST);
}

} // namespace
} // namespace pxr9::app
