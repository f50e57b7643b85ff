/*
 * Lays out the palette's buttons from one constant table and arrays of each group's size and
 * columns. FindDrawToolButton checks a group and index and turns the pair into a table position;
 * tool indexes, rectangles and, through these, hit tests build on it. Each group's place follows
 * from the groups to its left.
 */
#include "charts/widgets/DrawToolButtons.h"

#include "charts/drawing/DrawLineCommands.h"

namespace pxr9::widgets {
namespace {

constexpr int kButtonSize = 20;
constexpr int kPitch = 25;
constexpr int kFirstRowTop = 25;
constexpr int kGroupGap = 10;
// Buttons per row of each group (group 2 puts four in its first row and three in its second).
constexpr std::array<int, kDrawToolGroupCount> kColumns{5, 6, 4};

// Entries must stand group by group and in index order, because FindDrawToolButton computes the
// position: group 2, index 3 is entry 10 + 12 + 3 = 25, counted from 0.
constexpr std::array<DrawToolButton, kDrawToolCount> kButtons{{
    {0, 0, 31, 0, 19612},   {0, 1, 32, 1, 19616},   {0, 2, 33, 2, 19620},  {0, 3, 34, 3, 19624},  {0, 4, 35, 4, 19628},
    {0, 5, 36, 5, 19680},   {0, 6, 37, 17, 19652},  {0, 7, 38, 18, 19656}, {0, 8, 39, 27, 19684}, {0, 9, 40, 28, 19688},
    {1, 0, 50, 6, 20416},   {1, 1, 51, 7, 20420},   {1, 2, 52, 8, 20424},  {1, 3, 53, 9, 20428},  {1, 4, 54, 10, 19640},
    {1, 5, 55, 11, 19636},  {1, 6, 56, 12, 19648},  {1, 7, 57, 13, 19644}, {1, 8, 58, 14, 20432}, {1, 9, 59, 15, 19664},
    {1, 10, 60, 16, 19660}, {1, 11, 61, 20, 20436}, {2, 0, 70, 21, 19672}, {2, 1, 71, 22, 20440}, {2, 2, 72, 23, 20444},
    {2, 3, 73, 19, 19676},  {2, 4, 74, 24, 19668},  {2, 5, 75, 25, 20448}, {2, 6, 76, 26, 20452},
}};

int GroupStart(int group)
{
    int start = 0;
    for (int g = 0; g < group; ++g)
        start += kDrawToolGroupSizes[static_cast<std::size_t>(g)];
    return start;
}

// The right edge of the last button of the group's first row.
int GroupRight(int group)
{
    return DrawToolGroupLeft(group) + (kColumns[static_cast<std::size_t>(group)] - 1) * kPitch + kButtonSize;
}

} // namespace

const std::array<DrawToolButton, kDrawToolCount>& DrawToolButtons()
{
    return kButtons;
}

const DrawToolButton* FindDrawToolButton(int group, int index)
{
    if (group < 0 || group >= kDrawToolGroupCount || index < 0 ||
        index >= kDrawToolGroupSizes[static_cast<std::size_t>(group)])
        return nullptr;
    return &kButtons[static_cast<std::size_t>(GroupStart(group) + index)];
}

int DrawToolIndex(int group, int index)
{
    const DrawToolButton* button = FindDrawToolButton(group, index);
    // 0 is also the tool of the first button, so this result alone does not tell a wrong pair from
    // that button.
    return button != nullptr ? button->tool : 0;
}

UINT DrawToolCommand(int tool)
{
    return tool == kToolDeleteAll ? pxr9::drawing::kCmdDeleteAllLines
                                  : pxr9::drawing::kCmdDrawFirstTool + static_cast<UINT>(tool);
}

UINT DrawToolTipTextId(int tool)
{
    for (const DrawToolButton& button : kButtons) {
        if (button.tool == tool)
            return button.tipTextId;
    }
    return 0;
}

int DrawToolGroupLeft(int group)
{
    // Calls itself through GroupRight down to group 0: the groups span x 5 to 125, 135 to 280 and
    // 290 to 385.
    return group == 0 ? 5 : GroupRight(group - 1) + kGroupGap;
}

int DrawToolSeparatorX(int group)
{
    return GroupRight(group) + 5;
}

CRect DrawToolButtonRect(int group, int index)
{
    // Checked first because the group subscripts kColumns below.
    if (FindDrawToolButton(group, index) == nullptr)
        return {};
    const int columns = kColumns[static_cast<std::size_t>(group)];
    // Group 2, index 5 with 4 columns falls in column 1, row 1: left 290 + 25 = 315, top 25 + 25 =
    // 50.
    const int left = DrawToolGroupLeft(group) + (index % columns) * kPitch;
    const int top = kFirstRowTop + (index / columns) * kPitch;
    return {left, top, left + kButtonSize, top + kButtonSize};
}

std::optional<DrawToolButtonRef> DrawToolButtonAt(CPoint point)
{
    std::optional<DrawToolButtonRef> hit;
    for (int group = 0; group < kDrawToolGroupCount; ++group) {
        for (int index = 0; index < kDrawToolGroupSizes[static_cast<std::size_t>(group)]; ++index) {
            if (DrawToolButtonRect(group, index).PtInRect(point)) {
                hit = DrawToolButtonRef{group, index};
                // Leaves only the inner loop; the later groups are still tested. A point in the
                // 5-pixel gaps between buttons hits nothing.
                break;
            }
        }
    }
    return hit;
}

} // namespace pxr9::widgets
