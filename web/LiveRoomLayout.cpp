/*
 * Works out the rectangles of both window forms from one client size, then maps a point to an item
 * number. LayOutLiveRoom fills the small card's and the banner's parts whatever the size, so
 * LiveRoomItemAt needs the small flag to know which set counts.
 */
#include "web/LiveRoomLayout.h"

namespace pxr9::web {
namespace {

constexpr int kCardWidth = 343;
constexpr int kCardHeight = 154;
constexpr int kBandHeight = 31;
constexpr int kPlaceLeft = 5;
constexpr int kPlaceAboveBottom = 25;

} // namespace

LiveRoomLayout LayOutLiveRoom(int width, int height)
{
    LiveRoomLayout layout;
    layout.title = CRect(10, 5, width / 2 + 10, 31);
    // The right edge, width - 28, is also the close button's left edge; PtInRect leaves out right
    // and bottom edges, so that column belongs to the close button.
    layout.switchButton = CRect(width - 51, 5, width - 28, 28);
    layout.closeButton = CRect(width - 28, 5, width - 5, 28);
    layout.page = CRect(5, 36, width - 5, height - 5);

    // A height of 90 gives 35: the first row spans 35 to 55, the second 65 to 85.
    const int middle = (height - 20) / 2;
    layout.startLabel = CRect(10, middle, 80, middle + 20);
    layout.start = CRect(80, middle, 140, middle + 20);
    layout.enterLink = CRect(width - 105, middle, width - 5, middle + 20);
    layout.titleLabel = CRect(10, middle + 30, 50, middle + 50);
    layout.titleLink = CRect(50, middle + 30, width - 10, middle + 50);

    layout.band = CRect(0, 0, width, kBandHeight);
    const int left = (width - kCardWidth) / 2;
    // A height of 420 gives 26 + 133 = 159, which is 26 below the exact centre.
    const int top = 26 + (height - kCardHeight) / 2;
    layout.card = CRect(left, top, left + kCardWidth, top + kCardHeight);
    layout.cardHeader = CRect(left, top, left + kCardWidth, top + 28);
    layout.cardLabel = CRect(left + 10, top + 48, left + 86, top + 73);
    layout.cardTitle = CRect(left + 87, top + 48, left + 338, top + 73);
    layout.cardEnter = CRect(left + 73, top + 113, left + 171, top + 144);
    layout.cardClose = CRect(left + 191, top + 113, left + 289, top + 144);
    return layout;
}

LiveRoomItem LiveRoomItemAt(const LiveRoomLayout& layout, bool small, CPoint point)
{
    if (layout.closeButton.PtInRect(point))
        return small ? kLiveItemSmallClose : kLiveItemLargeClose;
    if (layout.switchButton.PtInRect(point))
        return small ? kLiveItemSmallSwitch : kLiveItemLargeSwitch;
    if ((small ? layout.titleLink : layout.cardEnter).PtInRect(point))
        return small ? kLiveItemTitleLink : kLiveItemCardEnter;
    if ((small ? layout.enterLink : layout.cardClose).PtInRect(point))
        return small ? kLiveItemEnterLink : kLiveItemCardClose;
    return kLiveItemNone;
}

CPoint LiveRoomPlace(const CRect& workArea, const CSize& size)
{
    // A work area ending at 1040 and a height of 90 give a top of 925.
    return CPoint(kPlaceLeft, workArea.bottom - size.cy - kPlaceAboveBottom);
}

} // namespace pxr9::web
