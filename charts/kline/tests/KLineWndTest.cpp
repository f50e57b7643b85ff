#include "KLineChartFixture.h"

#include "marketdata/DataNotifyKinds.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineStateBlock.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserUsageHabit.h"
#include "charts/kline/PaneRange.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/KLinePeriod.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/SourceTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <malloc.h>
#include <memory>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

class KLineWndTest : public KLineChartFixture
{};

class KLineLoadingTest : public KLineChartFixture
{
protected:
    // A page made after the picture lies in the program folder, showing the code whose bars are on
    // their way.
    void MakePage()
    {
        ASSERT_TRUE(page.Create(CRect(0, 0, 600, 400), &frame, 2));
        page.GetKLineWnd().SetPalette(TestPalette());
        page.SetSymbol(kCode, kCategoryKey, 0, 0);
    }
    QImage PaintPage()
    {
        page.GetScreen().UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(page.GetScreen());
    }
    // The rectangle of a picture of the size centred in the page's chart.
    CRect Middle(CSize size)
    {
        const CRect chart = page.GetScreen().GetChildRect(&page.GetKLineWnd());
        const CPoint corner(chart.left + (chart.Width() - size.cx) / 2, chart.top + (chart.Height() - size.cy) / 2);
        return CRect(corner, size);
    }

    CKLineView page;
};

TEST_F(KLineLoadingTest, TheLoadingPictureTurnsInTheMiddleOnlyWhileTheBarsAreOnTheirWay)
{
    // The pages of this fixture are made before the picture lies in the program folder: they
    // have none to show.
    ShowChart(); // no bars delivered: the store asks the feed
    ASSERT_LT(view.GetKLineWnd().GetBarCount(), 0);
    constexpr int kSide = 32; // the picture's size
    const CRect middle((600 - kSide) / 2, (400 - kSide) / 2, (600 + kSide) / 2, (400 + kSide) / 2);
    const int area = kSide * kSide;
    EXPECT_EQ(CountColour(Paint(), middle, kBackground), area);

    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy_file(source / "resources" / "load.gif", sandbox.Path("load.gif"));
    MakePage();
    QImage picture = PaintPage();
    EXPECT_LT(CountColour(picture, middle, kBackground), area * 3 / 4); // the picture is there
    CRect beside = middle;
    beside.OffsetRect(-2 * kSide, 0);
    EXPECT_EQ(CountColour(picture, beside, kBackground), area); // and only there

    DeliverDays(60, RisingBar);
    page.SetSymbol(kCode, kCategoryKey, 0, 0);
    ASSERT_GT(page.GetKLineWnd().GetBarCount(), 0);
    page.GetKLineWnd().OnTimer(CKLineWnd::kLoadingTimer); // the picture rests
    picture = PaintPage();
    // The bars have the middle now: what is drawn there is theirs, in their colours.
    EXPECT_EQ(CountColour(picture, middle, kBackground) + CountColour(picture, middle, kRiseFill) +
                  CountColour(picture, middle, kRiseLine) + CountColour(picture, middle, kFallFill) +
                  CountColour(picture, middle, kFallLine),
              area);
}

// The chart draws the picture opaque over the whole of its centred rectangle: where the image
// leaves the picture unwritten, the picture's background shows, not the chart's; and at every
// frame of the animation nothing lands outside that rectangle.
TEST_F(KLineLoadingTest, TheLoadingPictureFillsItsCentredRectangleOpaque)
{
    constexpr COLORREF kPictureBackground = RGB(0x20, 0x40, 0x60);
    constexpr COLORREF kInk = RGB(0xE0, 0xC0, 0x20);
    constexpr CSize kScreen{20, 12};
    constexpr CRect kImage{5, 3, 15, 9}; // the image covers the middle of the picture only
    const std::vector<std::uint8_t> gif =
        pxr9::ui::testing::GifBuilder(kScreen.cx, kScreen.cy, {0x204060, 0xE0C020})
            .Frame(pxr9::ui::testing::SolidFrame(kImage.left, kImage.top, kImage.Width(), kImage.Height(), 1))
            .Build();
    {
        std::ofstream file(sandbox.Path("load.gif"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    }
    MakePage();
    ASSERT_LT(page.GetKLineWnd().GetBarCount(), 0);
    const CRect middle = Middle(kScreen);
    CRect around = middle;
    around.InflateRect(3, 3);
    const int ring = around.Width() * around.Height() - middle.Width() * middle.Height();
    const int image = kImage.Width() * kImage.Height();
    for (const char* moment : {"painted", "a frame of the player later"}) {
        SCOPED_TRACE(moment);
        const QImage picture = PaintPage();
        EXPECT_EQ(image, CountColour(picture, middle, kInk));
        EXPECT_EQ(middle.Width() * middle.Height() - image, CountColour(picture, middle, kPictureBackground));
        EXPECT_EQ(ring, CountColour(picture, around, kBackground)) << "the chart around it";
        page.GetKLineWnd().OnTimer(CKLineWnd::kLoadingTimer);
    }
}

TEST_F(KLineWndTest, TheActivationRefreshAsksForTheBarsAgainAtMostOnceInFiveSeconds)
{
    DeliverDays(80, RisingBar);
    ShowChart();
    const auto requests = [this] { return sandbox.history.klines.size(); };
    const std::size_t before = requests();
    EXPECT_FALSE(view.ReRequestData()); // the page was made just now
    EXPECT_EQ(requests(), before);

    sandbox.clock->Advance(CKLineView::kRefreshIntervalMs);
    EXPECT_TRUE(view.ReRequestData());
    ASSERT_GT(requests(), before); // the cached bars were dropped: the feed is asked
    EXPECT_EQ(sandbox.history.klines.back().nCodeId, kCode);
    const std::size_t refreshed = requests();

    sandbox.clock->Advance(CKLineView::kRefreshIntervalMs - 1);
    EXPECT_FALSE(view.ReRequestData());
    EXPECT_EQ(requests(), refreshed);
    // The page's message and its command do the same.
    sandbox.clock->Advance(1);
    EXPECT_EQ(view.SendMessage(CKLineView::kRequestAgainMessage, 0, 0), TRUE);
    sandbox.clock->Advance(CKLineView::kRefreshIntervalMs);
    EXPECT_TRUE(view.OnChartCommand(kCmdRequestAgain));
    EXPECT_GT(requests(), refreshed);
}

TEST_F(KLineWndTest, ShowsTheNewestBarsThatFitThePlot)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    const CKLineWnd& kline = view.GetKLineWnd();
    // 600 pixels, bar width 5: 77 slots less the 20 kept free right of the newest bar.
    EXPECT_EQ(kline.GetBarCount(), 57);
    EXPECT_EQ(kline.GetFirstShown() + kline.GetBarCount() - 1, kline.Bars().nStart + kline.Bars().nReturned - 1);
    EXPECT_EQ(kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + kline.GetBarCount() - 1)].time,
              DayTime(199));
}

TEST_F(KLineWndTest, CandleBodiesFillOddWidthsAndWicksSitInTheMiddle)
{
    DeliverDays(60, RisingBar);
    ShowChart();
    for (const int zoomSteps : {0, 1, 3}) {
        for (int step = 0; step < zoomSteps; ++step) {
            view.GetKLineWnd().ZoomIn();
        }
        const QImage picture = Paint();
        const CKLineWnd& kline = view.GetKLineWnd();
        const KLineGeometry& g = kline.Geometry();
        const int index = kline.GetFirstShown() + kline.GetBarCount() / 2;
        const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(index)];
        const int x = g.IndexToX(index);
        const int w = g.barWidth;
        ASSERT_EQ(w % 2, 1);
        const int bodyRow = RoundPixel(kline.PriceToY((bar.open + bar.close) / 2, 0));
        for (int dx = 0; dx < w; ++dx) {
            EXPECT_EQ(PixelAt(picture, x + dx, bodyRow), kRiseFill) << "width " << w << " column " << dx;
        }
        EXPECT_EQ(PixelAt(picture, x - 1, bodyRow), kBackground) << "width " << w;
        EXPECT_EQ(PixelAt(picture, x + w, bodyRow), kBackground) << "width " << w;
        // The upper wick: one pixel wide, in the middle column, between the high and the body.
        const int wickRow = (RoundPixel(kline.PriceToY(bar.high, 0)) + RoundPixel(kline.PriceToY(bar.close, 0))) / 2;
        EXPECT_EQ(PixelAt(picture, x + w / 2, wickRow), kRiseLine) << "width " << w;
        if (w > 1) {
            EXPECT_EQ(PixelAt(picture, x + w / 2 - 1, wickRow), kBackground) << "width " << w;
            EXPECT_EQ(PixelAt(picture, x + w / 2 + 1, wickRow), kBackground) << "width " << w;
        }
    }
}

TEST_F(KLineWndTest, FlatBarDrawsItsPriceOnTheRowTheScaleGives)
{
    // Lows 1.0 and highs 2.0 make the main pane's range exactly 1.000 .. 2.000. In a 415-pixel
    // page the main pane alone is 415 - 17 + 1 - 15 = 384 pixels high and its scale runs from row
    // 374 (1.0) up to row 22 (2.0), so 1.5 lies on row 198.
    DeliverDays(30, [](int) { return Ohlc{1.5f, 2.0f, 1.0f, 1.5f}; });
    view.MoveWindow(CRect(0, 0, 600, 415));
    ShowChart();
    const CKLineWnd& kline = view.GetKLineWnd();
    ASSERT_EQ(kline.Geometry().panes[0].height, 384);
    EXPECT_DOUBLE_EQ(kline.Geometry().panes[0].minimum, 1.0);
    EXPECT_DOUBLE_EQ(kline.Geometry().panes[0].maximum, 2.0);
    const QImage picture = Paint();
    const int x = kline.Geometry().IndexToX(kline.GetFirstShown() + 3);
    EXPECT_EQ(PixelAt(picture, x, 198), kFlatPen);
    EXPECT_EQ(PixelAt(picture, x, 197), kBackground);
    EXPECT_EQ(PixelAt(picture, x, 199), kBackground);
}

TEST_F(KLineWndTest, AFlatBarStandsOutEvenWhenItsConfiguredColourIsTheBackgrounds)
{
    // The configuration's built-in chart table has black for flat bars: on the dark theme's
    // background they must not vanish, nor a white one on the light theme's.
    struct Case
    {
        COLORREF background;
        COLORREF configured;
    };
    DeliverDays(30, [](int) { return Ohlc{1.5f, 2.0f, 1.0f, 1.5f}; });
    view.MoveWindow(CRect(0, 0, 600, 415));
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    for (const Case& c : {Case{RGB(26, 26, 26), RGB(0, 0, 0)}, Case{RGB(255, 255, 255), RGB(255, 255, 255)}}) {
        ChartPalette palette = TestPalette();
        palette.background = c.background;
        palette.chart[36] = c.configured;
        kline.SetPalette(palette);
        const QImage picture = Paint();
        const int x = kline.Geometry().IndexToX(kline.GetFirstShown() + 3);
        EXPECT_GE(pxr9::foundation::ContrastRatio(PixelAt(picture, x, 198), c.background), 3.0)
            << "background " << c.background;
    }
}

TEST_F(KLineWndTest, GridLinesTakeTheThemesGridColourAndFollowAThemeChange)
{
    // The configuration's built-in scheme holds red at the grid position; the theme replaces it.
    struct ThemeCase
    {
        int theme;
        COLORREF background;
        COLORREF grid;
    };
    const ThemeCase cases[] = {{CColorManager::kDarkTheme, RGB(26, 26, 26), RGB(43, 45, 47)},
                               {CColorManager::kLightTheme, RGB(251, 251, 251), RGB(232, 232, 232)},
                               {CColorManager::kDarkTheme, RGB(26, 26, 26), RGB(43, 45, 47)}};
    DeliverDays(30, [](int) { return Ohlc{1.5f, 2.0f, 1.0f, 1.5f}; });
    ShowChart();
    for (const ThemeCase& c : cases) {
        ApplyTheme(c.theme);
        const QImage picture = Paint();
        const KLineGeometry& g = view.GetKLineWnd().Geometry();
        // A column in the free space right of the newest bar shows only background and grid rows.
        const int x = g.GetPlotRight() - 2;
        int gridRows = 0;
        for (int y = g.GetPaneDrawTop(0); y < g.GetPaneDrawBottom(0); ++y) {
            const COLORREF pixel = PixelAt(picture, x, y);
            if (pixel == c.grid) {
                ++gridRows;
            } else {
                EXPECT_EQ(pixel, c.background) << "theme " << c.theme << " row " << y;
            }
        }
        EXPECT_GE(gridRows, 3) << "theme " << c.theme;
    }
}

// The user's colour convention decides whether a rising candle is green or red; the page takes a
// switch at the theme notice the frame sends after the settings dialog, and switching back
// restores the colours.
TEST_F(KLineWndTest, CandlesFollowTheColourConventionSwitch)
{
    DeliverDays(40, [](int day) {
        const Ohlc up = RisingBar(day);
        return day % 2 == 0 ? up : Ohlc{up.close, up.high, up.low, up.open};
    });
    ShowChart();
    for (const int mode : {0, 1, 0}) {
        CUserUsageHabit::GetInstance()->SetUpDownColorMode(mode);
        ApplyTheme(CColorManager::kDarkTheme);
        const QImage picture = Paint();
        const CKLineWnd& kline = view.GetKLineWnd();
        for (int index = kline.GetFirstShown(); index < kline.GetFirstShown() + 4; ++index) {
            const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(index)];
            const bool rising = bar.close > bar.open;
            const COLORREF body = PixelAt(picture, kline.Geometry().IndexToX(index),
                                          RoundPixel(kline.PriceToY((bar.open + bar.close) / 2, 0)));
            const bool green = GetGValue(body) > GetRValue(body) + 60;
            const bool red = GetRValue(body) > GetGValue(body) + 60;
            EXPECT_TRUE(rising == (mode == 0) ? green : red) << "mode " << mode << (rising ? " rising" : " falling")
                                                             << " candle " << index << " shows " << std::hex << body;
        }
    }
}

TEST_F(KLineWndTest, FallingCandlesAreFilledUnlessFallBarsAreHollow)
{
    DeliverDays(40, FallingBar);
    ShowChart();
    const CKLineWnd& kline = view.GetKLineWnd();
    const int index = kline.GetFirstShown() + 5;
    const KLineBar& bar = kline.Bars().bars[static_cast<std::size_t>(index)];
    const int x = kline.Geometry().IndexToX(index);
    const int middle = RoundPixel(kline.PriceToY((bar.open + bar.close) / 2, 0));
    EXPECT_EQ(PixelAt(Paint(), x + 2, middle), kFallFill);

    ChartPalette hollow = TestPalette();
    hollow.fallHollow = true;
    view.GetKLineWnd().SetPalette(hollow);
    const QImage picture = Paint();
    EXPECT_EQ(PixelAt(picture, x + 2, middle), kBackground);
    EXPECT_EQ(PixelAt(picture, x, middle), kFallLine); // the outline
}

TEST_F(KLineWndTest, ZoomStepsTheBarWidthAndKeepsItInTheLastState)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.ZoomIn();
    EXPECT_EQ(kline.Geometry().barWidth, 7);
    const auto parsed = ReadStateBlock(CKLineWnd::GetLastState(), KLineMainStateRecord{});
    ASSERT_TRUE(parsed.main.has_value());
    EXPECT_EQ(parsed.main->barWidth, 7);
    for (int step = 0; step < 10; ++step) {
        kline.ZoomOut();
    }
    EXPECT_EQ(kline.Geometry().barWidth, 1);
    view.GetKLineWnd().OnMouseWheel(120);
    EXPECT_EQ(kline.Geometry().barWidth, 3);
}

TEST_F(KLineWndTest, PagingBackPastTheCacheAsksTheFeedForOlderBars)
{
    DeliverDays(80, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const std::size_t before = sandbox.history.klines.size();
    kline.ShowPreviousPage();
    kline.ShowPreviousPage();
    ASSERT_GT(sandbox.history.klines.size(), before);
    const auto& request = sandbox.history.klines.back();
    EXPECT_EQ(request.nCodeId, kCode);
    EXPECT_LT(request.nCount, 0); // older bars, backwards from the oldest stored
    // The window shows the stored bars from the oldest on and follows nothing until asked back.
    EXPECT_EQ(kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown())].time, DayTime(0));
    kline.ResetAnchor();
    kline.RequestBars(0, 1, 1, 0);
    EXPECT_EQ(kline.GetAnchorTime(), 0);
}

TEST_F(KLineWndTest, PagingForwardDoesNothingWhileTheNewestBarIsShown)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const std::size_t before = sandbox.history.klines.size();
    kline.ShowNextPage();
    kline.ShowNextHalfPage();
    EXPECT_EQ(sandbox.history.klines.size(), before);
    EXPECT_EQ(kline.GetAnchorTime(), 0);
}

// The period and the bar style come back from a saved block; the pane layout does not: a chart
// page restored from a stored layout, and a new chart page started from the chart changed last,
// both lay their panes out from the default weights, whatever dividers were dragged before.
TEST_F(KLineWndTest, SavedStateRestoresPeriodAndStyleButThePaneWeightsStartAfresh)
{
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetKLineStyle(kStyleBars);
    kline.SetIndicator(1, L"VOL");
    kline.ZoomIn();
    const KLineGeometry& g = kline.Geometry();
    ASSERT_TRUE(g.panes[1].shown);
    DragVertically(view.GetScreen(), kline, g.panes[1].splitterY, g.panes[1].splitterY - 40);
    ASSERT_GT(g.panes[1].weight, 0.9) << "the drag gave pane 1 a larger share";
    ASSERT_LT(g.panes[0].weight, 2.9);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kline.GetStateSize(1)));
    kline.SaveState(block.data());

    const auto expectDefaultWeights = [](const CKLineWnd& chart) {
        EXPECT_DOUBLE_EQ(chart.Geometry().panes[0].weight, 3.0);
        for (int pane = 1; pane < kPaneCount; ++pane) {
            EXPECT_DOUBLE_EQ(chart.Geometry().panes[static_cast<std::size_t>(pane)].weight, 0.8) << "pane " << pane;
        }
    };
    {
        SCOPED_TRACE("a new chart page after the drag");
        CKLineView fresh;
        ASSERT_TRUE(fresh.Create(CRect(0, 0, 600, 400), &frame, 2, 3));
        EXPECT_EQ(fresh.GetKLineWnd().GetKLineStyle(), kStyleBars);
        expectDefaultWeights(fresh.GetKLineWnd());
    }
    {
        SCOPED_TRACE("a chart page restored from the saved block");
        CKLineWnd::ClearLastState();
        CKLineView other;
        ASSERT_TRUE(other.Create(CRect(0, 0, 600, 400), &frame, 2, 3));
        other.GetKLineWnd().RestoreState(block.data(), static_cast<int>(block.size()));
        EXPECT_EQ(other.GetKLineWnd().GetKLineStyle(), kStyleBars);
        EXPECT_EQ(other.GetKLineWnd().Geometry().barWidth, 7);
        expectDefaultWeights(other.GetKLineWnd());
    }
}

// A divider dragged between the main pane and an indicator pane stays where the trader let it go,
// wherever that is: the panes' heights follow it, not a layout again from their weights.
TEST_F(KLineWndTest, ADraggedDividerStaysWhereItWasDropped)
{
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetIndicator(1, L"VOL");
    const KLineGeometry& g = kline.Geometry();
    ASSERT_TRUE(g.panes[1].shown);
    for (int drop = -40; drop <= 40; drop += 7) {
        SCOPED_TRACE(drop);
        const int start = g.panes[1].splitterY;
        const int target = start + drop;
        DragVertically(view.GetScreen(), kline, start, target);
        EXPECT_EQ(g.panes[1].splitterY, target);
        EXPECT_EQ(g.GetPaneTop(1), target + 1);
        EXPECT_EQ(g.timeStripTop, g.panes[0].height + g.GetPaneTop(0) + 1);
    }
}

// The names come back; which panes show is the page's pane count, not the saved names: a pane the
// trader emptied on one page is not hidden on the next.
TEST_F(KLineWndTest, PaneIndicatorsChosenOnAPageComeBackOnTheNextPageOfThatNumber)
{
    CConfig::GetInstance()->SetLoginAccount(L"8001234", L"", 0);
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    DeliverDays(100, RisingBar);
    ShowChart();
    view.GetKLineWnd().SetIndicator(2, L"VOL");
    view.GetKLineWnd().SetIndicator(1, L"");
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetKLineViewCount(1, 3));

    CKLineView next;
    ASSERT_TRUE(next.Create(CRect(0, 0, 600, 400), &frame, 2, 1));
    const CKLineWnd& kline = next.GetKLineWnd();
    ASSERT_NE(kline.GetPaneIndicator(2), nullptr);
    EXPECT_EQ(kline.GetPaneIndicator(2)->Name(), CString(L"VOL"));
    EXPECT_EQ(kline.Geometry().GetPaneCount(), 3) << "the main pane and two indicator panes, as the page keeps";
    EXPECT_TRUE(kline.Geometry().panes[1].shown);
    EXPECT_TRUE(kline.Geometry().panes[2].shown);
}

// Saved names of formulas the store no longer knows are left out: a pane keeps its indicator, and
// the main pane shows the saved formulas that exist.
TEST_F(KLineWndTest, SavedIndicatorsOfFormulasThatAreGoneAreLeftOut)
{
    CConfig::GetInstance()->SetLoginAccount(L"8001234", L"", 0);
    AddFormula(L"VOL", L"VOL,VOLSTICK;");
    AddFormula(L"MA", L"MA3:MA(CLOSE,3);");
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    ASSERT_TRUE(habits.SetSubChartIndicator(0, 1, 1, L"VOL"));
    ASSERT_TRUE(habits.SetSubChartIndicator(0, 1, 2, L"GONE"));
    ASSERT_TRUE(habits.SetMainChartIndicator(1, L"GONE:::MA"));

    CKLineView next;
    ASSERT_TRUE(next.Create(CRect(0, 0, 600, 400), &frame, 2, 1));
    pxr9::gui::MessagePump::ProcessPending(); // the page's restore
    const CKLineWnd& kline = next.GetKLineWnd();
    ASSERT_NE(kline.GetPaneIndicator(1), nullptr);
    EXPECT_EQ(kline.GetPaneIndicator(1)->Name(), CString(L"VOL"));
    const IndicatorObject* second = kline.GetPaneIndicator(2);
    EXPECT_TRUE(second == nullptr || second->Name() != CString(L"GONE"));
    std::vector<CString> main;
    for (const auto& indicator : kline.GetMainIndicators())
        main.push_back(indicator->Name());
    EXPECT_EQ(main, std::vector<CString>{CString(L"MA")});
}

// A page of the account logged out stays alive, hidden, until the next account's pages are built
// (a relogin). The formula notice of the next account's login neither drops its indicators for
// formulas the next account's library lacks nor stores its list over the next account's own.
TEST_F(KLineWndTest, AChartOfAnAccountLoggedOutNeitherChecksNorStoresItsIndicatorsForTheNextAccount)
{
    AddFormula(L"MA", L"MA3:MA(CLOSE,3);");
    AddFormula(L"OWNA", L"A3:MA(CLOSE,4);");
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    CConfig::GetInstance()->SetLoginAccount(L"8005678", L"", 0);
    ASSERT_TRUE(habits.SetMainChartIndicator(1, L"MA:::OWNB"));
    CConfig::GetInstance()->SetLoginAccount(L"8001234", L"", 0);
    ASSERT_TRUE(habits.SetMainChartIndicator(1, L"MA:::OWNA"));
    DeliverDays(100, RisingBar);
    CKLineView accountsPage;
    ASSERT_TRUE(accountsPage.Create(CRect(0, 0, 600, 400), &frame, 2, 1));
    accountsPage.SetSymbol(kCode, kCategoryKey, 0, 0);
    pxr9::gui::MessagePump::ProcessPending();
    const auto mainNames = [&accountsPage] {
        std::vector<CString> names;
        for (const auto& indicator : accountsPage.GetKLineWnd().GetMainIndicators())
            names.push_back(indicator->Name());
        return names;
    };
    ASSERT_EQ(mainNames(), (std::vector<CString>{CString(L"MA"), CString(L"OWNA")}));

    // The next account logs in: its folder is named, its library (without the first account's
    // formula) is read and the charts are told.
    CConfig::GetInstance()->SetLoginAccount(L"8005678", L"", 0);
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    ASSERT_TRUE(formulas.RemoveFormula(*formulas.GetFormula(L"OWNA")));
    accountsPage.PostMessage(WM_DATA_NOTIFY, DN_INDICATORS_CHANGED, 0);
    pxr9::gui::MessagePump::ProcessPending();

    EXPECT_EQ(habits.GetMainChartIndicator(1), CString(L"MA:::OWNB")) << "the next account's list stays its own";
    EXPECT_EQ(mainNames(), (std::vector<CString>{CString(L"MA"), CString(L"OWNA")}))
        << "the hidden chart is left as its account had it";
    CConfig::GetInstance()->SetLoginAccount(L"8001234", L"", 0);
    EXPECT_EQ(habits.GetMainChartIndicator(1), CString(L"MA:::OWNA")) << "the first account's list stays its own";
}

// A chart the trader never set up shows the moving averages in its main pane, whether it starts
// afresh or its page restores it from a stored layout (as a relogin in the same frame does).
TEST_F(KLineWndTest, AChartNeverSetUpShowsTheMovingAveragesAlsoWhenRestoredFromAStoredLayout)
{
    CConfig::GetInstance()->SetLoginAccount(L"8001234", L"", 0);
    AddFormula(L"MA", L"MA3:MA(CLOSE,3);");
    CKLineWnd& kline = view.GetKLineWnd();
    const auto mainNames = [&kline] {
        std::vector<CString> names;
        for (const auto& indicator : kline.GetMainIndicators())
            names.push_back(indicator->Name());
        return names;
    };
    ASSERT_EQ(mainNames(), std::vector<CString>{CString(L"MA")}) << "a new chart";
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kline.GetStateSize(1)));
    kline.SaveState(block.data());

    kline.RestoreState(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(mainNames(), std::vector<CString>{CString(L"MA")}) << "the restored chart";
}

TEST_F(KLineWndTest, DamagedStateBlocksRestoreTheDefaults)
{
    std::vector<std::uint8_t> block(64, 0xFF); // a first record that claims -1 bytes
    CKLineWnd& kline = view.GetKLineWnd();
    kline.RestoreState(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(kline.GetKLineType(), KLINE_DAY);
    EXPECT_EQ(kline.Geometry().barWidth, 5);
    kline.RestoreState(block.data(), 0);
    EXPECT_EQ(kline.Geometry().barWidth, 5);
}

TEST_F(KLineWndTest, ANewBarOfTheShownCodeFollowsTheNewestEnd)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    DeliverDays(101, RisingBar); // one more day
    kline.UpdateData(kCode, 0);
    EXPECT_EQ(kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + kline.GetBarCount() - 1)].time,
              DayTime(100));
}

// The page follows the stores' notices: one for its code, and "all codes changed" (DN_ALL, -1),
// which the quote store sends instead of single notices on a busy feed.
TEST_F(KLineWndTest, ThePageFollowsANewBarOnItsCodesNoticeAndOnAllCodesChanged)
{
    const std::vector<std::pair<WPARAM, LPARAM>> notices = {{DN_KLINE, kCode}, {DN_ALL, -1}};
    DeliverDays(100, RisingBar);
    ShowChart();
    view.Activate(TRUE);
    CKLineWnd& kline = view.GetKLineWnd();
    int days = 100;
    for (const auto& [kind, id] : notices) {
        DeliverDays(++days, RisingBar); // one more day
        view.SendMessage(WM_DATA_NOTIFY, kind, id);
        EXPECT_EQ(kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + kline.GetBarCount() - 1)].time,
                  DayTime(days - 1))
            << "notice kind " << kind;
    }
}

// Every bar read that starts loading brings the page the store's record of it; the page frees each
// one, so a trader paging through the bars for a day does not leave them behind in memory.
TEST_F(KLineWndTest, ThePageFreesTheRecordsOfTheBarReadsThatStartLoading)
{
    ShowChart();
    pxr9::gui::MessagePump::ProcessPending();
    constexpr int kBatches = 200;
    constexpr int kPerBatch = 100;
    const auto allocated = [] { return mallinfo2().uordblks; };
    const std::size_t before = allocated();
    for (int batch = 0; batch < kBatches; ++batch) {
        for (int i = 0; i < kPerBatch; ++i) {
            auto info = std::make_unique<KLineLoadingInfo>();
            info->nCodeId = kCode;
            pxr9::core::PostPayload(view.GetSafeHwnd(), WM_DATA_NOTIFY, DN_KLINE_LOADING, std::move(info));
        }
        pxr9::gui::MessagePump::ProcessPending();
    }
    const std::size_t grown = allocated() > before ? allocated() - before : 0;
    EXPECT_LT(grown, kBatches * kPerBatch * sizeof(KLineLoadingInfo) / 2) << grown << " bytes stay allocated";
}

TEST_F(KLineWndTest, MainIndicatorValuesLineUpWithTheShownBars)
{
    AddFormula(L"MA", L"MA3:MA(CLOSE,3);");
    DeliverDays(3000, RisingBar); // far more bars than the indicators' lead
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.AddMainIndicator(L"MA");
    ASSERT_EQ(kline.GetMainIndicators().size(), 1u);
    const IndicatorLine& line = kline.GetMainIndicators()[0]->Output().lines[0];
    const int last = kline.GetFirstShown() + kline.GetBarCount() - 1;
    const int index = last - kline.GetIndicatorBase();
    ASSERT_GE(index, line.begin);
    ASSERT_LT(index, line.end);
    const auto& bars = kline.Bars().bars;
    const double expected =
        (bars[static_cast<std::size_t>(last)].close + bars[static_cast<std::size_t>(last - 1)].close +
         bars[static_cast<std::size_t>(last - 2)].close) /
        3.0;
    EXPECT_NEAR(line.values[index], expected, 1e-5);
}

TEST_F(KLineWndTest, CrossHairWalksBarByBarWithTheArrowKeys)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.OnKeyDown(VK_LEFT);
    ASSERT_TRUE(kline.IsCrossHair());
    const int last = kline.GetFirstShown() + kline.GetBarCount() - 1;
    EXPECT_EQ(kline.Geometry().XToIndex(kline.GetCrossHairX()), last);
    kline.OnKeyDown(VK_LEFT);
    EXPECT_EQ(kline.Geometry().XToIndex(kline.GetCrossHairX()), last - 1);
    kline.OnKeyDown(VK_ESCAPE);
    EXPECT_FALSE(kline.IsCrossHair());
}

TEST_F(KLineWndTest, TheArrowKeysTakeTheMousePointerWithTheCrossHair)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    SetCursorPos(0, 0);
    for (const UINT key : {VK_LEFT, VK_LEFT, VK_RIGHT}) {
        kline.OnKeyDown(key);
        const int index = kline.Geometry().XToIndex(kline.GetCrossHairX());
        const float close = kline.Bars().bars[static_cast<std::size_t>(index)].close;
        const CPoint onChart(kline.GetCrossHairX(), static_cast<int>(kline.PriceToY(close, 0)));
        const CPoint expected = view.GetScreen().ChildToScreen(&kline, onChart);
        POINT pointer{};
        ASSERT_TRUE(GetCursorPos(&pointer));
        EXPECT_EQ(expected.x, pointer.x) << "key " << key;
        EXPECT_EQ(expected.y, pointer.y) << "key " << key;
    }
}

// Puts the cross-hair on at (x, y) as a double click there does.
void CrossHairAt(CKLineWnd& kline, int x, int y)
{
    kline.OnMouseEnter();
    kline.OnMouseMove(x, y);
    if (!kline.IsCrossHair()) {
        kline.OnLButtonDblClk(x, y);
    }
}

TEST_F(KLineWndTest, CrossHairDrawsItsLinesLabelsAndInformationWindow)
{
    DeliverDays(60, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const KLineGeometry& g = kline.Geometry();
    const int index = kline.GetFirstShown() + kline.GetBarCount() / 2;
    const int x = g.IndexToX(index) + g.barWidth / 2;
    const int y = (g.GetPaneDrawTop(0) + g.GetPaneDrawBottom(0)) / 2;
    CrossHairAt(kline, x, y);
    ASSERT_TRUE(kline.IsCrossHair());
    const QImage picture = Paint();
    const ChartPalette palette = TestPalette();
    // The vertical line above the bars and the horizontal line in the free space right of them.
    EXPECT_EQ(PixelAt(picture, x, g.GetPaneDrawTop(0) + 2), palette.crossLine);
    EXPECT_EQ(PixelAt(picture, g.GetPlotRight() - 3, y), palette.crossLine);
    EXPECT_EQ(PixelAt(picture, x - 1, g.GetPaneDrawTop(0) + 2), kBackground);
    // The value label sits on the axis, on top of the horizontal line, filled with the tag colour.
    EXPECT_EQ(PixelAt(picture, g.GetAxisLeft() + 8, y - 2), palette.TagFill());
    EXPECT_EQ(PixelAt(picture, g.GetAxisLeft() + 8, y + 3), kBackground);
    // The time label hangs from the time strip's top at the cursor.
    EXPECT_EQ(PixelAt(picture, x + 1, g.timeStripTop + 1), palette.TagFill());
    // The information window: at the main pane's top left while the cursor is away from it, over
    // the pane's title row, listing the bar's day first (a symbol of kind 8 has no volume rows).
    const CRect info = kline.InfoWindowRect();
    EXPECT_EQ(info.left, g.GetPlotLeft());
    EXPECT_EQ(info.top, g.GetPaneTop(0));
    EXPECT_EQ(info.Width(), g.axisWidth);
    EXPECT_EQ(PixelAt(picture, info.left + g.axisWidth / 2, info.top), palette.infoFrame) << "its top edge";
    for (int row = info.top + 1; row <= info.top + kTitleRowHeight; ++row) {
        EXPECT_EQ(PixelAt(picture, info.left + 1, row), palette.infoFill) << row;
    }
    ASSERT_EQ(kline.GetCrossInfo().size(), 15u);
    EXPECT_EQ(PixelAt(picture, info.left + 1, info.bottom - 2), palette.infoFill);
    EXPECT_EQ(PixelAt(picture, info.left, info.top + 5), palette.infoFrame);
    TimeParts day;
    pxr9::marketdata::BreakDownUtc(kline.Bars().bars[static_cast<std::size_t>(index)].time, day);
    CString expected;
    expected.Format(L"%d%02d%02d", day.year, day.month, day.day);
    EXPECT_EQ(kline.GetCrossInfo()[0].text, expected);

    // Off again: lines, labels and window are gone.
    kline.OnKeyDown(VK_ESCAPE);
    EXPECT_TRUE(kline.GetCrossInfo().empty());
    const QImage after = Paint();
    EXPECT_EQ(PixelAt(after, x, g.GetPaneDrawTop(0) + 2), kBackground);
    EXPECT_EQ(PixelAt(after, g.GetPlotRight() - 3, y), kBackground);
}

// The day the information window names first: the bar's day as "yyyymmdd".
CString DayText(std::int64_t time)
{
    TimeParts day;
    pxr9::marketdata::BreakDownUtc(time, day);
    CString text;
    text.Format(L"%d%02d%02d", day.year, day.month, day.day);
    return text;
}

// The arrow keys turn the cross-hair on while the pointer is away from the chart: the information
// window describes the bar at once and shows as the pointer arrives on the cross-hair, with no
// further move of the mouse.
TEST_F(KLineWndTest, TheArrowKeysFillTheInformationWindowWithThePointerOutsideTheChart)
{
    DeliverDays(60, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.OnMouseLeave(); // the pointer is over another window
    Paint();
    kline.OnKeyDown(VK_LEFT);
    ASSERT_TRUE(kline.IsCrossHair());
    const int last = kline.GetFirstShown() + kline.GetBarCount() - 1;
    ASSERT_FALSE(kline.GetCrossInfo().empty()) << "the window describes the bar under the cross-hair";
    EXPECT_EQ(kline.GetCrossInfo()[0].text, DayText(kline.Bars().bars[static_cast<std::size_t>(last)].time));
    Paint();

    // The pointer comes in where the key put it: the move lands on the point the chart knows.
    const float close = kline.Bars().bars[static_cast<std::size_t>(last)].close;
    const CPoint at(kline.GetCrossHairX(), static_cast<int>(kline.PriceToY(close, 0)));
    kline.OnMouseEnter();
    kline.OnMouseMove(at.x, at.y);
    const QImage picture = Paint();
    const CRect info = kline.InfoWindowRect();
    ASSERT_FALSE(info.IsRectEmpty());
    const ChartPalette palette = TestPalette();
    EXPECT_EQ(PixelAt(picture, info.left + 1, info.bottom - 2), palette.infoFill) << "the window is painted";
    EXPECT_EQ(PixelAt(picture, info.left, info.top + 5), palette.infoFrame);
}

TEST_F(KLineWndTest, AZoomWithTheCrossHairOnMovesTheInformationWindowToTheBarThenUnderIt)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const KLineGeometry& g = kline.Geometry();
    // The trader double-clicks a bar in the first third of the plot and zooms with the arrow keys:
    // the newest bar keeps its place at the right, so other bars come under the cross-hair.
    const CPoint origin = view.GetScreen().GetChildRect(&kline).TopLeft();
    const LPARAM at =
        MAKELPARAM(static_cast<WORD>(origin.x + g.GetPlotLeft() + (g.GetPlotRight() - g.GetPlotLeft()) / 3),
                   static_cast<WORD>(origin.y + (g.GetPaneDrawTop(0) + g.GetPaneDrawBottom(0)) / 2));
    CWnd& screen = view.GetScreen();
    screen.SendMessage(WM_MOUSEMOVE, 0, at);
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        screen.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_TRUE(kline.IsCrossHair());
    const auto barUnderCrossHair = [&] { return g.XToIndex(kline.GetCrossHairX()); };
    constexpr LPARAM kForwarded = 1; // as the main window hands the page the keys that are no hot keys
    for (const UINT key : {VK_UP, VK_UP, VK_DOWN}) {
        const int before = barUnderCrossHair();
        const int width = g.barWidth;
        view.SendMessage(WM_KEYDOWN, key, kForwarded);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_NE(g.barWidth, width) << "zoomed";
        const int index = barUnderCrossHair();
        ASSERT_NE(index, before) << "the zoom brought another bar under the cross-hair";
        ASSERT_FALSE(kline.GetCrossInfo().empty());
        EXPECT_EQ(kline.GetCrossInfo()[0].text, DayText(kline.Bars().bars[static_cast<std::size_t>(index)].time));
    }
}

// The time of the bar under the cross-hair.
std::int32_t TimeUnderCrossHair(const CKLineWnd& kline)
{
    return kline.Bars().bars[static_cast<std::size_t>(kline.Geometry().XToIndex(kline.GetCrossHairX()))].time;
}

// The cross-hair on in the middle of the main pane's height, `part` of the plot's width from its
// left, with the newest bar at the right edge.
void CrossHairOverTheNewestBars(CKLineWnd& kline, int part)
{
    const KLineGeometry& g = kline.Geometry();
    kline.SetRightSpace(0);
    CrossHairAt(kline, g.GetPlotLeft() + (g.GetPlotRight() - g.GetPlotLeft()) / part,
                (g.GetPaneDrawTop(0) + g.GetPaneDrawBottom(0)) / 2);
}

TEST_F(KLineWndTest, OpeningOrClosingTheRightSpaceMovesTheInformationWindowToTheBarUnderTheCrossHair)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    CrossHairOverTheNewestBars(kline, 2);
    ASSERT_TRUE(kline.IsCrossHair());
    for (const int slots : {CKLineWnd::kDefaultRightSpace, 0}) {
        const std::int32_t before = TimeUnderCrossHair(kline);
        kline.SetRightSpace(slots);
        const std::int32_t now = TimeUnderCrossHair(kline);
        ASSERT_NE(now, before) << "the bars moved under the cross-hair, right space " << slots;
        ASSERT_FALSE(kline.GetCrossInfo().empty());
        EXPECT_EQ(kline.GetCrossInfo()[0].text, DayText(now)) << "right space " << slots;
    }
}

// The page's right-space button shows the moved bars at once, whole: what shows equals a full
// repaint of the chart.
TEST_F(KLineWndTest, TheRightSpaceButtonRepaintsTheWholeChart)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    static_cast<void>(Paint());
    for (const int on : {0, 1}) {
        const int first = kline.GetFirstShown();
        view.SetKLineRightSpace(on);
        ASSERT_NE(kline.GetFirstShown(), first) << "the bars moved, right space " << on;
        const QImage shown = Paint();
        kline.Redraw();
        EXPECT_EQ(shown, Paint()) << "right space " << on;
    }
}

TEST_F(KLineWndTest, TheRefetchAfterANarrowerWindowMovesTheInformationWindowToTheBarUnderTheCrossHair)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    CrossHairOverTheNewestBars(kline, 3);
    ASSERT_TRUE(kline.IsCrossHair());
    const std::int32_t before = TimeUnderCrossHair(kline);
    // Fewer slots: the newest bar keeps its place at the right once the timer asks for the bars.
    view.MoveWindow(CRect(0, 0, 450, 415));
    pxr9::gui::MessagePump::ProcessPending();
    kline.OnTimer(CKLineWnd::kRefetchTimer);
    const std::int32_t now = TimeUnderCrossHair(kline);
    ASSERT_NE(now, before) << "the bars moved under the cross-hair";
    ASSERT_FALSE(kline.GetCrossInfo().empty());
    EXPECT_EQ(kline.GetCrossInfo()[0].text, DayText(now));
}

TEST_F(KLineWndTest, DraggingTheTimeStripMovesTheInformationWindowToTheBarUnderTheCrossHair)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const KLineGeometry& g = kline.Geometry();
    CrossHairOverTheNewestBars(kline, 2);
    ASSERT_TRUE(kline.IsCrossHair());
    const int x = kline.GetCrossHairX();
    // Right drags older bars in, left drags back to the newest.
    const int stripY = g.timeStripTop + kTimeStripHeight / 2;
    kline.OnLButtonDown(x, stripY);
    for (const int slots : {3, -3}) {
        const std::int32_t before = TimeUnderCrossHair(kline);
        kline.OnMouseMove(x + (slots > 0 ? slots : 0) * g.BarSlot() + slots, stripY);
        const std::int32_t now = TimeUnderCrossHair(kline);
        ASSERT_NE(now, before) << "the drag moved the bars, slots " << slots;
        ASSERT_FALSE(kline.GetCrossInfo().empty());
        EXPECT_EQ(kline.GetCrossInfo()[0].text, DayText(now)) << "slots " << slots;
    }
    kline.OnLButtonUp(x, stripY);
}

// The information window's texts, as one text for a comparison.
std::string CrossInfoText(const CKLineWnd& kline)
{
    std::string text;
    for (const CrossInfoItem& item : kline.GetCrossInfo())
        text += item.text.ToUtf8() + "|";
    return text;
}

// Every new set of bars rebuilds the information window with the pointer still: it shows what a
// move of the pointer to the same place would show.
TEST_F(KLineWndTest, EveryNewSetOfBarsRebuildsTheInformationWindowWithThePointerStill)
{
    CKLineWnd& kline = view.GetKLineWnd();
    const struct
    {
        const char* what;
        int part; // where the cross-hair stands: this share of the plot's width from its left
        std::function<void()> change;
    } cases[] = {
        {"a live price of the newest bar", 1,
         [&kline] {
             DeliverDays(200, [](int day) {
                 Ohlc bar = RisingBar(day);
                 if (day == 199) {
                     bar.close += 0.05f;
                     bar.high += 0.05f;
                 }
                 return bar;
             });
             kline.UpdateData(kCode, 0);
         }},
        {"a page back", 2, [&kline] { kline.ShowPreviousPage(); }},
        {"half a page back", 2, [&kline] { kline.ShowPreviousHalfPage(); }},
    };
    for (const auto& c : cases) {
        DeliverDays(200, RisingBar);
        ShowChart();
        const KLineGeometry& g = kline.Geometry();
        kline.SetRightSpace(0);
        // The pointer on the newest bar for part 1, else in the middle of the plot.
        const int x = c.part == 1 ? g.IndexToX(kline.GetFirstShown() + kline.GetBarCount() - 1) + g.barWidth / 2
                                  : g.GetPlotLeft() + (g.GetPlotRight() - g.GetPlotLeft()) / c.part;
        const int y = (g.GetPaneDrawTop(0) + g.GetPaneDrawBottom(0)) / 2;
        CrossHairAt(kline, x, y);
        ASSERT_TRUE(kline.IsCrossHair()) << c.what;
        const std::string before = CrossInfoText(kline);
        ASSERT_FALSE(before.empty()) << c.what;

        c.change();
        const std::string shown = CrossInfoText(kline);
        kline.OnMouseMove(x + g.BarSlot(), y);
        kline.OnMouseMove(x, y);
        const std::string fresh = CrossInfoText(kline);
        EXPECT_NE(fresh, before) << c.what << ": other figures lie under the pointer";
        EXPECT_EQ(shown, fresh) << c.what;
        kline.OnKeyDown(VK_ESCAPE);
    }
}

TEST_F(KLineWndTest, MovingTheCrossHairLeavesNothingBehind)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetRightSpace(0);
    const KLineGeometry& g = kline.Geometry();
    const ChartPalette palette = TestPalette();
    const int y = g.GetPaneDrawTop(0) + 30;
    const int firstX = g.GetPlotLeft() + 3 * g.axisWidth;
    CrossHairAt(kline, firstX, y);
    const CRect leftWindow = kline.InfoWindowRect();
    ASSERT_EQ(leftWindow.left, g.GetPlotLeft());
    static_cast<void>(Paint());
    // Next to the left edge: the window jumps right and the lines and labels follow the cursor.
    const int secondX = g.GetPlotLeft() + g.axisWidth / 2;
    const int secondY = g.GetPaneDrawTop(0) + 120;
    kline.OnMouseMove(secondX, secondY);
    const QImage picture = Paint();
    EXPECT_EQ(PixelAt(picture, leftWindow.left + 20, leftWindow.bottom - 2), kBackground);
    int stale = 0;
    for (int row = g.GetPaneDrawTop(0); row < g.GetPaneDrawBottom(0); ++row) {
        stale += PixelAt(picture, firstX, row) == palette.crossLine ? 1 : 0;
    }
    for (int x = g.GetPlotLeft() + g.axisWidth + 5; x < g.GetPlotRight() - g.axisWidth - 5; ++x) {
        stale += PixelAt(picture, x, y) == palette.crossLine ? 1 : 0;
    }
    EXPECT_LE(stale, 2) << "the old cross-hair lines are still drawn"; // where the new lines cross them
    EXPECT_EQ(PixelAt(picture, g.GetPlotRight() - g.axisWidth - 3, secondY), palette.crossLine);
    EXPECT_EQ(kline.InfoWindowRect().left, g.GetPlotRight() - g.axisWidth);
}

TEST_F(KLineWndTest, InformationWindowDodgesTheCursor)
{
    DeliverDays(200, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetRightSpace(0); // bars up to the plot's right edge
    const KLineGeometry& g = kline.Geometry();
    const int y = (g.GetPaneDrawTop(0) + g.GetPaneDrawBottom(0)) / 2;
    const int left = g.GetPlotLeft();
    const int right = g.GetPlotRight() - g.axisWidth;
    const int lastX = g.IndexToX(kline.GetFirstShown() + kline.GetBarCount() - 1);
    ASSERT_GT(lastX, right); // the bars reach under the right-hand place
    const struct
    {
        int mouseX;
        int windowLeft;
    } steps[] = {{left + g.axisWidth + 1, left},
                 {left + g.axisWidth, right},
                 {left + 2, right},
                 {right - 1, right},
                 {right, left},
                 {lastX, left}};
    CrossHairAt(kline, steps[0].mouseX, y);
    for (const auto& step : steps) {
        kline.OnMouseMove(step.mouseX, y);
        EXPECT_EQ(kline.InfoWindowRect().left, step.windowLeft) << "mouse x " << step.mouseX;
        EXPECT_EQ(kline.InfoWindowRect().top, g.GetPaneTop(0)) << "on either side at the main pane's top";
    }
}

TEST_F(KLineWndTest, ValueLabelStaysInsideItsPane)
{
    DeliverDays(60, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const KLineGeometry& g = kline.Geometry();
    const int x = g.IndexToX(kline.GetFirstShown() + 5);
    const int labelX = g.GetAxisLeft() + 8;
    // Near the top the label is pushed down to start at the pane's drawing top.
    kline.OnMouseEnter();
    kline.OnMouseMove(x, g.GetPaneDrawTop(0) + 1);
    QImage picture = Paint();
    EXPECT_EQ(PixelAt(picture, labelX, g.GetPaneDrawTop(0) + 3), TestPalette().TagFill());
    EXPECT_EQ(PixelAt(picture, labelX, g.GetPaneDrawTop(0) - 2), kBackground);
}

// The boundary of a month among the shown day bars, well right of the first label.
int MonthBoundary(const CKLineWnd& kline)
{
    for (int offset = 20; offset < kline.GetBarCount(); ++offset) {
        const int index = kline.GetFirstShown() + offset;
        TimeParts previous;
        TimeParts current;
        pxr9::marketdata::BreakDownUtc(kline.Bars().bars[static_cast<std::size_t>(index - 1)].time, previous);
        pxr9::marketdata::BreakDownUtc(kline.Bars().bars[static_cast<std::size_t>(index)].time, current);
        if (previous.month != current.month) {
            return index;
        }
    }
    return -1;
}

TEST_F(KLineWndTest, TimeAxisDrawsMonthGridLinesOnlyWithTheGridLineSetting)
{
    constexpr COLORREF kGrid = RGB(0, 0, 255);
    DeliverDays(200, FallingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    const KLineGeometry& g = kline.Geometry();
    const int boundary = MonthBoundary(kline);
    ASSERT_GE(boundary, 0);
    const int x = g.IndexToX(boundary) + g.barWidth / 2;
    for (const bool lines : {true, false}) {
        ChartPalette palette = TestPalette();
        palette.chart[2] = kGrid;
        palette.gridLines = lines;
        kline.SetPalette(palette);
        const QImage picture = Paint();
        // The grid line crosses the main pane (falling bars leave its top left free) and the panes below.
        EXPECT_EQ(PixelAt(picture, x, g.GetPaneDrawTop(0) + 1), lines ? kGrid : kBackground) << lines;
        EXPECT_EQ(PixelAt(picture, x, g.height - 2), lines ? kGrid : kBackground) << lines;
        // The label is drawn either way, right of the boundary inside the strip.
        int text = 0;
        for (int dx = 1; dx < 12; ++dx) {
            for (int dy = 2; dy < kTimeStripHeight - 1; ++dy) {
                text += PixelAt(picture, x + dx, g.timeStripTop + dy) != kBackground ? 1 : 0;
            }
        }
        EXPECT_GT(text, 4) << lines;
    }
}

} // namespace
} // namespace pxr9::kline::testing
