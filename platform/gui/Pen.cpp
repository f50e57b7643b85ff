#include "platform/gui/Pen.h"

#include "platform/gui/GdiData.h"

using namespace pxr9::gui::detail;

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    auto data = std::make_unique<PenData>();
    data->logPen = LOGPEN{static_cast<UINT>(nPenStyle), {nWidth, 0}, crColor};
    data->pen = MakePen(nPenStyle, nWidth, crColor);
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
    return static_cast<CPen*>(WrapperOf(static_cast<HGDIOBJ>(static_cast<void*>(hPen)),
                                        [] { return std::unique_ptr<CGdiObject>(new CPen); }));
}
