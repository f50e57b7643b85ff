#pragma once
// Where the positions panel puts its parts for a client size: the tab strip (five tabs from x 240),
// the account area on the left (eight label/value lines), the list area with the expand button
// and, in the expanded view, the summary beside it, the action buttons and the latest-message line
// at the bottom. Plain arithmetic, no window layer.

#include "platform/core/Geometry.h"

#include <array>

namespace pxr9::tradelists {

inline constexpr int kTabCount = 5;
inline constexpr int kAccountLines = 8;

struct PanelLayoutInput
{
    int width = 0;
    int height = 0;
    int contentTop = 0; // below the title strip
    bool expanded = false;
    // The tab widths (fitted to their captions).
    std::array<int, kTabCount> tabWidths{83, 83, 83, 83, 83};
    // The width of the click hint that stands beside the close-range hint while the close-range
    // button is hidden; 0 while it shows.
    int clickHintWidth = 0;
};

struct PanelLayout
{
    std::array<CRect, kTabCount> tabs;
    CRect tabStrip; // from the first tab to the right edge
    std::array<CRect, kAccountLines> accountLabels;
    std::array<CRect, kAccountLines> accountValues;
    CRect accountArea;
    CRect list;     // positions and today's results
    CRect wideList; // pending orders, today's deals and trade messages
    CRect expandButton;
    CRect summary; // empty outside the expanded view
    CRect closeModeButton;
    CRect closeRangeButton;
    CRect closeRangeHint; // the hint text left of the close-mode buttons
    CRect clickHint;      // right of the close-range hint; empty while the close-range button shows
    CRect modifyButton;
    CRect cancelButton;
    CRect hideButton;
    CRect depositButton;
    CRect tradeRecordButton;
    CRect latestMessageIcon;
    CRect latestMessageTime;
    CRect latestMessageText;
};

inline constexpr int kAccountWidth = 240;
inline constexpr int kTabHeight = 22;
inline constexpr int kMinTabWidth = 83;

[[nodiscard]] PanelLayout LayOutPanel(const PanelLayoutInput& input);
// A tab's width for a caption this wide: 83, or the caption plus 20 when it does not fit.
[[nodiscard]] int TabWidthFor(int captionWidth);
// The tab (0 to 4) under the point, or -1.
[[nodiscard]] int TabAt(const PanelLayout& layout, CPoint point);

} // namespace pxr9::tradelists
