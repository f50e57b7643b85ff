#pragma once
// The fast path of DrawText for one line of plain text, the way grids and lists draw their cells:
// a line is laid out once per font and text and kept, with its glyphs, in a small cache, so a
// repaint of a page of prices draws laid-out glyphs instead of laying every text out again. The
// cache measures and elides exactly as the general line layout does. Each thread has its own cache.

#include "platform/core/WinTypes.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>

class QPaintDevice;

namespace pxr9::gui::detail {

// One line as DrawText shows it.
struct SingleLine
{
    QList<QGlyphRun> glyphs; // the text shown (elided when it had to be), placed from the line's top left
    int width = 0;           // advance width in pixels, as the general layout measures it
    QRect ink;               // the glyphs' ink relative to the line's top left; empty for an empty line
};

// True when DrawText may draw `text` with `format` through the cache: one line without line
// breaks, no mnemonic prefixes to hide, no tabs to expand, no path or word ellipsis, and a
// drawing rather than a measuring call.
[[nodiscard]] bool IsPlainSingleLine(UINT format, const QString& text);

class SingleLineCache final
{
public:
    // The line for `text` in `font` on `device` (null: the screen) in a rectangle `available`
    // pixels wide: elided at its end when the format has DT_END_ELLIPSIS and the text is wider.
    // The reference is valid until the next call.
    [[nodiscard]] static const SingleLine& Line(const QFont& font, QPaintDevice* device, const QString& text,
                                                UINT format, int available);
    // The height of a line in `font`, with the external leading when the format asks for it.
    [[nodiscard]] static int LineHeight(const QFont& font, QPaintDevice* device, UINT format);
};

} // namespace pxr9::gui::detail
