#pragma once
// Which row of a stacked state picture a price button shows. Pure functions, shared by the two
// price buttons.

namespace pxr9::intraday {

// Row of a three-row state bitmap: 0 normal (also pressed without hover), 1 hover, 2 pressed and
// hovered.
[[nodiscard]] int StateBitmapRow(bool pressed, bool hover);

// Row of a state image with `stateCount` rows: the last row when disabled, the row before it when
// pressed or hovered, else row 0.
[[nodiscard]] int StateImageRow(int stateCount, bool enabled, bool pressed, bool hover);

} // namespace pxr9::intraday
