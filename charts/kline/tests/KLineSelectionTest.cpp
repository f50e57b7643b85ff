// Selecting indicators on the chart and what the selection is for: a click, a right press or a
// double click picks the indicator whose line or title lies under the mouse; Delete and the
// chart's context menu act on it; the menu's chart commands change the panes and scales.

#include "KLineChartFixture.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/IndicatorHitTest.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <gtest/gtest.h>

#include <map>

namespace pxr9::kline::testing {
namespace {

TEST(PointToSegmentDistance, MeasuresToTheNearestPointOfTheSegment)
{
    struct Case
    {
        CPoint p, a, b;
        double distance;
    };
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3.0},   // above the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5.0},  // beyond the start: to the end point
        {{13, -4}, {0, 0}, {10, 0}, 5.0}, // beyond the end
        {{3, 4}, {0, 0}, {0, 0}, 5.0},    // a segment of one point
        {{2, 2}, {0, 0}, {4, 4}, 0.0},    // on a slanted segment
        {{0, 4}, {0, 0}, {4, 4}, std::sqrt(8.0)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PointToSegmentDistance(c.p, c.a, c.b), c.distance, 1e-9)
            << c.p.x << "," << c.p.y << " to " << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y;
    }
}

class KLineSelectionTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        AddFormula(L"CLOSES", L"C1:CLOSE;");
        auto band = MakeFormula(L"BAND", L"UP:CLOSE*1.01;");
        band->m_fixed.mainChart = 1;
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(band));
        DeliverDays(120, RisingBar);
        ShowChart();
        kline().SetIndicator(1, L"CLOSES");
        kline().SetIndicatorByName(L"BAND");
        Paint();
    }

    CKLineWnd& kline() { return view.GetKLineWnd(); }
    const KLineGeometry& g() { return kline().Geometry(); }

    // A point on line `line` of the indicator at the middle of the shown bars.
    CPoint OnLine(const IndicatorObject& indicator, int pane, int line = 0)
    {
        return PointOnLine(kline(), indicator, pane, line);
    }

    const IndicatorObject& Band() { return *kline().GetMainIndicators().back(); }
    const IndicatorObject& Closes() { return *kline().GetPaneIndicator(1); }
};

TEST_F(KLineSelectionTest, AClickPicksTheIndicatorWhoseLineOrTitleLiesUnderTheMouse)
{
    ASSERT_EQ(kline().GetMainIndicators().size(), 1u);
    ASSERT_NE(kline().GetPaneIndicator(1), nullptr);
    const CPoint onPaneLine = OnLine(Closes(), 1);
    const CPoint onMainLine = OnLine(Band(), 0);
    const int paneTop = g().GetPaneTop(1);
    const int mainTop = g().GetPaneTop(0);
    struct Case
    {
        const char* what;
        CPoint point;
        const IndicatorObject* selected;
        int pane;
    };
    const Case cases[] = {
        {"the pane's line", onPaneLine, &Closes(), 1},
        {"4 pixels under the pane's line", CPoint(onPaneLine.x, onPaneLine.y + 4), &Closes(), 1},
        {"8 pixels under the pane's line", CPoint(onPaneLine.x, onPaneLine.y + 8), nullptr, -1},
        {"the pane's title", CPoint(g().GetPlotLeft() + 3, paneTop + 6), &Closes(), 1},
        {"the pane's title row past its texts", CPoint(g().GetPlotRight() - 5, paneTop + 6), nullptr, -1},
        {"the main-chart indicator's line", onMainLine, &Band(), 0},
        {"the main pane's empty plot", CPoint(onMainLine.x, onMainLine.y + 40), nullptr, -1},
        // The title row starts with the bar style's caption "K", then the indicator's name.
        {"the bar style's caption", CPoint(g().GetPlotLeft() + 2, mainTop + 6), nullptr, -1},
        {"the main-chart indicator's name", CPoint(g().GetPlotLeft() + 27, mainTop + 6), &Band(), 0},
        {"the value axis", CPoint(g().width - 5, onMainLine.y), nullptr, -1},
    };
    for (const Case& c : cases) {
        kline().OnLButtonDown(c.point.x, c.point.y);
        kline().OnLButtonUp(c.point.x, c.point.y);
        EXPECT_EQ(kline().GetSelectedIndicator(), c.selected) << c.what;
        EXPECT_EQ(kline().GetSelectedPane(), c.pane) << c.what;
    }
}

TEST_F(KLineSelectionTest, TheSelectedIndicatorCarriesASquareOnEveryTenthOfTheShownBars)
{
    const IndicatorLine& line = Closes().Output().lines[0];
    const int first = kline().GetFirstShown();
    // The shown bars (counted from the first) whose value carries a whole marker square.
    const auto marked = [&](const QImage& picture) {
        std::vector<int> slots;
        for (int i = first; i < first + kline().GetBarCount(); ++i) {
            const int x = g().IndexToX(i) + g().barWidth / 2;
            const double value = line.values[i - kline().GetIndicatorBase()];
            const int y = RoundPixel(kline().PriceToY(static_cast<float>(value), 1));
            if (CountColour(picture, CRect(x - 2, y - 2, x + 2, y + 2), kIndicatorMarker) == 16) {
                slots.push_back(i - first);
            }
        }
        return slots;
    };
    EXPECT_TRUE(marked(Paint()).empty()); // nothing selected

    const CPoint onLine = OnLine(Closes(), 1);
    kline().OnLButtonDown(onLine.x, onLine.y);
    kline().OnLButtonUp(onLine.x, onLine.y);
    ASSERT_EQ(kline().GetSelectedIndicator(), &Closes());
    const int step = (kline().GetBarCount() + 9) / 10;
    ASSERT_GT(step, 1);
    std::vector<int> expected;
    for (int slot = 0; slot < kline().GetBarCount(); slot += step) {
        expected.push_back(slot);
    }
    EXPECT_EQ(marked(Paint()), expected);
}

TEST_F(KLineSelectionTest, ADragNothingTakesDrawsARectangleUntilTheButtonIsReleased)
{
    const int left = g().GetPlotLeft() + 10;
    const int top = g().GetPaneDrawTop(0) + 5; // above the rising bars, which start low on the left
    const CRect drag(left, top, left + 120, top + 40);
    struct Edge
    {
        const char* what;
        CRect rect;
    };
    const Edge edges[] = {
        {"top", CRect(drag.left, drag.top, drag.right + 1, drag.top + 1)},
        {"bottom", CRect(drag.left, drag.bottom, drag.right + 1, drag.bottom + 1)},
        {"left", CRect(drag.left, drag.top, drag.left + 1, drag.bottom + 1)},
        {"right", CRect(drag.right, drag.top, drag.right + 1, drag.bottom + 1)},
    };
    const COLORREF edgeColour = kline().Palette().crossLine;
    kline().OnLButtonDown(drag.left, drag.top);
    kline().OnMouseMove(drag.right - 50, drag.bottom - 20); // the rectangle follows the mouse
    kline().OnMouseMove(drag.right, drag.bottom);
    ASSERT_TRUE(kline().IsSelectingRect());
    QImage picture = Paint();
    for (const Edge& edge : edges) {
        EXPECT_EQ(CountColour(picture, edge.rect, edgeColour), edge.rect.Width() * edge.rect.Height()) << edge.what;
    }
    // Where the mouse passed, nothing stays.
    EXPECT_EQ(CountColour(picture, CRect(drag.right - 50, drag.top + 2, drag.right - 49, drag.bottom - 2), edgeColour),
              0);

    kline().OnLButtonUp(drag.right, drag.bottom);
    EXPECT_FALSE(kline().IsSelectingRect());
    picture = Paint();
    for (const Edge& edge : edges) {
        EXPECT_EQ(CountColour(picture, edge.rect, edgeColour), 0) << edge.what;
    }
}

TEST_F(KLineSelectionTest, ALinesTitleButtonTurnsTheLineOffAndOnAndTheMouseOverItFramesIt)
{
    const int top = g().GetPaneTop(1);
    const CRect plot(g().GetPlotLeft(), g().GetPaneDrawTop(1), g().GetPlotRight(), g().GetPaneDrawBottom(1));
    const int area = plot.Width() * plot.Height();
    const int onButton = g().GetPlotLeft() + 100; // past the name "CLOSES": the button of its line
    const auto click = [this](int x, int y) {
        kline().OnLButtonDown(x, y);
        kline().OnLButtonUp(x, y);
    };
    ASSERT_LT(CountColour(Paint(), plot, kBackground), area); // the line is drawn

    click(onButton, top + 6);
    EXPECT_EQ(kline().GetSelectedIndicator(), nullptr); // a line's button selects nothing
    EXPECT_EQ(CountColour(Paint(), plot, kBackground), area);
    click(onButton, top + 6);
    EXPECT_LT(CountColour(Paint(), plot, kBackground), area);

    // The mouse over the button frames it; off it, the frame goes.
    const COLORREF frame = kline().Palette().AxisLineColour();
    const CRect frameTop(onButton - 20, top, onButton + 20, top + 1);
    kline().OnMouseMove(onButton, top + 6);
    EXPECT_EQ(CountColour(Paint(), frameTop, frame), frameTop.Width());
    kline().OnMouseMove(onButton, top + 40);
    EXPECT_EQ(CountColour(Paint(), frameTop, frame), 0);
}

// A main-chart title row too long for a narrow chart ends before the first text that would pass the
// plot's right edge: every line's text is drawn whole or not at all, and no button lies past the edge
// for the mouse to find.
using KLineTitleRow = KLineChartFixture;

TEST_F(KLineTitleRow, ANarrowChartEndsTheRowBeforeATextThatWouldPassThePlot)
{
    auto wide = MakeFormula(L"WIDE", L"AAAAAA:CLOSE,COLORRED;BBBBBB:CLOSE*1.001,COLORGREEN;"
                                     L"CCCCCC:CLOSE*1.002,COLORBLUE;DDDDDD:CLOSE*1.003,COLORYELLOW;");
    wide->m_fixed.mainChart = 1;
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(wide));
    DeliverDays(120, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicatorByName(L"WIDE");
    const COLORREF lineColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    const auto resize = [&](int width) {
        frame.MoveWindow(0, 0, width, 400);
        view.MoveWindow(0, 0, width, 400);
        pxr9::gui::MessagePump::ProcessPending();
    };
    // The columns of the title row that carry a colour.
    const auto inkColumns = [&](const QImage& picture, COLORREF colour) {
        const KLineGeometry& g = kline.Geometry();
        int columns = 0;
        for (int x = 0; x < g.width; ++x) {
            for (int y = g.GetPaneTop(0); y < g.GetPaneTop(0) + kTitleRowHeight; ++y) {
                if (pxr9::ui::testing::PixelAt(picture, x, y) == colour) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    resize(1200);
    const QImage whole = Paint();
    std::vector<int> wholeInk;
    for (const COLORREF colour : lineColours) {
        wholeInk.push_back(inkColumns(whole, colour));
        ASSERT_GT(wholeInk.back(), 0) << "every line's text shows on a wide chart";
    }
    bool someCut = false;
    for (int width = 260; width <= 700; width += 7) {
        resize(width);
        const QImage picture = Paint();
        for (std::size_t line = 0; line < std::size(lineColours); ++line) {
            const int ink = inkColumns(picture, lineColours[line]);
            EXPECT_TRUE(ink == 0 || ink == wholeInk[line])
                << "width " << width << ", line " << line << ": " << ink << " of " << wholeInk[line] << " columns";
            someCut = someCut || ink == 0;
        }
        // The mouse just inside the plot's edge frames no button reaching past it.
        const KLineGeometry& g = kline.Geometry();
        kline.OnMouseMove(g.GetPlotRight() - 3, g.GetPaneTop(0) + 6);
        const QImage hovered = Paint();
        const CRect pastTheEdge(g.GetPlotRight() + 2, g.GetPaneTop(0), g.width, g.GetPaneTop(0) + 1);
        EXPECT_EQ(CountColour(hovered, pastTheEdge, kline.Palette().AxisLineColour()), 0) << "width " << width;
        kline.OnMouseMove(g.GetPlotLeft() + 5, g.GetPaneTop(0) + 100);
    }
    EXPECT_TRUE(someCut) << "the narrow charts leave texts out";
}

TEST_F(KLineSelectionTest, ColumnsOfVolumeAndSticksAroundZeroAreHitInsideOnly)
{
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    AddFormula(L"DIFF", L"D:(CLOSE-OPEN)*1000,COLORSTICK;");
    kline().SetPaneCount(3);
    kline().SetIndicator(1, L"VOL");
    kline().SetIndicator(2, L"DIFF");
    Paint();
    const int index = kline().GetFirstShown() + kline().GetBarCount() / 2;
    const KLineBar& bar = kline().Bars().bars[static_cast<std::size_t>(index)];
    const int x = g().IndexToX(index) + g().barWidth / 2;
    const int volumeTop = RoundPixel(kline().PriceToY(bar.volume, 1));
    const int zero1 = RoundPixel(kline().PriceToY(0.0f, 1));
    const int stickTop = RoundPixel(kline().PriceToY((bar.close - bar.open) * 1000, 2));
    const int zero2 = RoundPixel(kline().PriceToY(0.0f, 2));
    ASSERT_LT(volumeTop + 10, zero1);
    struct Case
    {
        const char* what;
        CPoint point;
        int pane;
    };
    const Case cases[] = {
        {"inside a volume column", CPoint(x, (volumeTop + zero1) / 2), 1},
        {"just above a volume column", CPoint(g().IndexToX(index) + 1, volumeTop - 8), -1},
        {"on a stick around zero", CPoint(x, (stickTop + zero2) / 2), 2},
    };
    for (const Case& c : cases) {
        kline().SelectAt(c.point.x, c.point.y);
        EXPECT_EQ(kline().GetSelectedPane(), c.pane) << c.what;
    }
}

TEST_F(KLineSelectionTest, DeleteAsksAndRemovesOnlyWhatIsSelected)
{
    std::vector<CString> asked;
    int answer = IDNO;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest& request) {
        asked.push_back(request.text);
        return answer;
    });
    const auto pressDelete = [&] {
        kline().OnKeyDown(VK_DELETE);
        pxr9::gui::MessagePump::ProcessPending();
    };

    // Nothing selected: nothing asked, nothing removed.
    kline().SelectAt(g().GetPlotLeft() + 1, g().GetPaneTop(0) + 200);
    pressDelete();
    EXPECT_TRUE(asked.empty());

    // A main-chart indicator: "no" keeps it, "yes" removes it and forgets the selection.
    const CPoint onMainLine = OnLine(Band(), 0);
    kline().SelectAt(onMainLine.x, onMainLine.y);
    ASSERT_EQ(kline().GetSelectedPane(), 0);
    pressDelete();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(kline().GetMainIndicators().size(), 1u);
    answer = IDYES;
    pressDelete();
    EXPECT_TRUE(kline().GetMainIndicators().empty());
    EXPECT_EQ(kline().GetSelectedIndicator(), nullptr);
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetMainChartIndicator(1), CString());

    // A pane's indicator: its pane is hidden.
    const CPoint onPaneLine = OnLine(Closes(), 1);
    kline().SelectAt(onPaneLine.x, onPaneLine.y);
    ASSERT_EQ(kline().GetSelectedPane(), 1);
    pressDelete();
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(g().panes[1].shown, 0);
    EXPECT_EQ(kline().GetSelectedPane(), -1);
}

TEST_F(KLineSelectionTest, ADoubleClickTogglesTheCrossHairAndPicksTheLineUnderIt)
{
    const CPoint onPaneLine = OnLine(Closes(), 1);
    kline().OnLButtonDblClk(onPaneLine.x, onPaneLine.y);
    EXPECT_TRUE(kline().IsCrossHair());
    EXPECT_EQ(kline().GetSelectedIndicator(), &Closes());
    EXPECT_EQ(kline().GetActivePane(), 1);
    kline().OnLButtonDblClk(onPaneLine.x, onPaneLine.y + 30);
    EXPECT_FALSE(kline().IsCrossHair());
    EXPECT_EQ(kline().GetSelectedIndicator(), nullptr);
}

TEST_F(KLineSelectionTest, ReplacingOrHidingTheSelectedIndicatorForgetsTheSelection)
{
    const CPoint onPaneLine = OnLine(Closes(), 1);
    const CPoint onMainLine = OnLine(Band(), 0);
    kline().SelectAt(onPaneLine.x, onPaneLine.y);
    kline().SetIndicator(1, L"CLOSES");
    EXPECT_EQ(kline().GetSelectedIndicator(), nullptr);
    kline().SelectAt(onMainLine.x, onMainLine.y);
    kline().RemoveMainIndicator(L"BAND");
    EXPECT_EQ(kline().GetSelectedIndicator(), nullptr);
    kline().SetIndicatorByName(L"BAND");
    Paint();
    kline().SelectAt(onMainLine.x, onMainLine.y);
    ASSERT_EQ(kline().GetSelectedPane(), 0);
    kline().SetPaneCount(1);
    EXPECT_EQ(kline().GetSelectedPane(), 0); // the main pane stays
    kline().SelectAt(onPaneLine.x, onPaneLine.y);
    EXPECT_EQ(kline().GetSelectedIndicator(), nullptr); // its pane is hidden now
}

class KLineChartMenuTest : public KLineSelectionTest
{
protected:
    void SetUp() override
    {
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        KLineSelectionTest::SetUp();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    }

    // Right-clicks at the point and answers the menu with `choose` (0 dismisses); returns the
    // command items shown with their check marks, sub-menus included.
    std::map<UINT, bool> RightClick(CPoint point, UINT choose)
    {
        std::map<UINT, bool> items;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            Collect(*request.menu, items);
            return choose;
        });
        kline().OnRButtonDown(point.x, point.y);
        kline().OnRButtonUp(point.x, point.y);
        pxr9::gui::MessagePump::ProcessPending();
        return items;
    }

    static void Collect(const CMenu& menu, std::map<UINT, bool>& items)
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            if (const CMenu* sub = menu.GetSubMenu(i)) {
                Collect(*sub, items);
            } else if (const UINT id = menu.GetMenuItemID(i); id != 0) {
                items[id] = (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
            }
        }
    }
};

TEST_F(KLineChartMenuTest, ARightClickOnAnIndicatorShowsTheIndicatorMenu)
{
    int asked = 0;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest& request) {
        ++asked;
        EXPECT_EQ(request.text, CString(L"Delete this indicator?"));
        return IDYES;
    });
    const std::map<UINT, bool> items = RightClick(OnLine(Closes(), 1), kCmdDeleteIndicator);
    // Delete, the parameters, the formula and the usage notes of the indicator.
    EXPECT_EQ(items.size(), 4u);
    EXPECT_TRUE(items.contains(kCmdDeleteIndicator));
    EXPECT_TRUE(items.contains(kCmdIndicatorParameters));
    EXPECT_TRUE(items.contains(kCmdIndicatorFormula));
    EXPECT_TRUE(items.contains(kCmdIndicatorUsage));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g().panes[1].shown, 0);
}

TEST_F(KLineChartMenuTest, RemovingAnIndicatorTakesTheIndicatorBarAwayAndKeepsItSwitchedOff)
{
    if (view.GetPageFields().indicatorBarSwitch == 0) {
        view.OnChartCommand(kCmdIndicatorBar);
    }
    const int bottom = view.GetScreen().GetChildRect(&kline()).bottom;
    ::pxr9::testing::ScopedAnsweredMessages boxes([](const pxr9::gui::MessageBoxRequest&) { return IDYES; });
    RightClick(OnLine(Closes(), 1), kCmdDeleteIndicator);
    EXPECT_EQ(g().panes[1].shown, 0);
    EXPECT_EQ(view.GetPageFields().indicatorBarSwitch, 0) << "the page keeps the bar switched off";
    EXPECT_GT(view.GetScreen().GetChildRect(&kline()).bottom, bottom) << "the chart takes the bar's place";
}

TEST_F(KLineChartMenuTest, TheChartMenuChecksTheChartsStateAndItsChoicesChangeIt)
{
    CConfig::GetInstance()->m_strUserName = L"80001"; // a trader is logged in: his settings are written
    static_cast<void>(HabitsOfThisSandbox());
    const CPoint empty(g().GetPlotLeft() + 20, g().GetPaneTop(0) + 200);
    std::map<UINT, bool> items = RightClick(empty, 0);
    ASSERT_FALSE(items.contains(kCmdDeleteIndicator));
    EXPECT_TRUE(items.at(kCmdPaneCountFirst + 1)); // main pane and one indicator pane
    EXPECT_FALSE(items.at(kCmdPaneCountFirst + 2));
    EXPECT_TRUE(items.at(kCmdLinearScale));
    EXPECT_FALSE(items.at(kCmdPercentScale));
    EXPECT_FALSE(items.at(kCmdReverseScale));
    EXPECT_FALSE(items.at(kCmdIndicatorOverlay));
    for (const UINT command : {kCmdOrderWindow, kCmdAddToWatchList, kCmdChangeSymbol}) {
        EXPECT_TRUE(items.contains(command)) << command; // the menu's first three items
    }

    struct Step
    {
        UINT command;
        std::function<bool()> done;
        UINT checked;
    };
    const Step steps[] = {
        {kCmdPaneCountFirst + 2, [&] { return kline().GetPaneCount() == 3; }, kCmdPaneCountFirst + 2},
        {kCmdPercentScale, [&] { return g().coordinateType == kCoordinatePercent; }, kCmdPercentScale},
        {kCmdReverseScale, [&] { return g().reversed == 1; }, kCmdReverseScale},
        {kCmdIndicatorOverlay, [&] { return kline().GetZhiBiaoOverlay() == 1; }, kCmdIndicatorOverlay},
        {kCmdDealLines, [&] { return view.GetTradeLines().Switches().dealLines; }, kCmdDealLines},
        {kCmdChartLayoutFirst + 2, [] { return CUserUsageHabit::GetInstance()->GetChartMode() == 2; },
         kCmdChartLayoutFirst + 2},
        {kCmdChartLayoutFirst, [] { return CUserUsageHabit::GetInstance()->GetChartMode() == 0; },
         kCmdChartLayoutFirst},
    };
    for (const Step& step : steps) {
        RightClick(empty, step.command);
        EXPECT_TRUE(step.done()) << step.command;
        items = RightClick(empty, 0);
        EXPECT_TRUE(items.at(step.checked)) << step.command;
    }
    // The grid lines: the item carries the user's switch and turns it over, for this chart at once.
    const int grid = CUserUsageHabit::GetInstance()->GetGridLine();
    EXPECT_EQ(RightClick(empty, 0).at(kCmdGridLines), grid != 0);
    RightClick(empty, kCmdGridLines);
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetGridLine(), grid ? 0 : 1);
    EXPECT_EQ(kline().Palette().gridLines, grid == 0);
    EXPECT_EQ(ReadUserSettingInt(L"ChartParas", L"GridLine", -1), grid ? 0 : 1);
    EXPECT_EQ(RightClick(empty, 0).at(kCmdGridLines), grid == 0);
    RightClick(empty, kCmdGridLines); // back as it was
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetGridLine(), grid);
    // Three panes chosen on the K-line chart are the page's saved counts of all three charts.
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetKLineViewCount(1), 3);
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetTickViewCount(1), 3);
}

TEST_F(KLineChartMenuTest, PeriodAndLinkageCommandsGoToTheChartAndTheIgnoredOnesAreTaken)
{
    const std::pair<UINT, int> periods[] = {
        {32891, KLINE_1MIN},  {50243, KLINE_3MIN},  {32890, KLINE_5MIN},  {32889, KLINE_15MIN},
        {32888, KLINE_30MIN}, {32892, KLINE_1HOUR}, {50244, KLINE_2HOUR}, {50245, KLINE_4HOUR},
        {32897, KLINE_WEEK},  {32898, KLINE_MONTH}, {32896, KLINE_DAY},
    };
    for (const auto& [command, period] : periods) {
        EXPECT_TRUE(view.OnChartCommand(command)) << command;
        EXPECT_EQ(kline().GetKLineType(), period) << command;
    }
    // The trader's period list: next and previous walk it.
    std::vector<KLinePeriodEntry>& list = CConfig::GetInstance()->m_vecPeriods;
    const std::vector<KLinePeriodEntry> kept = list;
    list.assign(2, KLinePeriodEntry{});
    list[0].nPeriod = KLINE_DAY;
    list[1].nPeriod = KLINE_WEEK;
    list[0].nShown = list[1].nShown = 1;
    EXPECT_TRUE(view.OnChartCommand(kCmdNextPeriod));
    EXPECT_EQ(kline().GetKLineType(), KLINE_WEEK);
    EXPECT_TRUE(view.OnChartCommand(kCmdPreviousPeriod));
    EXPECT_EQ(kline().GetKLineType(), KLINE_DAY);
    list = kept;

    EXPECT_TRUE(view.OnChartCommand(kCmdChartLinkage));
    EXPECT_EQ(kline().IsLinked(), 1);
    EXPECT_TRUE(view.OnChartCommand(kCmdChartLinkage));
    EXPECT_EQ(kline().IsLinked(), 0);
    for (const UINT command : {9600u, 9620u, 33352u, 33233u}) {
        EXPECT_TRUE(view.OnChartCommand(command)) << command;
    }
    EXPECT_FALSE(view.OnChartCommand(9621));
}

TEST(NextPeriodInCycle, SkipsPeriodsTurnedOffStopsAtTheTickChartAndWrapsRound)
{
    const auto entry = [](int period, int shown) {
        KLinePeriodEntry e;
        e.nPeriod = period;
        e.nShown = shown;
        return e;
    };
    // 1 minute, 5 minutes, day (off), the tick chart, week, month (off).
    const std::vector<KLinePeriodEntry> periods = {entry(35, 1), entry(1, 1), entry(5, 0),
                                                   entry(0, 1),  entry(6, 1), entry(7, 0)};
    struct Case
    {
        int current;
        bool forward;
        int next;
    };
    const Case cases[] = {
        {1, true, 0},                   // over the day (off) to the tick chart
        {0, true, 6},   {0, false, 1},  // from the tick chart on either way
        {6, true, 35},                  // past the end: the first shown
        {99, true, 1},                  // not in the list: from the second entry
        {6, false, 0},  {35, false, 6}, // past the front: the last shown
        {99, false, 6},                 // not in the list: from the second last
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextPeriodInCycle(periods, c.current, c.forward), c.next) << c.current << " " << c.forward;
    }
    EXPECT_EQ(NextPeriodInCycle({entry(5, 0), entry(0, 1)}, 5, true), 0);
    EXPECT_EQ(NextPeriodInCycle({entry(5, 0), entry(0, 0)}, 5, true), -1);
    EXPECT_EQ(NextPeriodInCycle({}, 5, false), -1);
}

TEST(NextNameInCycle, TakesTheNextNameByCaseSensitiveOrderAndWrapsRound)
{
    const std::vector<CString> names = {L"b", L"a", L"C"}; // by name: C, a, b
    struct Case
    {
        const wchar_t* current;
        bool forward;
        const wchar_t* next;
    };
    const Case cases[] = {
        {L"a", true, L"b"},  {L"b", true, L"C"},  {L"x", true, L"C"}, // past the end, or unknown: the first
        {L"a", false, L"C"}, {L"C", false, L"b"}, {L"x", false, L"b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextNameInCycle(names, c.current, c.forward), CString(c.next)) << c.current << " " << c.forward;
    }
    EXPECT_TRUE(NextNameInCycle({}, L"a", true).IsEmpty());
    // Names the chart does not take are stepped over, the current one's place still counts.
    const auto notA = [](const CString& name) { return name != L"a"; };
    EXPECT_EQ(NextNameInCycle(names, L"C", true, notA), CString(L"b"));
    EXPECT_EQ(NextNameInCycle(names, L"a", true, notA), CString(L"b"));
    EXPECT_EQ(NextNameInCycle(names, L"b", false, notA), CString(L"C"));
    EXPECT_TRUE(NextNameInCycle({L"a"}, L"a", true, notA).IsEmpty());
}

TEST_F(KLineChartMenuTest, NextAndPreviousPutThePaneFormulasByNameOnTheActivePane)
{
    AddFormula(L"AAA", L"A1:OPEN;");
    AddFormula(L"ZZZ", L"Z1:HIGH;");
    // Without an active pane nothing changes.
    EXPECT_TRUE(view.OnChartCommand(kCmdNextPaneIndicator));
    EXPECT_EQ(kline().GetPaneIndicator(1)->Name(), CString(L"CLOSES"));

    const CPoint onPaneLine = OnLine(Closes(), 1);
    kline().SelectAt(onPaneLine.x, onPaneLine.y); // pane 1 becomes the active pane
    ASSERT_EQ(kline().GetActivePane(), 1);
    // The pane formulas by name: AAA, CLOSES, ZZZ (the main-chart BAND is not among them).
    const std::pair<UINT, const wchar_t*> steps[] = {
        {kCmdNextPaneIndicator, L"ZZZ"},
        {kCmdNextPaneIndicator, L"AAA"},
        {kCmdPreviousPaneIndicator, L"ZZZ"},
        {kCmdPreviousPaneIndicator, L"CLOSES"},
    };
    for (const auto& [command, name] : steps) {
        EXPECT_TRUE(view.OnChartCommand(command));
        EXPECT_EQ(kline().GetPaneIndicator(1)->Name(), CString(name)) << command;
    }
}

TEST_F(KLineChartMenuTest, TheBarSwitchesTurnOverAndStayInThePagesSavedLayout)
{
    struct Case
    {
        UINT command;
        std::int32_t PageParam::*field;
    };
    const Case cases[] = {
        {kCmdInfoBar, &PageParam::infoBarSwitch},
        {kCmdTitleBar, &PageParam::thirdSwitch},
        {kCmdIndicatorBar, &PageParam::indicatorBarSwitch},
    };
    for (const Case& c : cases) {
        const std::int32_t before = view.GetPageFields().*c.field;
        EXPECT_TRUE(view.OnChartCommand(c.command));
        const std::int32_t after = view.GetPageFields().*c.field;
        EXPECT_EQ(after, before ? 0 : 1) << c.command;
        CKLineView restored;
        ASSERT_TRUE(restored.Create(CRect(0, 0, 600, 400), &frame, 2));
        restored.LoadLayout(view.SaveLayout());
        EXPECT_EQ(restored.GetPageFields().*c.field, after) << c.command;
    }
    // The indicator bar's item in the chart menu carries the switch's check mark. The title bar
    // is shown again now and the chart is shorter: the empty spot is taken above the rising bars.
    const CPoint empty(g().GetPlotLeft() + 20, g().GetPaneTop(0) + 60);
    EXPECT_EQ(RightClick(empty, 0).at(kCmdIndicatorBar), view.GetPageFields().indicatorBarSwitch != 0);
    view.OnChartCommand(kCmdIndicatorBar);
    EXPECT_EQ(RightClick(empty, 0).at(kCmdIndicatorBar), view.GetPageFields().indicatorBarSwitch != 0);
}

TEST_F(KLineChartMenuTest, TheWatchListTakesTheShownCodeUpToItsLimit)
{
    std::vector<CString> shown;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    CZiXuan& watchLists = CData::GetInstance()->GetZiXuan();
    const CString name = LoadLangText(kDefaultWatchListText);
    ASSERT_FALSE(name.IsEmpty());
    // The default list is kept under its name in the base language; the shown name finds it.
    watchLists.AddBlock(CTextRes::GetInstance()->LoadStringW(kDefaultWatchListText, CTextRes::kBaseLanguage));
    std::vector<UINT> codes;
    for (UINT code = 1000; code < 1019; ++code) {
        codes.push_back(code);
    }
    watchLists.SetBlockCodes(name, codes); // 19: one more fits
    EXPECT_TRUE(view.OnChartCommand(kCmdAddToWatchList));
    EXPECT_EQ(watchLists.GetCodeCount(name), kWatchListLimit);
    EXPECT_TRUE(shown.empty());
    ASSERT_GT(watchLists.GetCodeCount(name), 0);
    EXPECT_EQ(watchLists.GetCodeAt(name, kWatchListLimit - 1), kCode);

    codes.push_back(1019); // 20 others: the shown code is refused with the limit message
    watchLists.SetBlockCodes(name, codes);
    view.OnChartCommand(kCmdAddToWatchList);
    EXPECT_EQ(watchLists.GetCodeCount(name), kWatchListLimit);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CString(L"The watch list holds at most 20 products.")) << "in the interface's language";

    // The simplified interface keeps its own words as they stand.
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
    view.OnChartCommand(kCmdAddToWatchList);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], CString(L"自选股最多只能添加20个，数量超出"));
}

TEST_F(KLineSelectionTest, SubPanesTurnOnlyWithTheMainPaneAfterTheTraderAgrees)
{
    int answer = IDNO;
    int asked = 0;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const pxr9::gui::MessageBoxRequest&) {
        ++asked;
        return answer;
    });
    EXPECT_TRUE(view.OnChartCommand(kCmdReverseSubPanes));
    EXPECT_EQ(g().reversed, 0);
    EXPECT_EQ(g().subReversed, 0);
    answer = IDYES;
    view.OnChartCommand(kCmdReverseSubPanes);
    EXPECT_EQ(g().reversed, 1);
    EXPECT_EQ(g().subReversed, 1);
    view.OnChartCommand(kCmdReverseSubPanes); // already turned: no question, the panes turn back
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(g().subReversed, 0);
}

TEST_F(KLineSelectionTest, IndicatorAndStyleCommandsGoToTheChart)
{
    AddFormula(L"KD", L"K:CLOSE;");
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
    auto sar = MakeFormula(L"SAR", L"S:LOW;");
    sar->m_fixed.mainChart = 1;
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(sar));
    view.OnChartCommand(33257); // "KD" into the active pane
    EXPECT_EQ(kline().GetPaneIndicator(1)->Name(), CString(L"KD"));
    view.OnChartCommand(33270); // "SAR", a main-chart formula, replaces "BAND" without the overlay switch
    ASSERT_EQ(kline().GetMainIndicators().size(), 1u);
    EXPECT_EQ(kline().GetMainIndicators()[0]->Name(), CString(L"SAR"));
    view.OnChartCommand(33441); // "BDDTQ" is not a formula of the store: nothing changes
    EXPECT_EQ(kline().GetPaneIndicator(1)->Name(), CString(L"KD"));
    view.OnChartCommand(33473);
    EXPECT_EQ(kline().GetKLineStyle(), kStyleTower);
    view.OnChartCommand(33477);
    EXPECT_EQ(kline().GetKLineStyle(), kStyleLowLine);
    EXPECT_FALSE(view.OnChartCommand(33999));
}

TEST_F(KLineSelectionTest, MorePanesTakeOfferedFormulasNoOtherPaneShows)
{
    // The store's list: CLOSES, BAND (main chart), then these three; RARE is not offered.
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
    auto rare = MakeFormula(L"RARE", L"R:CLOSE;");
    rare->m_fixed.common = 0;
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(rare));
    AddFormula(L"RSI", L"R:CLOSE;");
    for (CFormularContent* formula : CData::GetInstance()->GetKLineData().GetFormulas().GetWorkingFormulas()) {
        if (formula->m_name != L"RARE") {
            formula->m_fixed.common = 1;
        }
    }
    kline().SetPaneCount(4);
    EXPECT_EQ(kline().GetPaneCount(), 4);
    EXPECT_EQ(kline().GetPaneIndicator(1)->Name(), CString(L"CLOSES"));
    EXPECT_EQ(kline().GetPaneIndicator(2)->Name(), CString(L"MACD"));
    EXPECT_EQ(kline().GetPaneIndicator(3)->Name(), CString(L"RSI"));
    kline().SetPaneCount(2);
    EXPECT_EQ(g().panes[3].shown, 0);
    EXPECT_EQ(g().panes[2].shown, 0);
    EXPECT_EQ(g().panes[1].shown, 1);
    EXPECT_EQ(kline().GetActivePane(), 1);
}

} // namespace
} // namespace pxr9::kline::testing
