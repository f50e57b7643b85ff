#pragma once
// CBitmap: a 32-bit GDI bitmap. Bitmaps by resource number are the program's own pictures under
// img/res/ beside the executable (<number>.png, else <number>.bmp); a missing or damaged picture
// leaves the bitmap empty, and the failure is logged once per file.

#include "platform/core/CString.h"
#include "platform/gui/GdiObject.h"

class CDC;

class CBitmap : public CGdiObject
{
public:
    // Black pixels; always a colour bitmap, also for a memory DC (GDI would make it monochrome).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // 32 bits per pixel; other depths are refused. lpBits (may be null) holds top-down BGRA rows.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    // A transparent bitmap whose pixels carry premultiplied alpha, at the DC's device resolution:
    // what is copied into it keeps its transparency, for AlphaBlend with AC_SRC_ALPHA.
    BOOL CreateAlphaBitmap(CDC* pDC, int nWidth, int nHeight);
    // A copy of `source` whose pixels carry alpha: the source's own transparency, or for an opaque
    // 32-bit bitmap the fourth byte of each pixel read as premultiplied alpha (as AlphaBlend does).
    BOOL CreateAlphaCopy(const CBitmap& source);
    BOOL LoadBitmap(UINT nIDResource);
    // A picture file (PNG, JPEG, GIF, BMP or SVG), kept with its transparency.
    BOOL LoadFromFile(const CString& path);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    [[nodiscard]] CSize GetSize() const;
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
    operator HBITMAP() const { return static_cast<HBITMAP>(static_cast<void*>(m_hObject)); }

    static CBitmap* FromHandle(HBITMAP hBitmap);
};
