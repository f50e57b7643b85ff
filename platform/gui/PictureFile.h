#pragma once
// Reads the program's pictures (PNG, JPEG, GIF, BMP, SVG) into 32-bit images. A missing or damaged
// file gives a null image, and its failure is logged once per path.

#include "platform/core/CString.h"

#include <QImage>

namespace pxr9::gui::detail {

// The first frame of the picture, as ARGB32_Premultiplied; null on failure.
[[nodiscard]] QImage ReadPicture(const CString& path);

} // namespace pxr9::gui::detail
