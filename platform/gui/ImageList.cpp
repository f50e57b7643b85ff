/*
 * Keeps equal-sized icons as separate premultiplied images. Add and Replace pass their bitmap
 * through Cut, which settles each pixel's transparency and slices the strip; Append or Replace
 * then stores the result. Create must succeed first, since Cut returns nothing without the handle.
 * Draw fetches an image by index and paints it through the DC's painter, with an optional
 * background fill and highlight tint.
 */
#include "platform/gui/ImageList.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/DcState.h"
#include "platform/gui/GdiData.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <utility>

using pxr9::gui::detail::BitmapDataOf;
using pxr9::gui::detail::ToQColor;

namespace {

// The image with a share of the highlight colour mixed into its visible pixels.
QImage Blended(const QImage& image, double share)
{
    QImage blended = image;
    QPainter painter(&blended);
    // SourceAtop keeps the alpha of the image underneath, so transparent pixels stay transparent
    // and only the icon's shape is tinted.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(share);
    painter.fillRect(blended.rect(), ToQColor(GetSysColor(COLOR_HIGHLIGHT)));
    return blended;
}

} // namespace

CImageList::CImageList() = default;

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int /*nGrow*/)
{
    if (IsCreated() || cx <= 0 || cy <= 0) {
        return FALSE;
    }
    m_width = cx;
    m_height = cy;
    m_flags = nFlags;
    m_images.reserve(static_cast<std::size_t>(std::max(nInitial, 0)));
    // The handle is this object's own address and serves as the created mark that IsCreated tests;
    // a second Create fails until DeleteImageList clears it.
    m_hImageList = reinterpret_cast<HIMAGELIST>(this);
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap strip;
    if (IsCreated() || !strip.LoadBitmap(nBitmapID)) {
        return FALSE;
    }
    const UINT flags = ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0);
    if (!Create(cx, strip.GetSize().cy, flags, 0, nGrow)) {
        return FALSE;
    }
    return Add(&strip, crMask) >= 0 ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList()
{
    if (!IsCreated()) {
        return FALSE;
    }
    m_images.clear();
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return static_cast<int>(m_images.size());
}

std::vector<QImage> CImageList::Cut(CBitmap* pbmImage, CBitmap* pbmMask, COLORREF crMask) const
{
    const auto* bitmap = pbmImage != nullptr ? BitmapDataOf(*pbmImage) : nullptr;
    // The width is compared in screen units, like m_width: a strip 32 pixels wide at ratio 2
    // counts as 16. A strip narrower than one image yields nothing.
    if (!IsCreated() || bitmap == nullptr || bitmap->image.deviceIndependentSize().width() < m_width) {
        return {};
    }
    QImage strip = bitmap->image.convertToFormat(QImage::Format_ARGB32);
    strip.setDevicePixelRatio(1.0); // cut in pixels
    const bool masked = (m_flags & ILC_MASK) != 0;
    // Apart from ILC_MASK the flags must be exactly ILC_COLOR32: 0x21 passes, while 0x19
    // (ILC_COLOR24 with a mask) does not, and its unmasked pixels are made opaque.
    const bool keepsAlpha = bitmap->image.hasAlphaChannel() && (m_flags & ~ILC_MASK) == ILC_COLOR32;
    const auto* mask = pbmMask != nullptr && masked ? BitmapDataOf(*pbmMask) : nullptr;
    // The corner pixel is read before the loop, which may zero it.
    const QRgb key = crMask == CLR_DEFAULT ? strip.pixel(0, 0) : ToQColor(crMask).rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            bool transparent = false;
            if (mask != nullptr) {
                // Pixels beyond the mask's edges count as opaque, so a mask smaller than the strip
                // hides nothing outside itself.
                transparent =
                    x < mask->image.width() && y < mask->image.height() && qGray(mask->image.pixel(x, y)) > 127;
            } else if (masked && crMask != CLR_NONE) {
                // Alpha is forced to full on both sides, so only red, green and blue decide the
                // match.
                transparent = (row[x] | 0xFF000000u) == (key | 0xFF000000u);
            }
            if (transparent) {
                row[x] = 0;
            } else if (!keepsAlpha) {
                row[x] |= 0xFF000000u;
            }
        }
    }
    // A dense strip (an "@2x" picture) cuts into dense images of the same size on screen.
    const qreal ratio = bitmap->image.devicePixelRatio();
    // For 16-unit images at ratio 2 each slice is 32 pixels wide, so a strip of 100 pixels gives
    // three images and the last 4 pixels are dropped.
    const int width = qRound(m_width * ratio);
    const int height = qRound(m_height * ratio);
    std::vector<QImage> images;
    for (int left = 0; left + width <= strip.width(); left += width) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, strip, left, 0, width, height);
        // The painter must finish before the image it paints on is moved into the list.
        painter.end();
        image.setDevicePixelRatio(ratio);
        images.push_back(std::move(image));
    }
    return images;
}

int CImageList::Append(std::vector<QImage> images)
{
    if (images.empty()) {
        return -1;
    }
    // The count before insertion is the index of the first new image.
    const int first = GetImageCount();
    m_images.insert(m_images.end(), std::make_move_iterator(images.begin()), std::make_move_iterator(images.end()));
    return first;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return Append(Cut(pbmImage, pbmMask, CLR_NONE));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return Append(Cut(pbmImage, nullptr, crMask));
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (nImage < 0 || nImage >= GetImageCount()) {
        return FALSE;
    }
    std::vector<QImage> images = Cut(pbmImage, pbmMask, CLR_NONE);
    if (images.empty()) {
        return FALSE;
    }
    // Only the first image of the strip is used; the others are discarded.
    m_images[static_cast<std::size_t>(nImage)] = std::move(images.front());
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    if (nImage == -1 && IsCreated()) {
        m_images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount()) {
        return FALSE;
    }
    // Later images move down by one, so indexes above nImage change.
    m_images.erase(m_images.begin() + nImage);
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return std::exchange(m_background, cr);
}

QImage CImageList::GetImage(int nImage) const
{
    return nImage >= 0 && nImage < GetImageCount() ? m_images[static_cast<std::size_t>(nImage)] : QImage();
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    const QImage image = GetImage(nImage);
    QPainter* painter = pDC != nullptr && !image.isNull() ? pDC->State().Painter() : nullptr;
    if (painter == nullptr) {
        return FALSE;
    }
    // The painter belongs to the DC and may carry settings from earlier drawing, so mode and
    // opacity are set before use.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    const QRect target(pt.x, pt.y, m_width, m_height);
    if ((nStyle & ILD_TRANSPARENT) == 0 && m_background != CLR_NONE) {
        painter->fillRect(target, ToQColor(m_background));
    }
    // When both blend flags are given, the 50 percent blend wins.
    if ((nStyle & ILD_BLEND50) != 0) {
        painter->drawImage(target.topLeft(), Blended(image, 0.5));
    } else if ((nStyle & ILD_BLEND25) != 0) {
        painter->drawImage(target.topLeft(), Blended(image, 0.25));
    } else {
        painter->drawImage(target.topLeft(), image);
    }
    return TRUE;
}
