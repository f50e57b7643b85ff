/*
 * Builds each pen as a PenData that pairs the LOGPEN description with the Qt pen from MakePen,
 * then passes its ownership to TakeNew, whose answer is the result. The brush overload adds dashes
 * and a flat cap on top of that Qt pen, while CreatePenIndirect unpacks its record into the plain
 * overload.
 */
#include "platform/gui/Pen.h"

#include "platform/gui/GdiData.h"

#include <algorithm>

using namespace pxr9::gui::detail;

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    auto data = std::make_unique<PenData>();
    data->logPen = LOGPEN{static_cast<UINT>(nPenStyle), {nWidth, 0}, crColor};
    data->pen = MakePen(nPenStyle, nWidth, crColor);
    return TakeNew(std::move(data));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    if (pLogBrush == nullptr) {
        return FALSE;
    }
    const bool userStyle = (nPenStyle & PS_STYLE_MASK) == PS_USERSTYLE;
    // A user style needs its lengths, so it is refused before any data is made.
    if (userStyle && (nStyleCount <= 0 || lpStyle == nullptr)) {
        return FALSE;
    }
    auto data = std::make_unique<PenData>();
    data->logPen = LOGPEN{static_cast<UINT>(nPenStyle), {nWidth, 0}, pLogBrush->lbColor};
    data->pen = MakePen(nPenStyle, nWidth, pLogBrush->lbColor);
    if (userStyle) {
        // Qt counts dashes in pen widths; a pen up to 1 pixel wide counts in pixels.
        const double unit = std::max(nWidth, 1);
        QList<qreal> pattern;
        for (int i = 0; i < nStyleCount; ++i) {
            // With width 4, lengths 8 and 4 become 2 and 1; with width 0 or 1 they stay 8 and 4.
            pattern << static_cast<qreal>(lpStyle[i]) / unit;
        }
        // Qt reads the pattern as pairs of dash and gap, so the count must be even: 6, 2, 4
        // becomes 6, 2, 4, 6, 2, 4.
        if (pattern.size() % 2 != 0) {
            pattern << pattern; // an odd count repeats with drawn and left out swapped
        }
        data->pen.setDashPattern(pattern);
    }
    if ((nPenStyle & PS_ENDCAP_FLAT) != 0) {
        data->pen.setCapStyle(Qt::FlatCap);
    }
    return TakeNew(std::move(data));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    return lpLogPen != nullptr
               ? CreatePen(static_cast<int>(lpLogPen->lopnStyle), lpLogPen->lopnWidth.x, lpLogPen->lopnColor)
               : FALSE;
}

CPen* CPen::FromHandle(HPEN hPen)
{
    // The cast checks nothing at run time, so the handle has to be a pen's.
    return static_cast<CPen*>(WrapperOf(static_cast<HGDIOBJ>(static_cast<void*>(hPen)),
                                        [] { return std::unique_ptr<CGdiObject>(new CPen); }));
}
