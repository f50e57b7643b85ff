#pragma once
// CRgn: a GDI region (client or device coordinates, as the call that uses it says).

#include "platform/gui/GdiObject.h"

class CRgn : public CGdiObject
{
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode);
    // Sets this region (which must exist) to the combination of the two; answers the region kind.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    [[nodiscard]] BOOL EqualRgn(const CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    [[nodiscard]] BOOL PtInRegion(int x, int y) const;
    [[nodiscard]] BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    [[nodiscard]] BOOL RectInRegion(LPCRECT lpRect) const;
    int GetRgnBox(LPRECT lpRect) const;
    operator HRGN() const { return static_cast<HRGN>(static_cast<void*>(m_hObject)); }

    static CRgn* FromHandle(HRGN hRgn);
};
