#pragma once
// What the chart page of the terminal on the X server shows, read from its picture: the K-line
// chart draws candles (solid blocks of the rise and fall colours), the intraday chart thin lines;
// the title bar highlights the K-line's period in orange. Texts are read by laying the text over
// the picture as the program draws it, in the program's font.

#include "foundation/ReadableColour.h"
#include "platform/gui/GdiData.h"
#include "testsupport/SourceTree.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pxr9::app::testing {

// The chart's title rows' font as the program makes it from the store's default configuration:
// 12 pixels, normal weight, GB2312, no face name.
inline QFont ChartTitleFont()
{
    LOGFONT logFont{};
    logFont.lfHeight = -12;
    logFont.lfWeight = 400;
    logFont.lfCharSet = 134;
    return pxr9::gui::detail::MakeFont(logFont);
}

// A point of the default page's K-line chart right of its last bar: a click there makes the chart
// page the active pane and selects nothing.
inline const QPoint kEmptyPlotPoint(960, 480);
// A part of the price pane of either chart on the 1600x1000 main frame of the default page, and
// how many points of it lie inside solid blocks of one strong colour (3 by 3 pixels) where candles
// are drawn; the intraday chart's lines make none.
inline const QRect kPricePlot(420, 150, 440, 350);
inline constexpr int kCandlePoints = 100;
// The highlighted period's text is orange; a button shows it with this many orange pixels at least.
inline constexpr int kHighlightPixels = 8;

[[nodiscard]] inline bool Highlighted(const QImage& picture, const QRect& button)
{
    int orange = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            orange += colour.red() > 200 && colour.green() > 130 && colour.green() < 190 && colour.blue() < 60 ? 1 : 0;
        }
    }
    return orange >= kHighlightPixels;
}

[[nodiscard]] inline bool StrongColour(const QColor& colour)
{
    return std::max({colour.red(), colour.green(), colour.blue()}) -
               std::min({colour.red(), colour.green(), colour.blue()}) >
           100;
}

[[nodiscard]] inline bool CandlesShown(const QImage& picture)
{
    int inBlocks = 0;
    for (int y = kPricePlot.top() + 1; y < kPricePlot.bottom(); ++y) {
        for (int x = kPricePlot.left() + 1; x < kPricePlot.right(); ++x) {
            const QRgb centre = picture.pixel(x, y);
            bool block = StrongColour(QColor(centre));
            for (int dy = -1; dy <= 1 && block; ++dy)
                for (int dx = -1; dx <= 1 && block; ++dx)
                    block = picture.pixel(x + dx, y + dy) == centre;
            inBlocks += block ? 1 : 0;
        }
    }
    return inBlocks >= kCandlePoints;
}

// Where a pixel stands out from the background as ink of a light text.
[[nodiscard]] inline bool Ink(const QColor& colour, const QColor& background)
{
    return std::max({std::abs(colour.red() - background.red()), std::abs(colour.green() - background.green()),
                     std::abs(colour.blue() - background.blue())}) > 90;
}

// The text in the font as a mask of its ink, cut to the ink's bounds and widened by `clear` empty
// columns after it.
[[nodiscard]] inline QImage TextMask(const QString& text, const QFont& font, int clear = 0)
{
    QImage canvas(220, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(canvas.rect(), Qt::AlignCenter, text);
    }
    QRect bounds;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (Ink(canvas.pixelColor(x, y), Qt::black))
                bounds |= QRect(x, y, 1, 1);
    return canvas.copy(bounds.adjusted(0, 0, clear, 0));
}

// A text reads as the one laid over it when this share of their ink lies on each other; another
// text, or the same in another script, stays well under it.
inline constexpr double kReadAs = 0.7;

// How well the text in the font lies over the box of the picture at its best place: the share of
// the ink of either (under the text's bounds) that both hold, 0 .. 1. With `clear` the text must
// also be followed by that many columns without any ink, so that a text is not read where only its
// start is shown.
[[nodiscard]] inline double TextMatch(const QImage& picture, const QRect& box, const QString& text, const QFont& font,
                                      int clear = 0)
{
    const QImage mask = TextMask(text, font, clear);
    const QColor background = picture.pixelColor(box.topLeft());
    double best = 0;
    for (int top = box.top(); top + mask.height() <= box.bottom() + 1; ++top) {
        for (int left = box.left(); left + mask.width() <= box.right() + 1; ++left) {
            int both = 0;
            int either = 0;
            bool followedByInk = false;
            for (int y = 0; y < mask.height(); ++y) {
                for (int x = 0; x < mask.width(); ++x) {
                    const bool written = Ink(mask.pixelColor(x, y), Qt::black);
                    const bool shown = Ink(picture.pixelColor(left + x, top + y), background);
                    both += written && shown ? 1 : 0;
                    either += written || shown ? 1 : 0;
                    followedByInk = followedByInk || (shown && x >= mask.width() - clear);
                }
            }
            if (!followedByInk)
                best = std::max(best, either == 0 ? 0.0 : static_cast<double>(both) / either);
        }
    }
    return best;
}

[[nodiscard]] inline COLORREF ColorOf(QRgb pixel)
{
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// The colour most pixels of the box show: the background of a box that holds a text.
[[nodiscard]] inline QRgb MostCommonColour(const QImage& picture, const QRect& box)
{
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y) & 0xFFFFFFu];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// Whether the box lies on a light background.
[[nodiscard]] inline bool OnLight(const QImage& picture, const QRect& box)
{
    return pxr9::foundation::RelativeLuminance(ColorOf(MostCommonColour(picture, box))) > 0.5;
}

// Contrast a text needs against its background to be read (the large-text level of WCAG).
inline constexpr double kReadableContrast = 3.0;

// The contrast against the background that two thirds of a text's stroke pixels reach at least,
// with the strokes laid at the point: a text in a colour near the background, or not drawn, stays
// near 1, and a line crossing its box moves it little.
[[nodiscard]] inline double StrokeContrast(const QImage& picture, const QPoint& at, const std::vector<QPoint>& strokes,
                                           QRgb background)
{
    std::vector<double> contrasts;
    for (const QPoint& stroke : strokes)
        contrasts.push_back(pxr9::foundation::ContrastRatio(ColorOf(picture.pixel(at + stroke)), ColorOf(background)));
    if (contrasts.empty())
        return 1.0;
    const auto third = contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 3);
    std::nth_element(contrasts.begin(), third, contrasts.end(), std::greater<>());
    return *third;
}

inline void SaveChartPicture(const QImage& picture, const std::string& name)
{
    picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
}

} // namespace pxr9::app::testing
