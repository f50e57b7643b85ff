#pragma once
// The buttons of the drawing-tool palette: 29 tool buttons in three groups (10, 12 and 7), each
// named by its group and its index in the group. The table gives each button's picture number,
// tool index (the command it posts is 699 + tool index, except delete-all), tip text id and place.
// Pure arithmetic, no window.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <optional>

namespace pxr9::widgets {

inline constexpr int kDrawToolGroupCount = 3;
inline constexpr std::array<int, kDrawToolGroupCount> kDrawToolGroupSizes{10, 12, 7};
inline constexpr int kDrawToolCount = 29;
// Tool indexes with a behaviour of their own.
inline constexpr int kToolSnailCalendar = 20;
inline constexpr int kToolDeleteAll = 28;

struct DrawToolButton
{
    int group;
    int index;
    int image; // tool-<image>.png of the style's image folder
    int tool;  // the tool index
    UINT tipTextId;
};

struct DrawToolButtonRef
{
    int group = -1;
    int index = -1;
    friend bool operator==(const DrawToolButtonRef&, const DrawToolButtonRef&) = default;
};

// The 29 buttons, group by group.
[[nodiscard]] const std::array<DrawToolButton, kDrawToolCount>& DrawToolButtons();
// The button of a group and index; null for any other pair.
[[nodiscard]] const DrawToolButton* FindDrawToolButton(int group, int index);
// The tool index of a button; 0 for any other pair.
[[nodiscard]] int DrawToolIndex(int group, int index);
// The command a tool index posts.
[[nodiscard]] UINT DrawToolCommand(int tool);
// The tip text id of a tool index (0 outside 0..28).
[[nodiscard]] UINT DrawToolTipTextId(int tool);
// A button's rectangle in the palette's client coordinates (20 x 20 on a pitch of 25, two rows).
[[nodiscard]] CRect DrawToolButtonRect(int group, int index);
// The button under a client point: groups are tested in order and a later group's hit wins.
[[nodiscard]] std::optional<DrawToolButtonRef> DrawToolButtonAt(CPoint point);
// The x of the separator after group 0 and group 1 (5 pixels right of the group's last button).
[[nodiscard]] int DrawToolSeparatorX(int group);
// The left edge of a group's title (group 0 at 5; the others 10 pixels right of the last button
// of the group before).
[[nodiscard]] int DrawToolGroupLeft(int group);

} // namespace pxr9::widgets
