#pragma once
// The plain face the positions panel and its title strip share: a background framed by a border,
// each in the theme-table slot the window gives.

class CDC;

namespace pxr9::tradelists {

// Fills the window-local rectangle width x height with the background slot's colour and frames it
// in the border slot's.
void PaintPanelFrame(CDC& dc, int width, int height, int backgroundSlot, int borderSlot);

} // namespace pxr9::tradelists
