#include "KLineChartFixture.h"

#include "marketdata/DataNotifyKinds.h"

#include "charts/kline/KLineStateBlock.h"
#include "foundation/Config.h"
#include "charts/kline/PaneRange.h"
#include "marketdata/KLinePeriod.h"
#include "platform/gui/VirtualKeys.h"

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

class KLineWndTest : public KLineChartFixture
{};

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

TEST_F(KLineWndTest, SavedStateRestoresPeriodStyleAndSplitterWeights)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetKLineStyle(kStyleBars);
    kline.SetIndicator(2, L"VOL");
    kline.ZoomIn();
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kline.GetStateSize(1)));
    kline.SaveState(block.data());

    CKLineWnd::ClearLastState();
    CKLineView other;
    ASSERT_TRUE(other.Create(CRect(0, 0, 600, 400), &frame, 2, 3));
    other.GetKLineWnd().RestoreState(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(other.GetKLineWnd().GetKLineStyle(), kStyleBars);
    EXPECT_EQ(other.GetKLineWnd().Geometry().barWidth, 7);
    EXPECT_DOUBLE_EQ(other.GetKLineWnd().Geometry().panes[2].weight, kline.Geometry().panes[2].weight);
}

TEST_F(KLineWndTest, PaneIndicatorsChosenOnAPageComeBackOnTheNextPageOfThatNumber)
{
    CConfig::GetInstance()->SetLoginAccount(L"8001234", L"", 0);
    DeliverDays(100, RisingBar);
    ShowChart();
    view.GetKLineWnd().SetIndicator(2, L"VOL");
    view.GetKLineWnd().SetIndicator(1, L"");

    CKLineView next;
    ASSERT_TRUE(next.Create(CRect(0, 0, 600, 400), &frame, 2, 1));
    const CKLineWnd& kline = next.GetKLineWnd();
    ASSERT_NE(kline.GetPaneIndicator(2), nullptr);
    EXPECT_EQ(kline.GetPaneIndicator(2)->Name(), CString(L"VOL"));
    EXPECT_EQ(kline.GetPaneIndicator(1), nullptr);
    EXPECT_EQ(kline.Geometry().GetPaneCount(), 2);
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

} // namespace
} // namespace pxr9::kline::testing
