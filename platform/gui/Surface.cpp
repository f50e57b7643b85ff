/*
 * Connects a window to its Qt widget and keeps the picture the window is painted into, along with
 * the region still to be painted. FitPicture follows the widget's size and marks everything for
 * repainting, while HoldPicture creates or restores the pixels when they are needed. ShowImage can
 * put an outside image, with patches over it, in place of the picture and give up the picture's
 * memory; StopShowing takes the pixels back, so it must run while those images still exist. The
 * rest handles update regions, the colour-key mask, scroll bars and the way from a widget back to
 * its window.
 */
#include "platform/gui/Surface.h"

#include "platform/gui/GdiData.h"
#include "platform/gui/ImageBlit.h"
#include "platform/gui/ScrollBarBridge.h"
#include "platform/gui/WindowAccess.h"
#include "platform/gui/WindowWidget.h"

#include <QBitmap>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace pxr9::gui::detail {
namespace {

constexpr char kHandleProperty[] = "pxr9_hwnd";
// A depth rather than a flag, because events nest: a dialog opened by a click runs its own events
// inside it.
int g_dispatchDepth = 0;

// The surfaces that show an image in place of their picture.
std::vector<Surface*>& ShowingSurfaces()
{
    // The pointers are not owned. A surface enters when it starts to show an image and leaves in
    // StopShowing or its destructor.
    static std::vector<Surface*> surfaces;
    return surfaces;
}

} // namespace

Surface::Surface(CWnd& window, std::unique_ptr<QWidget> widget)
    : m_window(window), m_widget(widget.release()),
      m_selfPainted(dynamic_cast<WindowWidget*>(m_widget.data()) != nullptr)
{
    m_widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window.m_hWnd)));
    // A WindowWidget is linked to its surface directly; any other widget is a ready-made control
    // whose events are observed through a filter.
    if (m_selfPainted) {
        static_cast<WindowWidget*>(m_widget.data())->SetSurface(this);
    } else {
        WatchControlEvents(*m_widget);
    }
}

Surface::Surface(CWnd& window, QWidget& borrowed)
    : m_window(window), m_widget(&borrowed), m_selfPainted(false), m_borrowed(true)
{
    borrowed.setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(window.m_hWnd)));
    WatchControlEvents(borrowed);
}

Surface::~Surface()
{
    // Comes first so that StopShowingImage cannot reach a surface that is going away.
    std::erase(ShowingSurfaces(), this);
    ForgetDevice(&m_picture);
    // The widget may already be gone, for example deleted by its Qt parent.
    if (m_widget.isNull()) {
        return;
    }
    QWidget* widget = m_widget.data();
    // From here on WindowOfWidget no longer finds the window through this widget.
    widget->setProperty(kHandleProperty, QVariant());
    if (auto* own = dynamic_cast<WindowWidget*>(widget); own != nullptr) {
        own->SetSurface(nullptr);
    }
    // A borrowed widget, or one deleted later, outlives this surface and must not keep calling its
    // filter.
    if (m_filter != nullptr) {
        widget->removeEventFilter(m_filter.get());
        for (QWidget* inner : widget->findChildren<QWidget*>()) {
            inner->removeEventFilter(m_filter.get());
        }
    }
    if (m_borrowed) {
        return; // the control that lent the widget keeps it
    }
    widget->hide();
    // A widget must not be deleted inside one of its own events (a click that closes a dialog).
    if (EventDispatchScope::Active()) {
        widget->deleteLater();
    } else {
        delete widget;
    }
}

// Records the new size and drops the old pixels, but allocates nothing; HoldPicture does that on
// demand. The size is in logical pixels without the scroll bars: a widget of 200 by 100 with a
// vertical bar of 17 gives 183 by 100. It is at least 1 by 1 while there is a widget.
void Surface::FitPicture()
{
    const QSize size = m_widget.isNull() ? QSize() : (m_widget->size() - ScrollBarReserve()).expandedTo(QSize(1, 1));
    // As many device pixels to a pixel as the screen has, so painting stays sharp.
    const qreal ratio = m_widget.isNull() ? 1.0 : m_widget->devicePixelRatioF();
    if (m_pictureSize == size && m_pictureRatio == ratio) {
        return;
    }
    ForgetDevice(&m_picture);
    m_pictureSize = size;
    m_pictureRatio = ratio;
    m_pictureLetGo = false;
    m_picture = QImage();
    m_pictureDue = true;
    m_updateRegion = QRegion(QRect(QPoint(0, 0), size));
    m_erase = true;
}

void Surface::MakeBlankPicture()
{
    m_picture = QImage(PictureDeviceSize(), QImage::Format_RGB32);
    // With the ratio set, painters on the picture work in logical pixels although it holds device
    // pixels.
    m_picture.setDevicePixelRatio(m_pictureRatio);
    m_picture.fill(Qt::white);
}

QSize Surface::PictureDeviceSize() const
{
    // At a ratio of 1.5 a picture of 183 by 100 needs 275 by 150 device pixels, the width being
    // rounded from 274.5.
    return {qRound(m_pictureSize.width() * m_pictureRatio), qRound(m_pictureSize.height() * m_pictureRatio)};
}

// Makes no pixels: the image is null while the picture is due or let go. Callers that need pixels
// use Picture.
QImage& Surface::FittedPicture()
{
    FitPicture();
    return m_picture;
}

QImage& Surface::Picture()
{
    FitPicture();
    HoldPicture();
    return m_picture;
}

void Surface::HoldPicture()
{
    // The first use after a change of size starts from a white picture.
    if (m_pictureDue) {
        m_pictureDue = false;
        MakeBlankPicture();
    }
    if (!m_pictureLetGo) {
        return;
    }
    m_pictureLetGo = false;
    // Let go only while an image of the picture's size showed, and taken back before it stops.
    if (m_shownImage == nullptr || m_shownImage->size() != PictureDeviceSize()) {
        MakeBlankPicture(); // the image changed under the window: it is painted anew
        Invalidate(QRegion(QRect(QPoint(0, 0), m_pictureSize)), true);
        return;
    }
    // A copy of its own: a picture sharing the image's pixels would make the image's owner copy
    // them on its next drawing, and move them.
    m_picture = m_shownImage->format() == QImage::Format_RGB32 ? m_shownImage->copy()
                                                               : m_shownImage->convertToFormat(QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(m_pictureRatio);
    if (!m_shownPatches.empty()) {
        QPainter painter(&m_picture);
        // Source mode replaces the pixels beneath instead of blending with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Patch& patch : m_shownPatches) {
            DrawPart(painter, patch.area, *patch.image);
        }
    }
}

void Surface::DrawPart(QPainter& painter, const QRegion& region, const QImage& image)
{
    // Only the rectangles of the region are copied: a region of two thin strips (a cross-hair)
    // costs two strips, not the picture.
    if (CopyImageRegionOnThreads(painter, region, image)) {
        return;
    }
    const qreal ratio = image.devicePixelRatio();
    for (const QRect& rect : region) {
        if (ratio == 1.0) {
            DrawImagePart(painter, rect, image, rect);
        } else {
            // The target is in logical pixels and the source in device pixels: at a ratio of 2, a
            // rectangle at 10,10 of size 20 by 20 is read from 20,20 at 40 by 40.
            painter.drawImage(QRectF(rect), image,
                              QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
        }
    }
}

void Surface::ShowImage(const QImage* image, bool keepPicture, std::vector<Patch> patches)
{
    if (image != m_shownImage) {
        // The old image is left before the new one is noted, because a picture that was let go is
        // rebuilt from the old one.
        StopShowing();
        m_shownImage = image;
        if (image != nullptr) {
            ShowingSurfaces().push_back(this);
        }
    }
    // Patches are replaced on each call, even when the image stays the same.
    m_shownPatches = image != nullptr ? std::move(patches) : std::vector<Patch>();
    // The picture is given up only while the images fit its size; otherwise its content could not
    // be copied back from them.
    if (!keepPicture && !m_pictureLetGo && ShowsImage()) {
        // An open painter must end before the image it paints on is replaced.
        EndPainterOn(&m_picture);
        m_picture = QImage();
        m_pictureDue = false; // taken back from what the images showed
        m_pictureLetGo = true;
    }
}

void Surface::StopShowing()
{
    // Must come before the image and patches are forgotten, since the picture is restored from
    // them.
    HoldPicture();
    std::erase(ShowingSurfaces(), this);
    m_shownImage = nullptr;
    m_shownPatches.clear();
}

bool Surface::IsShowing(const QPaintDevice* image) const
{
    if (image == nullptr) {
        return false;
    }
    return image == m_shownImage || std::any_of(m_shownPatches.begin(), m_shownPatches.end(),
                                                [image](const Patch& patch) { return patch.image == image; });
}

// The picture is fitted first, so a resize since the last call counts. One patch of the wrong size
// is enough to make the answer false.
bool Surface::ShowsImage()
{
    FitPicture();
    const QSize size = PictureDeviceSize();
    return m_shownImage != nullptr && m_shownImage->size() == size &&
           std::all_of(m_shownPatches.begin(), m_shownPatches.end(),
                       [&size](const Patch& patch) { return patch.image->size() == size; });
}

void Surface::PaintShown(QPainter& painter, const QRegion& region)
{
    if (!ShowsImage()) {
        DrawPart(painter, region, Picture());
        return;
    }
    // What the patches cover is taken out, so the main image is drawn only where no patch lies.
    // Where patches overlap, the later one ends on top.
    QRegion own = region;
    for (const Patch& patch : m_shownPatches) {
        const QRegion part = region.intersected(patch.area);
        if (!part.isEmpty()) {
            DrawPart(painter, part, *patch.image);
            own -= part;
        }
    }
    DrawPart(painter, own, *m_shownImage);
}

void StopShowingImage(const QPaintDevice* device)
{
    // Loops over a copy because ShowImage(nullptr) removes the surface from the list. The device
    // must still hold its pixels here, as a surface may copy them back into its picture.
    for (Surface* surface : std::vector<Surface*>(ShowingSurfaces())) {
        if (surface->IsShowing(device)) {
            surface->ShowImage(nullptr);
        }
    }
}

void Surface::Invalidate(const QRegion& region, bool erase)
{
    m_updateRegion += region;
    m_erase = m_erase || erase;
    // During a paint event the region is only recorded; an update here would schedule another
    // paint.
    if (!m_widget.isNull() && !m_inPaintEvent) {
        m_widget->update(region);
    }
}

void Surface::Validate(const QRegion& region)
{
    m_updateRegion -= region;
    // Erasing is asked for the region as a whole, so the request stands until nothing is left to
    // paint.
    if (m_updateRegion.isEmpty()) {
        m_erase = false;
    }
}

QRegion Surface::TakeUpdateRegion()
{
    m_erase = false;
    // The caller receives the region and the surface starts empty, so what is invalidated while
    // painting is collected for the next round.
    return std::exchange(m_updateRegion, QRegion());
}

void Surface::Present()
{
    if (!m_widget.isNull() && !m_inPaintEvent) {
        m_widget->update();
    }
}

void Surface::Present(const QRegion& region)
{
    if (!m_widget.isNull() && !m_inPaintEvent && !region.isEmpty()) {
        m_widget->update(region);
    }
}

void Surface::SetColourKey(std::optional<COLORREF> key)
{
    m_colourKey = key;
    // Removing the key clears the mask at once; a new key shows only after ApplyColourKey.
    if (!key && !m_widget.isNull()) {
        m_widget->clearMask();
    }
}

void Surface::ApplyColourKey()
{
    if (!m_colourKey || m_widget.isNull() || !HasPicture()) {
        return;
    }
    HoldPicture();
    // Pixels of the key colour fall outside the mask, so the widget is not shown there.
    QImage mask = m_picture.createMaskFromColor(ToQColor(*m_colourKey).rgb(), Qt::MaskOutColor);
    if (m_picture.devicePixelRatio() != 1.0) {
        mask = mask.scaled(m_picture.deviceIndependentSize().toSize()); // the mask speaks pixels
    }
    m_widget->setMask(QBitmap::fromImage(mask));
}

// One filter serves the widget and its inner widgets. Mouse tracking delivers moves without a
// pressed button. Inner widgets added after this call are not covered.
void Surface::WatchControlEvents(QWidget& widget)
{
    if (m_filter == nullptr) {
        m_filter = std::make_unique<ControlEventFilter>(*this);
    }
    widget.installEventFilter(m_filter.get());
    widget.setMouseTracking(true);
    for (QWidget* inner : widget.findChildren<QWidget*>()) {
        inner->installEventFilter(m_filter.get());
        inner->setMouseTracking(true);
    }
}

QScrollBar* Surface::ScrollBar(int bar, bool create)
{
    // Any value other than SB_VERT means the horizontal bar. The bar belongs to the widget, and
    // the slot turns null when Qt deletes it.
    QPointer<QScrollBar>& slot = bar == SB_VERT ? m_verticalBar : m_horizontalBar;
    if (slot.isNull() && create && !m_widget.isNull()) {
        slot = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, m_widget.data());
        slot->hide();
        const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        ConnectScrollMessages(*slot, [this, message](UINT code, int position) {
            WindowAccess::Dispatch(m_window, message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                                   0);
        });
    }
    return slot.data();
}

int Surface::ExtentOf(const QScrollBar& bar, BarExtent& kept)
{
    const QStyle* style = bar.style();
    // The size hint is asked for again only when the bar's style has changed.
    if (kept.style != style) {
        const QSize hint = bar.sizeHint();
        kept = BarExtent{style, bar.orientation() == Qt::Vertical ? hint.width() : hint.height()};
    }
    return kept.pixels;
}

QSize Surface::ScrollBarReserve() const
{
    // isVisibleTo also counts a bar whose window is not on screen yet, so the room is right before
    // the first show.
    const int width = !m_verticalBar.isNull() && m_verticalBar->isVisibleTo(m_widget)
                          ? ExtentOf(*m_verticalBar, m_verticalExtent)
                          : 0;
    const int height = !m_horizontalBar.isNull() && m_horizontalBar->isVisibleTo(m_widget)
                           ? ExtentOf(*m_horizontalBar, m_horizontalExtent)
                           : 0;
    return {width, height};
}

void Surface::LayoutScrollBars()
{
    if (m_widget.isNull()) {
        return;
    }
    const QSize reserve = ScrollBarReserve();
    const QSize size = m_widget->size();
    if (!m_verticalBar.isNull()) {
        // Each bar stops short of the other: in 200 by 100 with bars of 17, the vertical one is 83
        // high and the horizontal one 183 wide, which leaves the corner free.
        m_verticalBar->setGeometry(size.width() - reserve.width(), 0, reserve.width(),
                                   size.height() - reserve.height());
    }
    if (!m_horizontalBar.isNull()) {
        m_horizontalBar->setGeometry(0, size.height() - reserve.height(), size.width() - reserve.width(),
                                     reserve.height());
    }
}

Surface* SurfaceOf(const CWnd& window)
{
    return WindowAccess::SurfaceOf(window);
}

CWnd* WindowOfWidget(QWidget* widget)
{
    // Inner parts of a control carry no handle of their own, so the search climbs to the nearest
    // widget that has one.
    for (QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        const QVariant handle = current->property(kHandleProperty);
        if (handle.isValid()) {
            return CWnd::FromHandle(reinterpret_cast<HWND>(handle.value<quintptr>()));
        }
    }
    return nullptr;
}

EventDispatchScope::EventDispatchScope()
{
    ++g_dispatchDepth;
}

EventDispatchScope::~EventDispatchScope()
{
    --g_dispatchDepth;
}

bool EventDispatchScope::Active()
{
    return g_dispatchDepth > 0;
}

} // namespace pxr9::gui::detail
