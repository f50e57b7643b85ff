/*
 * Implements GDI region calls on top of QRegion. Creation functions build a region object and give
 * it to the wrapper through TakeNew; the other operations look that object up and change or query
 * it in place. GDI rectangles exclude their right and bottom edges while QRect's corners are
 * inclusive, so coordinates are converted on the way in and back on the way out. A wrapper without
 * a region yields ERROR_REGION, FALSE or no action.
 */
#include "platform/gui/Rgn.h"

#include "platform/gui/GdiData.h"

#include <QPainterPath>
#include <QPolygon>

using namespace pxr9::gui::detail;

namespace {

// Takes one off the right and bottom: (0, 0, 10, 5) becomes corners (0, 0) and (9, 4), which is 10
// wide and 5 high.
QRect ToQRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized();
}

// A region made of one rectangle is simple; two separate rectangles, or an ellipse split into
// several, are complex.
int RegionKind(const QRegion& region)
{
    if (region.isEmpty()) {
        return NULLREGION;
    }
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::unique_ptr<RgnData> MakeRegion(QRegion region)
{
    auto data = std::make_unique<RgnData>();
    data->region = std::move(region);
    return data;
}

} // namespace

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    // A rectangle without width or height gives an existing but empty region, not a missing one,
    // so it can still be a CombineRgn target.
    return TakeNew(MakeRegion(x2 > x1 && y2 > y1 ? QRegion(ToQRect(x1, y1, x2, y2)) : QRegion()));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return lpRect != nullptr ? CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return TakeNew(MakeRegion(QRegion(ToQRect(x1, y1, x2, y2), QRegion::Ellipse)));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return lpRect != nullptr ? CreateEllipticRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    QPainterPath path;
    // GDI passes the full width and height of the corner ellipse, Qt wants radii: 20 and 10 become
    // 10 and 5.
    path.addRoundedRect(QRectF(ToQRect(x1, y1, x2, y2)), x3 / 2.0, y3 / 2.0);
    return TakeNew(MakeRegion(QRegion(path.toFillPolygon().toPolygon())));
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    // A count of zero or less skips the loop and gives an empty region; otherwise lpPoints must
    // hold nCount points.
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i) {
        polygon << QPoint(lpPoints[i].x, lpPoints[i].y);
    }
    constexpr int kWinding = 2;
    return TakeNew(MakeRegion(QRegion(polygon, nMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill)));
}

// The result goes into this object's existing region, so one must have been created first. The
// target may also be a source, since the QRegion operations build a new value before the
// assignment. Combining (0, 0, 10, 10) and (20, 0, 30, 10) gives COMPLEXREGION with RGN_OR and
// NULLREGION with RGN_AND.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    RgnData* target = RgnDataOf(*this);
    const RgnData* first = pRgn1 != nullptr ? RgnDataOf(*pRgn1) : nullptr;
    const RgnData* second = pRgn2 != nullptr ? RgnDataOf(*pRgn2) : nullptr;
    // Only RGN_COPY may leave out the second region. All checks come before the switch, so a
    // failed call leaves the target unchanged.
    if (target == nullptr || first == nullptr || (nCombineMode != RGN_COPY && second == nullptr)) {
        return ERROR_REGION;
    }
    switch (nCombineMode) {
    case RGN_AND:
        target->region = first->region.intersected(second->region);
        break;
    case RGN_OR:
        target->region = first->region.united(second->region);
        break;
    case RGN_XOR:
        target->region = first->region.xored(second->region);
        break;
    case RGN_DIFF:
        target->region = first->region.subtracted(second->region);
        break;
    case RGN_COPY:
        target->region = first->region;
        break;
    default:
        return ERROR_REGION;
    }
    return RegionKind(target->region);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    const RgnData* mine = RgnDataOf(*this);
    const RgnData* other = pRgn != nullptr ? RgnDataOf(*pRgn) : nullptr;
    // Compares the covered area; a wrapper without a region equals nothing, not even another such
    // wrapper.
    return mine != nullptr && other != nullptr && mine->region == other->region ? TRUE : FALSE;
}

int CRgn::OffsetRgn(int x, int y)
{
    RgnData* data = RgnDataOf(*this);
    if (data == nullptr) {
        return ERROR_REGION;
    }
    data->region.translate(x, y);
    return RegionKind(data->region);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (RgnData* data = RgnDataOf(*this); data != nullptr) {
        // Replaces the content but keeps the region object; an empty rectangle clears it.
        data->region = x2 > x1 && y2 > y1 ? QRegion(ToQRect(x1, y1, x2, y2)) : QRegion();
    }
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    const RgnData* data = RgnDataOf(*this);
    // For a region made from (0, 0, 10, 5), the point (9, 4) is inside and (10, 4) is not.
    return data != nullptr && data->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    const RgnData* data = RgnDataOf(*this);
    // Any shared pixel is enough; a rectangle starting at 10 only touches a region that ends at 10
    // and gives FALSE.
    return data != nullptr && lpRect != nullptr &&
                   data->region.intersects(ToQRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom))
               ? TRUE
               : FALSE;
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    const RgnData* data = RgnDataOf(*this);
    if (data == nullptr || lpRect == nullptr) {
        return ERROR_REGION;
    }
    // Adds back the one that ToQRect took off: a box with corners (0, 0) and (9, 4) is returned as
    // 0, 0, 10, 5. An empty region gives all zeros and NULLREGION.
    const QRect box = data->region.boundingRect();
    *lpRect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(data->region);
}

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    // The lambda supplies a new CRgn when WrapperOf needs one, so the downcast fits wrappers made
    // here.
    return static_cast<CRgn*>(WrapperOf(static_cast<HGDIOBJ>(static_cast<void*>(hRgn)),
                                        [] { return std::unique_ptr<CGdiObject>(new CRgn); }));
}
