/*
 * Builds the pixel storage behind CBitmap: each creator prepares a QImage, wraps it in a
 * BitmapData and hands it over with TakeNew. The image carries a device pixel ratio, so one bitmap
 * has two sizes: GetSize answers in logical pixels, while SetBitmapBits and GetBitmapBits count
 * the bytes of device pixels. Loading by resource number goes through LoadFromFile, which may pick
 * a denser twin of the picture. Creators that refuse their input return FALSE before TakeNew, so
 * the object keeps what it held.
 */
#include "platform/gui/Bitmap.h"

#include "platform/core/Paths.h"
#include "platform/gui/DC.h"
#include "platform/gui/DcState.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/PictureFile.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>

using namespace pxr9::gui::detail;

namespace {

constexpr qreal kDenseRatio = 2.0;

std::unique_ptr<BitmapData> MakeBitmap(QImage image)
{
    auto data = std::make_unique<BitmapData>();
    data->image = std::move(image);
    return data;
}

// "name@2x.png" beside "name.png"; empty for a name without an extension.
CString DenseTwin(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return dot > slash + 1 ? path.Left(dot) + L"@2x" + path.Mid(dot) : CString();
}

// The picture for the display: on a screen with two or more device pixels to a pixel, the file's
// "@2x" twin (twice the pixels, the same size on screen) when there is one.
QImage ReadPictureForDisplay(const CString& path)
{
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    // The test passes from 1.5 upward, so a display at 1.75 takes the twin and one at 1.25 does
    // not.
    if (ratio >= kDenseRatio - 0.5) {
        const CString dense = DenseTwin(path);
        if (!dense.IsEmpty() && pxr9::core::FileExists(dense)) {
            QImage image = ReadPicture(dense);
            // A twin that cannot be read falls through to the plain file below.
            if (!image.isNull()) {
                image.setDevicePixelRatio(kDenseRatio);
                return image;
            }
        }
    }
    return ReadPicture(path);
}

} // namespace

namespace pxr9::gui::detail {

HBITMAP MakeBitmapHandle(QImage image)
{
    if (image.isNull()) {
        return nullptr;
    }
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    return static_cast<HBITMAP>(static_cast<void*>(HandleOf(MakeBitmap(std::move(image)).release())));
}

} // namespace pxr9::gui::detail

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0) {
        return FALSE;
    }
    // As many device pixels to a pixel as the DC's device has, so drawing stays sharp.
    const QImage* device = pDC != nullptr ? pDC->State().Image() : nullptr;
    const qreal ratio = device != nullptr ? device->devicePixelRatio() : 1.0;
    // At a ratio of 1.5 a request for 100 by 50 allocates 150 by 75 device pixels, and GetSize
    // still answers 100 by 50.
    QImage image(qRound(nWidth * ratio), qRound(nHeight * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // QImage leaves new pixels uninitialised, so the fill is what makes them black.
    image.fill(Qt::black);
    return TakeNew(MakeBitmap(std::move(image)));
}

BOOL CBitmap::CreateAlphaBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0) {
        return FALSE;
    }
    const QImage* device = pDC != nullptr ? pDC->State().Image() : nullptr;
    const qreal ratio = device != nullptr ? device->devicePixelRatio() : 1.0;
    QImage image(qRound(nWidth * ratio), qRound(nHeight * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return TakeNew(MakeBitmap(std::move(image)));
}

BOOL CBitmap::CreateAlphaCopy(const CBitmap& source)
{
    const BitmapData* data = BitmapDataOf(source);
    if (data == nullptr || data->image.isNull()) {
        return FALSE;
    }
    QImage image = data->image.copy();
    if (!image.hasAlphaChannel()) {
        // Only the label of the format changes and the bytes stay; convertToFormat would set each
        // alpha to 255 and lose the fourth byte.
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return TakeNew(MakeBitmap(std::move(image)));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT /*nPlanes*/, UINT nBitcount, const void* lpBits)
{
    // The caller's pixels are the bitmap's pixels, one to a pixel.
    if (nBitcount != 32 || !CreateCompatibleBitmap(nullptr, nWidth, nHeight)) {
        return FALSE;
    }
    if (lpBits != nullptr) {
        SetBitmapBits(static_cast<DWORD>(nWidth * nHeight * 4), lpBits);
    }
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    const CString folder = GetAppDir() + L"img/res/";
    for (const wchar_t* extension : {L".png", L".bmp"}) {
        CString path;
        path.Format(L"%s%u%s", folder.GetString(), nIDResource, extension);
        if (pxr9::core::FileExists(path)) {
            // The first file that exists decides: a .png that cannot be decoded is not followed by
            // a try at the .bmp.
            return LoadFromFile(path);
        }
    }
    CString png;
    png.Format(L"%s%u.png", folder.GetString(), nIDResource);
    return LoadFromFile(png); // logs the missing picture once
}

BOOL CBitmap::LoadFromFile(const CString& path)
{
    QImage image = ReadPictureForDisplay(path);
    if (image.isNull()) {
        return FALSE;
    }
    return TakeNew(
        MakeBitmap(image.hasAlphaChannel() ? std::move(image) : image.convertToFormat(QImage::Format_RGB32)));
}

CSize CBitmap::GetSize() const
{
    const BitmapData* data = BitmapDataOf(*this);
    if (data == nullptr) {
        return {};
    }
    const QSize size = data->image.deviceIndependentSize().toSize();
    return CSize(size.width(), size.height());
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    BitmapData* data = BitmapDataOf(*this);
    if (data == nullptr || lpBits == nullptr) {
        return 0;
    }
    // A count beyond the image's own bytes is cut to them; 10 by 10 at a ratio of 2 has 20 * 20 *
    // 4 = 1600.
    const auto size = std::min<std::size_t>(dwCount, static_cast<std::size_t>(data->image.sizeInBytes()));
    // bits() detaches the image from QImage copies that share its pixels, so those keep the old
    // content.
    std::memcpy(data->image.bits(), lpBits, size);
    return static_cast<DWORD>(size);
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    const BitmapData* data = BitmapDataOf(*this);
    if (data == nullptr || lpBits == nullptr) {
        return 0;
    }
    const auto size = std::min<std::size_t>(dwCount, static_cast<std::size_t>(data->image.sizeInBytes()));
    std::memcpy(lpBits, data->image.constBits(), size);
    return static_cast<DWORD>(size);
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    // The cast checks nothing, so the handle must belong to a bitmap.
    return static_cast<CBitmap*>(WrapperOf(static_cast<HGDIOBJ>(static_cast<void*>(hBitmap)),
                                           [] { return std::unique_ptr<CGdiObject>(new CBitmap); }));
}
