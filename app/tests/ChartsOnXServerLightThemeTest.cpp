// End-to-end on a real X server: the charts of the terminal PXR9 against pxr9-sim after the trader
// has chosen the light theme in the system settings: their texts read dark on the light chart.

#include "app/tests/ChartsOnXServer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace pxr9::app::testing {
namespace {

// The system settings, the first item of the Tools menu: their caption ("系统设置").
const char* const kSettingsTitle = "^\u7CFB\u7EDF\u8BBE\u7F6E$";
// A title of the tick chart, in the chart's title colour, and the row of the frame it begins.
struct TitleRow
{
    const char* name;
    QString text;
    QRect row;
};
// On the default page's chart pane showing the tick chart, right of the plot's left edge: the
// chart's title over its price pane ("分笔图") and the title of its indicator pane's legend, each
// in a box that holds the title and nothing else of its row.
const std::array<TitleRow, 2> kTickTitles{{
    {"the chart's title", QString::fromUtf16(u"\u5206\u7B14\u56FE"), QRect(337, 122, 50, 16)},
    {"the legend's title", QStringLiteral("MACD(12,26,9)"), QRect(337, 604, 90, 18)},
}};

// How far a colour lies from another, summed over the channels.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The contrast of the text against the background of the box, as the picture shows it: the text
// laid in the font where its strokes differ most from the background (and its gaps least), the
// stroke contrast there.
double TextContrast(const QImage& picture, const QRect& box, const QString& text, const QFont& font)
{
    const QImage mask = TextMask(text, font);
    const QRgb background = MostCommonColour(picture, box);
    std::vector<QPoint> strokes;
    std::vector<QPoint> gaps;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int ink = qGray(mask.pixel(x, y));
            if (ink > 200)
                strokes.emplace_back(x, y);
            else if (ink < 30)
                gaps.emplace_back(x, y);
        }
    }
    QPoint best = box.topLeft();
    long bestScore = std::numeric_limits<long>::min();
    for (int top = box.top(); top + mask.height() <= box.bottom() + 1; ++top) {
        for (int left = box.left(); left + mask.width() <= box.right() + 1; ++left) {
            long score = 0;
            for (const QPoint& stroke : strokes)
                score += ColourDistance(picture.pixel(left + stroke.x(), top + stroke.y()), background);
            for (const QPoint& gap : gaps)
                score -= ColourDistance(picture.pixel(left + gap.x(), top + gap.y()), background);
            if (score > bestScore) {
                bestScore = score;
                best = QPoint(left, top);
            }
        }
    }
    return StrokeContrast(picture, best, strokes, background);
}

// Whether every title of the tick chart reads in the picture; `light` asks for the light theme's
// background under them as well.
bool TitlesRead(const QImage& picture, bool light)
{
    return std::all_of(kTickTitles.begin(), kTickTitles.end(), [&](const TitleRow& title) {
        return (!light || OnLight(picture, title.row)) &&
               TextContrast(picture, title.row, title.text, ChartTitleFont()) >= kReadableContrast;
    });
}

class ChartsInTheLightThemeOnXServer : public ChartsOnXServer
{
protected:
    // The trader opens the system settings from the Tools menu and chooses the white skin there;
    // the frame's picture once the chart's titles read on a light background (the last one when
    // they do not within the limit).
    QImage ChooseTheLightTheme(const std::string& frame)
    {
        EXPECT_TRUE(ActForPopup([&] { display.ClickIn(frame, kChartToolsMenu.x(), kChartToolsMenu.y()); }))
            << "no Tools menu";
        display.Key("Down");
        display.Key("Return");
        const std::optional<std::string> settings = display.WaitForWindow(kSettingsTitle);
        EXPECT_TRUE(settings) << "no system settings\n" << sandbox.RunLog();
        if (!settings)
            return {};
        EXPECT_TRUE(ChooseTheWhiteSkin(*settings)) << "OK closes the system settings";
        return WaitForPicture(frame, [](const QImage& picture) { return TitlesRead(picture, true); });
    }
};

// The tick chart's title over its prices and the title of its indicator pane's legend are drawn
// in the theme's title colour: dark on the light chart, as they are light on the dark one.
TEST_F(ChartsInTheLightThemeOnXServer, TheTickChartsTitlesReadOnTheLightChart)
{
    const std::string frame = LogInToTheDayChart();
    ASSERT_FALSE(frame.empty());
    ASSERT_FALSE(CandlesShown(ShowTickChart(frame, "x-light-1-tick.png"))) << "the tick chart is shown";
    const QImage dark = WaitForPicture(frame, [](const QImage& picture) { return TitlesRead(picture, false); });
    for (const TitleRow& title : kTickTitles)
        ASSERT_GE(TextContrast(dark, title.row, title.text, ChartTitleFont()), kReadableContrast)
            << title.name << " in the dark theme";

    const QImage light = ChooseTheLightTheme(frame);
    SaveChartPicture(light, "x-light-2-tick-light.png");
    for (const TitleRow& title : kTickTitles) {
        SCOPED_TRACE(title.name);
        EXPECT_TRUE(OnLight(light, title.row)) << "the chart turned light";
        EXPECT_GE(TextContrast(light, title.row, title.text, ChartTitleFont()), kReadableContrast);
    }
}

} // namespace
} // namespace pxr9::app::testing
