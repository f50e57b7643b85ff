#pragma once
// The visible side of a CWnd: its Qt widget, the off-screen picture a self-painted window draws
// into, the region waiting for WM_PAINT, and the window's own scroll bars. UI thread only.

#include "platform/gui/WindowTypes.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CWnd;
class QPainter;
class QScrollBar;
class QStyle;

namespace pxr9::gui::detail {

class ControlEventFilter;

class Surface final
{
public:
    // Takes the widget; a self-painted widget is one of this layer's WindowWidget.
    Surface(CWnd& window, std::unique_ptr<QWidget> widget);
    // Shows the window through an inner widget of another window's control (a combo box's edit
    // field): the control keeps the widget, the window only sees its events.
    Surface(CWnd& window, QWidget& borrowed);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    [[nodiscard]] QWidget* Widget() const { return m_widget.data(); }
    [[nodiscard]] CWnd& Window() const { return m_window; }
    [[nodiscard]] bool IsSelfPainted() const { return m_selfPainted; }

    // The off-screen picture of the client area, (re)made at the widget's size; a new picture is
    // wholly invalid and to be erased. A picture let go is taken back first.
    QImage& Picture();
    // The picture's place, (re)made at the widget's size but neither filled nor taken back when let
    // go: a DC over it asks for its pixels (HoldPicture) only when it draws or reads.
    QImage& FittedPicture();
    // Remakes the picture when the widget's size or pixel ratio changed. Its white pixels are made
    // when first drawn or read (HoldPicture): a window resized several times while a layout
    // settles, or asked for a DC only to measure text, fills no picture it never shows.
    void FitPicture();
    // Makes the picture's pixels when they are due, and takes them back when they were let go.
    void HoldPicture();
    // Whether the window holds a picture of its own (made, or due at first use), not let go.
    [[nodiscard]] bool HasPicture() const { return !m_picture.isNull() || m_pictureDue; }
    // Whether the picture's pixels are yet to be made (a DC measures without making them).
    [[nodiscard]] bool IsPictureDue() const { return m_pictureDue; }
    // An area (device-independent coordinates) where another image of the same size shows in
    // place of the shown image.
    struct Patch
    {
        const QImage* image = nullptr;
        QRegion area;
    };
    // Another image shown in place of the picture while it and the patches' images have the
    // picture's size in device pixels (null: the picture again); inside each patch's area its
    // image shows. A window that keeps its own off-screen layers shows the top one so, without
    // copying it, and the layers below where the top one holds none of its own pixels; the
    // showing stops when one of the images' devices goes away. Unless the picture is kept, it is
    // let go while the images show, and taken back holding what they showed last (when the
    // showing ends, or when a DC draws on it or reads it).
    void ShowImage(const QImage* image, bool keepPicture = true, std::vector<Patch> patches = {});
    [[nodiscard]] bool IsShowing(const QPaintDevice* image) const;
    // Whether the widget shows the other image (and its patches) now.
    [[nodiscard]] bool ShowsImage();
    // Draws what the widget shows inside the region (widget coordinates): the other image and its
    // patches, else the picture.
    void PaintShown(QPainter& painter, const QRegion& region);

    void Invalidate(const QRegion& region, bool erase);
    void Validate(const QRegion& region);
    [[nodiscard]] const QRegion& UpdateRegion() const { return m_updateRegion; }
    [[nodiscard]] bool EraseRequested() const { return m_erase; }
    // Empties the update region (BeginPaint) and answers what it held.
    QRegion TakeUpdateRegion();

    // True while the widget's paint event runs (the picture is shown when it ends).
    void SetInPaintEvent(bool inPaint) { m_inPaintEvent = inPaint; }
    [[nodiscard]] bool InPaintEvent() const { return m_inPaintEvent; }
    // Shows the picture again outside a paint event: all of it (after drawing through GetDC), or
    // only the region a paint drew (the screen copies nothing else).
    void Present();
    void Present(const QRegion& region);

    // Layered windows: pixels of the key colour are cut out; the alpha applies to the window.
    void SetColourKey(std::optional<COLORREF> key);
    void ApplyColourKey();
    // Watches a Qt control's events (and those of its inner widgets) for the window.
    void WatchControlEvents(QWidget& widget);

    // The window's own scroll bars, made on first use.
    QScrollBar* ScrollBar(int bar, bool create);
    void LayoutScrollBars();
    [[nodiscard]] QSize ScrollBarReserve() const;

private:
    CWnd& m_window;
    QPointer<QWidget> m_widget;
    bool m_selfPainted;
    bool m_borrowed = false;
    // The device size the picture has, let go or not.
    [[nodiscard]] QSize PictureDeviceSize() const;
    // A white picture of the recorded size.
    void MakeBlankPicture();
    // Ends the showing; takes the picture back from the images when it was let go.
    void StopShowing();
    // Copies the image's pixels inside the region (widget coordinates) with the painter.
    static void DrawPart(QPainter& painter, const QRegion& region, const QImage& image);

    QImage m_picture;
    QSize m_pictureSize; // device independent; empty until the picture is first made
    qreal m_pictureRatio = 1.0;
    bool m_pictureLetGo = false; // the picture's pixels are freed while the image shows
    bool m_pictureDue = false;   // the picture is white at the recorded size, its pixels not made yet
    const QImage* m_shownImage = nullptr;
    std::vector<Patch> m_shownPatches;
    QRegion m_updateRegion;
    bool m_erase = false;
    bool m_inPaintEvent = false;
    std::optional<COLORREF> m_colourKey;
    std::unique_ptr<ControlEventFilter> m_filter;
    QPointer<QScrollBar> m_horizontalBar;
    QPointer<QScrollBar> m_verticalBar;
    // A bar's thickness as its size hint gave it, kept while the bar keeps its style: every client
    // rectangle asks for it (a grid asks for one per cell it invalidates), and the hint goes through
    // the style each time.
    struct BarExtent
    {
        const QStyle* style = nullptr;
        int pixels = 0;
    };
    [[nodiscard]] static int ExtentOf(const QScrollBar& bar, BarExtent& kept);
    mutable BarExtent m_horizontalExtent;
    mutable BarExtent m_verticalExtent;
};

// Stops every surface from showing the device as its picture (the device is about to change or go
// away).
void StopShowingImage(const QPaintDevice* device);
// The surface of a window, or null.
Surface* SurfaceOf(const CWnd& window);
// The window whose surface holds the widget (or one of its ancestors); null when none.
CWnd* WindowOfWidget(QWidget* widget);
// Counts event dispatches on the stack, so widgets are not deleted inside their own events.
class EventDispatchScope final
{
public:
    EventDispatchScope();
    ~EventDispatchScope();
    EventDispatchScope(const EventDispatchScope&) = delete;
    EventDispatchScope& operator=(const EventDispatchScope&) = delete;
    [[nodiscard]] static bool Active();
};

} // namespace pxr9::gui::detail
