#include "tradelists/PanelLayout.h"

#include <algorithm>

namespace pxr9::tradelists {
namespace {

constexpr int kLineHeight = 24;
constexpr int kLabelLeft = 7;
constexpr int kLabelRight = 97;
constexpr int kValueRight = 219;
constexpr int kListTopBelowTabs = 20;
constexpr int kListInset = 10;
constexpr int kExpandedReserve = 500;
constexpr int kCollapsedReserve = 30;
constexpr int kExpandWidth = 27;
constexpr int kEdge = 5;
constexpr int kMessageLineHeight = 25;
constexpr int kMessageLineGap = 7;
constexpr int kButtonWidth = 96;
constexpr int kImageButton = 20;
constexpr int kHintGap = 8;

} // namespace

int TabWidthFor(int captionWidth)
{
    return captionWidth < kMinTabWidth ? kMinTabWidth : captionWidth + 20;
}

int TabAt(const PanelLayout& layout, CPoint point)
{
    for (int tab = 0; tab < kTabCount; ++tab)
        if (layout.tabs[static_cast<std::size_t>(tab)].PtInRect(point))
            return tab;
    return -1;
}

PanelLayout LayOutPanel(const PanelLayoutInput& input)
{
    PanelLayout layout;
    const int top = input.contentTop;
    const int right = input.width;
    const int bottom = input.height;

    int left = kAccountWidth;
    for (int tab = 0; tab < kTabCount; ++tab) {
        const int width = input.tabWidths[static_cast<std::size_t>(tab)];
        layout.tabs[static_cast<std::size_t>(tab)] = CRect(left, top, left + width, top + kTabHeight);
        left += width;
    }
    layout.tabStrip = CRect(kAccountWidth, top, std::max(right, kAccountWidth), top + kTabHeight);

    for (int line = 0; line < kAccountLines; ++line) {
        const int lineTop = top + 1 + line * kLineHeight;
        layout.accountLabels[static_cast<std::size_t>(line)] =
            CRect(kLabelLeft, lineTop, kLabelRight, lineTop + kLineHeight);
        layout.accountValues[static_cast<std::size_t>(line)] =
            CRect(kLabelRight, lineTop, kValueRight, lineTop + kLineHeight);
    }
    layout.accountArea = CRect(0, top, kAccountWidth, bottom);

    // The latest trade message stands along the bottom edge.
    const int messageBottom = bottom - kMessageLineGap;
    const int messageTop = messageBottom - kMessageLineHeight;
    layout.latestMessageIcon = CRect(kAccountWidth + 12, messageTop + 5, kAccountWidth + 24, messageTop + 17);
    layout.latestMessageTime = CRect(kAccountWidth + 40, messageTop, kAccountWidth + 190, messageBottom);
    layout.latestMessageText =
        CRect(kAccountWidth + 190, messageTop, std::max(right - 2, kAccountWidth + 190), messageBottom);

    const int reserve = input.expanded ? kExpandedReserve : kCollapsedReserve;
    CRect list(kAccountWidth, top + kListTopBelowTabs, std::max(right - reserve, kAccountWidth + 2 * kListInset),
               messageTop);
    list.DeflateRect(kListInset, kListInset);
    if (list.bottom < list.top)
        list.bottom = list.top;
    layout.list = list;
    layout.wideList = CRect(list.left, list.top, std::max(right - kEdge, list.left), list.bottom);
    const int expandLeft = input.expanded ? list.right + kListInset : right - kExpandWidth;
    layout.expandButton = CRect(expandLeft, list.top, expandLeft + kExpandWidth, list.bottom);
    layout.summary = input.expanded ? CRect(layout.expandButton.right, list.top,
                                            std::max(right - kEdge, layout.expandButton.right), list.bottom)
                                    : CRect();

    // Action buttons stand at the right end of the tab strip.
    const int buttonTop = top + 1;
    const int buttonBottom = top + kTabHeight - 1;
    layout.closeRangeButton = CRect(right - kEdge - kButtonWidth, buttonTop, right - kEdge, buttonBottom);
    layout.closeModeButton = CRect(layout.closeRangeButton.left - 4 - kButtonWidth, buttonTop,
                                   layout.closeRangeButton.left - 4, buttonBottom);
    layout.cancelButton = layout.closeRangeButton;
    layout.modifyButton = layout.closeModeButton;
    // The close-mode buttons stand right-aligned: while the close-range button is hidden (there is
    // a click hint) the close-mode button takes its place.
    if (input.clickHintWidth > 0)
        layout.closeModeButton = layout.closeRangeButton;
    // The hint takes the room between the tabs and the buttons (drawn at its right end), so the
    // longer English hint is not cut. The click hint, when there is one, takes the right end of
    // that room and the close-range hint the rest, left of it.
    layout.closeRangeHint = CRect(left + kHintGap, buttonTop, layout.closeModeButton.left - kHintGap, buttonBottom);
    if (input.clickHintWidth > 0) {
        const CRect room = layout.closeRangeHint;
        layout.clickHint =
            CRect(std::max(room.right - input.clickHintWidth, room.left), buttonTop, room.right, buttonBottom);
        layout.closeRangeHint.right = std::max(layout.clickHint.left - kHintGap, room.left);
    }
    // The small buttons stand beside the first account lines, one a line.
    const auto besideLine = [&](int line) {
        const int buttonTop = top + 3 + line * kLineHeight;
        return CRect(kValueRight, buttonTop, kValueRight + kImageButton, buttonTop + kImageButton);
    };
    layout.hideButton = besideLine(0);
    layout.depositButton = besideLine(1);
    layout.tradeRecordButton = besideLine(2);
    return layout;
}

} // namespace pxr9::tradelists
