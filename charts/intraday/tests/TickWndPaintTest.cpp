// The tick chart painted in a real screen: it paints with the palette of the theme it was last
// given, so a theme change repaints it in the new colours.

#include "TickListFixture.h"

#include "charts/intraday/IntradayPalette.h"
#include "charts/intraday/TickWnd.h"

#include <QImage>

#include <cmath>
#include <map>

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

using TickWndPaintTest = TickListFixture;

TEST_F(TickWndPaintTest, AThemeChangeRepaintsTheChartInTheNewColours)
{
    DeliverTicks(kForex, 1, 400, [](int index) { return 1.0f + 0.002f * std::sin(index / 20.0f); });
    auto& chart = AddShown<CTickWnd>(kChartRect);
    chart.SetActive(1);
    chart.SetCode(kForex, 0);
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

} // namespace
} // namespace pxr9::intraday::testing
