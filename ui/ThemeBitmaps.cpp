/*
 * Loads the pictures of both number tables into one shared object and hands out pointers into its
 * arrays, which keep ownership.
 */
#include "ui/ThemeBitmaps.h"

namespace pxr9::ui {

ThemeBitmaps& ThemeBitmaps::Instance()
{
    static ThemeBitmaps bitmaps;
    return bitmaps;
}

ThemeBitmaps::ThemeBitmaps()
{
    for (int group = 0; group < kGroupCount; ++group)
        for (int entry = 0; entry < kGroupSize; ++entry)
            m_groups[group][entry].LoadBitmap(kGroupIds[group][entry]);
    for (int index = 0; index < kSingleCount; ++index)
        m_singles[index].LoadBitmap(kSingleIds[index]);
}

CBitmap* ThemeBitmaps::GetGroupBitmap(int group, int theme)
{
    if (group < 0 || group >= kGroupCount)
        return nullptr;
    // Only theme 1 picks entry 3; 0, 2 or -1 all give entry 0.
    return &m_groups[group][theme == 1 ? kLightEntry : 0];
}

CBitmap* ThemeBitmaps::GetSingleBitmap(int index)
{
    if (index < 0 || index >= kSingleCount)
        return nullptr;
    return &m_singles[index];
}

} // namespace pxr9::ui
