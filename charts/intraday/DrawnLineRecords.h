#pragma once
// The drawn lines in the charts' state blocks (StateRecords.h): one record per line under the
// chart's own tag, with 144 bytes of data and the line's text as the trailing string:
//
//   0 line type            100 first point: time (i32), offset (f64), price (f32)
//   4 the text's bytes     116 second point: time, offset, price
//   8 the font (LOGFONTW)  132 pane 0..4   136 colour   140 zero
//
// Only the page's layout carries them; the process-wide last state of a chart leaves them out.
// A reader takes the blocks from outside: a record whose type, pane, text length or numbers do not
// make a line is left out. Plain code: a block is read without a window.

#include "charts/drawing/DrawLineModel.h"
#include "charts/intraday/StateRecords.h"

#include <cstdint>
#include <optional>
#include <span>

namespace pxr9::intraday {

// Whether a block is written with the drawn lines (the page's layout) or without (the last state).
enum class StateLines
{
    Omitted,
    Included,
};

// 2t + 158 bytes per line of t characters.
[[nodiscard]] int GetDrawnLinesSize(std::span<const drawing::PaneDrawnLine> lines);
void WriteDrawnLines(StateRecordWriter& writer, std::int32_t tag, std::span<const drawing::PaneDrawnLine> lines);
// The line of one record: its type, then its text and font only when the text length is not 0,
// both points and its colour (missing bytes keep the defaults: all 0, colour magenta). None when
// the type is not a drawing type, the pane lies outside 0..4, the text length is odd, negative or
// beyond the record, or an offset or price is not finite or beyond what a chart can place.
[[nodiscard]] std::optional<drawing::PaneDrawnLine> ReadDrawnLine(std::span<const std::uint8_t> data,
                                                                  std::span<const std::uint8_t> text);

} // namespace pxr9::intraday
