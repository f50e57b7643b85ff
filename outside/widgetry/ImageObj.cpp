/*
 * Loads a PNG that holds one or more equal state pictures, stacked or side by side, and draws one
 * of them centred in a rectangle. Both SetImage overloads end in Adopt, which fixes the layout
 * that GetStateSize and DrawPng use to find a state.
 */
#include "outside/widgetry/ImageObj.h"

#include "platform/core/Paths.h"
#include "platform/gui/DC.h"

#include <algorithm>

CString PngResourcePath(UINT id)
{
    CString path;
    // No separator is added after the folder, so the path relies on GetAppDir ending in one.
    path.Format(L"%simg/png/%u.png", GetAppDir().GetString(), id);
    return path;
}

BOOL CImageObj::SetImage(const CString& path, int stateCount, int direction, const CString& type)
{
    // The old image goes first, so a failed load leaves no image rather than the previous one.
    Release();
    m_bitmap.LoadFromFile(path);
    return Adopt(stateCount, direction);
}

BOOL CImageObj::SetImage(UINT resourceId, int stateCount, int direction, const CString& type)
{
    return SetImage(PngResourcePath(resourceId), stateCount, direction, type);
}

void CImageObj::Release()
{
    m_bitmap.DeleteObject();
    m_stateCount = 1;
}

BOOL CImageObj::Adopt(int stateCount, int direction)
{
    // At least 1, because GetStateSize divides by it and DrawPng clamps to one less.
    m_stateCount = std::max(stateCount, 1);
    m_direction = direction == kSideBySide ? kSideBySide : kStacked;
    return HasImage();
}

CSize CImageObj::GetStateSize() const
{
    if (!HasImage()) {
        return {};
    }
    const CSize whole = m_bitmap.GetSize();
    if (m_direction == kStacked) {
        return {whole.cx, whole.cy / m_stateCount};
    }
    return {whole.cx / m_stateCount, whole.cy};
}

void CImageObj::DrawPng(CDC* pDC, const RECT& rect, int state) const
{
    const CSize size = GetStateSize();
    if (pDC == nullptr || size.cx <= 0 || size.cy <= 0) {
        return;
    }
    const int index = std::clamp(state, 0, m_stateCount - 1);
    const int sourceX = m_direction == kStacked ? 0 : index * size.cx;
    const int sourceY = m_direction == kStacked ? index * size.cy : 0;

    const CRect target(rect);
    // The 1.0 stops small pictures from being enlarged. A 32 by 32 state in a 16 by 24 target
    // scales by 0.5 to 16 by 16 and sits 4 below the top.
    const double scale =
        std::min({1.0, static_cast<double>(target.Width()) / size.cx, static_cast<double>(target.Height()) / size.cy});
    const int width = static_cast<int>(size.cx * scale);
    const int height = static_cast<int>(size.cy * scale);
    const int x = target.left + (target.Width() - width) / 2;
    const int y = target.top + (target.Height() - height) / 2;

    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* previous = memory.SelectObject(&m_bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    pDC->AlphaBlend(x, y, width, height, &memory, sourceX, sourceY, size.cx, size.cy, blend);
    // m_bitmap must leave the memory context before that is destroyed, so that it can be selected
    // again.
    memory.SelectObject(previous);
}
