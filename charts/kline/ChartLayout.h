#pragma once
// The chart page's saved layout: the pane head (24 bytes), the page record (the fields of a
// PageParam, 100 bytes) and three size-prefixed state blocks (K-line, intraday, tick):
//
//   0 head | 24 page record (blocks offset 124 at 24) | 124 K | 128 K-line block |
//   128+K F | 132+K intraday block | 132+K+F S | 136+K+F tick block        total K+F+S+136
//
// The same reader takes a 124-byte PageParam (no blocks) handed over by the main view. Nothing is
// read outside the bytes given, whatever the sizes written in them say.

#include "workspace/PageRecords.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::kline {

inline constexpr std::int32_t kChartLayoutBlocksOffset = 124;
inline constexpr std::int32_t kChartPageRecordMax = 100; // bytes of the page record after the head

// A page record with what a chart page starts from when a layout does not say otherwise.
[[nodiscard]] PageParam DefaultChartPageRecord(int infoBar, int indicatorBar, int titleBar);

// Writes a whole layout: `record`'s page fields (its head is written as kind 2, header size 24,
// the total size; maximised and linkage as given) and the three blocks with their sizes.
[[nodiscard]] std::vector<std::uint8_t> WriteChartLayout(const PageParam& record, std::span<const std::uint8_t> kline,
                                                         std::span<const std::uint8_t> intraday,
                                                         std::span<const std::uint8_t> tick);

struct ChartLayoutContent
{
    PageParam record;        // the defaults with the record's bytes copied over them
    bool firstCode = false;  // kind 0: the layout holds no page state; show the dictionary's first code
    bool pageRecord = false; // a page record was read (the page applies its fields)
    bool hasBlocks = false;  // the layout had a block part (the charts keep their drawn lines)
    std::optional<std::span<const std::uint8_t>> kline; // views into the bytes read
    std::optional<std::span<const std::uint8_t>> intraday;
    std::optional<std::span<const std::uint8_t>> tick;
    bool damaged = false; // a size pointed outside the layout; what fit before it was read
};

// Reads a layout or a page parameter record over `defaults` (the page's record with its current
// values in place of the fields -1 keeps are not applied here: the caller resolves -1).
[[nodiscard]] ChartLayoutContent ReadChartLayout(std::span<const std::uint8_t> layout, const PageParam& defaults);

} // namespace pxr9::kline
