#pragma once
// What the chart page of the terminal on the X server shows, read from its picture: the K-line
// chart draws candles (solid blocks of the rise and fall colours), the intraday chart thin lines;
// the title bar highlights the K-line's period in orange.

#include "testsupport/SourceTree.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <string>

namespace pxr9::app::testing {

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

inline void SaveChartPicture(const QImage& picture, const std::string& name)
{
    picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / name).string()));
}

} // namespace pxr9::app::testing
