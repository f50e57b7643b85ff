#pragma once
// CPrintInfo: what a print run tells the window being printed and hears back from it — the page
// range (the window sets the last page when printing begins), the page being printed and the
// rectangle it may draw in.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CPrintInfo
{
public:
    UINT m_nCurPage = 1;
    CRect m_rectDraw;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    [[nodiscard]] UINT GetMinPage() const { return m_nMinPage; }
    [[nodiscard]] UINT GetMaxPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
