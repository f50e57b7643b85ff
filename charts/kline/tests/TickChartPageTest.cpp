// The chart page's tick chart: switched in and out by the page's commands and keys, given the
// page's code, notifications, pane counts, cross-hair and side-toolbar switches, and painted in
// both themes (pictures written beside the test program and checked for what a reader needs).

#include "KLineChartFixture.h"
#include "testsupport/SourceTree.h"

#include "workspace/WorkspaceMessages.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/MinuteType.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DetailData.h"
#include "marketdata/MarketData.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

// Gives each test a chart page with three formulas, a logged-in user and no remembered tick chart
// state. Ticks and quotes go straight into the data stores, so a test decides when the page hears
// of them.
class TickChartPageTest : public KLineChartFixture
{
protected:
    // The order matters: the language tables are copied and the loaded texts dropped before the
    // base class sets up, so the texts are read from the sandbox. The formulas and settings follow
    // once the base fixture is ready.
    void SetUp() override
    {
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CTickWnd::ClearLastState(); // every tick chart starts from the defaults
        KLineChartFixture::SetUp();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
        CConfig::GetInstance()->m_strUserName = L"80001"; // a trader is logged in: his settings are written
        sandbox.tradeSide.Enable(kCode);
        sandbox.tradeSide.symbols[kCode].digits = 4;
        AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);");
        AddFormula(L"RSI", L"R:CLOSE-REF(CLOSE,1);");
        AddFormula(L"VOL", L"VOL,VOLSTICK;");
        for (const wchar_t* name : {L"MACD", L"RSI", L"VOL"}) {
            CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name)->m_fixed.common = 1;
        }
    }

    // Ticks first..last of the page's code on a wave around 1.2, four ticks a second.
    static void DeliverTicks(int first, int last) { DeliverWaveTicks(first, last, 1.2F); }

    // Stores a quote with buy and sell prices 0.0004 to either side of the price, so 1.2 gives
    // 1.1996 and 1.2004. It sends no notification to the page itself.
    static void DeliverQuote(float price)
    {
        MarketInfo quote = MakeQuote(kCode, kCategoryKey, price, kFirstTickTime + 1000);
        quote.fBuy = price - 0.0004F;
        quote.fSell = price + 0.0004F;
        quote.fPreClose = 1.19F;
        CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, quote, 0);
    }

    CTickWnd& tick() { return view.GetTickWnd(); }

    // Stores the ticks and the quote first and switches the chart last, so the tick chart has data
    // from its first look. Tests that start here count on 1200 being the newest tick.
    void ShowTicks()
    {
        DeliverTicks(1, 1200);
        DeliverQuote(1.2F);
        ShowChart();
        view.OnChartCommand(kCmdTickChart);
    }

    // Needs at least one tick in the window; with none, the index would be -1.
    int LastId() { return tick().GetTick(tick().GetTickCount() - 1).nIndex; }
};

TEST_F(TickChartPageTest, TheTickCommandShowsTheTickChartInPlaceOfTheKLineChart)
{
    ShowTicks();
    ASSERT_TRUE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    EXPECT_TRUE(tick().IsActive());
    EXPECT_EQ(view.GetScreen().GetFocusChild(), &tick()); // the keys go to the tick chart
    EXPECT_EQ(tick().GetCodeId(), kCode);
    EXPECT_GT(tick().GetTickCount(), 0);
    EXPECT_EQ(LastId(), 1200);
    const CRect chart = view.GetScreen().GetChildRect(&tick());
    EXPECT_EQ(chart, view.GetScreen().GetChildRect(&view.GetKLineWnd())); // the K-line chart's place

    view.OnChartCommand(kCmdKLineChart);
    EXPECT_FALSE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    EXPECT_FALSE(tick().IsActive()); // its pending request is cancelled
    EXPECT_EQ(view.GetScreen().GetFocusChild(), &view.GetKLineWnd());
}

TEST_F(TickChartPageTest, TheTitleBarsTickItemShowsTheTickChart)
{
    DeliverTicks(1, 100);
    ShowChart();
    view.GetTitleWnd().OnButtonClick(pxr9::widgets::kMinuteTypeTick);
    // Runs the messages still waiting after the click, so the mode is read only once they have
    // been handled.
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(view.GetChartMode(), pxr9::charts::kChartModeTick);
    // All 100 ticks fit in the window at once, so the count is exact and not a lower bound.
    EXPECT_EQ(tick().GetTickCount(), 100);
}

TEST_F(TickChartPageTest, ANewCodeAndNewTicksReachTheShownTickChart)
{
    ShowTicks();
    // Storing ticks does not move the chart by itself; the notification below makes it read them.
    DeliverTicks(1201, 1210);
    view.SendMessage(WM_DATA_NOTIFY, DN_TICK, kCode);
    EXPECT_EQ(LastId(), 1210);
    DeliverTicks(1211, 1215);
    view.SendMessage(WM_DATA_NOTIFY, DN_TICK, kCode + 1); // another code's ticks: not read
    EXPECT_EQ(LastId(), 1210);
    // A notification for all data and no particular code also brings in ticks 1211 to 1215, which
    // the one for the other code left unread.
    view.SendMessage(WM_DATA_NOTIFY, DN_ALL, -1);
    EXPECT_EQ(LastId(), 1215);
    view.SetSymbol(kCode + 1, kCategoryKey, -1, 0); // -1 keeps the tick chart
    EXPECT_TRUE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    EXPECT_EQ(tick().GetCodeId(), kCode + 1);
    // Nothing was stored for this code, so the window must be empty and not keep the ticks of the
    // code before.
    EXPECT_EQ(tick().GetTickCount(), 0);
}

TEST_F(TickChartPageTest, PaneCountCrossHairAndRightSpaceActOnTheTickChartInTickMode)
{
    ShowTicks();
    const int klinePanes = view.GetKLineWnd().GetPaneCount();
    // The first pane count command stands for one pane, so adding 3 asks for four. The price pane
    // counts as one of them, as pane 0.
    view.OnChartCommand(kCmdPaneCountFirst + 3);
    EXPECT_EQ(tick().GetPaneCount(), 4);
    EXPECT_EQ(view.GetKLineWnd().GetPaneCount(), klinePanes); // the K-line chart keeps its panes
    // The count is also written to the user's habits, not just held by the open chart.
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetTickViewCount(1), 4);
    EXPECT_EQ(tick().GetPaneIndicator(2)->Name(), CString(L"RSI"));

    view.OnChartCommand(kCmdCrossHair);
    EXPECT_TRUE(tick().IsCrossHairShown());
    EXPECT_FALSE(view.GetKLineWnd().IsCrossHair());

    ASSERT_EQ(tick().GetRightBlank(), CTickWnd::kDefaultRightBlank);
    // Taking the blank away must not scroll the window: the newest tick stays 1200, and switching
    // the space on again brings back the default width.
    view.SetKLineRightSpace(0);
    EXPECT_EQ(tick().GetRightBlank(), 0);
    EXPECT_EQ(LastId(), 1200);
    view.SetKLineRightSpace(1);
    EXPECT_EQ(tick().GetRightBlank(), CTickWnd::kDefaultRightBlank);

    view.SetShowBidLine(0);
    EXPECT_EQ(tick().GetShowBidLine(), 0);
    view.SetShowAskLine(0);
    EXPECT_EQ(tick().GetShowAskLine(), 0);
}

TEST_F(TickChartPageTest, EscHidesTheCrossHairThenGoesBackToTheChartBefore)
{
    ShowTicks();
    view.OnChartCommand(kCmdCrossHair);
    // Each Esc undoes one thing. The first takes the cross-hair away and leaves the mode alone;
    // only the second, with no cross-hair left, leaves the tick chart.
    tick().OnKeyDown(VK_ESCAPE);
    EXPECT_FALSE(tick().IsCrossHairShown());
    EXPECT_TRUE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    tick().OnKeyDown(VK_ESCAPE);
    EXPECT_FALSE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    // The page handles both keys itself, so nothing is passed on to the frame.
    EXPECT_TRUE(frame.userMessages.empty());
}

TEST_F(TickChartPageTest, APageOpenedOnTheTickChartKeepsItInItsLayout)
{
    DeliverTicks(1, 100);
    view.SetSymbol(kCode, kCategoryKey, pxr9::charts::kChartModeTick, 0); // as the quote board opens it
    ASSERT_EQ(view.GetChartMode(), pxr9::charts::kChartModeTick);
    EXPECT_EQ(tick().GetTickCount(), 100);
    // Three panes and a zoom of 2 pixels a tick differ from the state a fresh chart starts with,
    // so finding them in the restored page shows that they came through the layout.
    tick().SetPaneCount(3);
    tick().ZoomIn();
    const std::vector<std::uint8_t> layout = view.SaveLayout();

    CTickWnd::ClearLastState(); // the restored page starts from the layout alone
    CKLineView restored;
    ASSERT_TRUE(restored.Create(CRect(0, 0, 600, 400), &frame, 2));
    restored.LoadLayout(layout);
    EXPECT_EQ(restored.GetChartMode(), pxr9::charts::kChartModeTick);
    EXPECT_EQ(restored.GetTickWnd().GetCodeId(), kCode);
    EXPECT_EQ(restored.GetTickWnd().GetTickCount(), 100);
    EXPECT_EQ(restored.GetTickWnd().GetPaneCount(), 3);
    EXPECT_DOUBLE_EQ(restored.GetTickWnd().GetGeometry().pixelsPerTick, 2.0);
    // This page was opened straight on the tick chart, so there is no earlier switch to return
    // from; going back still leads to mode 0.
    view.OnChartCommand(kCmdPreviousChart); // back to the chart shown before
    EXPECT_EQ(view.GetChartMode(), 0);
}

TEST_F(TickChartPageTest, EnterGoesOnToTheKLineChart)
{
    ShowTicks();
    tick().OnKeyDown(VK_RETURN);
    EXPECT_FALSE((view.GetChartMode() == pxr9::charts::kChartModeTick));
    EXPECT_EQ(view.GetScreen().GetFocusChild(), &view.GetKLineWnd());
}

TEST_F(TickChartPageTest, TheIndicatorBarPutsItsFormulaOnTheTickChartsActivePane)
{
    ShowTicks();
    view.OnChartCommand(kCmdIndicatorBar); // the fixture hides the bar
    CZhiBiaoSwitchWnd& bar = view.GetIndicatorBar();
    const auto& tabs = bar.GetTabs();
    const auto rsi = std::find_if(tabs.begin(), tabs.end(), [](const auto& tab) { return tab.name == L"RSI"; });
    ASSERT_NE(rsi, tabs.end());
    const int index = static_cast<int>(rsi - tabs.begin());
    // The click below needs a tab that is really on the bar, as a tab beyond the shown slots has
    // no place to hit.
    ASSERT_LT(index, bar.GetSlots().shown);
    EXPECT_EQ(tabs[0].selected, 1) << "MACD, the tick chart's pane indicator, is highlighted";
    // The tabs start after the mode buttons and are one slot wide each, so this is 10 pixels into
    // the slot of RSI.
    bar.OnLButtonDown(pxr9::widgets::kModeButtonsRight + index * pxr9::widgets::kTabSlot + 10, 8);
    EXPECT_EQ(tick().GetActivePaneIndicator(), CString(L"RSI"));
    EXPECT_GT(tick().GetPaneIndicator(1)->Output().lineCount, 0);
    // The choice is remembered under the tick chart's own kind, apart from what is set for other
    // charts.
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetSubChartIndicator(CTickWnd::kChartKind, 1, 1), CString(L"RSI"));
}

// --- Mouse and keys ---------------------------------------------------------------------------------

TEST_F(TickChartPageTest, TheWheelAndTheUpAndDownKeysZoom)
{
    ShowTicks();
    // One notch doubles the width of a tick from 1 to 2 pixels, and a notch the other way halves
    // it again.
    tick().OnMouseWheel(120);
    EXPECT_DOUBLE_EQ(tick().GetGeometry().pixelsPerTick, 2.0);
    // As an unsigned 16-bit number -120 is 65416. Taken at face value it would look like a large
    // turn forwards and zoom in instead of out.
    tick().OnMouseWheel(static_cast<std::uint16_t>(-120)); // read as a signed 16-bit delta
    EXPECT_DOUBLE_EQ(tick().GetGeometry().pixelsPerTick, 1.0);
    tick().OnKeyDown(VK_UP);
    EXPECT_DOUBLE_EQ(tick().GetGeometry().pixelsPerTick, 2.0);
    tick().OnKeyDown(VK_DOWN);
    EXPECT_DOUBLE_EQ(tick().GetGeometry().pixelsPerTick, 1.0);
    EXPECT_EQ(LastId(), 1200); // zooming keeps the newest tick at the right
}

TEST_F(TickChartPageTest, TheArrowKeysShowAndMoveTheCrossHairOverTheTicks)
{
    ShowTicks();
    ASSERT_FALSE(tick().IsCrossHairShown());
    tick().OnKeyDown(VK_LEFT); // shows it on the last tick
    ASSERT_TRUE(tick().IsCrossHairShown());
    const auto& g = tick().GetGeometry();
    // Tick k of the window lies at index firstIndex + k, so the last one is at firstIndex + count
    // - 1. Indicator values use the same index, which is how other tests here find a point on a
    // line.
    EXPECT_EQ(g.XToIndex(tick().GetMousePoint().x), g.firstIndex + tick().GetTickCount() - 1);
    tick().OnKeyDown(VK_LEFT);
    EXPECT_EQ(g.XToIndex(tick().GetMousePoint().x), g.firstIndex + tick().GetTickCount() - 2);
    // The expected row is cut to a whole pixel, not rounded, to match where the key puts the
    // cross-hair.
    const int priceRow = static_cast<int>(g.ValueToY(tick().GetTick(tick().GetTickCount() - 2).fPrice, 0));
    EXPECT_EQ(tick().GetMousePoint().y, priceRow); // on the tick's price
    EXPECT_FALSE(tick().GetInfoTexts().empty());   // the data box describes that tick
    // The mouse pointer follows the cross-hair.
    SetCursorPos(0, 0);
    tick().OnKeyDown(VK_RIGHT);
    CPoint pointer;
    GetCursorPos(&pointer);
    // The cross-hair point is relative to the tick chart and the pointer to the screen, so it is
    // converted before the two are compared. The pointer was moved to the corner first, so only
    // the key can have brought it here.
    EXPECT_EQ(pointer, tick().GetScreen()->ChildToScreen(&tick(), tick().GetMousePoint()));
    EXPECT_EQ(g.XToIndex(tick().GetMousePoint().x), g.firstIndex + tick().GetTickCount() - 1);
}

TEST_F(TickChartPageTest, AClickOnAnIndicatorLineSelectsItAndAClickBesideOnlyMakesItsPaneActive)
{
    ShowTicks();
    view.OnChartCommand(kCmdPaneCountFirst + 2); // MACD and RSI
    const auto& g = tick().GetGeometry();
    const IndicatorObject& rsi = *tick().GetPaneIndicator(2);
    ASSERT_EQ(rsi.Name(), CString(L"RSI"));
    const IndicatorLine& line = rsi.Output().lines[0];
    // A tick in the middle of the window is well clear of the start, where REF has no earlier tick
    // to work with.
    const int index = g.firstIndex + tick().GetTickCount() / 2;
    const int x = static_cast<int>(g.IndexToX(index));
    const int y = static_cast<int>(std::lround(g.ValueToY(line.values[index], 2)));

    tick().OnLButtonDown(x, y);
    tick().OnLButtonUp(x, y);
    EXPECT_EQ(tick().GetSelectedIndicatorName(), CString(L"RSI"));
    EXPECT_EQ(tick().GetActivePane(), 2);

    // A point of pane 1 at the plot edge farther from its lines at that tick.
    const IndicatorOutput& macd = tick().GetPaneIndicator(1)->Output();
    const int lineY = static_cast<int>(std::lround(g.ValueToY(macd.lines[0].values[index], 1)));
    const int top = g.GetPaneDrawTop(1) + 1;
    const int bottom = g.GetPaneDrawBottom(1) - 1;
    const int away = std::abs(lineY - top) > std::abs(lineY - bottom) ? top : bottom;
    // Guards the test itself: if the line were this close to the edge, the click could count as
    // one on the line.
    ASSERT_GT(std::abs(lineY - away), 6);
    tick().OnLButtonDown(x, away);
    tick().OnLButtonUp(x, away);
    // A click beside the lines does two things: it drops the selection held by pane 2 and makes
    // pane 1 the active one.
    EXPECT_EQ(tick().GetSelectedIndicatorName(), CString());
    EXPECT_EQ(tick().GetActivePane(), 1);
}

// The keyboard wizard puts on the tick chart only what the chart's menus offer: a shipped formula of
// its list or a formula of the trader's own, never another shipped one.
TEST_F(TickChartPageTest, TheWizardPutsOnlyTheChartsOwnFormulasOnTheTickChart)
{
    AddFormula(L"DMI", L"P:CLOSE-OPEN;");
    AddFormula(L"MINE", L"M:CLOSE-1.2;");
    pxr9::marketdata::FormulaLists& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    for (const wchar_t* name : {L"MACD", L"RSI", L"DMI"})
        formulas.GetFormula(name)->m_fixed.builtIn = 1; // shipped
    formulas.GetFormula(L"MINE")->m_fixed.builtIn = 0;  // made in the editor
    ShowTicks();
    const int pane = tick().GetActivePane();
    // Pane 0 shows the price. The formula has to land on an indicator pane, so one must be active
    // before the wizard is used.
    ASSERT_GE(pane, 1);
    struct Case
    {
        const wchar_t* name;
        const wchar_t* shown;
    };
    // The cases build on each other, as all act on the same pane. DMI is refused and leaves the
    // RSI of the case before it, so changing the order changes what is expected.
    for (const Case& c : {Case{L"RSI", L"RSI"}, Case{L"DMI", L"RSI"}, Case{L"MINE", L"MINE"}, Case{L"MACD", L"MACD"}}) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        view.SetIndicatorByName(c.name);
        ASSERT_NE(tick().GetPaneIndicator(pane), nullptr);
        EXPECT_EQ(tick().GetPaneIndicator(pane)->Name(), CString(c.shown));
    }
}

// A line hidden by its legend entry shows again once the indicator is computed anew (after its
// parameters dialog), as on the intraday chart.
TEST_F(TickChartPageTest, ARecomputedIndicatorShowsItsHiddenLinesAgain)
{
    ShowTicks();
    const auto& g = tick().GetGeometry();
    const IndicatorObject& macd = *tick().GetPaneIndicator(1);
    ASSERT_EQ(macd.Name(), CString(L"MACD"));
    ASSERT_GE(tick().LegendEntriesOf(1).size(), 3U);
    const CPoint entry = tick().LegendEntriesOf(1)[1].rect.CenterPoint(); // DIF
    tick().OnLButtonDown(entry.x, entry.y);
    tick().OnLButtonUp(entry.x, entry.y);
    ASSERT_EQ(tick().LegendEntriesOf(1)[1].lineShown, 0);
    // The indicator selected by a click on its other line, DEA.
    const int index = g.firstIndex + tick().GetTickCount() / 2;
    const int x = static_cast<int>(g.IndexToX(index));
    const int y = static_cast<int>(std::lround(g.ValueToY(macd.Output().lines[1].values[index], 1)));
    tick().OnLButtonDown(x, y);
    tick().OnLButtonUp(x, y);
    ASSERT_EQ(tick().GetSelectedIndicatorName(), CString(L"MACD"));
    // Selecting the indicator must not bring the line back by itself, or the check after the
    // recalculation would prove nothing.
    ASSERT_EQ(tick().LegendEntriesOf(1)[1].lineShown, 0);

    // Works on the selected indicator, which is why DEA had to be clicked first; DIF is hidden at
    // this point.
    tick().RecalcSelectedIndicator();
    EXPECT_EQ(tick().LegendEntriesOf(1)[1].lineShown, 1) << "the line stays hidden";
}

// A separator dragged between the tick chart's price pane and an indicator pane stays where the
// trader let it go.
TEST_F(TickChartPageTest, ADraggedSeparatorStaysWhereItWasDropped)
{
    ShowTicks();
    const auto& g = tick().GetGeometry();
    ASSERT_TRUE(g.panes[1].shown);
    // The steps run from -40 to 37 and never hit 0, so every round really moves the separator.
    // Each round starts where the last one ended: the separator climbs to 135 pixels above its
    // first place and finishes 18 above it.
    for (int drop = -40; drop <= 40; drop += 7) {
        SCOPED_TRACE(drop);
        // The geometry is held by reference, so this reads the position after the previous drag,
        // not the one from the start of the test.
        const int start = g.panes[1].separatorY;
        const int target = start + drop;
        DragVertically(view.GetScreen(), tick(), start, target);
        EXPECT_EQ(g.panes[1].separatorY, target);
        // The time axis lies directly under the price pane, so its top has to move along with the
        // height the drag gives that pane.
        EXPECT_EQ(g.timeAxisTop, g.panes[0].height + g.GetPaneBodyTop(0) + 1);
    }
}

TEST_F(TickChartPageTest, RemovingTheSelectedIndicatorAsksFirstAndTakesTheIndicatorBarAway)
{
    ShowTicks();
    view.OnChartCommand(kCmdPaneCountFirst + 2); // MACD and RSI
    // The bar has to be on before the removal, or finding its switch at 0 afterwards would say
    // nothing.
    if (view.GetPageFields().indicatorBarSwitch == 0) {
        view.OnChartCommand(kCmdIndicatorBar);
    }
    const auto& g = tick().GetGeometry();
    const IndicatorLine& line = tick().GetPaneIndicator(2)->Output().lines[0];
    const int index = g.firstIndex + tick().GetTickCount() / 2;
    const int x = static_cast<int>(g.IndexToX(index));
    const int y = static_cast<int>(std::lround(g.ValueToY(line.values[index], 2)));
    tick().OnLButtonDown(x, y);
    tick().OnLButtonUp(x, y);
    ASSERT_EQ(tick().GetSelectedIndicatorName(), CString(L"RSI"));

    // Message boxes are answered with Yes while the object below lives, so none waits for a
    // person, and the counter shows that the question came exactly once.
    int asked = 0;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&asked](const pxr9::gui::MessageBoxRequest&) {
        ++asked;
        return IDYES;
    });
    view.OnChartCommand(kCmdDeleteIndicator);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tick().GetSelectedIndicatorName(), CString()) << "RSI is gone";
    EXPECT_EQ(view.GetPageFields().indicatorBarSwitch, 0) << "and the indicator bar with it";
}

TEST_F(TickChartPageTest, DraggingTheTimeBandLeftAtTheLiveEndWidensTheRightBlank)
{
    ShowTicks();
    const auto& g = tick().GetGeometry();
    // Five pixels below the top of the time axis, so the press lands in the time band and not in a
    // pane.
    const int y = g.timeAxisTop + 5;
    // From 300 to 260 is 40 pixels, and at 1 pixel a tick that is 40 more empty slots at the
    // right.
    tick().OnLButtonDown(300, y);
    tick().OnMouseMove(260, y); // 40 ticks to the left
    tick().OnLButtonUp(260, y);
    EXPECT_EQ(tick().GetRightBlank(), CTickWnd::kDefaultRightBlank + 40);
    // The drag only widens the blank: the window still ends at the newest tick and keeps following
    // it.
    EXPECT_TRUE(tick().IsLive());
    EXPECT_EQ(LastId(), 1200);
    tick().OnLButtonDown(100, y);
    // This moves one pixel more than the plot has slots. The blank stops at the slot count minus
    // 2, so two slots are always left for ticks.
    tick().OnMouseMove(99 - g.GetSlotCount(), y); // further than the plot: the blank stops short
    EXPECT_EQ(tick().GetRightBlank(), g.GetSlotCount() - 2);
}

TEST_F(TickChartPageTest, TheTickLineAndThePriceLinesArePaintedInBothThemes)
{
    const double ratio = qGuiApp->devicePixelRatio();
    // The file name carries the theme and the scale in percent, as in tick-dark-150x.png for a
    // ratio of 1.5, so runs at different scales do not overwrite each other's pictures.
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("tick").string());
    QDir().mkpath(folder);
    ShowTicks();
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        // The command toggles the cross-hair. It is switched on here and off at the end of the
        // round, so the second theme starts from the same state.
        view.OnChartCommand(kCmdCrossHair);
        const auto& g = tick().GetGeometry();
        const int x = g.GetPlotRight() / 2;
        tick().OnMouseMove(x, g.GetPaneDrawTop(0) + 40);
        const QImage picture = Paint();
        const QString name = QString("%1/tick-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();
        const COLORREF background = CConfig::GetInstance()->m_clrScheme[0];
        const bool dark = theme == CColorManager::kDarkTheme;
        const COLORREF line = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
        // If the line had the colour of the background, every column would seem to contain it and
        // the search below could not fail.
        ASSERT_NE(line, background);
        // The picture has `ratio` pixels to the chart's pixel.
        const auto at = [&picture, ratio](int x, int y) {
            return PixelAt(picture, static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        // The tick line crosses every column of the window's ticks.
        const int first = static_cast<int>(g.IndexToX(g.firstIndex));
        const int last = static_cast<int>(g.IndexToX(g.firstIndex + tick().GetTickCount() - 1));
        int columnsWithLine = 0;
        // Looks at every tenth column and stays 2 pixels away from both ends of the line.
        for (int column = first + 2; column < last - 2; column += 10) {
            bool found = false;
            for (int y = g.GetPaneDrawTop(0); y <= g.GetPaneDrawBottom(0) && !found; ++y) {
                found = at(column, y) == line;
            }
            columnsWithLine += found ? 1 : 0;
        }
        // Worked out like the loop above but rounded down: for a line from 0 to 400 it gives 39
        // while the loop visits 40 columns. Nine tenths of that, 35, must show the line.
        const int columns = (last - 4 - first) / 10;
        EXPECT_GE(columnsWithLine, columns * 9 / 10) << name.toStdString();
        // The live price's dotted line runs across the plot at the price's row.
        const int priceY = static_cast<int>(std::lround(g.ValueToY(1.2, 0)));
        const COLORREF priceLine = dark ? RGB(65, 133, 236) : RGB(65, 133, 238);
        int dots = 0;
        // Counts a column at most once, and accepts the row above or below because the painted row
        // may be rounded differently. The line is dotted, so a quarter of the columns is enough to
        // tell it from stray pixels.
        for (int column = 0; column < g.GetPlotRight(); ++column) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (at(column, priceY + dy) == priceLine) {
                    ++dots;
                    break;
                }
            }
        }
        EXPECT_GT(dots, g.GetPlotRight() / 4) << name.toStdString();
        view.OnChartCommand(kCmdCrossHair);
    }
    // The theme outlives the chart of this test, so the dark one is put back for the tests that
    // run after it.
    ApplyTheme(CColorManager::kDarkTheme);
}

} // namespace
} // namespace pxr9::kline::testing
