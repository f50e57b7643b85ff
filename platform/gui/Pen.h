#pragma once
// CPen: a GDI pen. Width 0 and 1 draw one device pixel; lines leave out their last point.

#include "platform/gui/GdiObject.h"

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }
    operator HPEN() const { return static_cast<HPEN>(static_cast<void*>(m_hObject)); }

    static CPen* FromHandle(HPEN hPen);
};
