#pragma once
// CImageList: a list of same-sized images (toolbar, tab and tree icons). Images come from
// bitmaps: a strip of images side by side, made transparent by a mask colour (ILC_MASK; CLR_DEFAULT
// takes the strip's top-left pixel) or by a mask bitmap whose white pixels are transparent;
// 32-bit pictures keep their own transparency. A missing or damaged bitmap adds nothing (loading
// it has logged the failure once), and drawing an index the list does not hold draws nothing.

#include "platform/gui/GdiTypes.h"

#include <vector>

class CBitmap;
class CDC;
class QImage;

struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;

// Creation flags.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

// Drawing styles.
inline constexpr UINT ILD_NORMAL = 0x0000;      // over the list's background colour, or transparent with CLR_NONE
inline constexpr UINT ILD_TRANSPARENT = 0x0001; // transparent whatever the background colour
inline constexpr UINT ILD_BLEND25 = 0x0002;     // a quarter of the highlight colour mixed in
inline constexpr UINT ILD_BLEND50 = 0x0004;     // half of the highlight colour mixed in
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;
inline constexpr UINT ILD_BLEND = ILD_BLEND50;

class CImageList
{
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList();
    virtual ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // An empty list of cx x cy images; the initial size and growth only reserve room.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A list cut from the program's bitmap nBitmapID (img/res/), cx wide each, as tall as the
    // bitmap; crMask (CLR_NONE: none) is the transparent colour.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    operator HIMAGELIST() const { return m_hImageList; }
    [[nodiscard]] HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    [[nodiscard]] int GetImageCount() const;
    // Add every cx-wide image of the strip; answer the index of the first, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    // -1 removes every image.
    BOOL Remove(int nImage);

    // Draws the image with its top-left corner at the point (logical coordinates).
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    COLORREF SetBkColor(COLORREF cr);
    [[nodiscard]] COLORREF GetBkColor() const { return m_background; }

    // For the window layer's controls: the image with its transparency (null for a bad index),
    // and the size of every image.
    [[nodiscard]] QImage GetImage(int nImage) const;
    [[nodiscard]] CSize GetImageSize() const { return CSize(m_width, m_height); }

private:
    // The strip cut into images, transparent where the mask says so.
    [[nodiscard]] std::vector<QImage> Cut(CBitmap* pbmImage, CBitmap* pbmMask, COLORREF crMask) const;
    // Answers the index of the first image, or -1 when there is none.
    int Append(std::vector<QImage> images);
    [[nodiscard]] bool IsCreated() const { return m_hImageList != nullptr; }

    int m_width = 0;
    int m_height = 0;
    UINT m_flags = 0;
    COLORREF m_background = CLR_NONE;
    std::vector<QImage> m_images; // ARGB32_Premultiplied, m_width x m_height
};
