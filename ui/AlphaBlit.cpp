#include "ui/AlphaBlit.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/NineSlice.h"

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
    const CRect corners(nCornerWidth, nCornerHeight, nCornerWidth, nCornerHeight);
    if (bTransparent) {
        pxr9::gui::StretchNineSlice(*pDC, destination, source, CRect(*pSource), corners, clrTransparent);
    } else if (bAlpha) {
        CDC buffer;
        buffer.CreateCompatibleDC(pDC);
        CBitmap picture;
        picture.CreateCompatibleBitmap(pDC, destination.Width(), destination.Height());
        CBitmap* pOldPicture = buffer.SelectObject(&picture);
        const CRect whole(0, 0, destination.Width(), destination.Height());
        pxr9::gui::StretchNineSlice(buffer, whole, source, CRect(*pSource), corners);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        if (!pDC->AlphaBlend(destination.left, destination.top, whole.Width(), whole.Height(), &buffer, 0, 0,
                             whole.Width(), whole.Height(), blend)) {
            pDC->StretchBlt(destination.left, destination.top, whole.Width(), whole.Height(), &buffer, 0, 0,
                            whole.Width(), whole.Height(), SRCCOPY);
        }
        buffer.SelectObject(pOldPicture);
    } else {
        pxr9::gui::StretchNineSlice(*pDC, destination, source, CRect(*pSource), corners);
    }
    source.SelectObject(pOldBitmap);
}
