#pragma once
// AlphaBlitBitmap: draws part of a bitmap into a rectangle in nine parts (corners of the given
// size keep their size, edges stretch along one axis, the centre along both; corners of 0 give a
// plain stretch), copying either with a transparent key colour, by the bitmap's per-pixel alpha,
// or plainly. Nothing happens without a device context or a bitmap.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CBitmap;
class CDC;

void AlphaBlitBitmap(CDC* pDC, CBitmap* pBitmap, const RECT* pDestination, const RECT* pSource, BOOL bAlpha,
                     int nCornerWidth, int nCornerHeight, BOOL bTransparent, COLORREF clrTransparent);
