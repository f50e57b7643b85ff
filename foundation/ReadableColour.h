#pragma once
// Text colours that stay readable on a coloured fill. Contrast is measured as the ratio of the
// relative luminances of the two sRGB colours (1:1 to 21:1); body text needs at least 4.5:1.
// A text colour that falls short keeps its hue and saturation and moves its lightness away from
// the fill's, just as far as the contrast needs.

#include "platform/core/WinTypes.h"

namespace pxr9::foundation {

inline constexpr double kTextContrast = 4.5;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
[[nodiscard]] double RelativeLuminance(COLORREF colour);
// The contrast ratio of two colours, 1 to 21, the same in either order.
[[nodiscard]] double ContrastRatio(COLORREF first, COLORREF second);
// `text` itself when it has `minimum` contrast on `fill`; else the colour of the same hue and
// saturation with the lightness nearest to its own that reaches it (white or black at the end).
[[nodiscard]] COLORREF ReadableOn(COLORREF text, COLORREF fill, double minimum = kTextContrast);

} // namespace pxr9::foundation
