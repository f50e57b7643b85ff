#pragma once
// The tick chart's state block over the charts' record format (StateRecords.h):
//
//   tag 0  view (16 bytes: unused, cross-hair shown, pixels per tick)
//   tag 1  pane (16 bytes: index, shown, weight), panes 0..4
//   tag 2  pane indicator (8 bytes: pane number - 1, the name's byte length, then the name), panes 1..4
//   tag 3  drawn line (DrawnLineRecords.h), panes 0..4, in the page's layout only
//
// written in that order. Plain code: a block is read without a window.

#include "charts/intraday/DrawnLineRecords.h"
#include "charts/intraday/StateRecords.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::intraday {

struct TickViewState
{
    std::int32_t unused = 0;
    std::int32_t crossHair = 0;
    double pixelsPerTick = 1.0;
};
static_assert(sizeof(TickViewState) == 16);

struct TickStateContent
{
    TickViewState view;
    std::array<SavedPane, 5> panes{};
    std::array<CString, 4> paneIndicators;          // panes 1 to 4
    std::vector<drawing::PaneDrawnLine> drawnLines; // empty in the last state
};

// The block is 256 bytes + 2 x (the pane indicators' characters) + (2t + 158) per drawn line.
[[nodiscard]] std::vector<std::uint8_t> WriteTickState(const TickStateContent& content);

struct ParsedTickState
{
    std::optional<TickViewState> view;
    std::vector<SavedPane> panes;
    std::vector<std::pair<int, CString>> paneIndicators; // pane number - 1, name
    std::vector<drawing::PaneDrawnLine> drawnLines;      // the records that make a line
    bool damaged = false;                                // the reading ended at a record that did not fit
};

[[nodiscard]] ParsedTickState ReadTickState(std::span<const std::uint8_t> block);

} // namespace pxr9::intraday
