/*
 * Selects the bitmap into a temporary memory DC and lets StretchNineSlice do the scaling in each
 * of the three modes. The colour-key and plain modes draw straight onto the target, while the
 * alpha mode builds the picture off screen and blends it in one step.
 */
#include "ui/AlphaBlit.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/NineSlice.h"

// bTransparent wins over bAlpha when both are set, and clrTransparent counts only with it.
void AlphaBlitBitmap(CDC* pDC, CBitmap* pBitmap, const RECT* pDestination, const RECT* pSource, BOOL bAlpha,
                     int nCornerWidth, int nCornerHeight, BOOL bTransparent, COLORREF clrTransparent)
{
    if (pDC == nullptr || pBitmap == nullptr || pBitmap->GetSafeHandle() == nullptr || pDestination == nullptr ||
        pSource == nullptr) {
        return;
    }
    CDC source;
    source.CreateCompatibleDC(pDC);
    CBitmap* pOldBitmap = source.SelectObject(pBitmap);
    if (pOldBitmap == nullptr) {
        return;
    }
    const CRect destination(*pDestination);
    // One width serves left and right, one height top and bottom: 4 and 6 give 4, 6, 4, 6.
    const CRect corners(nCornerWidth, nCornerHeight, nCornerWidth, nCornerHeight);
    if (bTransparent) {
        pxr9::gui::StretchNineSlice(*pDC, destination, source, CRect(*pSource), corners, clrTransparent);
    } else if (bAlpha) {
        // The nine parts are put together in a buffer that keeps the picture's alpha, then blended.
        CBitmap withAlpha;
        CDC alphaSource;
        alphaSource.CreateCompatibleDC(pDC);
        CBitmap buffered;
        CDC buffer;
        buffer.CreateCompatibleDC(pDC);
        if (!withAlpha.CreateAlphaCopy(*pBitmap) ||
            !buffered.CreateAlphaBitmap(pDC, destination.Width(), destination.Height())) {
            // Only the caller's bitmap is selected at this point, so it alone has to be put back.
            source.SelectObject(pOldBitmap);
            return;
        }
        CBitmap* pOldAlphaSource = alphaSource.SelectObject(&withAlpha);
        CBitmap* pOldBuffered = buffer.SelectObject(&buffered);
        // The buffer has its own origin: a destination of (10, 20, 110, 60) becomes (0, 0, 100,
        // 40), and AlphaBlend adds the offset.
        const CRect whole(0, 0, destination.Width(), destination.Height());
        pxr9::gui::StretchNineSlice(buffer, whole, alphaSource, CRect(*pSource), corners);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        pDC->AlphaBlend(destination.left, destination.top, whole.Width(), whole.Height(), &buffer, 0, 0, whole.Width(),
                        whole.Height(), blend);
        // The bitmaps leave their DCs before the locals are destroyed.
        buffer.SelectObject(pOldBuffered);
        alphaSource.SelectObject(pOldAlphaSource);
    } else {
        pxr9::gui::StretchNineSlice(*pDC, destination, source, CRect(*pSource), corners);
    }
    source.SelectObject(pOldBitmap);
}
