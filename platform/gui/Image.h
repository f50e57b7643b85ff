#pragma once
// CImage: a picture read from a file (PNG, JPEG, GIF (its first frame), BMP or SVG), made empty
// with Create, or attached to a bitmap. It draws on any DC at any size: pictures with
// transparency are blended (Draw, AlphaBlend), others copied. A missing or damaged file leaves
// the image null and logs the failure once per file; a null image draws nothing.

#include "platform/gui/Bitmap.h"
#include "platform/gui/ComResult.h"
#include "platform/gui/DC.h"

#include <functional>
#include <memory>

class CImage
{
public:
    static constexpr DWORD createAlphaChannel = 0x01;

    CImage();
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    HRESULT Load(LPCTSTR pszFileName);
    // The format follows the extension: .png, .jpg or .jpeg, .bmp; E_FAIL for others.
    HRESULT Save(LPCTSTR pszFileName) const;
    // nBPP 24 or 32; with createAlphaChannel the pixels start transparent, else black.
    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
    void Destroy();
    // Takes ownership of the bitmap.
    void Attach(HBITMAP hBitmap);
    // Gives up the bitmap; the caller owns it.
    HBITMAP Detach();
    operator HBITMAP() const { return static_cast<HBITMAP>(m_bitmap); }

    [[nodiscard]] bool IsNull() const { return m_bitmap.GetSafeHandle() == nullptr; }
    [[nodiscard]] int GetWidth() const;
    [[nodiscard]] int GetHeight() const;
    // 32 for a picture with transparency, 24 otherwise, 0 when null.
    [[nodiscard]] int GetBPP() const;
    // CLR_INVALID outside the picture.
    [[nodiscard]] COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);

    BOOL Draw(HDC hDestDC, int xDest, int yDest) const;
    BOOL Draw(HDC hDestDC, const POINT& pointDest) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest) const;
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
              int nSrcHeight) const;
    BOOL Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const;
    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP = SRCCOPY) const;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, DWORD dwROP = SRCCOPY) const;
    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha = 0xFF, BYTE bBlendOp = AC_SRC_OVER) const;
    // CLR_INVALID: the colour of the top-left pixel is the transparent one.
    BOOL TransparentBlt(HDC hDestDC, const RECT& rectDest, UINT crTransparent = CLR_INVALID) const;

    // A DC that draws on the picture, valid until ReleaseDC (or the image goes).
    HDC GetDC() const;
    void ReleaseDC() const;

private:
    [[nodiscard]] bool HasAlpha() const;
    // Runs the transfer from a DC over the picture to the destination DC; FALSE when either is missing.
    BOOL Blit(HDC hDestDC, const std::function<BOOL(CDC& target, CDC& source)>& blit) const;

    CBitmap m_bitmap;
    mutable std::unique_ptr<CDC> m_dc; // GetDC's DC
};
