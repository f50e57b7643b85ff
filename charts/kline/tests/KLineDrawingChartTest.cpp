/*
 * Checks the drawing tools against a real chart page, from coordinates to finished pixels. An
 * adapter over the chart window answers questions about bars, times, prices and rows, and the
 * painter draws and hit-tests through it. A drawn item starts as two pixel points:
 * SetAnchorsFromPoints ties them to the chart, UpdateLinePositions works the points out again for
 * the present view and fills the painter's shapes, and DrawShapes puts those on a device context.
 * The bars are delivered and the chart shown and painted before positions are read, and positions
 * are updated again after a zoom.
 */
#include "KLineChartFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/drawing/KlineDrawLine.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/kline/KLineDrawingChart.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/ImageDC.h"
#include "ui/VirtualScreen.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <list>

namespace pxr9::kline::testing {
namespace {

using namespace pxr9::drawing;

// The drawing tools on a real chart page: 60 rising days shown in a 600 x 400 page.
class KLineDrawingChartTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        DeliverDays(60, RisingBar);
        ShowChart();
        static_cast<void>(Paint());
        painter.SetOwner(&chart, 0);
        // The hit shape is static, shared by all painters, so it is cleared here to keep one
        // test's hit out of the next.
        CKlineDrawLine::g_HitShape = ShapeRecord{};
    }

    [[nodiscard]] CKLineWnd& Wnd() { return view.GetKLineWnd(); }

    // Declared before the painter, which is given its address in SetUp: members are destroyed in
    // reverse order, so the adapter outlives the painter.
    CKLineDrawingChart chart{view.GetKLineWnd()};
    CKlineDrawLine painter;
};

TEST_F(KLineDrawingChartTest, TheChartShowsItsBarsTimesAndPanesToTheTools)
{
    const int first = chart.GetFirstVisibleBar();
    const int count = chart.GetVisibleBarCount();
    ASSERT_GT(count, 10);
    EXPECT_EQ(count, Wnd().GetBarCount());
    EXPECT_EQ(chart.IndexToX(first + 3), Wnd().Geometry().IndexToX(first + 3));
    EXPECT_EQ(chart.GetBarPitch(), Wnd().Geometry().barWidth + Wnd().Geometry().BarGap());
    // Bar times come from the shown bars and the store counts between them.
    const std::uint32_t firstTime = chart.GetBarTime(first);
    const std::uint32_t lastTime = chart.GetBarTime(first + count - 1);
    // The 60 days are numbered from 0, so the newest shown bar is day 59.
    EXPECT_EQ(lastTime, static_cast<std::uint32_t>(DayTime(59)));
    // The result counts steps from bar to bar, not bars: ten bars would give 9.
    EXPECT_EQ(chart.GetBarCountBetween(firstTime, lastTime), count - 1);
    EXPECT_EQ(chart.GetBarTimeByOffset(firstTime, 2), firstTime + 2 * 86400u);
    // Times in the wrong order give the fixed value -1, not a negative distance; with more than
    // ten bars shown that would be -10 or less.
    EXPECT_EQ(chart.GetBarCountBetween(lastTime, firstTime), -1);
    // The main pane's drawing area lies inside the page, between the title row and the time axis.
    const CRect pane = chart.GetPaneRect(0);
    EXPECT_EQ(pane.top, Wnd().Geometry().GetPaneDrawTop(0));
    EXPECT_GT(pane.Height(), 100);
    EXPECT_LE(pane.right, 600);
    EXPECT_TRUE(chart.IsPaneShown(0));
    EXPECT_FALSE(chart.IsPaneShown(7));
    EXPECT_EQ(chart.GetBackgroundColor(), kBackground);
}

TEST_F(KLineDrawingChartTest, PricesAndRowsConvertBothWaysOnEveryShownPane)
{
    const float close = RisingBar(50).close;
    // The row stays a fraction here; rounding it to a pixel first would cost more than the
    // tolerance of the way back allows.
    const float y = chart.PriceToY(close, 0);
    EXPECT_NEAR(chart.YToPrice(y, 0), close, 0.0005F);
    for (int pane = 1; pane < 5; ++pane) {
        if (!chart.IsPaneShown(pane))
            continue;
        const CRect rect = chart.GetPaneRect(pane);
        // Starts from the pane's middle row instead of a value, so the check needs no knowledge of
        // the indicator's range.
        const float value = chart.YToPrice((rect.top + rect.bottom) / 2.0, pane);
        EXPECT_NEAR(chart.PriceToY(value, pane), (rect.top + rect.bottom) / 2.0, 0.5) << pane;
    }
}

TEST_F(KLineDrawingChartTest, ClosesAreCollectedAtBarCentresForTheRegression)
{
    const int first = chart.GetFirstVisibleBar();
    std::vector<CPoint> closes;
    chart.CollectPricePoints(chart.IndexToX(first + 2), chart.IndexToX(first + 7), PriceKind::Close, closes);
    // The right end is exclusive: bars first + 2 to first + 6 are collected, and the bar that
    // starts at the second x is not.
    ASSERT_EQ(closes.size(), 5u);
    const KLineBar& bar = Wnd().Bars().bars[static_cast<std::size_t>(first + 2)];
    EXPECT_EQ(closes[0].x, chart.IndexToX(first + 2) + chart.GetBarWidth() / 2);
    EXPECT_EQ(closes[0].y, RoundFloatSnap(chart.PriceToY(bar.close, 0)));
    std::vector<CPoint> highs;
    chart.CollectPricePoints(chart.IndexToX(first + 2), chart.IndexToX(first + 7), PriceKind::High, highs);
    ASSERT_EQ(highs.size(), 5u);
    // Rows count downwards, so the higher price has the smaller y.
    EXPECT_LT(highs[0].y, closes[0].y) << "highs lie above the closes";
    // An x right of the bars gives nothing.
    std::vector<CPoint> none;
    chart.CollectPricePoints(chart.IndexToX(first + 2), 5000, PriceKind::Close, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(KLineDrawingChartTest, ALineDrawnOnTheChartStaysOnItsBarsAfterAZoom)
{
    // From the close of the 15th last bar to the close of the 3rd last (in view after a zoom).
    const int last = chart.GetFirstVisibleBar() + chart.GetVisibleBarCount() - 1;
    // Both bars are copied, not referenced, because the check after the zoom still compares with
    // their times and prices.
    const KLineBar from = Wnd().Bars().bars[static_cast<std::size_t>(last - 15)];
    const KLineBar to = Wnd().Bars().bars[static_cast<std::size_t>(last - 3)];
    DrawLineItem item;
    item.type = kLineSegment;
    // One pixel right of the bar's left edge, not on its centre; the later check for the centre
    // thus shows that the anchors snap to the bar.
    item.first_point = CPoint(chart.IndexToX(last - 15) + 1, RoundFloatSnap(chart.PriceToY(from.close, 0)));
    item.second_point = CPoint(chart.IndexToX(last - 3) + 1, RoundFloatSnap(chart.PriceToY(to.close, 0)));
    item.color = item.display_color = RGB(255, 0, 255);
    // Needs both points set. From here on the item is placed by its anchors, since the pixel
    // points hold for the present zoom only.
    SetAnchorsFromPoints(chart, 0, item);
    std::list<DrawLineItem> items{item};
    // Runs once before and once after the zoom. A failed ASSERT leaves just this lambda, not the
    // whole test.
    const auto drawAndCheck = [&] {
        UpdateLinePositions(chart, 0, items, painter);
        ASSERT_EQ(painter.GetShapes().size(), 1u);
        int fromIndex = -1;
        // The bar is looked up by its time among the shown bars, as the zoom changes which indices
        // are in view; -1 remains if it is no longer shown.
        for (int i = chart.GetFirstVisibleBar(); i < chart.GetFirstVisibleBar() + chart.GetVisibleBarCount(); ++i)
            fromIndex = Wnd().Bars().bars[static_cast<std::size_t>(i)].time == from.time ? i : fromIndex;
        ASSERT_GE(fromIndex, 0);
        const CPoint start = items.front().first_point;
        EXPECT_EQ(start.x, chart.IndexToX(fromIndex) + chart.GetBarWidth() / 2) << "on the bar's centre";
        // The anchored price was read from a whole pixel row, so it can differ slightly from the
        // close. The item must meet its own price within one pixel, the close only within three.
        EXPECT_NEAR(start.y, chart.PriceToY(items.front().begin_price, 0), 1.0) << "at the anchored price";
        EXPECT_NEAR(start.y, chart.PriceToY(from.close, 0), 3.0)
            << "at the close, give or take a pixel of the old scale";

        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap picture;
        picture.CreateCompatibleBitmap(&dc, 600, 400);
        // The bitmap has to be selected before the fill and the drawing, which otherwise would not
        // land in it.
        dc.SelectObject(&picture);
        dc.FillSolidRect(0, 0, 600, 400, kBackground);
        painter.DrawShapes(dc);
        EXPECT_EQ(dc.GetPixel(start), RGB(255, 0, 255));
        const CPoint end = items.front().second_point;
        const CPoint middle((start.x + end.x) / 2, (start.y + end.y) / 2);
        int lit = 0;
        // Halving whole numbers and stepping a slanted line can each shift the row by one, so the
        // rows above and below count too.
        for (int dy = -1; dy <= 1; ++dy)
            lit += dc.GetPixel(middle.x, middle.y + dy) == RGB(255, 0, 255) ? 1 : 0;
        EXPECT_GE(lit, 1) << "the line passes its middle";
    };
    drawAndCheck();
    const int pitch = chart.GetBarPitch();
    Wnd().ZoomIn();
    static_cast<void>(Paint());
    // Makes sure the zoom really widened the bars; without that the second check would only repeat
    // the first.
    ASSERT_GT(chart.GetBarPitch(), pitch);
    drawAndCheck();
}

TEST_F(KLineDrawingChartTest, TextIsHitOverItsMeasuredExtentOnTheChartsScreen)
{
    ShapeRecord text;
    text.type = kLineText;
    text.firstPoint = CPoint(100, 120);
    text.hasText = 1;
    text.text = CString(L"Breakout level");
    text.font = DefaultTextFont();
    // The first point is the text's top left corner: this hit lies 5 pixels right of it and 6
    // below.
    EXPECT_TRUE(painter.HitTestShape(text, 105, 126));
    EXPECT_TRUE(painter.HitTestShape(text, 160, 126)) << "well inside a 14-letter text";
    EXPECT_FALSE(painter.HitTestShape(text, 100, 126)) << "the left edge is outside";
    EXPECT_FALSE(painter.HitTestShape(text, 300, 126));
    EXPECT_FALSE(painter.HitTestShape(text, 105, 150));
}

} // namespace
} // namespace pxr9::kline::testing

namespace pxr9::kline::testing {
namespace {

using namespace pxr9::drawing;

// Drawn lines on the chart's line layer in both themes, as a person sees them (the run at double
// density writes the 200 % pictures).
class KLineDrawingScreenshots : public KLineChartFixture
{};

TEST_F(KLineDrawingScreenshots, DrawnLinesShowInTheirColoursInBothThemes)
{
    const auto wave = [](int i) {
        // The middle swings between 1.15 and 1.25, so the prices of the lines added below fall
        // within the range of the bars.
        const float mid = 1.2f + 0.05f * std::sin(static_cast<float>(i) / 9.0f);
        return Ohlc{mid - 0.003f, mid + 0.006f, mid - 0.006f, mid + 0.003f};
    };
    DeliverDays(120, wave);
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("drawing").string());
    QDir().mkpath(folder);
    constexpr COLORREF kLineColour = RGB(255, 0, 255);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        ShowChart();
        static_cast<void>(Paint());
        CKLineWnd& kline = view.GetKLineWnd();
        CKLineDrawingChart chart(kline);
        CKlineDrawLine painter;
        painter.SetOwner(&chart, 0);
        const CRect pane = chart.GetPaneRect(0);
        const int first = chart.GetFirstVisibleBar();
        std::list<DrawLineItem> items;
        // Bars are counted from the first visible one. The text and the arrow pass zeros for the
        // second point, and the checks below read only their first.
        const auto add = [&](DrawLineType type, int fromBar, float fromPrice, int toBar, float toPrice,
                             const wchar_t* text = L"") {
            DrawLineItem item;
            item.type = type;
            item.first_point = CPoint(chart.IndexToX(first + fromBar), RoundFloatSnap(chart.PriceToY(fromPrice, 0)));
            item.second_point = CPoint(chart.IndexToX(first + toBar), RoundFloatSnap(chart.PriceToY(toPrice, 0)));
            item.color = item.display_color = kLineColour;
            item.text = CString(text);
            item.font = DefaultTextFont();
            SetAnchorsFromPoints(chart, 0, item);
            items.push_back(item);
        };
        add(kLineTrend, 5, 1.17f, 40, 1.24f);
        add(kLineFibonacci, 50, 1.25f, 70, 1.16f);
        add(kLineText, 10, 1.245f, 0, 0.0f, L"Breakout 1.2450");
        add(kLineUpArrow, 30, 1.15f, 0, 0.0f);
        UpdateLinePositions(chart, 0, items, painter);
        // Each item makes one shape, the Fibonacci lines included.
        ASSERT_EQ(painter.GetShapes().size(), 4u);

        // The chart as shown, with the lines drawn over it as its line layer would carry them.
        QImage picture = Paint();
        {
            // The block ends the device context before the picture is saved and read.
            pxr9::gui::detail::ImageDC dc(picture);
            // Shapes are in the chart window's own coordinates, so the origin moves to where that
            // window lies on its screen.
            dc.SetViewportOrg(view.GetScreen().GetChildRect(&kline).TopLeft());
            painter.DrawShapes(dc);
        }
        // At a ratio of 2 the dark picture is named kline-drawn-lines-dark-200x.png.
        const QString name = QString("%1/kline-drawn-lines-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();

        // The arrow's shaft and the text show in the line colour over the chart background; the
        // picture counts device pixels.
        const auto device = [ratio](int v) { return static_cast<int>(v * ratio); };
        const auto deviceRect = [&device](int l, int t, int r, int b) {
            return CRect(device(l), device(t), device(r), device(b));
        };
        // Items are fetched by the order they were added in: 3 is the arrow, 2 the text. Their
        // points are read back from the list because the update may have moved them onto their
        // bars.
        const CPoint arrow = std::next(items.begin(), 3)->first_point;
        EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, device(arrow.x + 8), device(arrow.y + 10)), kLineColour) << theme;
        const CPoint text = std::next(items.begin(), 2)->first_point;
        EXPECT_GT(CountColour(picture, deviceRect(text.x, text.y, text.x + 90, text.y + 16), kLineColour), 10) << theme;
        // The trend line crosses the pane from border to border.
        EXPECT_GT(CountColour(picture, deviceRect(pane.left, pane.top, pane.left + 3, pane.bottom), kLineColour) +
                      CountColour(picture, deviceRect(pane.left, pane.top, pane.right, pane.top + 2), kLineColour),
                  0)
            << theme;
    }
    // The loop ends in the light theme, so the dark one is put back.
    ApplyTheme(CColorManager::kDarkTheme);
}

} // namespace
} // namespace pxr9::kline::testing
