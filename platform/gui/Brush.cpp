/*
 * Creates brushes as pairs: the LOGBRUSH that describes the brush and the QBrush that paints it,
 * held together in a BrushData passed to TakeNew. Solid, hatched and system-colour brushes meet in
 * CreateBrushIndirect, while pattern brushes are built apart. GetSysColorBrush keeps its brushes
 * in a static map.
 */
#include "platform/gui/Brush.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/GdiData.h"

#include <map>
#include <utility>
#include <memory>

using namespace pxr9::gui::detail;

namespace {

Qt::BrushStyle HatchStyle(int hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    // HS_DIAGCROSS lands here, and so does a number outside the known hatches.
    default:
        return Qt::DiagCrossPattern;
    }
}

} // namespace

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    LOGBRUSH logBrush{BS_SOLID, crColor, 0};
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    LOGBRUSH logBrush{BS_HATCHED, crColor, static_cast<std::uintptr_t>(nIndex)};
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    const BitmapData* bitmap = pBitmap != nullptr ? BitmapDataOf(*pBitmap) : nullptr;
    if (bitmap == nullptr) {
        return FALSE;
    }
    auto data = std::make_unique<BrushData>();
    data->logBrush = LOGBRUSH{BS_PATTERN, 0, 0};
    // QBrush keeps its own QImage, sharing pixels until one side changes, so later drawing into
    // the bitmap does not alter the pattern.
    data->brush = QBrush(bitmap->image);
    return TakeNew(std::move(data));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // The colour is read once, so a later theme change does not reach this brush.
    return CreateSolidBrush(GetSysColor(nIndex));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (lpLogBrush == nullptr) {
        return FALSE;
    }
    auto data = std::make_unique<BrushData>();
    data->logBrush = *lpLogBrush;
    switch (lpLogBrush->lbStyle) {
    case BS_NULL:
        data->brush = QBrush(Qt::NoBrush);
        break;
    case BS_HATCHED:
        data->brush = QBrush(ToQColor(lpLogBrush->lbColor), HatchStyle(static_cast<int>(lpLogBrush->lbHatch)));
        break;
    // BS_SOLID lands here with each style not named above. BS_PATTERN would end as a plain colour
    // too, which is why CreatePatternBrush does not come this way.
    default:
        data->brush = QBrush(ToQColor(lpLogBrush->lbColor));
        break;
    }
    return TakeNew(std::move(data));
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(WrapperOf(static_cast<HGDIOBJ>(static_cast<void*>(hBrush)),
                                          [] { return std::unique_ptr<CGdiObject>(new CBrush); }));
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // One brush per entry and colour: a theme change gives the entry a new brush, and the brushes
    // handed out before stay valid for whoever still holds them, as system brushes do.
    static std::map<std::pair<int, COLORREF>, std::unique_ptr<CBrush>> brushes;
    const COLORREF colour = GetSysColor(nIndex);
    // A new key gets a null slot, filled just below. If entry 5 turns from white to grey, the map
    // holds two brushes for it.
    std::unique_ptr<CBrush>& brush = brushes[{nIndex, colour}];
    if (brush == nullptr) {
        brush = std::make_unique<CBrush>(colour);
    }
    return *brush;
}
