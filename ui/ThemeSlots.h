#pragma once
// The colour-table slots (CColorManager) the toolkit paints with, by role.

namespace pxr9::ui::theme {

inline constexpr int kPageCaption = 46;
inline constexpr int kCurrentPageCaption = 47;
inline constexpr int kDialogBackground = 48;
inline constexpr int kFloatingWindowBackground = 87;
inline constexpr int kFloatingWindowTitle = 88;
inline constexpr int kDialogText = 89;
inline constexpr int kPageStripBackground = 90;
inline constexpr int kCurrentPageBackground = 91;
inline constexpr int kChooserButtonText = 93;
inline constexpr int kGridBackground = 94;
inline constexpr int kGridHeaderBackground = 95;
inline constexpr int kGridHeaderText = 96;
inline constexpr int kGridRowBackground = 97;
inline constexpr int kGridRowText = 98;
inline constexpr int kGridLine = 99;
inline constexpr int kGridSelectedBackground = 100;
inline constexpr int kGridHighlightedRowText = 101;
inline constexpr int kSeparator = 166;

} // namespace pxr9::ui::theme
