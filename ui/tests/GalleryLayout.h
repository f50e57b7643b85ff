#pragma once
// Where things go in the gallery: its size and its titled sections, and content rectangles
// relative to a section.

#include "foundation/ColorManager.h"
#include "platform/core/Geometry.h"

namespace pxr9::ui::testing {

inline constexpr CSize kCanvas(1280, 1000);

inline bool IsLightTheme()
{
    return CColorManager::GetInstance()->GetTheme() == CColorManager::kLightTheme;
}
inline constexpr int kTitleHeight = 24;

struct Section
{
    const wchar_t* title;
    CRect rect;
};

inline const Section kSections[] = {
    {L"无窗口控件  Windowless host", CRect(12, 12, 632, 200)},
    {L"页签与标签栏  Page strip and tab bars", CRect(12, 210, 632, 380)},
    {L"按钮  Buttons", CRect(12, 390, 632, 640)},
    {L"输入与图片  Inputs and pictures", CRect(12, 650, 632, 988)},
    {L"交易对话框与日期  Skinned dialog and date picker", CRect(648, 12, 1268, 310)},
    {L"列表网格  List grids", CRect(648, 320, 1268, 548)},
    {L"菜单与列表  Menus and lists", CRect(648, 558, 1268, 740)},
    {L"提示与拖动  Tips and drag pictures", CRect(648, 750, 1268, 988)},
};

// Where a section's content starts.
inline CPoint ContentOrigin(int section)
{
    return CPoint(kSections[section].rect.left + 12, kSections[section].rect.top + kTitleHeight + 10);
}

inline CRect At(int section, int x, int y, int width, int height)
{
    const CPoint origin = ContentOrigin(section);
    return CRect(origin.x + x, origin.y + y, origin.x + x + width, origin.y + y + height);
}

} // namespace pxr9::ui::testing
