/*
 * Carries out GDI device-context calls with a QPainter. A CDC keeps its state in a DcState: the
 * attributes, the stack of saved attributes and the device with its painter. Attribute setters
 * store a value and answer the old one, and drawing calls read the attributes again and set up the
 * shared painter through helpers for shapes, text or block transfers. A change to the coordinates
 * or the clip must be followed by ApplyTransformAndClip, or the painter goes on with the old ones.
 */
#include "platform/gui/DC.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DcState.h"
#include "platform/gui/DirectPixels.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageBlit.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/SingleLineText.h"
#include "platform/gui/TextLayout.h"
#include "platform/gui/TextStamps.h"
#include "platform/gui/TextWidthMemo.h"

#include <QPagedPaintDevice>
#include <QPainterPath>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

using namespace pxr9::gui::detail;

namespace {

// Takes two corners in either order and leaves out the right and bottom edge, as GDI does. QRect
// counts both corners as inside, hence the 1 taken off: (10, 10) to (20, 15) becomes columns
// 10..19 and rows 10..14, 10 by 5. Equal x or y values give an empty rectangle.
QRect LogicalRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

QRect LogicalRect(const RECT& rect)
{
    return LogicalRect(rect.left, rect.top, rect.right, rect.bottom);
}

// R2_BLACK and R2_WHITE have no case here and are drawn as plain painting, because ShapePainter
// has already replaced the pen and brush colours for them.
QPainter::CompositionMode MixComposition(int mixMode)
{
    switch (mixMode) {
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// A raster operation without a case, SRCCOPY among them, replaces the target's pixels outright.
// Source is used rather than SourceOver so that nothing of the target shines through a source with
// alpha.
QPainter::CompositionMode BlitComposition(DWORD rop)
{
    switch (rop) {
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_Source;
    }
}

// Makes the pixels of the key colour fully transparent, so that painting the result with
// SourceOver leaves the target as it was there. The fourth byte is masked off on both sides of the
// comparison: for a key of RGB(255, 0, 255), keyRgb is 0x00FF00FF and a pixel 0xFFFF00FF matches.
// The match is exact, so a shade one step away stays visible.
QImage KeyedOut(const QImage& source, COLORREF key)
{
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0x00FFFFFF;
    const int width = keyed.width();
    const int height = keyed.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if ((line[x] & 0x00FFFFFF) == keyRgb) {
                line[x] = 0;
            }
        }
    }
    return keyed;
}

} // namespace

CDC::CDC() : m_state(std::make_unique<DcState>(*this))
{
    // The handle is the address of this object, so it means something only while the object lives
    // at that place.
    m_hDC = reinterpret_cast<HDC>(this);
}

// Defined here because a unique_ptr can delete a DcState only where that type is complete, as it
// is through DcState.h.
CDC::~CDC() = default;

// The other DC is ignored: this one becomes a memory DC whatever it was to be compatible with, and
// the call cannot fail.
BOOL CDC::CreateCompatibleDC(CDC* /*pDC*/)
{
    m_state->UseMemory();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // Only the device goes. The CDC and its DcState stay until the destructor.
    m_state->DropDevice();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Attributes

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    // Nothing is painted and no painter is touched: TextPainter turns the stored colour into a pen
    // when the next text is drawn.
    return std::exchange(m_state->attributes.textColour, crColor);
}

COLORREF CDC::GetTextColor() const
{
    return m_state->attributes.textColour;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_state->attributes.backColour, crColor);
}

COLORREF CDC::GetBkColor() const
{
    return m_state->attributes.backColour;
}

int CDC::SetBkMode(int nBkMode)
{
    return std::exchange(m_state->attributes.backMode, nBkMode);
}

int CDC::GetBkMode() const
{
    return m_state->attributes.backMode;
}

// ShapePainter reads the mode at the next line or shape. Text and block transfers set a
// composition mode of their own and do not follow it.
int CDC::SetROP2(int nDrawMode)
{
    return std::exchange(m_state->attributes.mixMode, nDrawMode);
}

int CDC::GetROP2() const
{
    return m_state->attributes.mixMode;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    return std::exchange(m_state->attributes.textAlign, nFlags);
}

UINT CDC::GetTextAlign() const
{
    return m_state->attributes.textAlign;
}

// StretchBlt asks only whether the mode is HALFTONE, which turns on smooth scaling. The other
// modes behave alike.
int CDC::SetStretchBltMode(int nStretchMode)
{
    return std::exchange(m_state->attributes.stretchMode, nStretchMode);
}

int CDC::GetStretchBltMode() const
{
    return m_state->attributes.stretchMode;
}

// ---------------------------------------------------------------------------------------------
// Selected objects

CPen* CDC::SelectObject(CPen* pPen)
{
    // A null pen, or one without data, leaves the selection as it was and answers null.
    const PenData* data = pPen != nullptr ? PenDataOf(*pPen) : nullptr;
    if (data == nullptr) {
        return nullptr;
    }
    // Drawing uses this copy of the pen, while the object pointer is kept to be answered by the
    // next selection and by GetCurrentPen. The pointer is borrowed, so the caller keeps the object
    // alive for as long as it may be asked for.
    m_state->attributes.pen = data->pen;
    return std::exchange(m_state->attributes.penObject, pPen);
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    const BrushData* data = pBrush != nullptr ? BrushDataOf(*pBrush) : nullptr;
    if (data == nullptr) {
        return nullptr;
    }
    m_state->attributes.brush = data->brush;
    return std::exchange(m_state->attributes.brushObject, pBrush);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    const FontData* data = pFont != nullptr ? FontDataOf(*pFont) : nullptr;
    if (data == nullptr) {
        return nullptr;
    }
    m_state->attributes.font = data->font;
    // The logical font goes along with the Qt font because ExtTextOut takes the text's slant from
    // its lfEscapement. Setting one without the other would draw the new font at the old angle.
    m_state->attributes.logFont = data->logFont;
    return std::exchange(m_state->attributes.fontObject, pFont);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return m_state->SelectBitmap(pBitmap);
}

// Selecting a region means clipping to it, so the answer is the kind of the resulting clip and not
// the object selected before. A null region takes the clip away.
int CDC::SelectObject(CRgn* pRgn)
{
    return SelectClipRgn(pRgn);
}

// Finds out what kind of object the stock handle names and passes it to the matching SelectObject,
// so that the attributes are copied just as for an object of the caller's own. A kind other than
// pen, brush or font selects nothing and answers null. The casts go through void* because the
// handle types are unrelated pointer types.
CGdiObject* CDC::SelectStockObject(int nIndex)
{
    const HGDIOBJ stock = GetStockObject(nIndex);
    const GdiData* data = DataOf(stock);
    if (data == nullptr) {
        return nullptr;
    }
    switch (data->Kind()) {
    case GdiKind::Pen:
        return SelectObject(CPen::FromHandle(static_cast<HPEN>(static_cast<void*>(stock))));
    case GdiKind::Brush:
        return SelectObject(CBrush::FromHandle(static_cast<HBRUSH>(static_cast<void*>(stock))));
    case GdiKind::Font:
        return SelectObject(CFont::FromHandle(static_cast<HFONT>(static_cast<void*>(stock))));
    default:
        return nullptr;
    }
}

CPen* CDC::GetCurrentPen() const
{
    return m_state->attributes.penObject;
}

CBrush* CDC::GetCurrentBrush() const
{
    return m_state->attributes.brushObject;
}

CFont* CDC::GetCurrentFont() const
{
    return m_state->attributes.fontObject;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return m_state->SelectedBitmap();
}

// ---------------------------------------------------------------------------------------------
// Coordinates

int CDC::SetMapMode(int nMapMode)
{
    const int previous = std::exchange(m_state->attributes.mapMode, nMapMode);
    // The painter holds its own transform, so a new mode has to be passed on at once; otherwise
    // the next drawing would still use the old coordinates.
    m_state->ApplyTransformAndClip();
    return previous;
}

int CDC::GetMapMode() const
{
    return m_state->attributes.mapMode;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const QPoint previous = std::exchange(m_state->attributes.viewportOrigin, QPoint(x, y));
    m_state->ApplyTransformAndClip();
    return {previous.x(), previous.y()};
}

// Goes through SetViewportOrg, which passes the change on to the painter and answers the origin
// before the move: from (10, 5), an offset of (3, -2) sets (13, 3) and answers (10, 5).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    const QPoint origin = m_state->attributes.viewportOrigin;
    return SetViewportOrg(origin.x() + nWidth, origin.y() + nHeight);
}

CPoint CDC::GetViewportOrg() const
{
    return {m_state->attributes.viewportOrigin.x(), m_state->attributes.viewportOrigin.y()};
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const QPoint previous = std::exchange(m_state->attributes.windowOrigin, QPoint(x, y));
    m_state->ApplyTransformAndClip();
    return {previous.x(), previous.y()};
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    const QPoint origin = m_state->attributes.windowOrigin;
    return SetWindowOrg(origin.x() + nWidth, origin.y() + nHeight);
}

CPoint CDC::GetWindowOrg() const
{
    return {m_state->attributes.windowOrigin.x(), m_state->attributes.windowOrigin.y()};
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    const QSize previous = m_state->attributes.viewportExtent;
    // The extents can be changed in the two scalable modes only. In another mode the call changes
    // nothing and still answers the present extent, so SetMapMode has to come before the extents
    // are set.
    if (m_state->attributes.mapMode == MM_ANISOTROPIC || m_state->attributes.mapMode == MM_ISOTROPIC) {
        m_state->attributes.viewportExtent = QSize(cx, cy);
        m_state->ApplyTransformAndClip();
    }
    return {previous.width(), previous.height()};
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    const QSize previous = m_state->attributes.windowExtent;
    // The same rule as for the viewport extent: outside the two scalable modes the new size is
    // dropped.
    if (m_state->attributes.mapMode == MM_ANISOTROPIC || m_state->attributes.mapMode == MM_ISOTROPIC) {
        m_state->attributes.windowExtent = QSize(cx, cy);
        m_state->ApplyTransformAndClip();
    }
    return {previous.width(), previous.height()};
}

CSize CDC::GetViewportExt() const
{
    return {m_state->attributes.viewportExtent.width(), m_state->attributes.viewportExtent.height()};
}

CSize CDC::GetWindowExt() const
{
    return {m_state->attributes.windowExtent.width(), m_state->attributes.windowExtent.height()};
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    // The transform is fetched once for all the points. They are mapped as floating-point values
    // and rounded at the end, halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    const QTransform transform = m_state->Transform();
    for (int i = 0; i < nCount; ++i) {
        const QPointF mapped = transform.map(QPointF(lpPoints[i].x, lpPoints[i].y));
        lpPoints[i] = {static_cast<LONG>(std::lround(mapped.x())), static_cast<LONG>(std::lround(mapped.y()))};
    }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // A RECT is four LONGs in the order left, top, right, bottom, which is the layout of two
    // POINTs. The corners are mapped one by one and not sorted, so a transform that flips an axis
    // gives a rectangle with its sides swapped.
    LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    // Qt gives the identity for a transform that has no inverse, and the points then come back
    // unchanged.
    const QTransform inverse = m_state->Transform().inverted();
    for (int i = 0; i < nCount; ++i) {
        const QPointF mapped = inverse.map(QPointF(lpPoints[i].x, lpPoints[i].y));
        lpPoints[i] = {static_cast<LONG>(std::lround(mapped.x())), static_cast<LONG>(std::lround(mapped.y()))};
    }
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

// ---------------------------------------------------------------------------------------------
// Clipping

namespace {

// No clip at all counts as one simple rectangle, the whole device. That is different from a clip
// that is there but empty, through which nothing can be drawn.
int RegionKind(const std::optional<QRegion>& region)
{
    if (!region) {
        return SIMPLEREGION;
    }
    if (region->isEmpty()) {
        return NULLREGION;
    }
    return region->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CDC::SelectClipRgn(CRgn* pRgn)
{
    const RgnData* data = pRgn != nullptr ? RgnDataOf(*pRgn) : nullptr;
    // The region is copied, so later changes to the CRgn do not reach the clip. It is taken as it
    // stands, in device coordinates, while the rectangles of IntersectClipRect and ExcludeClipRect
    // are mapped first. A null region, or one without data, removes the clip.
    m_state->attributes.clip = data != nullptr ? std::optional<QRegion>(data->region) : std::nullopt;
    m_state->ApplyTransformAndClip();
    return RegionKind(m_state->EffectiveClip());
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    // The clip is kept in device coordinates, so the logical rectangle is mapped before it is
    // joined. A later change of origin therefore does not move the clip: with the viewport origin
    // at (10, 10), 0,0,5,5 is kept as columns and rows 10..14.
    const QRegion area(m_state->Transform().mapRect(LogicalRect(x1, y1, x2, y2)));
    std::optional<QRegion>& clip = m_state->attributes.clip;
    clip = clip ? clip->intersected(area) : area;
    m_state->ApplyTransformAndClip();
    return RegionKind(m_state->EffectiveClip());
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    const QRegion area(m_state->Transform().mapRect(LogicalRect(x1, y1, x2, y2)));
    std::optional<QRegion>& clip = m_state->attributes.clip;
    // There must be something to subtract from, so a DC without a clip starts with its whole
    // device. Without a device that area is empty, and the clip becomes empty too.
    if (!clip) {
        const QPaintDevice* device = m_state->Device();
        clip = QRegion(0, 0, device != nullptr ? device->width() : 0, device != nullptr ? device->height() : 0);
    }
    clip = clip->subtracted(area);
    m_state->ApplyTransformAndClip();
    return RegionKind(m_state->EffectiveClip());
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    const std::optional<QRegion>& clip = m_state->EffectiveClip();
    const QPaintDevice* device = m_state->Device();
    QRect box = clip ? clip->boundingRect()
                     : QRect(0, 0, device != nullptr ? device->width() : 0, device != nullptr ? device->height() : 0);
    // The box goes back to logical coordinates for the caller. The 1 added below turns Qt's
    // inclusive edges into excluded ones, so columns 0..99 are answered as left 0 and right 100.
    box = m_state->Transform().inverted().mapRect(box);
    *lpRect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // The kind describes the clip and not its box: a clip of two strips is COMPLEXREGION although
    // one rectangle is answered for it.
    return RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const
{
    const QPoint device = m_state->Transform().map(QPoint(x, y));
    const std::optional<QRegion>& clip = m_state->EffectiveClip();
    // Without a clip a point counts as visible wherever it lies, even beyond the edges of the
    // device.
    return !clip || clip->contains(device) ? TRUE : FALSE;
}

int CDC::SaveDC()
{
    // The whole set of attributes is copied, so the selected objects, the clip and the current
    // position are saved as well. The answer is the level counted from 1, ready to be given to
    // RestoreDC.
    m_state->saved.push_back(m_state->attributes);
    return static_cast<int>(m_state->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    auto& saved = m_state->saved;
    const int count = static_cast<int>(saved.size());
    // A negative number counts back from the newest level, a positive one is the level SaveDC
    // answered. With three levels saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is
    // refused.
    const int index = nSavedDC < 0 ? count + nSavedDC : nSavedDC - 1;
    if (index < 0 || index >= count) {
        return FALSE;
    }
    const DcAttributes& restored = saved[static_cast<std::size_t>(index)];
    const DcAttributes& current = m_state->attributes;
    // Setting the painter's clip and transform again costs more than most drawing between a save
    // and its restore: done only when the restore changes them.
    const bool placementChanges =
        restored.mapMode != current.mapMode || restored.windowOrigin != current.windowOrigin ||
        restored.viewportOrigin != current.viewportOrigin || restored.windowExtent != current.windowExtent ||
        restored.viewportExtent != current.viewportExtent || restored.clip != current.clip;
    // The order matters. The comparison above must come first, since `current` refers to the very
    // attributes overwritten here, and the copy must come before the resize, since `restored`
    // refers to an entry that the resize removes. The restored level goes together with the newer
    // ones: restoring level 1 of 3 leaves none.
    m_state->attributes = restored;
    saved.resize(static_cast<std::size_t>(index));
    if (placementChanges) {
        m_state->ApplyTransformAndClip();
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Lines and shapes

namespace {

// The painter set up for the pen and brush under the mix mode; null when nothing is drawn.
QPainter* ShapePainter(DcState& state, bool withBrush)
{
    QPainter* painter = state.Painter();
    if (painter == nullptr) {
        return nullptr;
    }
    const DcAttributes& a = state.attributes;
    QPen pen = a.pen;
    QBrush brush = withBrush ? a.brush : QBrush(Qt::NoBrush);
    // These two modes ignore the selected colours, so pen and brush are recoloured here and
    // painted plainly. A hollow brush stays hollow; otherwise an outline would come out as a
    // filled shape.
    if (a.mixMode == R2_BLACK || a.mixMode == R2_WHITE) {
        const QColor fixed = a.mixMode == R2_BLACK ? Qt::black : Qt::white;
        pen.setColor(fixed);
        if (brush.style() != Qt::NoBrush) {
            brush = QBrush(fixed);
        }
    }
    // Set on each call, because the painter is shared and keeps what the last drawing left in it,
    // such as the inverting mode of InvertRect.
    painter->setCompositionMode(MixComposition(a.mixMode));
    // Without antialiasing the edges fall on whole pixels, which lets Rectangle draw the same
    // outline with plain fills.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen);
    painter->setBrush(brush);
    return painter;
}

// The rectangle a 1-pixel outline runs along: its right and bottom edges lie inside.
QRect OutlineRect(const QRect& area)
{
    // Qt strokes a rectangle of width w over w + 1 columns, so a 10 by 6 area is stroked as 9 by 5
    // to stay within its own pixels. The size is held at 0 for an empty area.
    return QRect(area.topLeft(), QSize(std::max(area.width() - 1, 0), std::max(area.height() - 1, 0)));
}

// The logical area a line's ends must come near for the line to change a pixel: the clip box (the
// device without a clip) widened by the pen's reach. None under a scaling or turning transform or
// on a dense picture, where every line is drawn.
std::optional<QRect> LineReach(DcState& state)
{
    const QTransform transform = state.Transform();
    const QPaintDevice* device = state.Device();
    if (device == nullptr || transform.type() > QTransform::TxTranslate || device->devicePixelRatio() != 1.0) {
        return std::nullopt;
    }
    const std::optional<QRegion>& clip = state.EffectiveClip();
    const QRect box = clip ? clip->boundingRect() : QRect(0, 0, device->width(), device->height());
    // A pen of width 0 still draws one pixel and is counted as 1. One more pixel is added as a
    // reserve, so a pen 3 wide gives a margin of 4.
    const int margin = std::max(state.attributes.pen.width(), 1) + 1;
    // The box is in device coordinates and the lines are logical, so the shift of the transform is
    // taken off: with a shift of 20 to the right, device columns 0..99 are logical columns -20..79
    // before the margin is added.
    return box.translated(-transform.map(QPoint(0, 0))).adjusted(-margin, -margin, margin, margin);
}

// Compares the box around the line with the reach, edges included. A slanting line that passes a
// corner of the reach may be let through and drawn for nothing, but a line that crosses the reach
// is not dropped.
bool LineMayMeet(const QPoint& from, const QPoint& to, const QRect& reach)
{
    return std::min(from.x(), to.x()) <= reach.right() && std::max(from.x(), to.x()) >= reach.left() &&
           std::min(from.y(), to.y()) <= reach.bottom() && std::max(from.y(), to.y()) >= reach.top();
}

// Fills the logical rectangle with the colour through the painter of the DC, as it is set up.
void FillClipped(DcState& state, QPainter& painter, const QRect& rect, const QColor& colour)
{
    // When this answers true the fill is already done.
    if (FillNarrowInRows(state, painter, rect, colour)) {
        return;
    }
    // Under a clip of several rectangles Qt walks every row of the fill against the clip: a fill of
    // the whole picture clipped to a few strips would cost the whole picture. Each strip is filled
    // on its own instead (the clip stays, so the same pixels change).
    const std::optional<QRegion>& clip = state.EffectiveClip();
    const QTransform transform = state.Transform();
    // Just a plain shift allows this way, because each strip must go to device coordinates and
    // back without rounding. For a 100 by 100 fill under two strips 10 rows high, two fills of 100
    // by 10 touch 2000 pixels instead of walking 10000.
    if (clip && clip->rectCount() > 1 && transform.type() <= QTransform::TxTranslate) {
        const QPoint offset = transform.map(QPoint(0, 0));
        for (const QRect& part : clip->intersected(rect.translated(offset))) {
            painter.fillRect(part.translated(-offset), colour);
        }
        return;
    }
    painter.fillRect(rect, colour);
}

// One line with the painter's pen, its pixels set straight where the target allows. A plain
// straight one is filled as the rectangle of its pixels: so it costs only the strips of a clip it
// meets.
void DrawLine(DcState& state, QPainter& painter, const QPoint& from, const QPoint& to, const PlainLineTarget* target)
{
    if (target != nullptr && SetLinePixels(*target, from, to)) {
        return;
    }
    // True when exactly one of the coordinates stays the same. A line of length zero has both the
    // same, so it is not straight in this sense and is left to the painter.
    const bool straight = (from.x() == to.x()) != (from.y() == to.y());
    if (!straight || !PutsPlainPixels(state, painter)) {
        painter.drawLine(from, to);
        return;
    }
    FillClipped(state, painter, StraightLineRect(from, to), painter.pen().color());
}

} // namespace

CPoint CDC::MoveTo(int x, int y)
{
    // Only the stored position changes. LineTo and PolylineTo start from it and move it on.
    const QPoint previous = std::exchange(m_state->attributes.position, QPoint(x, y));
    return {previous.x(), previous.y()};
}

BOOL CDC::LineTo(int x, int y)
{
    const QPoint from = m_state->attributes.position;
    // The position moves before the painter is asked for, so a chain of LineTo calls goes on from
    // the right point even when there is nothing to draw on.
    m_state->attributes.position = QPoint(x, y);
    if (QPainter* painter = ShapePainter(*m_state, false); painter != nullptr) {
        const std::optional<PlainLineTarget> target = PlainLineTargetOf(*m_state, *painter);
        DrawLine(*m_state, *painter, from, QPoint(x, y), target ? &*target : nullptr);
    }
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const
{
    return {m_state->attributes.position.x(), m_state->attributes.position.y()};
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    // One point makes no line, so fewer than two are refused. The current position is neither used
    // nor moved, unlike in PolylineTo.
    if (lpPoints == nullptr || nCount < 2) {
        return FALSE;
    }
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i) {
        polygon << QPoint(lpPoints[i].x, lpPoints[i].y);
    }
    if (QPainter* painter = ShapePainter(*m_state, false); painter != nullptr) {
        // Stroked as one figure, so Qt shapes the joints between the lines.
        painter->drawPolyline(polygon);
    }
    return TRUE;
}

namespace {

// Lines from `from` through the points with the pen of the DC, set up once. One line at a time, as
// LineTo draws it: Qt strokes the joints of a polyline or of a batch of lines differently from
// lines drawn on their own.
class LineChains final
{
public:
    // Readies the painter, the reach and the pixel target once for any number of chains. The
    // object must not outlive the DcState, and nothing else may draw through the same DC while it
    // is in use, since another helper would set the shared painter up differently.
    explicit LineChains(DcState& state)
        : m_state(state), m_painter(ShapePainter(state, false)), m_reach(LineReach(state)),
          m_target(m_painter != nullptr ? PlainLineTargetOf(state, *m_painter) : std::nullopt)
    {
    }

    void Draw(QPoint from, const POINT* points, std::size_t count)
    {
        if (m_painter == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const QPoint to(points[i].x, points[i].y);
            // Without a reach, lines are not tested and go straight to drawing.
            if (!m_reach || LineMayMeet(from, to, *m_reach)) {
                DrawLine(m_state, *m_painter, from, to, m_target ? &*m_target : nullptr);
            }
            // Moves on after a skipped line as well; otherwise the next line would start from the
            // wrong point.
            from = to;
        }
    }

private:
    DcState& m_state;
    // Has to stay declared before m_target: members are initialised in the order of their
    // declaration, and the target is worked out from the painter.
    QPainter* m_painter;
    std::optional<QRect> m_reach;
    std::optional<PlainLineTarget> m_target;
};

} // namespace

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
    if (lpPoints == nullptr || nCount < 1) {
        return FALSE;
    }
    // Swapping the position gives the start of the first line and leaves the last point as the new
    // position, whether or not anything can be drawn.
    const QPoint from =
        std::exchange(m_state->attributes.position, QPoint(lpPoints[nCount - 1].x, lpPoints[nCount - 1].y));
    LineChains(*m_state).Draw(from, lpPoints, static_cast<std::size_t>(nCount));
    return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    if (lpPoints == nullptr || lpPolyPoints == nullptr || nCount < 1) {
        return FALSE;
    }
    LineChains chains(*m_state);
    const POINT* first = lpPoints;
    for (int k = 0; k < nCount; ++k) {
        // The points of the chains follow one another in one array. Counts of 3 and 2 draw two
        // lines through points 0..2 and one line through points 3..4, with none between the
        // chains. A count of 0 has to be skipped: the counts are unsigned, and 0 - 1 would wrap
        // round to a huge number of lines.
        if (lpPolyPoints[k] > 0) {
            chains.Draw(QPoint(first->x, first->y), first + 1, lpPolyPoints[k] - 1);
        }
        first += lpPolyPoints[k];
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    if (lpPoints == nullptr || nCount < 2) {
        return FALSE;
    }
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i) {
        polygon << QPoint(lpPoints[i].x, lpPoints[i].y);
    }
    if (QPainter* painter = ShapePainter(*m_state, true); painter != nullptr) {
        // With the odd-even rule, an area that the outline goes round twice stays empty, such as
        // the middle of a five-pointed star drawn in one stroke.
        painter->drawPolygon(polygon, Qt::OddEvenFill);
    }
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    const QRect area = LogicalRect(x1, y1, x2, y2);
    QPainter* painter = ShapePainter(*m_state, true);
    // An empty area is no error: nothing is drawn and the call still succeeds.
    if (painter == nullptr || area.isEmpty()) {
        return TRUE;
    }
    // The inside is filled first and without a pen. When an outline follows, the fill keeps one
    // pixel away from the edges, so under a mix mode such as XOR the outline's pixels are not
    // changed by the fill as well: a 10 by 6 area is filled as 8 by 4. Without a pen the fill
    // takes the whole area.
    if (m_state->attributes.brush.style() != Qt::NoBrush) {
        const QPen pen = painter->pen();
        painter->setPen(Qt::NoPen);
        painter->drawRect(pen.style() == Qt::NoPen ? area : area.adjusted(1, 1, -1, -1));
        painter->setPen(pen);
    }
    if (painter->pen().style() == Qt::NoPen) {
        return TRUE;
    }
    if (!PutsPlainPixels(*m_state, *painter)) {
        // The brush is taken off so that stroking the outline does not fill the inside a second
        // time.
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(OutlineRect(area));
        return TRUE;
    }
    // The same pixels as the stroked outline, as four fills: Qt strokes an outline through a clip
    // of many rectangles pixel by pixel, where a fill takes only the rectangles it meets.
    const QColor colour = painter->pen().color();
    const int right = area.left() + area.width() - 1; // the last column and row inside
    const int bottom = area.top() + area.height() - 1;
    FillClipped(*m_state, *painter, QRect(area.left(), area.top(), area.width(), 1), colour);
    FillClipped(*m_state, *painter, QRect(area.left(), bottom, area.width(), 1), colour);
    FillClipped(*m_state, *painter, QRect(area.left(), area.top(), 1, area.height()), colour);
    FillClipped(*m_state, *painter, QRect(right, area.top(), 1, area.height()), colour);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (QPainter* painter = ShapePainter(*m_state, true); painter != nullptr) {
        // The rectangle is one pixel smaller each way, since the pen also colours the column and
        // row that follow it. Fill and outline are done in one call.
        painter->drawEllipse(OutlineRect(LogicalRect(x1, y1, x2, y2)));
    }
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (QPainter* painter = ShapePainter(*m_state, true); painter != nullptr) {
        // GDI gives the full width and height of the corner ellipse, Qt wants its radii. Dividing
        // by 2.0 keeps the half of an odd size: 5 gives 2.5.
        painter->drawRoundedRect(OutlineRect(LogicalRect(x1, y1, x2, y2)), x3 / 2.0, y3 / 2.0);
    }
    return TRUE;
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

namespace {

// Angles of GDI's arc end points (counter-clockwise from the start radial to the end radial),
// in Qt's 1/16 degree units.
std::pair<int, int> ArcAngles(const QRect& box, int x3, int y3, int x4, int y4)
{
    // The end points need not lie on the curve: they only give directions from the centre. Y is
    // negated because it grows downwards while the angles run counter-clockwise, and the factors
    // of width and height undo the stretch of the ellipse. In a box 200 by 100 centred on (100,
    // 50), the point (200, 0) gives atan2(10000, 10000), 45 degrees, where the plain direction
    // would give about 26.6.
    const QPointF centre = QRectF(box).center();
    const auto angleOf = [&](int x, int y) {
        return std::atan2(-(y - centre.y()) * box.width(), (x - centre.x()) * box.height()) * 180.0 / std::numbers::pi;
    };
    const double start = angleOf(x3, y3);
    double span = angleOf(x4, y4) - start;
    // The way round is counter-clockwise, so the span must be positive: from 90 to 0 degrees gives
    // -90 and becomes 270, which is 4320 in sixteenths. Two equal directions give 0 and become
    // 360, the whole ellipse.
    if (span <= 0) {
        span += 360.0;
    }
    return {static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16))};
}

} // namespace

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRect box = OutlineRect(LogicalRect(x1, y1, x2, y2));
    // An arc encloses nothing, so the painter is set up without the brush. Pie shares the angles
    // and takes the brush to fill its slice.
    if (QPainter* painter = ShapePainter(*m_state, false); painter != nullptr) {
        const auto [start, span] = ArcAngles(box, x3, y3, x4, y4);
        painter->drawArc(box, start, span);
    }
    return TRUE;
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRect box = OutlineRect(LogicalRect(x1, y1, x2, y2));
    if (QPainter* painter = ShapePainter(*m_state, true); painter != nullptr) {
        const auto [start, span] = ArcAngles(box, x3, y3, x4, y4);
        painter->drawPie(box, start, span);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Fills

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    const BrushData* data = pBrush != nullptr ? BrushDataOf(*pBrush) : nullptr;
    QPainter* painter = m_state->FillPainter();
    if (painter != nullptr && data != nullptr && lpRect != nullptr) {
        // The brush is the one passed in, and the brush selected into the DC is left alone. No
        // outline is drawn, so the fill takes in the edge pixels.
        painter->fillRect(LogicalRect(*lpRect), data->brush);
    }
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // The colour stays behind as the DC's background colour, even when nothing can be painted.
    // Callers that must not change it save and restore it, as Draw3dRect and DrawEdge do.
    SetBkColor(clr);
    QPainter* painter = m_state->FillPainter();
    if (painter != nullptr && lpRect != nullptr) {
        FillClipped(*m_state, *painter, LogicalRect(*lpRect), ToQColor(clr));
    }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // A negative width or height reaches to the left or upwards, since LogicalRect sorts the
    // corners: x 10 with cx -4 fills columns 6..9.
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect == nullptr) {
        return;
    }
    const CRect rect(*lpRect);
    // Refused here because LogicalRect would turn a reversed rectangle the right way round and the
    // edges would be painted after all.
    if (rect.IsRectEmpty()) {
        return;
    }
    const RECT edges[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                          {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + 1, rect.bottom},
                          {rect.right - 1, rect.top, rect.right, rect.bottom}};
    for (const RECT& edge : edges) {
        FillRect(&edge, pBrush);
    }
}

void CDC::InvertRect(LPCRECT lpRect)
{
    QPainter* painter = m_state->Painter();
    if (painter != nullptr && lpRect != nullptr) {
        // This mode flips what is on the target and takes no notice of the source colour, so the
        // black below only says which pixels to touch. A second call with the same rectangle
        // brings the first picture back.
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        painter->fillRect(LogicalRect(*lpRect), Qt::black);
    }
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The fills below overwrite the background colour, so it is kept here and put back at the end.
    const COLORREF back = GetBkColor();
    // The top and left edges stop one pixel short, which leaves the top right and bottom left
    // corners to the other colour. For 10 by 6 the top is 9 wide and the left 5 high, while the
    // right and bottom edges run the full 6 and 10.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
    SetBkColor(back);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    QPainter* painter = m_state->Painter();
    if (painter == nullptr || lpRect == nullptr) {
        return;
    }
    QPen dots(Qt::white);
    // A cosmetic pen stays one pixel wide whatever the transform.
    dots.setCosmetic(true);
    dots.setStyle(Qt::DotLine);
    // XOR with white flips the dotted pixels, so drawing the same rectangle again takes the focus
    // mark away without repainting what lies under it.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->setPen(dots);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(OutlineRect(LogicalRect(*lpRect)));
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    // Works on a copy, so the caller's rectangle does not shrink along with the rings.
    CRect rect(*lpRect);
    // Draws one ring and then shrinks the rectangle by a pixel on all four sides, also on those
    // whose flag is not set, so the next ring lies inside this one. For 0,0,20,10 the outer ring
    // runs along that edge and the inner one along 1,1,19,9. Bottom and right come last and so
    // take the corners they share with the other two sides.
    const auto drawPart = [&](COLORREF topLeft, COLORREF bottomRight) {
        const COLORREF back = GetBkColor();
        if ((nFlags & BF_TOP) != 0) {
            FillSolidRect(rect.left, rect.top, rect.Width(), 1, topLeft);
        }
        if ((nFlags & BF_LEFT) != 0) {
            FillSolidRect(rect.left, rect.top, 1, rect.Height(), topLeft);
        }
        if ((nFlags & BF_BOTTOM) != 0) {
            FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, bottomRight);
        }
        if ((nFlags & BF_RIGHT) != 0) {
            FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), bottomRight);
        }
        SetBkColor(back);
        rect.DeflateRect(1, 1);
    };
    // A raised ring is light at the top left and dark at the bottom right, a sunken one the other
    // way round. When both flags are given, raised wins.
    if ((nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0) {
        const bool raised = (nEdge & BDR_RAISEDOUTER) != 0;
        drawPart(GetSysColor(raised ? COLOR_3DLIGHT : COLOR_3DSHADOW),
                 GetSysColor(raised ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT));
    }
    // Without an outer ring the rectangle has not been shrunk yet, so the inner ring then runs
    // along the outside edge.
    if ((nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0) {
        const bool raised = (nEdge & BDR_RAISEDINNER) != 0;
        drawPart(GetSysColor(raised ? COLOR_3DHIGHLIGHT : COLOR_3DDKSHADOW),
                 GetSysColor(raised ? COLOR_3DSHADOW : COLOR_3DLIGHT));
    }
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    const RgnData* region = pRgn != nullptr ? RgnDataOf(*pRgn) : nullptr;
    const BrushData* brush = pBrush != nullptr ? BrushDataOf(*pBrush) : nullptr;
    QPainter* painter = m_state->FillPainter();
    if (painter == nullptr || region == nullptr || brush == nullptr) {
        return FALSE;
    }
    // The region's rectangles are filled as logical ones, just as FillRect does it, while
    // SelectClipRgn takes a region in device coordinates. The rectangles of a QRegion do not
    // overlap, so a pixel is painted once.
    for (const QRect& rect : region->region) {
        painter->fillRect(rect, brush->brush);
    }
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    const RgnData* region = pRgn != nullptr ? RgnDataOf(*pRgn) : nullptr;
    const BrushData* brush = pBrush != nullptr ? BrushDataOf(*pBrush) : nullptr;
    QPainter* painter = m_state->FillPainter();
    if (painter == nullptr || region == nullptr || brush == nullptr) {
        return FALSE;
    }
    // The frame is the region less the region shrunk by the frame's width and height.
    const QRegion inner = region->region.translated(nWidth, 0)
                              .intersected(region->region.translated(-nWidth, 0))
                              .intersected(region->region.translated(0, nHeight))
                              .intersected(region->region.translated(0, -nHeight));
    // A 10 by 10 region at 0..9 with a width of 2 and a height of 1 keeps columns 2..7 and rows
    // 1..8 as its inside. What is painted here is the rest, two pixels wide at the sides and one
    // high at the top and bottom.
    for (const QRect& rect : region->region.subtracted(inner)) {
        painter->fillRect(rect, brush->brush);
    }
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    // Takes the selected brush object and not the copied QBrush, so with no object selected
    // FillRgn answers FALSE and paints nothing.
    return FillRgn(pRgn, m_state->attributes.brushObject);
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    const RgnData* region = pRgn != nullptr ? RgnDataOf(*pRgn) : nullptr;
    QPainter* painter = m_state->Painter();
    if (painter == nullptr || region == nullptr) {
        return FALSE;
    }
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    // Flipping rectangle by rectangle works because they do not overlap: a pixel met twice would
    // be flipped back.
    for (const QRect& rect : region->region) {
        painter->fillRect(rect, Qt::black);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    if (QPainter* painter = m_state->Painter(); painter != nullptr) {
        // The pixel is replaced and not blended, and the DC's mix mode plays no part.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(QRect(x, y, 1, 1), ToQColor(crColor));
    }
    // The colour asked for is answered even when the clip hides the point or there is nothing to
    // paint on.
    return crColor;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const QImage* image = m_state->Image();
    // Pixels can be read back only from a DC that has an image. Otherwise, and for points outside
    // the image or the clip, the answer is CLR_INVALID.
    if (image == nullptr) {
        return CLR_INVALID;
    }
    const QPoint device = m_state->Transform().map(QPoint(x, y));
    const std::optional<QRegion>& clip = m_state->EffectiveClip();
    // A dense image holds more pixels than device units: at a ratio of 2 the device point (3, 2)
    // is read at pixel (6, 4). The clip is in device units, so it is tested with the unscaled
    // point.
    const qreal ratio = image->devicePixelRatio();
    const QPoint pixel(static_cast<int>(std::floor(device.x() * ratio)),
                       static_cast<int>(std::floor(device.y() * ratio)));
    if (!image->rect().contains(pixel) || (clip && !clip->contains(device))) {
        return CLR_INVALID;
    }
    return ToColorRef(image->pixel(pixel));
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {

QFontMetrics MetricsOf(const DcState& state)
{
    if (state.PictureDue()) {
        // Text measures by the device's resolution only: an image made now has the one the
        // picture will have, so measuring makes none of the picture's pixels.
        const QImage resolution(1, 1, QImage::Format_RGB32);
        return QFontMetrics(state.attributes.font, &resolution);
    }
    QPaintDevice* device = state.Device();
    return device != nullptr ? QFontMetrics(state.attributes.font, device) : QFontMetrics(state.attributes.font);
}

// Sets the painter up from the DC's text colour and font, again for each text because shapes and
// blits leave other settings in it. The pen here carries the text colour; the DC's own pen comes
// back when ShapePainter next runs.
QPainter* TextPainter(DcState& state)
{
    QPainter* painter = state.Painter();
    if (painter != nullptr) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setFont(state.attributes.font);
        painter->setPen(ToQColor(state.attributes.textColour));
        painter->setBrush(Qt::NoBrush);
    }
    return painter;
}

} // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    // A negative count becomes 0 and draws no characters. It does not mean a terminated string as
    // it does for DrawText.
    return ExtTextOut(x, y, 0, nullptr, lpszString, static_cast<UINT>(std::max(nCount, 0)), nullptr);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str.GetString(), str.GetLength());
}

// Measures the text, finds its left edge and baseline from the alignment flags, paints the
// backgrounds and then the text. The array of character widths is ignored, so the spacing is the
// font's own.
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     const int* /*lpDxWidths*/)
{
    const QString text =
        lpszString != nullptr ? QString::fromWCharArray(lpszString, static_cast<qsizetype>(nCount)) : QString();
    const QFontMetrics metrics = MetricsOf(*m_state);
    const UINT align = m_state->attributes.textAlign;
    const int width = metrics.horizontalAdvance(text);
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, so it has to be tested first and against its whole
    // mask; otherwise centred text would be taken for right-aligned. TA_BASELINE contains
    // TA_BOTTOM in the same way.
    if ((align & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
    } else if ((align & TA_RIGHT) != 0) {
        left = x - width;
    }
    // By default y is the top of the text cell, while Qt draws from the baseline. With an ascent
    // of 12, a descent of 4 and y at 100, the baseline is 112; with TA_BOTTOM it is 96, and with
    // TA_BASELINE 100.
    int baseline = y + metrics.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE) {
        baseline = y;
    } else if ((align & TA_BOTTOM) != 0) {
        baseline = y - metrics.descent();
    }
    QPainter* painter = TextPainter(*m_state);
    // Text without a painter still counts as done.
    if (painter == nullptr) {
        return TRUE;
    }
    const QRect cell(left, baseline - metrics.ascent(), width, metrics.height());
    if (lpRect != nullptr && (nOptions & ETO_OPAQUE) != 0) {
        painter->fillRect(LogicalRect(*lpRect), ToQColor(m_state->attributes.backColour));
    }
    if (m_state->attributes.backMode == OPAQUE && !text.isEmpty()) {
        painter->fillRect(cell, ToQColor(m_state->attributes.backColour));
    }
    // The clip and the rotation below hold for this one string, and the restore takes both off
    // again.
    painter->save();
    if (lpRect != nullptr && (nOptions & ETO_CLIPPED) != 0) {
        // Set before the rotation, so the clipping rectangle stays upright while the text turns.
        painter->setClipRect(LogicalRect(*lpRect), Qt::IntersectClip);
    }
    const LONG escapement = m_state->attributes.logFont.lfEscapement;
    // The escapement is in tenths of a degree counter-clockwise and Qt turns clockwise in degrees,
    // hence the sign and the division: 900 becomes -90. Shifting to (x, y) and back makes the text
    // turn about its reference point instead of the origin.
    if (escapement != 0) {
        painter->translate(x, y);
        painter->rotate(-escapement / 10.0);
        painter->translate(-x, -y);
    }
    painter->drawText(QPoint(left, baseline), text);
    painter->restore();
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int* lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()), lpDxWidths);
}

namespace {

// The top of a single line in the rectangle by the vertical alignment of the format.
int SingleLineTop(const CRect& rect, UINT format, int lineHeight)
{
    // Centring wins over DT_BOTTOM when both are set. In a rectangle 20 high, a line of 16 starts
    // 2 below the top; a line taller than the rectangle starts above it, so it sticks out at both
    // ends.
    if ((format & DT_VCENTER) != 0) {
        return rect.top + (rect.Height() - lineHeight) / 2;
    }
    if ((format & DT_BOTTOM) != 0) {
        return rect.bottom - lineHeight;
    }
    return rect.top;
}

// The left of a line `width` pixels wide in the rectangle by the horizontal alignment of the format.
int LineLeft(const CRect& rect, UINT format, int width)
{
    if ((format & DT_CENTER) != 0) {
        return rect.left + (rect.Width() - width) / 2;
    }
    if ((format & DT_RIGHT) != 0) {
        return rect.right - width;
    }
    return rect.left;
}

// A line moved down by its alignment is answered as the distance from the rectangle's top to the
// bottom of the line: 16 high and centred in 40, it starts at 12 and gives 28. Otherwise the
// answer is just the height of the text.
int DrawTextHeight(const CRect& rect, UINT format, int top, int textHeight)
{
    const bool placed = (format & (DT_VCENTER | DT_BOTTOM)) != 0 && (format & DT_SINGLELINE) != 0;
    return placed ? top - rect.top + textHeight : textHeight;
}

// One line of plain text through the line cache: the same pixels as the general layout, without
// laying the text out again, and without a clip when the glyphs' ink lies inside the rectangle.
int DrawPlainSingleLine(DcState& state, const QString& text, const CRect& rect, UINT format, bool stamped = false)
{
    QPaintDevice* device = state.Device();
    const QFont& font = state.attributes.font;
    const int lineHeight = SingleLineCache::LineHeight(font, device, format);
    const int top = SingleLineTop(rect, format, lineHeight);
    const bool clipped = (format & DT_NOCLIP) == 0;
    const QRect bounds(rect.left, rect.top, rect.Width(), rect.Height());
    // A kept stamp goes on without setting the painter up for text.
    if (stamped) {
        // The kept width places the stamp without measuring the text again. A stamp is put down
        // unclipped, so its ink must lie inside the rectangle unless DT_NOCLIP is set. When none
        // is found, or it cannot be put, the usual way below goes on.
        if (const std::optional<FoundText> found = TextStamps::Find(state, text)) {
            const QPoint origin(LineLeft(rect, format, found->kept->width), top);
            const bool inside = !clipped || bounds.contains(found->kept->ink.translated(origin));
            if (inside && TextStamps::Put(state, *found, origin)) {
                return DrawTextHeight(rect, format, top, lineHeight);
            }
        }
    }
    QPainter* painter = TextPainter(state);
    if (painter == nullptr) {
        return lineHeight;
    }
    const SingleLine& line = SingleLineCache::Line(font, device, text, format, rect.Width());
    const int left = LineLeft(rect, format, line.width);
    // The background covers the width of the text and not the whole rectangle, and it has to go
    // down before the glyphs.
    if (state.attributes.backMode == OPAQUE && line.width > 0) {
        const QRect band(left, top, line.width, lineHeight);
        painter->fillRect(clipped ? band & bounds : band, ToQColor(state.attributes.backColour));
    }
    // An empty text has no glyphs to draw, but its line height is still answered.
    if (text.isEmpty()) {
        return DrawTextHeight(rect, format, top, lineHeight);
    }
    // The test uses the ink and not the line's box, because a slanted or overhanging glyph may
    // reach past its box. Saving, clipping and restoring the painter are spared when nothing
    // sticks out.
    const bool clip = clipped && !bounds.contains(line.ink.translated(left, top));
    // A stamp is made only from a line that needs no clip, since a cut one would be wrong in
    // another place.
    if (stamped && !clip && TextStamps::Draw(state, *painter, line, text, QPoint(left, top))) {
        return DrawTextHeight(rect, format, top, lineHeight);
    }
    if (clip) {
        painter->save();
        painter->setClipRect(bounds, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : line.glyphs) {
        painter->drawGlyphRun(QPointF(left, top), run);
    }
    if (clip) {
        painter->restore();
    }
    return DrawTextHeight(rect, format, top, lineHeight);
}

} // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (lpszString == nullptr || lpRect == nullptr) {
        return 0;
    }
    // A negative count means that the string ends at its terminating zero.
    const QString text = nCount < 0 ? QString::fromWCharArray(lpszString) : QString::fromWCharArray(lpszString, nCount);
    // The caller's RECT is used in place as a CRect, which adds no data to it, so DT_CALCRECT
    // below can write the result straight back.
    CRect& rect = *static_cast<CRect*>(lpRect);
    if (IsPlainSingleLine(nFormat, text)) {
        return DrawPlainSingleLine(*m_state, text, rect, nFormat);
    }
    const TextLayout layout(MetricsOf(*m_state), nFormat);
    const std::vector<TextLine> lines = layout.LayOut(text, rect.Width());
    const int lineHeight = layout.LineHeight();
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    if ((nFormat & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const TextLine& line : lines) {
            widest = std::max(widest, line.width);
        }
        rect.right = rect.left + widest;
        rect.bottom = rect.top + textHeight;
        return textHeight;
    }
    // Vertical alignment counts for DT_SINGLELINE alone. Other text starts at the top of the
    // rectangle.
    const int top = (nFormat & DT_SINGLELINE) != 0 ? SingleLineTop(rect, nFormat, lineHeight) : rect.top;
    QPainter* painter = TextPainter(*m_state);
    if (painter == nullptr) {
        return textHeight;
    }
    // Saved so that the rectangle's clip ends with this text and does not narrow what the DC draws
    // next.
    painter->save();
    if ((nFormat & DT_NOCLIP) == 0) {
        painter->setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), Qt::IntersectClip);
    }
    int lineTop = top;
    for (const TextLine& line : lines) {
        const int left = LineLeft(rect, nFormat, line.width);
        const QRect box(left, lineTop, std::max(line.width, 1), lineHeight);
        if (m_state->attributes.backMode == OPAQUE && line.width > 0) {
            painter->fillRect(QRect(left, lineTop, line.width, lineHeight), ToQColor(m_state->attributes.backColour));
        }
        // Only the rectangle clips: glyphs of a fallback font may stand taller than the line.
        painter->drawText(box.adjusted(0, 0, 1, 0), layout.DrawFlags() | Qt::TextDontClip, line.text);
        lineTop += lineHeight;
    }
    painter->restore();
    return DrawTextHeight(rect, nFormat, top, textHeight);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

int CDC::DrawRepeatedText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    const QString text = QString::fromWCharArray(str.GetString(), str.GetLength());
    // An elided line depends on its rectangle's width, which a stamp does not follow; an opaque
    // background is not the one a stamp lay on.
    const bool stamped = (nFormat & DT_END_ELLIPSIS) == 0 && m_state->attributes.backMode != OPAQUE;
    // DrawText takes over whatever a stamp cannot serve, including a null rectangle, for which it
    // answers 0.
    if (lpRect == nullptr || !IsPlainSingleLine(nFormat, text) || !stamped) {
        return DrawText(str, lpRect, nFormat);
    }
    return DrawPlainSingleLine(*m_state, text, *static_cast<CRect*>(lpRect), nFormat, true);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    // A missing string or a negative count measures as empty: width 0, but still the height of the
    // font.
    QString text = lpszString != nullptr ? QString::fromWCharArray(lpszString, std::max(nCount, 0)) : QString();
    // On a device of its own (not a picture's stand-in resolution) a measured width is kept.
    const QPaintDevice* device = m_state->PictureDue() ? nullptr : m_state->Device();
    if (device == nullptr) {
        const QFontMetrics metrics = MetricsOf(*m_state);
        return {metrics.horizontalAdvance(text), metrics.height()};
    }
    TextWidthMemo& memo = TextWidthMemo::OfThisThread();
    // The same font and text come out at other widths on a device of another resolution, so both
    // resolutions belong to the key. The text is moved into it, which is why the measuring below
    // reads key.text.
    TextWidthMemo::Key key{m_state->attributes.font, device->logicalDpiX(), device->logicalDpiY(), std::move(text)};
    if (const std::optional<QSize> kept = memo.Find(key))
        return {kept->width(), kept->height()};
    const QFontMetrics metrics = MetricsOf(*m_state);
    const QSize size(metrics.horizontalAdvance(key.text), metrics.height());
    memo.Keep(key, size);
    return {size.width(), size.height()};
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

int CDC::GetTextFitCount(const CString& str, int maxExtent) const
{
    const QString text = QString::fromWCharArray(str.GetString(), str.GetLength());
    // Nothing fits into a negative width, and an empty text needs no layout.
    if (text.isEmpty() || maxExtent < 0)
        return 0;
    // One layout of the whole text as a single line: the shaped advances give the fit without
    // measuring every start of the text.
    const QImage resolution(1, 1, QImage::Format_RGB32);
    const QPaintDevice* device = m_state->PictureDue() ? &resolution : m_state->Device();
    QTextLayout layout(text, m_state->attributes.font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a text is likely to be, so the line's width sets no limit of its own and only
    // maxExtent decides.
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    // This finds the nearest boundary between characters, which may lie past the limit. With three
    // characters 10 wide and a limit of 17 it gives 2, at 20; the loop below steps back to 1, at
    // 10.
    int fit = line.xToCursor(maxExtent, QTextLine::CursorBetweenCharacters);
    while (fit > 0 && line.cursorToX(fit) > maxExtent)
        fit = layout.previousCursorPosition(fit);
    // Goes forward as long as the next boundary still fits. At the end of the text the next
    // position no longer grows, which ends the loop. Cursor positions are used so that a combined
    // character is not cut in two.
    for (int next = layout.nextCursorPosition(fit); next > fit && line.cursorToX(next) <= maxExtent;
         next = layout.nextCursorPosition(fit))
        fit = next;
    // The fit counts the string's own characters (a character outside the basic plane is two).
    return std::min(fit, str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    if (lpMetrics == nullptr) {
        return FALSE;
    }
    const QFontMetrics metrics = MetricsOf(*m_state);
    const QFont& font = m_state->attributes.font;
    // Fields not set here keep what the caller put into them.
    lpMetrics->tmHeight = metrics.height();
    lpMetrics->tmAscent = metrics.ascent();
    lpMetrics->tmDescent = metrics.descent();
    // The part of the line height beyond the font's nominal size: a height of 16 at a pixel size
    // of 13 gives 3. Qt may report a negative leading for some fonts, so the external one below is
    // held at 0.
    lpMetrics->tmInternalLeading = std::max(metrics.height() - std::max(font.pixelSize(), 0), 0);
    lpMetrics->tmExternalLeading = std::max(metrics.leading(), 0);
    lpMetrics->tmAveCharWidth = metrics.averageCharWidth();
    lpMetrics->tmMaxCharWidth = metrics.maxWidth();
    lpMetrics->tmWeight = font.weight();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Block transfers

namespace {

// The source's pixels: the image and the device rectangle of a logical source rectangle.
struct BlitSource
{
    // Borrowed from the source DC, so it is good only while that DC keeps its picture. Null means
    // there is nothing to copy, and the callers answer FALSE.
    const QImage* image = nullptr;
    QRect rect;
};

BlitSource SourceOf(CDC* source, int x, int y, int width, int height)
{
    if (source == nullptr || source->State().Image() == nullptr) {
        return {};
    }
    const QImage* image = source->State().Image();
    // The source rectangle goes through the source DC's own transform, not that of the DC drawn
    // on.
    const QRect device = source->State().Transform().mapRect(QRect(x, y, width, height));
    // The result is in image pixels: at a ratio of 2, a 20 by 10 area at (10, 5) is read as 40 by
    // 20 at (20, 10).
    const qreal ratio = image->devicePixelRatio();
    if (ratio == 1.0) {
        return {image, device};
    }
    // A dense picture holds more pixels than the area it covers.
    return {image, QRectF(QPointF(device.topLeft()) * ratio, QSizeF(device.size()) * ratio).toRect()};
}

// Mode, smoothing and opacity are all set, because the shared painter may still hold those of an
// earlier transfer.
QPainter* BlitPainter(DcState& state, QPainter::CompositionMode mode, bool smooth)
{
    QPainter* painter = state.Painter();
    if (painter != nullptr) {
        painter->setCompositionMode(mode);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter->setOpacity(1.0);
    }
    return painter;
}

// The 32-bit picture's pixels read in place as premultiplied ARGB (their fourth byte as alpha).
QImage PremultipliedView(const QImage& picture)
{
    // No pixels are copied and the view does not own them, so it must be used up before the
    // picture changes or goes.
    return QImage(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied);
}

// These operations use just the brush, a fixed colour or the target itself. They are sorted out
// before the source is looked at, so for them the source DC may be null.
bool FillsWithoutSource(DWORD rop)
{
    return rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT;
}

} // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (FillsWithoutSource(dwRop)) {
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    }
    return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    if (FillsWithoutSource(dwRop)) {
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    }
    const BlitSource source = SourceOf(pSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight);
    // A missing source is a failure, while a missing painter below is not: there is then merely
    // nothing to draw on.
    if (source.image == nullptr) {
        return FALSE;
    }
    QPainter* painter = BlitPainter(*m_state, BlitComposition(dwRop), m_state->attributes.stretchMode == HALFTONE);
    if (painter == nullptr) {
        return TRUE;
    }
    const QRect target(x, y, nWidth, nHeight);
    // Source and target are the same picture, as when a window scrolls its content. Painting
    // straight from it would read pixels already overwritten wherever the two areas overlap, so
    // the pixels are either moved by MoveWithinRows, which needs equal sizes, or copied out first.
    if (source.image == m_state->Image()) {
        if (source.rect.size() == target.size() && MoveWithinRows(*m_state, *painter, target, source.rect)) {
            return TRUE;
        }
        painter->drawImage(target, source.image->copy(source.rect)); // overlapping copy
        return TRUE;
    }
    // An unscaled copy under a clip of several rectangles (a paint region of strips) copies just
    // those rectangles.
    const std::optional<QRegion>& clip = m_state->EffectiveClip();
    const QTransform transform = m_state->Transform();
    const QImage* destination = m_state->Image();
    // All these conditions together make one source pixel fall on exactly one target pixel, so a
    // strip of the clip can be matched to its part of the source by a plain shift.
    if (clip && clip->rectCount() > 1 && transform.type() <= QTransform::TxTranslate && destination != nullptr &&
        destination->devicePixelRatio() == 1.0 && source.rect.size() == target.size()) {
        const QPoint offset = transform.map(QPoint(0, 0));
        DrawImagePartIn(*painter, *clip, offset, target, *source.image, source.rect);
        return TRUE;
    }
    DrawImagePart(*painter, target, *source.image, source.rect);
    return TRUE;
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    const BlitSource source = SourceOf(pSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight);
    if (source.image == nullptr) {
        return FALSE;
    }
    // Smoothing stays off: scaling would otherwise mix transparent pixels with their neighbours
    // and blur the edge of the cut-out.
    QPainter* painter = BlitPainter(*m_state, QPainter::CompositionMode_SourceOver, false);
    if (painter != nullptr) {
        // The colour is keyed out at the source's own size, before any scaling, so the comparison
        // sees the original pixels. The copy also allows a DC to be its own source.
        painter->drawImage(QRect(xDest, yDest, nDestWidth, nDestHeight),
                           KeyedOut(source.image->copy(source.rect), clrTransparent));
    }
    return TRUE;
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    const BlitSource source = SourceOf(pSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight);
    if (source.image == nullptr) {
        return FALSE;
    }
    QPainter* painter = BlitPainter(*m_state, QPainter::CompositionMode_SourceOver, true);
    if (painter == nullptr) {
        return TRUE;
    }
    const QRect target(xDest, yDest, nDestWidth, nDestHeight);
    // A 32-bit bitmap whose fourth byte the caller filled with premultiplied alpha is read as such.
    const bool alphaInFourthByte = (blend.AlphaFormat & AC_SRC_ALPHA) != 0 && !source.image->hasAlphaChannel();
    // The constant alpha works on top of the alpha of the pixels: 255 leaves them as they are and
    // 128 gives about half.
    painter->setOpacity(blend.SourceConstantAlpha / 255.0);
    // Reading in place is possible only for another picture than the one drawn on, taken whole and
    // with 32 bits a pixel. Other sources go through a copy of their part, which also makes
    // overlapping areas harmless.
    if (source.image != m_state->Image() && source.rect == source.image->rect() && source.image->depth() == 32) {
        // A whole picture (a PNG drawn into a window, say) is read in place, never copied.
        const QImage whole = alphaInFourthByte ? PremultipliedView(*source.image) : *source.image;
        painter->drawImage(target, whole);
    } else {
        QImage part = source.image->copy(source.rect);
        if (alphaInFourthByte) {
            // The bytes stay as they are and only their meaning changes. Converting the format
            // instead would treat the picture as opaque and lose the alpha.
            part.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        }
        painter->drawImage(target, part);
    }
    // Put back at once, because the helpers for shapes and text do not set the opacity and would
    // paint faintly.
    painter->setOpacity(1.0);
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    QPainter* painter = m_state->Painter();
    if (painter == nullptr) {
        return TRUE;
    }
    // Negative sizes are allowed, since LogicalRect sorts the corners: x 10 with a width of -4
    // covers columns 6..9.
    const QRect area = LogicalRect(x, y, x + nWidth, y + nHeight);
    switch (dwRop) {
    case BLACKNESS:
    case WHITENESS:
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(area, dwRop == BLACKNESS ? Qt::black : Qt::white);
        break;
    case DSTINVERT:
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        painter->fillRect(area, Qt::black);
        break;
    // PATCOPY, and any operation without a case, paints with the DC's brush. SourceOver leaves the
    // target visible between the lines of a hatched brush.
    default:
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->fillRect(area, m_state->attributes.brush);
        break;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Device capabilities and printing

int CDC::GetDeviceCaps(int nIndex) const
{
    const QPaintDevice* device = m_state->Device();
    const bool printer = m_state->Target() == DcTarget::Printer;
    // Only a printer answers its real resolution. Other devices count as 96 dots an inch whatever
    // Qt reports, and the millimetres below follow from that.
    const int dpiX = printer && device != nullptr ? device->logicalDpiX() : 96;
    const int dpiY = printer && device != nullptr ? device->logicalDpiY() : 96;
    const int width = device != nullptr ? device->width() : 0;
    const int height = device != nullptr ? device->height() : 0;
    // Null for anything but a QPrinter. Sheet and page are then both the whole device, so the
    // margins come out as 0.
    const auto* paper = dynamic_cast<const QPrinter*>(printer ? device : nullptr);
    const QRect sheet =
        paper != nullptr ? paper->paperRect(QPrinter::DevicePixel).toRect() : QRect(0, 0, width, height);
    const QRect page = paper != nullptr ? paper->pageRect(QPrinter::DevicePixel).toRect() : sheet;
    switch (nIndex) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case PHYSICALWIDTH:
        return sheet.width();
    case PHYSICALHEIGHT:
        return sheet.height();
    case PHYSICALOFFSETX:
        // The distance from the sheet's edge to the printable area: with the sheet at 0 and the
        // page starting at 100, it is 100.
        return page.left() - sheet.left();
    case PHYSICALOFFSETY:
        return page.top() - sheet.top();
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case BITSPIXEL:
        return 32;
    case HORZSIZE:
        // Dots to millimetres at 25.4 to the inch: 1920 dots at 96 to the inch give 508.
        return static_cast<int>(std::lround(width * 25.4 / dpiX));
    case VERTSIZE:
        return static_cast<int>(std::lround(height * 25.4 / dpiY));
    default:
        return 0;
    }
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    auto* printer = dynamic_cast<QPrinter*>(m_state->Printer());
    // The name can be set only until the document starts, since the print job takes it at that
    // point. A null name leaves the printer's own.
    if (printer != nullptr && lpszDocName != nullptr && !m_state->DocumentStarted()) {
        printer->setDocName(QString::fromWCharArray(lpszDocName));
    }
    // Success is a plain 1 and not the number of a print job.
    return m_state->BeginDocument() ? 1 : SP_ERROR;
}

int CDC::StartPage()
{
    return m_state->BeginPage() ? 1 : SP_ERROR;
}

int CDC::EndPage()
{
    return m_state->EndPage() ? 1 : SP_ERROR;
}

int CDC::EndDoc()
{
    // Ending needs a document that was started, and a second EndDoc answers SP_ERROR once the
    // first has closed it. AbortDoc makes no such test and answers 1 each time.
    if (!m_state->DocumentStarted()) {
        return SP_ERROR;
    }
    m_state->EndDocument();
    return 1;
}

int CDC::AbortDoc()
{
    m_state->AbortDocument();
    return 1;
}

BOOL CDC::IsPrinting() const
{
    return m_state->Target() == DcTarget::Printer ? TRUE : FALSE;
}
