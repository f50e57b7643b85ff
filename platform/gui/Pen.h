#pragma once
// CPen: a GDI pen. Width 0 and 1 draw one device pixel; lines leave out their last point.

#include "platform/gui/GdiObject.h"

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr)
    {
        CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
    }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    // A pen of the brush's colour; with PS_USERSTYLE its dashes follow `lpStyle`: `nStyleCount`
    // lengths in pixels, drawn and left out in turn.
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }
    operator HPEN() const { return static_cast<HPEN>(static_cast<void*>(m_hObject)); }

    static CPen* FromHandle(HPEN hPen);
};
