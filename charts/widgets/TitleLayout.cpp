#include "charts/widgets/TitleLayout.h"

#include <algorithm>

namespace pxr9::widgets {

namespace {

constexpr int kSlotWidth = 24;
constexpr int kKLineReserve = 132; // the link, overflow and collapse buttons beside a K-line row
constexpr int kOtherReserve = 98;
constexpr int kKLineLimit = 19;
constexpr int kIntradayLimit = 14;
constexpr int kTickLimit = 19;
constexpr int kButtonGap = 3;
constexpr int kTextButtonWidth = 60;
constexpr int kRowButtonWidth = 26;
constexpr int kWideRowButtonWidth = 34;
constexpr int kRowButtonHeight = 20;
constexpr int kLinkSize = 24;
constexpr int kOverflowWidth = 24;

CRect TextButtonAt(int left, int width = kTextButtonWidth)
{
    return {left, kTextButtonTop, left + width, kTextButtonBottom};
}

// The left edge of text button `index` (creation order) beside a period button `periodWidth`
// pixels wide: the buttons after a wider period button move right by the extra width.
int TextButtonEdge(int index, int periodWidth)
{
    const int extra = index > 1 ? std::max(0, periodWidth - kPeriodButtonWidth) : 0;
    return kTextButtonEdges[index] + extra;
}

} // namespace

int OverflowLimit(int chartMode)
{
    switch (chartMode) {
    case charts::kChartModeKLine:
        return kKLineLimit;
    case charts::kChartModeIntraday:
        return kIntradayLimit;
    case charts::kChartModeTick:
        return kTickLimit;
    default:
        return 0;
    }
}

int CalcOverflowLevel(int chartMode, int width, int periodWidth)
{
    const bool narrowReserve = chartMode == charts::kChartModeIntraday || chartMode == charts::kChartModeTick;
    const int slots =
        (width - TextButtonEdge(4, periodWidth) - (narrowReserve ? kOtherReserve : kKLineReserve)) / kSlotWidth;
    const int limit = OverflowLimit(chartMode);
    return slots > limit - 1 ? 0 : limit - slots + 1;
}

int ShownRowButtons(int rowCount, int level)
{
    return std::clamp(rowCount - level + 3, 0, rowCount);
}

namespace {

TitleLayout LayoutAtLevel(int chartMode, int width, std::span<const TitleRowButton> row, int level, int periodWidth)
{
    TitleLayout layout;
    layout.level = level;
    if (OverflowLimit(chartMode) == 0) {
        return layout;
    }
    layout.laidOut = true;
    layout.periodButton = TextButtonAt(kTextButtonEdges[1], std::max(periodWidth, kPeriodButtonWidth));
    layout.lineStyleButton = TextButtonAt(TextButtonEdge(2, periodWidth), kLineStyleButtonWidth);
    int x = 0;
    if (chartMode == charts::kChartModeKLine) {
        layout.lineStyleShown = true;
        layout.priceLineButton = TextButtonAt(TextButtonEdge(4, periodWidth));
        layout.indicatorButton = TextButtonAt(TextButtonEdge(3, periodWidth));
        x = TextButtonEdge(4, periodWidth) + kTextButtonWidth + kButtonGap;
    } else {
        // Without the line-style button the last two text buttons close its gap.
        layout.priceLineButton = TextButtonAt(TextButtonEdge(3, periodWidth));
        layout.indicatorButton = TextButtonAt(TextButtonEdge(2, periodWidth));
        x = TextButtonEdge(3, periodWidth) + kTextButtonWidth + kButtonGap;
    }
    const int shown = ShownRowButtons(static_cast<int>(row.size()), layout.level);
    for (int index = 0; index < static_cast<int>(row.size()); ++index) {
        const bool visible = index < shown;
        layout.rowShown.push_back(visible);
        if (!visible) {
            layout.rowRects.emplace_back();
            continue;
        }
        const int buttonWidth = row[static_cast<std::size_t>(index)].wide ? kWideRowButtonWidth : kRowButtonWidth;
        layout.rowRects.emplace_back(x, 0, x + buttonWidth, kRowButtonHeight);
        x += buttonWidth + 1;
    }
    layout.linkShown = layout.level < 3;
    if (layout.linkShown) {
        layout.linkButton = CRect(x, 0, x + kLinkSize, kLinkSize);
        x += kLinkSize + 1;
    }
    layout.collapseShown = layout.level < 1;
    if (layout.collapseShown) {
        layout.leftCollapseButton = CRect(width - 70, 0, width - 48, 22);
        layout.rightCollapseButton = CRect(width - 47, 0, width - 25, 22);
    }
    layout.overflowShown = layout.level > 0;
    if (layout.overflowShown) {
        layout.overflowButton = CRect(x, 0, x + kOverflowWidth, kRowButtonHeight);
    }
    return layout;
}

// Whether the row, the link and the overflow button end before the collapse buttons (or the bar's
// right edge when those are hidden).
bool RowFits(const TitleLayout& layout, int width)
{
    int end = 0;
    for (std::size_t i = 0; i < layout.rowRects.size(); ++i) {
        if (layout.rowShown[i])
            end = std::max(end, static_cast<int>(layout.rowRects[i].right));
    }
    if (layout.linkShown)
        end = std::max(end, static_cast<int>(layout.linkButton.right));
    if (layout.overflowShown)
        end = std::max(end, static_cast<int>(layout.overflowButton.right));
    const int limit = layout.collapseShown ? layout.leftCollapseButton.left : width;
    return end <= limit;
}

} // namespace

TitleLayout LayoutTitleBar(int chartMode, int width, std::span<const TitleRowButton> row, int periodWidth)
{
    // The width estimate counts every row button as one slot; wide buttons and the gaps take more,
    // so the bar hides one more button at a time until its row ends inside the bar.
    const int limit = OverflowLimit(chartMode);
    for (int level = CalcOverflowLevel(chartMode, width, periodWidth);; ++level) {
        TitleLayout layout = LayoutAtLevel(chartMode, width, row, level, periodWidth);
        if (!layout.laidOut || level >= limit || RowFits(layout, width))
            return layout;
    }
}

} // namespace pxr9::widgets
