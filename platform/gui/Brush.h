#pragma once
// CBrush: a GDI brush (solid, hatched, patterned, or the null brush).

#include "platform/gui/GdiObject.h"

class CBitmap;

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateSysColorBrush(int nIndex);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
    operator HBRUSH() const { return static_cast<HBRUSH>(static_cast<void*>(m_hObject)); }

    static CBrush* FromHandle(HBRUSH hBrush);
};

// The brush of a system colour (COLOR_3DFACE, ...); it lives for the whole process and is never
// deleted by its users.
HBRUSH GetSysColorBrush(int nIndex);
