#pragma once
// What the login windows' picture tests measure: the contrast of two colours and the contrast of
// the text painted in a rectangle of a grabbed window.

#include "platform/core/Geometry.h"

#include <QImage>

namespace pxr9::login::windows::testing {

// The contrast ratio of two colours (1 to 21), as readability guidelines define it.
[[nodiscard]] double Contrast(QRgb a, QRgb b);
// The strongest contrast of any pixel in the rectangle (window coordinates) against the
// rectangle's first pixel (the background at its corner): the text drawn there.
[[nodiscard]] double TextContrast(const QImage& picture, const CRect& rect);

} // namespace pxr9::login::windows::testing
