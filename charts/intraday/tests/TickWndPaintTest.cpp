// The tick chart painted in a real screen: it paints with the palette of the theme it was last
// given, so a theme change repaints it in the new colours.

#include "TickListFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/intraday/IntradayPalette.h"
#include "charts/intraday/TickWnd.h"
#include "platform/gui/VirtualKeys.h"
#include "foundation/ChartSwitches.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "marketdata/KLineData.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace pxr9::intraday::testing {
namespace {

constexpr CRect kChartRect(0, 0, 720, 480);

// The colour most pixels of the rectangle have.
COLORREF MostCommonColour(const QImage& picture, const CRect& rect)
{
    std::map<COLORREF, int> counts;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            ++counts[pxr9::ui::testing::PixelAt(picture, x, y)];
    }
    COLORREF most = 0;
    int largest = -1;
    for (const auto& [colour, count] : counts) {
        if (count > largest) {
            most = colour;
            largest = count;
        }
    }
    return most;
}

class TickWndPaintTest : public TickListFixture
{
protected:
    void TearDown() override
    {
        CTickWnd::ClearLastState(); // the cross-hair turned on here is no later chart's start
        TickListFixture::TearDown();
    }

    // A live tick chart of 400 ticks waving around 1.0, shown in the screen.
    CTickWnd& ShowWavingChart()
    {
        DeliverTicks(kForex, 1, 400, [](int index) { return 1.0f + 0.002f * std::sin(index / 20.0f); });
        auto& chart = AddShown<CTickWnd>(kChartRect);
        chart.SetActive(1);
        chart.SetCode(kForex, 0);
        return chart;
    }

    // A tick chart with the cross-hair on and ticks under every x of its plot: more ticks than the
    // plot has slots, and no blank at the right.
    CTickWnd& ShowCrossHairChart()
    {
        CTickWnd::ClearLastState(); // the chart starts from the defaults: no cross-hair
        DeliverTicks(kForex, 1, 2000, [](int index) { return 1.0f + 0.002f * std::sin(index / 20.0f); });
        auto& chart = AddShown<CTickWnd>(kChartRect);
        chart.SetActive(1);
        chart.SetCode(kForex, 0);
        chart.SetRightBlank(0);
        chart.RecalcLayout();
        EXPECT_GE(chart.GetTickCount(), chart.GetGeometry().GetSlotCount());
        chart.ToggleCrossHair();
        EXPECT_TRUE(chart.IsCrossHairShown());
        return chart;
    }

    // The side the painted picture shows the data box on: its fill just inside its left frame at
    // either edge of the plot.
    std::string PaintedDataBoxSide(const CTickWnd& chart)
    {
        const auto& g = chart.GetGeometry();
        const COLORREF fill = LoadIntradayPalette().dataBoxFill;
        const QImage picture = Paint();
        const int row = g.GetPaneBodyTop(0) + 3;
        const bool left = pxr9::ui::testing::PixelAt(picture, g.GetPlotLeft() + 2, row) == fill;
        const bool right = pxr9::ui::testing::PixelAt(picture, g.GetPlotRight() - g.axisWidth + 2, row) == fill;
        return left == right ? std::string("none") : left ? std::string("left") : std::string("right");
    }
};

TEST_F(TickWndPaintTest, AThemeChangeRepaintsTheChartInTheNewColours)
{
    CTickWnd& chart = ShowWavingChart();
    ASSERT_GT(chart.GetTickCount(), 0);
    const CRect prices(chart.GetGeometry().GetPlotLeft(), 0, chart.GetGeometry().GetPlotRight(),
                       chart.GetGeometry().timeAxisTop);

    COLORREF backgrounds[2] = {};
    const int themes[2] = {CColorManager::kDarkTheme, CColorManager::kLightTheme};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(themes[i] == CColorManager::kDarkTheme ? "dark" : "light");
        ApplyTheme(themes[i]);
        chart.ApplyTheme(); // what the chart page does on a theme change
        const IntradayPalette palette = LoadIntradayPalette();
        const QImage picture = Paint();
        backgrounds[i] = MostCommonColour(picture, kChartRect);
        EXPECT_EQ(backgrounds[i], palette.background);
        EXPECT_GT(CountColour(picture, prices, palette.priceLine), 20) << "the tick line in the theme's colour";
    }
    EXPECT_NE(backgrounds[0], backgrounds[1]);
}

// The bounding box of the pixels of one colour in the rectangle; empty when none has it.
CRect ColourBounds(const QImage& picture, const CRect& rect, COLORREF colour)
{
    CRect bounds;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (pxr9::ui::testing::PixelAt(picture, x, y) != colour)
                continue;
            if (bounds.IsRectEmpty())
                bounds = CRect(x, y, x + 1, y + 1);
            bounds = CRect(std::min<int>(bounds.left, x), std::min<int>(bounds.top, y),
                           std::max<int>(bounds.right, x + 1), std::max<int>(bounds.bottom, y + 1));
        }
    }
    return bounds;
}

// A VOL or AMOUNT pane shows a column a tick, from its volume (or volume x price) down to 0; a VOL
// pane whose formula gives no lines names the tick's volume after its title.
TEST_F(TickWndPaintTest, VolumePanesShowAColumnATickAndTheTicksVolume)
{
    AddFormula(L"VOL", L"BROKEN(("); // a formula that does not compute
    AddFormula(L"AMOUNT", L"A:VOL*CLOSE;");
    for (const wchar_t* name : {L"VOL", L"AMOUNT"})
        CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name)->m_fixed.common = 1;
    DeliverTicks(kStock, 1, 400); // volume = the tick's index
    auto& chart = AddShown<CTickWnd>(kChartRect);
    chart.SetActive(1);
    chart.SetCode(kStock, 0);
    ASSERT_GT(chart.GetTickCount(), 100);
    const auto& geometry = chart.GetGeometry();
    const IntradayPalette palette = LoadIntradayPalette();
    for (const wchar_t* name : {L"VOL", L"AMOUNT"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        chart.SetIndicator(name);
        ASSERT_TRUE(geometry.panes[1].shown);
        ASSERT_EQ(chart.GetPaneIndicator(1)->Name(), CString(name));
        const QImage picture = Paint();
        const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("tickchart").string());
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(QString("%1/tickchart-%2-dark.png").arg(folder, QString::fromWCharArray(name))));
        const int top = geometry.GetPaneBodyTop(1);
        const CRect body(geometry.GetPlotLeft(), top + 15, geometry.GetPlotRight(), top + geometry.panes[1].height);
        const CRect columns = ColourBounds(picture, body, kVolumeColumn);
        EXPECT_GT(CountColour(picture, body, kVolumeColumn), 200);
        // The oldest ticks' volumes are too small for a pixel of column.
        EXPECT_LE(columns.left, geometry.IndexToX(geometry.firstIndex) + 10) << "from the oldest ticks";
        EXPECT_NEAR(columns.right - 1, geometry.IndexToX(geometry.firstIndex + chart.GetTickCount() - 1), 1.0)
            << "to the newest";
        EXPECT_LT(columns.top, body.top + body.Height() / 4) << "the largest volume reaches the pane's top";
        const int volumeText =
            CountColour(picture, CRect(geometry.GetPlotLeft() + 40, top, geometry.GetPlotRight(), top + 14),
                        palette.tickVolumeText);
        if (CString(name) == L"VOL") {
            EXPECT_GT(volumeText, 0) << "the volume after the title";
        }
    }
}

// The last price's tag reads in both themes: its white text on the tag colour at body-text contrast.
TEST_F(TickWndPaintTest, TheLastPriceTagReadsInBothThemes)
{
    CTickWnd& chart = ShowWavingChart();
    ASSERT_GT(chart.GetTickCount(), 0);
    ASSERT_TRUE(chart.GetQuote().nValid) << "the live view shows the last price's tag";

    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme == CColorManager::kDarkTheme ? "dark" : "light");
        ApplyTheme(theme);
        chart.ApplyTheme();
        const IntradayPalette palette = LoadIntradayPalette();
        const QImage picture = Paint();
        const auto& g = chart.GetGeometry();
        const CRect axis(g.GetAxisLeft() + 3, 0, g.width, g.timeAxisTop);
        const CRect tag = ColourBounds(picture, axis, palette.priceBoxFill);
        ASSERT_FALSE(tag.IsRectEmpty()) << "the last price's tag is painted";
        // The text: its most distinct pixel against the fill reads at body-text contrast.
        double contrast = 1.0;
        for (int y = tag.top; y < tag.bottom; ++y) {
            for (int x = tag.left; x < tag.right; ++x)
                contrast = std::max(contrast, pxr9::foundation::ContrastRatio(pxr9::ui::testing::PixelAt(picture, x, y),
                                                                              palette.priceBoxFill));
        }
        EXPECT_GE(contrast, 4.5);
    }
}

// The ask and bid tags stand over the tick line: where the line runs through a tag, the tag's fill
// and text show, not the line.
TEST_F(TickWndPaintTest, TheAskAndBidTagsStandOverTheTickLine)
{
    ApplyTheme(CColorManager::kLightTheme); // the line is black there, the tags' text white
    DeliverTicks(kForex, 1, 2000, [](int index) { return 1.0f + 0.002f * std::sin(index / 7.0f); });
    auto& chart = AddShown<CTickWnd>(kChartRect);
    chart.ApplyTheme();
    chart.SetActive(1);
    chart.SetCode(kForex, 0);
    chart.SetRightBlank(0);
    chart.RecalcLayout();
    ASSERT_TRUE(chart.GetQuote().nValid);
    const IntradayPalette palette = LoadIntradayPalette();
    ASSERT_NE(palette.priceLine, palette.priceBoxText);
    const QImage picture = Paint();
    const auto& g = chart.GetGeometry();
    int tagRows = 0;
    int lineInTags = 0;
    for (int y = g.GetPaneDrawTop(0); y < g.GetPaneDrawBottom(0); ++y) {
        int first = -1;
        int last = -1;
        for (int x = g.GetPlotLeft(); x < g.GetPlotRight(); ++x) {
            if (pxr9::ui::testing::PixelAt(picture, x, y) == palette.priceBoxFill) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first < 0) {
            continue;
        }
        ++tagRows;
        for (int x = first; x <= last; ++x)
            lineInTags += pxr9::ui::testing::PixelAt(picture, x, y) == palette.priceLine ? 1 : 0;
    }
    ASSERT_GT(tagRows, 10) << "the ask and bid tags are painted in the plot";
    EXPECT_EQ(lineInTags, 0) << "the tick line crosses the tags";
}

// The data box keeps its side while the pointer moves about and goes to the other edge only when
// the pointer comes near it.
// A new chart takes the cross-hair shown from the last chart's state, with no place until the mouse
// moves: an arrow key then puts it on the last tick, whichever arrow it is.
TEST_F(TickWndPaintTest, AnArrowPutsARestoredCrossHairWithoutAPlaceOnTheLastTick)
{
    ShowCrossHairChart(); // leaves its shown cross-hair in the state the next chart starts from
    auto& chart = AddShown<CTickWnd>(kChartRect);
    chart.SetActive(1);
    chart.SetCode(kForex, 0);
    ASSERT_TRUE(chart.IsCrossHairShown());
    ASSERT_LT(chart.GetMousePoint().x, 0);
    chart.OnKeyDown(VK_RIGHT);
    const auto& g = chart.GetGeometry();
    EXPECT_EQ(g.XToIndex(chart.GetMousePoint().x), g.firstIndex + chart.GetTickCount() - 1);
    EXPECT_EQ(chart.GetLegendOffset(), chart.GetTickCount() - 1);
}

TEST_F(TickWndPaintTest, TheDataBoxKeepsItsSideUntilThePointerNearsIt)
{
    CTickWnd& chart = ShowCrossHairChart();
    const auto& g = chart.GetGeometry();
    const int y = g.GetPaneBodyTop(0) + 60;
    const int middle = (g.GetPlotLeft() + g.GetPlotRight()) / 2;
    const struct
    {
        const char* what;
        int x;
        const char* side;
    } moves[] = {
        {"the middle", middle, "left"},
        {"near the left edge", g.GetPlotLeft() + g.axisWidth, "right"},
        {"a little further right", g.GetPlotLeft() + g.axisWidth + 20, "right"},
        {"the middle again", middle, "right"},
        {"near the right edge", g.GetPlotRight() - g.axisWidth, "left"},
        {"a little further left", g.GetPlotRight() - g.axisWidth - 20, "left"},
    };
    for (const auto& move : moves) {
        chart.OnMouseMove(move.x, y);
        EXPECT_EQ(PaintedDataBoxSide(chart), move.side) << move.what;
    }
}

// The side is settled again at every paint, not only when the pointer moves: a chart narrowed
// under a still pointer brings the plot's right edge to it, and the box goes to the other edge.
TEST_F(TickWndPaintTest, TheDataBoxLeavesAStillPointerThatTheNarrowedChartBringsItsEdgeTo)
{
    CTickWnd& chart = ShowCrossHairChart();
    const auto& g = chart.GetGeometry();
    const int y = g.GetPaneBodyTop(0) + 60;
    chart.OnMouseMove(g.GetPlotLeft() + g.axisWidth, y); // near the left edge: the box goes right
    const int x = g.GetPlotLeft() + g.axisWidth + 200;
    chart.OnMouseMove(x, y);
    ASSERT_EQ(PaintedDataBoxSide(chart), "right");
    ASSERT_LT(x, g.GetPlotRight() - g.axisWidth - 20) << "the pointer clear of the box";

    // Narrowed so that the pointer lies just inside the plot, where the box on the right was.
    const int width = x + g.axisWidth + 1 + 20;
    screen.MoveChild(&chart, kChartRect.left, kChartRect.top, kChartRect.left + width, kChartRect.bottom);
    ASSERT_EQ(g.width, width);
    ASSERT_GE(x, g.GetPlotRight() - g.axisWidth) << "the box's old place holds the pointer";
    ASSERT_LT(x, g.GetPlotRight()) << "the pointer still over the plot";
    EXPECT_EQ(PaintedDataBoxSide(chart), "left");
}

// The data box writes the price, the change and the percent in the up/down colour of the tick
// against the previous close: without one in the unchanged colour of the scheme (the built-in scheme
// leaves it unset, and they take the theme's), for a tick equal to it in the box's neutral colour
// (the up/down colour is black there), else in the rise or fall colour. Each reads on the box in both
// themes, not black on the dark box.
TEST_F(TickWndPaintTest, TheDataBoxPriceRowsReadOnItsFillWithAndWithoutAPreviousClose)
{
    CConfig::GetInstance()->m_clrScheme = pxr9::foundation::BuiltInColorScheme();
    CTickWnd& chart = ShowCrossHairChart();
    const auto& g = chart.GetGeometry();
    const int x = (g.GetPlotLeft() + g.GetPlotRight()) / 2; // the box stays on the left
    const int top = g.GetPaneBodyTop(0);
    struct Case
    {
        const char* name;
        std::function<float(float)> previousClose; // of the tick's price
        bool hasClose;
    };
    const Case cases[] = {
        {"no previous close", [](float) { return 0.0f; }, false},
        {"a tick equal to the previous close", [](float price) { return price; }, true},
        {"a tick above the previous close", [](float price) { return price - 0.01f; }, true},
        {"a tick below the previous close", [](float price) { return price + 0.01f; }, true},
    };
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        chart.ApplyTheme();
        chart.OnMouseMove(x + theme, top + 60); // the texts take the theme's colours
        const float price = chart.GetTick(g.XToIndex(x + theme) - g.firstIndex).fPrice;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(theme == CColorManager::kDarkTheme ? "dark, " : "light, ") + c.name);
            MarketInfo quote = MakeQuote(kForex, kForexKey, price, kFirstTickTime);
            quote.fPreClose = c.previousClose(price);
            Markets().SaveOneMarket(kForex, quote, CMarketData::kModePageSingle);
            chart.UpdateData(kForex, 0);                                           // the chart reads the quote again
            chart.OnMouseMove(x + theme, top + 61 + static_cast<int>(&c - cases)); // the same tick, texts anew
            const auto& texts = chart.GetInfoTexts();
            ASSERT_GE(texts.size(), 10u);
            ASSERT_EQ(texts[9].first != CString(L"---"), c.hasClose) << "a percent with a previous close";
            const IntradayPalette palette = LoadIntradayPalette();
            const QImage picture = Paint();
            const CRect fill = ColourBounds(
                picture, CRect(g.GetPlotLeft(), top, g.GetPlotLeft() + g.axisWidth, g.height), palette.dataBoxFill);
            ASSERT_FALSE(fill.IsRectEmpty()) << "the data box is painted";
            const int lineHeight = (fill.bottom - top) / static_cast<int>(texts.size());
            ASSERT_GT(lineHeight, 5);
            for (const int row : {5, 7, 9}) { // the price, the change, the percent
                double contrast = 1.0;
                for (int y = top + row * lineHeight; y < top + (row + 1) * lineHeight; ++y) {
                    for (int px = fill.left; px < fill.right; ++px)
                        contrast =
                            std::max(contrast, pxr9::foundation::ContrastRatio(
                                                   pxr9::ui::testing::PixelAt(picture, px, y), palette.dataBoxFill));
                }
                EXPECT_GE(contrast, 4.5) << "row " << row << " \""
                                         << texts[static_cast<std::size_t>(row)].first.ToUtf8() << "\"";
            }
            const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("tickchart").string());
            QDir().mkpath(folder);
            EXPECT_TRUE(picture.save(
                QString("%1/tickchart-databox-%2-%3.png").arg(folder).arg(theme).arg(static_cast<int>(&c - cases))));
        }
    }
}

// Sets the configuration's value axis side and price tag place while it lives; both on again
// afterwards, as the configuration starts.
class AxisPlacement final
{
public:
    AxisPlacement(bool axisOnRight, bool outerTags)
    {
        Set(pxr9::foundation::ChartSwitch::AxisOnRight, axisOnRight);
        Set(pxr9::foundation::ChartSwitch::OuterPriceTags, outerTags);
    }
    ~AxisPlacement()
    {
        Set(pxr9::foundation::ChartSwitch::AxisOnRight, true);
        Set(pxr9::foundation::ChartSwitch::OuterPriceTags, true);
    }
    AxisPlacement(const AxisPlacement&) = delete;
    AxisPlacement& operator=(const AxisPlacement&) = delete;

private:
    static void Set(pxr9::foundation::ChartSwitch which, bool on)
    {
        if (pxr9::foundation::IsChartSwitchOn(which) != on)
            pxr9::foundation::ToggleChartSwitch(which);
    }
};

// The configuration's two switches reach the chart at its next theme load: the value axis takes
// the side they give and the last price's tag the place of their placement.
TEST_F(TickWndPaintTest, TheAxisSwitchesPlaceTheAxisAndTheLastPriceTag)
{
    using Geometry = pxr9::intraday::TickChartGeometry;
    struct Case
    {
        const char* name;
        bool axisOnRight;
        bool outerTags;
        // The tag's fill (inside its one-pixel frame) against the geometry: its left or right edge.
        std::function<bool(const CRect& fill, const Geometry& g)> placed;
    };
    const Case cases[] = {
        {"axis right, tag beside it", true, true,
         [](const CRect& fill, const Geometry& g) { return fill.left == g.GetAxisLeft() + 3 + 1; }},
        {"axis right, tag inside the plot", true, false,
         [](const CRect& fill, const Geometry& g) { return fill.left == g.GetPlotLeft() + 1; }},
        {"axis left, tag beside it", false, true,
         [](const CRect& fill, const Geometry& g) { return fill.right == g.width && fill.left > g.GetAxisRight(); }},
        {"axis left, tag inside the plot", false, false,
         [](const CRect& fill, const Geometry& g) { return fill.right == g.GetAxisRight() + 1; }},
    };
    CTickWnd& chart = ShowWavingChart();
    ASSERT_TRUE(chart.GetQuote().nValid) << "the live view shows the last price's tag";
    chart.SetShowAskLine(0); // the ask and bid tags share the last price's fill
    chart.SetShowBidLine(0);
    const IntradayPalette palette = LoadIntradayPalette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisPlacement placement(c.axisOnRight, c.outerTags);
        chart.ApplyTheme();
        const Geometry& g = chart.GetGeometry();
        EXPECT_EQ(g.GetAxisLeft(), c.axisOnRight ? g.width - g.axisWidth : 0);
        const QImage picture = Paint();
        const CRect pricePane(0, g.GetPaneDrawTop(0), g.width, g.GetPaneDrawBottom(0));
        const CRect fill = ColourBounds(picture, pricePane, palette.priceBoxFill);
        ASSERT_FALSE(fill.IsRectEmpty()) << "the last price's tag is painted";
        EXPECT_TRUE(c.placed(fill, g)) << "fill " << fill.left << ".." << fill.right << ", axis " << g.GetAxisLeft()
                                       << ".." << g.GetAxisRight() << ", plot " << g.GetPlotLeft() << ".."
                                       << g.GetPlotRight();
    }
    chart.ApplyTheme();
    EXPECT_TRUE(chart.GetGeometry().axisOnRight) << "the switches' defaults put the axis back on the right";
}

} // namespace
} // namespace pxr9::intraday::testing
