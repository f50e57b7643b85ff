/*
 * Narrows a DC to one rectangle by wrapping the matching pixels of its picture in a second QImage.
 * The constructor clips the area, converts it to device pixels, points the view at the first pixel
 * and shifts the origin; an early return leaves the view null.
 */
#include "platform/gui/ImageAreaDC.h"

#include "platform/gui/DcState.h"
#include "platform/gui/DirectPixels.h"

CImageAreaDC::CImageAreaDC(CDC& whole, const CRect& area)
{
    using pxr9::gui::detail::DcState;
    DcState& wholeState = whole.State();
    QImage* picture = wholeState.Image();
    const std::optional<QPoint> move = pxr9::gui::detail::WholePixelMove(wholeState.Transform());
    CRect clip;
    whole.GetClipBox(&clip);
    CRect shown;
    shown.IntersectRect(area, clip);
    // bits() on a shared QImage would first copy the pixels, so only a detached picture is
    // accepted; the offset below assumes four bytes per pixel.
    if (picture == nullptr || shown.IsRectEmpty() || !move || picture->depth() != 32 || !picture->isDetached()) {
        return;
    }
    const int ratio = static_cast<int>(picture->devicePixelRatio());
    if (ratio < 1 || ratio != picture->devicePixelRatio()) {
        return;
    }
    const QRect logical = QRect(shown.left, shown.top, shown.Width(), shown.Height()).translated(*move);
    const QRect device =
        QRect(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio) &
        picture->rect();
    if (device.isEmpty()) {
        return;
    }
    const qsizetype stride = picture->bytesPerLine();
    uchar* first = picture->bits() + device.top() * stride + device.left() * qsizetype{4};
    m_view = QImage(first, device.width(), device.height(), stride, picture->format());
    m_view.setDevicePixelRatio(picture->devicePixelRatio());
    m_view.setDotsPerMeterX(picture->dotsPerMeterX());
    m_view.setDotsPerMeterY(picture->dotsPerMeterY());
    State().UsePicture(&m_view);
    // The view's top left is the area's: the same logical coordinates as the whole DC.
    SetViewportOrg(-(device.left() / ratio - move->x()), -(device.top() / ratio - move->y()));
    // Begun here, on the UI thread, where painters are handed out.
    static_cast<void>(State().Painter());
}

CImageAreaDC::~CImageAreaDC()
{
    State().UsePicture(nullptr);
}
