/*
 * Holds one picture as a bitmap handle and loads, saves, edits and draws it. Drawing goes through
 * Blit, which opens a temporary DC over the pixels and hands it with the target to a callback.
 * Whether the stored format has an alpha channel decides between blending and plain copying in
 * Draw. The DC from GetDC is made over the same pixels, so each path that replaces or gives up the
 * bitmap releases it first.
 */
#include "platform/gui/Image.h"

#include "platform/gui/GdiData.h"
#include "platform/gui/ImageDC.h"
#include "platform/gui/PictureFile.h"

#include <QFileInfo>
#include <QImage>

using pxr9::gui::detail::BitmapDataOf;
using pxr9::gui::detail::ImageDC;

namespace {

// An alpha channel that is 255 throughout counts as no transparency, so Load can store such a
// picture as RGB32 and Draw can copy it instead of blending. The scan stops at the first pixel
// below 255.
bool HasTransparentPixels(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return false;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255) {
                return true;
            }
        }
    }
    return false;
}

const char* WriterFormat(const QString& path)
{
    // Case is folded first, so photo.JPG gives JPEG. Any other suffix, or none, gives null and
    // makes Save fail.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png") {
        return "PNG";
    }
    if (suffix == u"jpg" || suffix == u"jpeg") {
        return "JPEG";
    }
    if (suffix == u"bmp") {
        return "BMP";
    }
    return nullptr;
}

} // namespace

CImage::CImage() = default;

CImage::~CImage()
{
    ReleaseDC();
}

HRESULT CImage::Load(LPCTSTR pszFileName)
{
    // The old picture is dropped before reading, so a failed load leaves the image empty.
    Destroy();
    QImage picture = pxr9::gui::detail::ReadPicture(pszFileName != nullptr ? CString(pszFileName) : CString());
    if (picture.isNull()) {
        return E_FAIL;
    }
    if (!HasTransparentPixels(picture)) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }
    Attach(pxr9::gui::detail::MakeBitmapHandle(std::move(picture)));
    return S_OK;
}

HRESULT CImage::Save(LPCTSTR pszFileName) const
{
    const auto* data = BitmapDataOf(static_cast<HBITMAP>(m_bitmap));
    const QString path = pszFileName != nullptr ? QString::fromWCharArray(pszFileName) : QString();
    const char* format = WriterFormat(path);
    if (data == nullptr || format == nullptr) {
        return E_FAIL;
    }
    return data->image.save(path, format) ? S_OK : E_FAIL;
}

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags)
{
    Destroy();
    if (nWidth <= 0 || nHeight <= 0 || (nBPP != 24 && nBPP != 32)) {
        return FALSE;
    }
    // Alpha needs both 32 bits and the flag. Asking for 32 without it gives an RGB32 picture,
    // which GetBPP reports as 24.
    const bool alpha = nBPP == 32 && (dwFlags & createAlphaChannel) != 0;
    QImage picture(nWidth, nHeight, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    picture.fill(alpha ? Qt::transparent : Qt::black);
    Attach(pxr9::gui::detail::MakeBitmapHandle(std::move(picture)));
    return TRUE;
}

void CImage::Destroy()
{
    // The DC was made over the bitmap's image and must end before that image is freed.
    ReleaseDC();
    m_bitmap.DeleteObject();
}

void CImage::Attach(HBITMAP hBitmap)
{
    Destroy();
    m_bitmap.Attach(static_cast<HGDIOBJ>(static_cast<void*>(hBitmap)));
}

HBITMAP CImage::Detach()
{
    ReleaseDC();
    return static_cast<HBITMAP>(static_cast<void*>(m_bitmap.Detach()));
}

int CImage::GetWidth() const
{
    return m_bitmap.GetSize().cx;
}

int CImage::GetHeight() const
{
    return m_bitmap.GetSize().cy;
}

bool CImage::HasAlpha() const
{
    const auto* data = BitmapDataOf(static_cast<HBITMAP>(m_bitmap));
    // Goes by the stored format, not the pixels, so a picture from Create with alpha still counts
    // after it has been painted opaque.
    return data != nullptr && data->image.hasAlphaChannel();
}

int CImage::GetBPP() const
{
    if (IsNull()) {
        return 0;
    }
    return HasAlpha() ? 32 : 24;
}

COLORREF CImage::GetPixel(int x, int y) const
{
    const auto* data = BitmapDataOf(static_cast<HBITMAP>(m_bitmap));
    if (data == nullptr || !data->image.valid(x, y)) {
        return CLR_INVALID;
    }
    return pxr9::gui::detail::ToColorRef(data->image.pixel(x, y));
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    auto* data = BitmapDataOf(static_cast<HBITMAP>(m_bitmap));
    if (data != nullptr && data->image.valid(x, y)) {
        // rgb() carries full alpha, so a pixel set in a picture with transparency becomes opaque.
        data->image.setPixel(x, y, pxr9::gui::detail::ToQColor(color).rgb());
    }
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest) const
{
    // The shorter overloads end in the nine-argument Draw, where alpha is handled; this one draws
    // at natural size.
    return Draw(hDestDC, xDest, yDest, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight());
}

BOOL CImage::Draw(HDC hDestDC, const POINT& pointDest) const
{
    return Draw(hDestDC, pointDest.x, pointDest.y);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const
{
    return Draw(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, GetWidth(), GetHeight());
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest) const
{
    return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left, rectDest.bottom - rectDest.top);
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const
{
    return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left, rectDest.bottom - rectDest.top,
                rectSrc.left, rectSrc.top, rectSrc.right - rectSrc.left, rectSrc.bottom - rectSrc.top);
}

BOOL CImage::Blit(HDC hDestDC, const std::function<BOOL(CDC& target, CDC& source)>& blit) const
{
    auto* data = BitmapDataOf(static_cast<HBITMAP>(m_bitmap));
    CDC* target = CDC::FromHandle(hDestDC);
    if (data == nullptr || target == nullptr) {
        return FALSE;
    }
    // This DC lives only for the call and is separate from the one GetDC keeps.
    ImageDC source(data->image);
    return blit(*target, source);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight) const
{
    const bool alpha = HasAlpha();
    return Blit(hDestDC, [&](CDC& target, CDC& source) {
        // The constant alpha 0xFF leaves the picture's own alpha as the only weight. A plain
        // SRCCOPY would overwrite the target where the picture is transparent.
        if (alpha) {
            return target.AlphaBlend(xDest, yDest, nDestWidth, nDestHeight, &source, xSrc, ySrc, nSrcWidth, nSrcHeight,
                                     BLENDFUNCTION{AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA});
        }
        return target.StretchBlt(xDest, yDest, nDestWidth, nDestHeight, &source, xSrc, ySrc, nSrcWidth, nSrcHeight,
                                 SRCCOPY);
    });
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP) const
{
    return StretchBlt(hDestDC, xDest, yDest, GetWidth(), GetHeight(), dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, DWORD dwROP) const
{
    return Blit(hDestDC, [&](CDC& target, CDC& source) {
        return target.StretchBlt(xDest, yDest, nDestWidth, nDestHeight, &source, 0, 0, GetWidth(), GetHeight(), dwROP);
    });
}

BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha, BYTE bBlendOp) const
{
    // bSrcAlpha fades the whole picture, on top of per-pixel alpha where there is any: 128 draws
    // it at about half strength.
    const BLENDFUNCTION blend{bBlendOp, 0, bSrcAlpha, static_cast<BYTE>(HasAlpha() ? AC_SRC_ALPHA : 0)};
    return Blit(hDestDC, [&](CDC& target, CDC& source) {
        return target.AlphaBlend(xDest, yDest, GetWidth(), GetHeight(), &source, 0, 0, GetWidth(), GetHeight(), blend);
    });
}

BOOL CImage::TransparentBlt(HDC hDestDC, const RECT& rectDest, UINT crTransparent) const
{
    // CLR_INVALID picks the top-left pixel as the key. For an empty image GetPixel answers
    // CLR_INVALID again, but Blit returns FALSE before the key is used.
    const UINT key = crTransparent == CLR_INVALID ? GetPixel(0, 0) : crTransparent;
    return Blit(hDestDC, [&](CDC& target, CDC& source) {
        return target.TransparentBlt(rectDest.left, rectDest.top, rectDest.right - rectDest.left,
                                     rectDest.bottom - rectDest.top, &source, 0, 0, GetWidth(), GetHeight(), key);
    });
}

HDC CImage::GetDC() const
{
    auto* data = BitmapDataOf(static_cast<HBITMAP>(m_bitmap));
    if (data == nullptr) {
        return nullptr;
    }
    // Repeated calls answer the same DC; there is no count, so one ReleaseDC ends it for every
    // holder.
    if (m_dc == nullptr) {
        m_dc = std::make_unique<ImageDC>(data->image);
    }
    return m_dc->GetSafeHdc();
}

void CImage::ReleaseDC() const
{
    m_dc.reset();
}
