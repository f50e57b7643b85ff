#pragma once
// The intraday chart's state block over the charts' record format (StateRecords.h):
//
//   tag 0  pane (16 bytes: index, shown, weight), panes 0..4
//   tag 1  view (8 bytes: cross-hair shown, indicator overlay)
//   tag 2  main-chart indicator (4 bytes: the name's byte length, then the name)
//   tag 3  pane indicator (8 bytes: pane number - 1, the name's byte length, then the name), panes 1..4
//   tag 4  drawn line (DrawnLineRecords.h), panes 0..4, in the page's layout only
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

struct FenShiViewState
{
    std::int32_t crossHair = 0;
    std::int32_t overlay = 0;
};
static_assert(sizeof(FenShiViewState) == 8);

struct FenShiStateContent
{
    std::array<SavedPane, 5> panes{};
    FenShiViewState view;
    std::vector<CString> mainIndicators;
    std::array<CString, 4> paneIndicators;          // panes 1 to 4
    std::vector<drawing::PaneDrawnLine> drawnLines; // empty in the last state
};

// The block is 160 bytes + (2c + 18) per main-chart indicator + 2 x (the pane indicators' characters + 44)
// + (2t + 158) per drawn line.
[[nodiscard]] std::vector<std::uint8_t> WriteFenShiState(const FenShiStateContent& content);

struct ParsedFenShiState
{
    std::vector<SavedPane> panes;
    std::optional<FenShiViewState> view;
    std::vector<CString> mainIndicators;
    std::vector<std::pair<int, CString>> paneIndicators; // pane number - 1, name
    std::vector<drawing::PaneDrawnLine> drawnLines;      // the records that make a line
    bool damaged = false;                                // the reading ended at a record that did not fit
};

[[nodiscard]] ParsedFenShiState ReadFenShiState(std::span<const std::uint8_t> block);

} // namespace pxr9::intraday
