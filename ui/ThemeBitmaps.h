#pragma once
// ThemeBitmaps: the pictures the colour themes keep loaded for the windows that paint with them:
// five groups of four (three dark entries, then the light one: the status-bar background, the
// toolbar's pressed button and three more) and seventeen single pictures (the eight light trade
// buttons, the light button background, the light check-box images and the rest). They are read
// by resource number from the program's pictures once, on first use, and live until the process
// ends. The colour table itself stays in CColorManager, which includes no picture code. UI thread.

#include "platform/gui/Bitmap.h"

#include <array>

namespace pxr9::ui {

class ThemeBitmaps final
{
public:
    static constexpr int kGroupCount = 5;
    static constexpr int kGroupSize = 4;
    static constexpr int kLightEntry = 3;
    static constexpr int kSingleCount = 17;
    // Resource numbers, in the order the windows index them.
    static constexpr std::array<std::array<UINT, kGroupSize>, kGroupCount> kGroupIds{
        {{483, 483, 483, 423}, {380, 380, 380, 394}, {400, 400, 400, 403}, {406, 406, 406, 631}, {399, 399, 399, 631}}};
    static constexpr std::array<UINT, kSingleCount> kSingleIds{53002, 53001, 53000, 53003, 53006, 53005,
                                                               53004, 53007, 53103, 53104, 53102, 53105,
                                                               53106, 636,   53108, 581,   582};
    // Indexes of kGroupIds and kSingleIds that windows name.
    static constexpr int kStatusBarGroup = 0;
    static constexpr int kToolbarPressedGroup = 3;
    static constexpr int kFirstTradeButton = 0; // eight light trade-button faces, entries 0 to 7
    static constexpr int kLightButtonBackground = 11;
    static constexpr int kLightCheckImages = 13;

    // The pictures, read on the first call.
    static ThemeBitmaps& Instance();

    ThemeBitmaps(const ThemeBitmaps&) = delete;
    ThemeBitmaps& operator=(const ThemeBitmaps&) = delete;

    // The group's picture for the theme: its light entry for theme 1, its first entry otherwise;
    // null for a group outside the table.
    [[nodiscard]] CBitmap* GetGroupBitmap(int group, int theme);
    // A single picture by its index in kSingleIds; null outside the table.
    [[nodiscard]] CBitmap* GetSingleBitmap(int index);

private:
    ThemeBitmaps();

    std::array<std::array<CBitmap, kGroupSize>, kGroupCount> m_groups;
    std::array<CBitmap, kSingleCount> m_singles;
};

} // namespace pxr9::ui
