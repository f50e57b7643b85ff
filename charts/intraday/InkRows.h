#pragma once
// The pixel rows of a strip that a drawing puts ink on: the strip is filled with one colour at the
// resolution of a picture, drawn on, and every row that no longer holds only that colour counts.
// A list whose rows show the same background and lines outside their texts moves and shows just
// these rows of each of its rows. UI thread.

#include "platform/core/WinTypes.h"

#include <functional>
#include <optional>

class CDC;

namespace pxr9::intraday {

// Rows [top, bottom) of a strip, in logical pixels.
struct InkRows
{
    int top = 0;
    int bottom = 0;

    [[nodiscard]] int Height() const { return bottom - top; }
    bool operator==(const InkRows&) const = default;
};

// The rows between the first and the last one `draw` changes on a `width` x `height` strip of
// `background`, as drawn at the resolution of `picture`'s DC (a row counts when any of its device
// rows changed); none when nothing changed or no strip could be made.
[[nodiscard]] std::optional<InkRows> FindInkRows(CDC& picture, int width, int height, COLORREF background,
                                                 const std::function<void(CDC& strip)>& draw);

} // namespace pxr9::intraday
