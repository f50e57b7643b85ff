#pragma once
// The K-line chart's state block: a sequence of records, each {i32 total length, i32 payload
// length, i32 kind, payload, UTF-16 text with its zero for kinds 2, 3 and 5}, all little-endian.
// A full block (kept in the chart page's saved layout) holds every kind; a short block (the last
// K-line state a new chart page starts from) leaves out the overlays and the drawn lines.
//
//   kind 0  main state (52 bytes)         kind 3  pane indicator (8 bytes + name), panes 1 to 4
//   kind 1  pane (24 bytes), panes 0..4   kind 4  overlay code id (4 bytes), full blocks only
//   kind 2  main-chart indicator (4 + name) kind 5 drawn line (DrawnLineRecords.h), full blocks only
//
// The reader never reads outside the block: a record whose total length is shorter than its head
// or runs past the block's end ends the reading (what was read before stays); a payload shorter
// than its kind's keeps the defaults for the missing bytes, a longer one is cut.

#include "charts/intraday/DrawnLineRecords.h"
#include "charts/intraday/StateRecords.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::kline {

using pxr9::intraday::kStateRecordHead;

enum KLineStateKind : std::int32_t
{
    kStateMain = 0,
    kStatePane = 1,
    kStateMainIndicator = 2,
    kStatePaneIndicator = 3,
    kStateOverlay = 4,
    kStateDrawnLine = 5,
};

struct KLineMainStateRecord
{
    std::int32_t klineType = 5;
    std::int32_t barWidth = 5;
    std::int32_t zero = 0;
    std::int32_t barStyle = 0;
    std::int32_t reversed = 0;
    std::int32_t subReversed = 0;
    std::int32_t coordinateType = 0;
    std::int32_t indicatorOverlay = 0;
    std::int32_t crossHair = 0;
    std::int32_t minutesCount = 0;
    std::int32_t hoursCount = 0;
    std::int32_t daysCount = 0;
    std::int32_t linked = 0;
};
static_assert(sizeof(KLineMainStateRecord) == 52);

struct PaneStateRecord
{
    std::int32_t paneIndex = 0;
    std::int32_t shown = 1;
    double weight = 3.0;
    std::uint8_t spare[8] = {};
};
static_assert(sizeof(PaneStateRecord) == 24);

// What a block holds, in the order it is written.
struct KLineStateContent
{
    KLineMainStateRecord main;
    std::array<PaneStateRecord, 5> panes{};
    std::vector<CString> mainIndicators;
    std::array<CString, 4> paneIndicators; // panes 1 to 4
    std::vector<std::int32_t> overlays;
    std::vector<drawing::PaneDrawnLine> drawnLines;
};

// Byte size of the block: 244 + (2c + 18) per main-chart indicator + 2 * (pane names) + 88, and
// in a full block 16 per overlay and 2t + 158 per drawn line.
[[nodiscard]] int GetStateBlockSize(const KLineStateContent& content, bool full);
[[nodiscard]] std::vector<std::uint8_t> WriteStateBlock(const KLineStateContent& content, bool full);

// The records read from a block, each kind as found.
struct ParsedKLineState
{
    std::optional<KLineMainStateRecord> main;
    std::vector<PaneStateRecord> panes;
    std::vector<CString> mainIndicators;
    std::vector<std::pair<int, CString>> paneIndicators; // pane number - 1, name
    std::vector<std::int32_t> overlays;
    std::vector<drawing::PaneDrawnLine> drawnLines;
    bool damaged = false; // the reading ended at a record that did not fit the block
};

// Reads the records of a block; a main record starts from `mainDefaults`.
[[nodiscard]] ParsedKLineState ReadStateBlock(std::span<const std::uint8_t> block,
                                              const KLineMainStateRecord& mainDefaults);

} // namespace pxr9::kline
