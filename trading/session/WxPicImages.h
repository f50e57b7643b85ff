#pragma once
// The picture work of the account-binding picture, safe on a worker thread (plain images, no
// windows): re-encoding a downloaded picture as BMP and making its 100 x 100 copy.

#include "platform/core/CString.h"

// The side of the square copy the shell's tooltip shows.
inline constexpr int kWxThumbnailSide = 100;

namespace pxr9::trading {

// Reads the picture (PNG, JPEG, GIF, BMP) and writes it as BMP; false when it cannot be decoded or
// written.
bool ReencodeAsBmp(const CString& source, const CString& target);

} // namespace pxr9::trading

// Writes the source picture stretched to 100 x 100 (32-bit, smooth scaling) as a BMP file; true
// when the copy was saved. A picture without width or height fails.
bool MakeThumbnail(const CString& source, const CString& target);
