#pragma once
// What the login windows' picture tests measure: the contrast of two colours, the contrast of
// the text painted in a rectangle of a grabbed window, and the colour that text was painted in.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <QImage>

namespace pxr9::login::windows::testing {

// The contrast ratio of two colours (1 to 21), as readability guidelines define it.
[[nodiscard]] double Contrast(QRgb a, QRgb b);
// The strongest contrast of any pixel in the rectangle (window coordinates) against the
// rectangle's first pixel (the background at its corner): the text drawn there.
[[nodiscard]] double TextContrast(const QImage& picture, const CRect& rect);
// The pixel of the rectangle (window coordinates) farthest from the background colour: where text
// is drawn there, a pixel the glyphs cover whole, which shows the text's own colour.
[[nodiscard]] QRgb StrongestInk(const QImage& picture, const CRect& rect, COLORREF background);
// The strongest ink of a button's caption: in the button's face (its rectangle in window
// coordinates, 4 pixels in from the edges) against the face's colour near its top-left corner.
[[nodiscard]] QRgb CaptionInk(const QImage& picture, CRect button);
// The largest difference of one channel of the two colours.
[[nodiscard]] int ChannelGap(QRgb pixel, COLORREF colour);
// How far (ChannelGap) the strongest ink of a text may stray from the colour it was painted in.
inline constexpr int kInkTolerance = 12;

} // namespace pxr9::login::windows::testing
