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
inline constexpr int kCheckBoxText = 112;
// A list's text on kGridBackground.
inline constexpr int kListText = 112;
// A settings dialog's tab bar: the current tab's bottom line and the captions of the other tabs and
// of the current one.
inline constexpr int kCurrentTabUnderline = 148;
inline constexpr int kTabText = 151;
inline constexpr int kCurrentTabText = 152;
inline constexpr int kSeparator = 166;
// The display-defaults page: the skin choice's area above, the other choices' area below, the hint
// bar of its pop-up form, and the captions on all three.
inline constexpr int kDefaultsUpperArea = 168;
inline constexpr int kDefaultsLowerArea = 169;
inline constexpr int kDefaultsHintBar = 170;
inline constexpr int kDefaultsText = 171;

} // namespace pxr9::ui::theme
