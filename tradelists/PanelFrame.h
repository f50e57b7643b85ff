#pragma once
// The positions panel's plain face, shared by the panel and its title strip: the theme's panel
// background framed by its border colour.

class CDC;

namespace pxr9::tradelists {

// Fills the window-local rectangle width x height and frames it.
void PaintPanelFrame(CDC& dc, int width, int height);

} // namespace pxr9::tradelists
