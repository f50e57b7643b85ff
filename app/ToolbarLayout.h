#pragma once
// Which toolbar buttons fit: the buttons lie side by side from the left; those that would run past
// the available width are hidden behind the overflow button, and hidden buttons come back in
// ascending command-id order while their captions fit. Plain arithmetic, no window.

#include "platform/core/WinTypes.h"

#include <vector>

namespace pxr9::app {

struct ToolbarItem
{
    UINT commandId = 0;
    int width = 0;        // the button's item width
    int captionWidth = 0; // its caption's text width
};

struct ToolbarOverflow
{
    std::vector<bool> hidden; // one per button, in toolbar order
    bool active = false;      // some button is hidden: the overflow button shows
};

// Room kept free at the toolbar's right end, and what the overflow button and each caption add.
inline constexpr int kToolbarReservedWidth = 225;
inline constexpr int kOverflowButtonWidth = 30;
inline constexpr int kCaptionPadding = 30;

[[nodiscard]] ToolbarOverflow LayOutToolbar(const std::vector<ToolbarItem>& buttons, int clientWidth);

} // namespace pxr9::app
