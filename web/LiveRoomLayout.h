#pragma once
// Where the live room window's parts lie, worked out from its client size, and which part a point
// is over. The live room is a small card (260 x 90) naming the programme, or a large window
// (820 x 420) showing the live-room page or, in banner mode, a card announcing the programme with
// two buttons. Pure arithmetic, no window.

#include "platform/core/Geometry.h"

namespace pxr9::web {

inline constexpr CSize kLiveRoomSmallSize(260, 90);
inline constexpr CSize kLiveRoomLargeSize(820, 420);

struct LiveRoomLayout
{
    CRect title;
    CRect switchButton;
    CRect closeButton;
    CRect page;
    // The small card.
    CRect startLabel;
    CRect start;
    CRect enterLink;
    CRect titleLabel;
    CRect titleLink;
    // The banner of the large window.
    CRect band;
    CRect card;
    CRect cardHeader;
    CRect cardLabel;
    CRect cardTitle;
    CRect cardEnter;
    CRect cardClose;
};

[[nodiscard]] LiveRoomLayout LayOutLiveRoom(int width, int height);

// The part under the mouse; the numbers are the window's hover item.
enum LiveRoomItem : int
{
    kLiveItemNone = 0,
    kLiveItemTitleLink = 1,
    kLiveItemEnterLink = 2,
    kLiveItemSmallSwitch = 3,
    kLiveItemSmallClose = 4,
    kLiveItemLargeSwitch = 5,
    kLiveItemLargeClose = 6,
    kLiveItemCardEnter = 7,
    kLiveItemCardClose = 8,
};

[[nodiscard]] LiveRoomItem LiveRoomItemAt(const LiveRoomLayout& layout, bool small, CPoint point);

// The window's top left corner: 5 pixels from the left of the screen, 25 above the work area's
// bottom (the task bar or panel lies below it).
[[nodiscard]] CPoint LiveRoomPlace(const CRect& workArea, const CSize& size);

} // namespace pxr9::web
