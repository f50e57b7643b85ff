#pragma once
// The gallery: every control and dialog of the toolkit laid out in titled sections of one window,
// in the colours of a theme, painted offscreen. Windows that live on their own (dialogs, menus,
// pop-ups, tips, drag pictures) are pictured and pasted into their sections.

#include <QImage>

#include <memory>

namespace pxr9::ui::testing {

struct GalleryPalette
{
    const wchar_t* folder; // img/<folder>/ holds the theme's pictures
    unsigned window;       // COLORREFs
    unsigned panel;
    unsigned line;
    unsigned text;
    unsigned dimText;
    unsigned control;
    unsigned accent;
};

[[nodiscard]] const GalleryPalette& DarkGalleryPalette();
[[nodiscard]] const GalleryPalette& LightGalleryPalette();

// Builds the scene in the palette and answers its picture (device pixels: twice the size at a
// device pixel ratio of 2).
[[nodiscard]] QImage PaintGallery(const GalleryPalette& palette);

} // namespace pxr9::ui::testing
