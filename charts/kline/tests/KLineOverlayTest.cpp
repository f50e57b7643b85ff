// Overlay symbols: another symbol's bars over the main pane in percent coordinates, lined up with
// the chart's bars by time, fetched with one request, selectable and removable.

#include "KLineChartFixture.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/OverlayBars.h"
#include "charts/kline/PaneRange.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DayHelpers.h"
#include "platform/gui/VirtualKeys.h"

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

// Only the times matter to the alignment; the other fields are fillers.
std::vector<KLineBar> BarsAt(const std::vector<std::int32_t>& times)
{
    std::vector<KLineBar> bars;
    for (const std::int32_t time : times) {
        bars.push_back(KLineBar{time, 1, 1, 1, 1, 0, 0, 0, 0});
    }
    return bars;
}

TEST(OverlayBars, LineUpByTimeAndLeaveGapsEmpty)
{
    // aligned holds one entry for each window bar: the index of the overlay bar at that time, or
    // -1 for none. baseIndex is the overlay bar from which its percentages are counted.
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> window;
        std::vector<std::int32_t> overlay;
        std::vector<int> aligned;
        int baseIndex;
    };
    // In the second case, window times 20 and 40 match overlay bars 1 and 2, while 10 and 30 have
    // no partner. The base is 1, the first overlay bar that shares a time with the window. With no
    // common time the expected base is the overlay's last bar, and with no bars at all it is -1.
    const Case cases[] = {
        {"same times", {10, 20, 30}, {10, 20, 30}, {0, 1, 2}, 0},
        {"a gap and an older start", {10, 20, 30, 40}, {5, 20, 40}, {-1, 1, -1, 2}, 1},
        {"overlay ends early", {10, 20, 30}, {10}, {0, -1, -1}, 0},
        {"overlay starts late", {10, 20, 30}, {25, 30}, {-1, -1, 1}, 1},
        {"no common time", {10, 20}, {1, 2}, {-1, -1}, 1},
        {"empty overlay", {10, 20}, {}, {-1, -1}, -1},
    };
    for (const Case& c : cases) {
        const std::vector<KLineBar> window = BarsAt(c.window);
        const std::vector<KLineBar> overlay = BarsAt(c.overlay);
        // A span only points at its vector, so the vectors are named locals that outlive both
        // calls.
        const BarSpan w{&window, 0, static_cast<int>(window.size())};
        const BarSpan o{&overlay, 0, static_cast<int>(overlay.size())};
        EXPECT_EQ(AlignOverlayBars(w, o, KLINE_DAY), c.aligned) << c.what;
        EXPECT_EQ(OverlayPercentBaseIndex(w, o, KLINE_DAY), c.baseIndex) << c.what;
    }
}

TEST(OverlayBars, MonthAndYearBarsCompareByTheirCalendarPeriod)
{
    const std::int32_t may1 = 1714521600;  // 2024-05-01 00:00 UTC
    const std::int32_t may20 = 1716163200; // 2024-05-20
    const std::int32_t june3 = 1717372800; // 2024-06-03
    const std::int32_t next = 1735776000;  // 2025-01-02
    // The result is 0 for the same period, -1 when the first time is earlier and 1 when it is
    // later. For months, 1 May and 20 May are equal; the same pair compared as days gives -1.
    EXPECT_EQ(CompareBarTime(may1, may20, KLINE_MONTH), 0);
    EXPECT_EQ(CompareBarTime(june3, may20, KLINE_MONTH), 1);
    EXPECT_EQ(CompareBarTime(may1, may20, KLINE_DAY), -1);
    // May and June of 2024 are one year bar, and January 2025 already belongs to the next.
    EXPECT_EQ(CompareBarTime(may1, june3, KLINE_YEAR), 0);
    EXPECT_EQ(CompareBarTime(next, june3, KLINE_YEAR), 1);
}

constexpr int kOverlayCode = 8;
constexpr COLORREF kOverlayColour = RGB(255, 0, 255);

// The tests compare an overlay with the chart's bars under it, so the helpers turn a day into a
// window bar and that into the overlay's bar. They read the live chart and need it shown first.
class KLineOverlayTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CConfig::GetInstance()->m_strUserName = L"80001"; // settings are written for a trader
        DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                     MakeDictRecord(kOverlayCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
        // The test palette is copied and one entry changed: 12 is the colour the first overlay is
        // drawn in, so its pixels can be looked up by kOverlayColour.
        ChartPalette palette = TestPalette();
        palette.chart[12] = kOverlayColour;
        view.GetKLineWnd().SetPalette(palette);
    }

    CKLineWnd& kline() { return view.GetKLineWnd(); }
    const KLineGeometry& g() { return kline().Geometry(); }

    // Returns an index into all loaded bars, or -1 when the day is not among the shown ones. The
    // callers use day 110 of 120, close enough to the newest bar to be on screen.
    int ShownIndexOfDay(int day)
    {
        for (int i = kline().GetFirstShown(); i < kline().GetFirstShown() + kline().GetBarCount(); ++i) {
            if (kline().Bars().bars[static_cast<std::size_t>(i)].time == DayTime(day)) {
                return i;
            }
        }
        return -1;
    }

    // The overlay's bar shown at window bar `index`.
    const KLineBar& OverlayBarAt(const OverlaySymbol& overlay, int index)
    {
        // The alignment is worked out afresh on each call, from the bars shown at that moment. Its
        // entries count from the first shown bar, so that bar's index is taken off before the
        // lookup. The caller must pass a shown bar that has a partner in the overlay, as -1 is no
        // index.
        const std::vector<int> aligned =
            AlignOverlayBars(BarSpan{&kline().Bars().bars, kline().GetFirstShown(), kline().GetBarCount()},
                             BarSpan{&overlay.bars.bars, overlay.bars.nStart, overlay.barCount}, KLINE_DAY);
        return overlay.bars
            .bars[static_cast<std::size_t>(aligned[static_cast<std::size_t>(index - kline().GetFirstShown())])];
    }

    // Clicks the overlay's bar of day 110, which selects the overlay.
    void ClickOverlay(const OverlaySymbol& overlay)
    {
        const KLineBar& bar = OverlayBarAt(overlay, ShownIndexOfDay(110));
        const int x = g().IndexToX(ShownIndexOfDay(110)) + g().barWidth / 2;
        // An overlay's prices have their own conversion to rows; PriceToY would place them by the
        // chart's prices.
        const int y = RoundPixel(kline().OverlayPriceToY((bar.high + bar.low) / 2, overlay));
        // A click is the press and the release together, both at the same point.
        kline().OnLButtonDown(x, y);
        kline().OnLButtonUp(x, y);
    }
};

TEST_F(KLineOverlayTest, AnOverlayAtTwiceThePriceCoversTheBarsInPercentAndLeavesItsGapsEmpty)
{
    DeliverDays(120, RisingBar);
    // The overlay moves by the same percentages, at twice the price, and has no bar on day 100.
    DeliverDays(
        120,
        [](int i) {
            const Ohlc p = RisingBar(i == 100 ? 99 : i);
            return Ohlc{p.open * 2, p.high * 2, p.low * 2, p.close * 2};
        },
        kOverlayCode);
    ShowChart();
    kline().AddOverlay(kCode); // the chart's own code is no overlay
    EXPECT_TRUE(kline().GetOverlays().empty());
    kline().AddOverlay(kOverlayCode);
    ASSERT_EQ(kline().GetOverlays().size(), 1u);
    EXPECT_GT(kline().GetOverlays()[0]->barCount, 0);
    // Adding an overlay switches the main pane to percent coordinates by itself; the test never
    // asks for them.
    EXPECT_EQ(g().coordinateType, kCoordinatePercent);
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetChartInt(1, L"OverlayID", 0), kOverlayCode);

    const QImage picture = Paint();
    const int index = ShownIndexOfDay(110);
    ASSERT_GE(index, 0);
    const KLineBar& bar = kline().Bars().bars[static_cast<std::size_t>(index)];
    // The row is taken from the chart's own bar, yet the pixel there must have the overlay's
    // colour: the overlay lies on the same place and is painted on top.
    const int body = RoundPixel(kline().PriceToY((bar.open + bar.close) / 2, 0));
    EXPECT_EQ(PixelAt(picture, g().IndexToX(index) + g().barWidth / 2, body), kOverlayColour);
    // Doubling the price and its base leaves the percentage unchanged: 1.26 over a base of 1.20
    // and 2.52 over 2.40 are both 5 percent up, so both closes share a row.
    EXPECT_EQ(RoundPixel(kline().OverlayPriceToY(bar.close * 2, *kline().GetOverlays()[0])),
              RoundPixel(kline().PriceToY(bar.close, 0)));
}

TEST_F(KLineOverlayTest, TheOverlaysBarsComeWithOneRequest)
{
    DeliverDays(120, RisingBar);
    ShowChart();
    // Showing the chart has already recorded requests for its own bars; clearing them leaves just
    // what the overlay asks for.
    sandbox.history.klines.clear();
    kline().AddOverlay(kOverlayCode);
    int requests = 0;
    for (const KLineRequest& request : sandbox.history.klines) {
        requests += request.nCodeId == kOverlayCode ? 1 : 0;
    }
    EXPECT_EQ(requests, 1);
    // A count of -1 marks an overlay whose bars have not arrived yet, as opposed to one that has
    // none.
    EXPECT_EQ(kline().GetOverlays()[0]->barCount, -1);
    // The bars arrive: the chart's page passes the notice on and the overlay shows them.
    DeliverDays(120, RisingBar, kOverlayCode);
    kline().UpdateData(kOverlayCode, 0);
    EXPECT_GT(kline().GetOverlays()[0]->barCount, 0);
}

TEST_F(KLineOverlayTest, AClickSelectsTheOverlayAndDeleteOrTheMenuRemovesIt)
{
    DeliverDays(120, RisingBar);
    DeliverDays(
        120, [](int i) { return FallingBar(i); }, kOverlayCode);
    ShowChart();
    // Starting from logarithmic coordinates lets the test see which ones follow once the overlay
    // is gone.
    kline().SetCoordinateType(kCoordinateLog);
    kline().AddOverlay(kOverlayCode);
    Paint();
    const OverlaySymbol& overlay = *kline().GetOverlays()[0];
    const int index = ShownIndexOfDay(110);
    const KLineBar& overlayBar = OverlayBarAt(overlay, index);
    const int x = g().IndexToX(index) + g().barWidth / 2;

    // Rows grow downwards, so adding 12 puts the click well under the bar's low, where it must
    // miss the overlay.
    const int below = RoundPixel(kline().OverlayPriceToY(overlayBar.low, overlay)) + 12;
    kline().OnLButtonDown(x, below);
    kline().OnLButtonUp(x, below);
    EXPECT_EQ(kline().GetSelectedOverlay(), nullptr);
    ClickOverlay(overlay);
    EXPECT_EQ(kline().GetSelectedOverlay(), &overlay);
    // The overlay leaves the list here, so the references taken from it above must not be used
    // after this line.
    kline().OnKeyDown(VK_DELETE);
    EXPECT_TRUE(kline().GetOverlays().empty());
    EXPECT_EQ(g().coordinateType, kCoordinateLinear); // not back to logarithmic

    kline().AddOverlay(kOverlayCode);
    EXPECT_TRUE(view.OnChartCommand(kCmdRemoveOverlays));
    EXPECT_TRUE(kline().GetOverlays().empty());
    // The default of -1 tells a stored 0 from a missing setting: removing the overlays has to
    // write 0, not merely leave nothing behind.
    EXPECT_EQ(CUserUsageHabit::GetInstance()->GetChartInt(1, L"OverlayID", -1), 0);
}

TEST_F(KLineOverlayTest, ADoubleClickTurnsTheCrossHairOverAndForgetsTheSelectedOverlay)
{
    DeliverDays(120, RisingBar);
    DeliverDays(
        120, [](int i) { return FallingBar(i); }, kOverlayCode);
    ShowChart();
    kline().AddOverlay(kOverlayCode);
    Paint();
    const OverlaySymbol& overlay = *kline().GetOverlays()[0];
    ClickOverlay(overlay);
    ASSERT_EQ(kline().GetSelectedOverlay(), &overlay);
    const int x = g().IndexToX(ShownIndexOfDay(110)) + g().barWidth / 2;
    // The double click lands on the overlay's own bar, the place where a single click would select
    // it.
    kline().OnLButtonDblClk(
        x, RoundPixel(kline().OverlayPriceToY(OverlayBarAt(overlay, ShownIndexOfDay(110)).close, overlay)));
    EXPECT_TRUE(kline().IsCrossHair());
    EXPECT_EQ(kline().GetSelectedOverlay(), nullptr) << "even on the overlay's bar";
}

TEST_F(KLineOverlayTest, TheSelectedOverlayCarriesASquareOnTheCloseOfEveryTenthOfTheBars)
{
    DeliverDays(120, RisingBar);
    DeliverDays(120, FallingBar, kOverlayCode);
    ShowChart();
    kline().AddOverlay(kOverlayCode);
    const CRect window(0, 0, g().width, g().height);
    // The squares stand out from the overlay's bars they sit on.
    const COLORREF overlayColour = kline().Palette().OverlayColour(0);
    // The marker's colour is adjusted until it contrasts with the overlay's by at least 3.0, so
    // the test derives it the same way instead of expecting kOverlayMarker itself.
    const COLORREF marker = pxr9::foundation::ReadableOn(kOverlayMarker, overlayColour, 3.0);
    EXPECT_GE(pxr9::foundation::ContrastRatio(marker, overlayColour), 3.0);
    // A count of 0 before the selection also shows that nothing else in the picture has this
    // colour, which the total at the end relies on.
    EXPECT_EQ(CountColour(Paint(), window, marker), 0); // not selected: no squares

    const OverlaySymbol& overlay = *kline().GetOverlays()[0];
    ClickOverlay(overlay);
    ASSERT_EQ(kline().GetSelectedOverlay(), &overlay);
    const QImage picture = Paint();
    const int first = kline().GetFirstShown();
    // Rounding up keeps the squares to ten at most: 95 bars give a step of 10 and ten squares, 81
    // bars a step of 9 and nine.
    const int step = (kline().GetBarCount() + 9) / 10;
    int squares = 0;
    for (int i = first; i < first + kline().GetBarCount(); i += step) {
        const int x = g().IndexToX(i) + g().barWidth / 2;
        const int y = RoundPixel(kline().OverlayPriceToY(OverlayBarAt(overlay, i).close, overlay));
        // The rectangle is 4 by 4 pixels around the close, so 16 means that the square is
        // complete.
        EXPECT_EQ(CountColour(picture, CRect(x - 2, y - 2, x + 2, y + 2), marker), 16) << "bar " << i;
        ++squares;
    }
    // An equal total also proves that no two squares overlap and that the title row holds none.
    EXPECT_EQ(CountColour(picture, window, marker), 16 * squares); // nowhere else
}

TEST_F(KLineOverlayTest, TheTitleRowNamesTheOverlayInItsColourAndAClickOnTheNameSelectsIt)
{
    sandbox.tradeSide.Enable(kOverlayCode, L"GBPUSD"); // the name the dictionary shows
    DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                 MakeDictRecord(kOverlayCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
    DeliverDays(120, RisingBar);
    DeliverDays(120, FallingBar, kOverlayCode);
    ShowChart();
    const int top = g().GetPaneTop(0);
    const CRect titleRow(g().GetPlotLeft(), top, g().GetPlotRight(), top + kTitleRowHeight);
    // Without an overlay the row has none of its colour, so whatever is found later belongs to the
    // name.
    EXPECT_EQ(CountColour(Paint(), titleRow, kOverlayColour), 0);

    kline().AddOverlay(kOverlayCode);
    const QImage picture = Paint();
    EXPECT_GT(CountColour(picture, titleRow, kOverlayColour), 10); // the name's strokes
    // Where the name stands: the columns holding its colour.
    int left = titleRow.right;
    // The limits start the wrong way round, so if no column holds the colour, left stays greater
    // than right and the assertion after the loop stops the test.
    int right = titleRow.left;
    for (int x = titleRow.left; x < titleRow.right; ++x) {
        if (CountColour(picture, CRect(x, titleRow.top, x + 1, titleRow.bottom), kOverlayColour) > 0) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right);
    EXPECT_GT(left, g().GetPlotLeft() + 10); // after the bar style's caption

    kline().OnLButtonDown(right + 30, top + 6); // past the name
    kline().OnLButtonUp(right + 30, top + 6);
    EXPECT_EQ(kline().GetSelectedOverlay(), nullptr);
    // The middle of the name may fall between two letters; the name's whole extent takes the
    // click, not just its strokes.
    kline().OnLButtonDown((left + right) / 2, top + 6);
    kline().OnLButtonUp((left + right) / 2, top + 6);
    EXPECT_EQ(kline().GetSelectedOverlay(), kline().GetOverlays()[0].get());
}

TEST_F(KLineOverlayTest, ShowingTheOverlaysCodeDropsTheOverlay)
{
    DeliverDays(60, RisingBar);
    DeliverDays(60, RisingBar, kOverlayCode);
    ShowChart();
    kline().AddOverlay(kOverlayCode);
    ASSERT_EQ(kline().GetOverlays().size(), 1u);
    // The chart's own code cannot be an overlay, so moving the chart to the overlay's code has to
    // remove it, and the percent coordinates go with it.
    view.SetSymbol(kOverlayCode, kCategoryKey, 0, 0);
    EXPECT_TRUE(kline().GetOverlays().empty());
    EXPECT_EQ(g().coordinateType, kCoordinateLinear);
}

} // namespace
} // namespace pxr9::kline::testing
