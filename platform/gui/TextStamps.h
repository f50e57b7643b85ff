#pragma once
// Stamps of drawn lines of text: a list that writes the same few thousand texts page after page
// (times, prices, volumes) keeps the pixels each one left on its plain background and puts them
// back instead of laying it out and drawing its glyphs again. A stamp is taken only from a
// background of one colour and put back only over that same colour, at a whole-pixel place of the
// picture, so what it puts is exactly what the painter would draw there. Each thread keeps its own
// stamps; a thread may write its texts on a picture while others write theirs on pixels apart.

#include "platform/gui/SingleLineText.h"

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace pxr9::gui::detail {

class DcState;

// One background's stamp: the device pixels around the line's ink, row after row.
struct TextStamp
{
    QRgb ground = 0;
    std::vector<QRgb> pixels;
};

// What is kept of one text in one font and colour at one resolution: its line's width and ink, as
// the line cache measures them, the box of its glyphs' outlines that its stamps lie around, and a
// stamp for each background it was drawn on.
struct KeptText
{
    int width = 0;
    QRect ink;
    QRect glyphBox;
    std::vector<TextStamp> stamps;
};

// Logical pixels kept around the glyphs' outlines (rounded outwards): antialiasing may touch the
// pixel next to them, and that outermost ring must stay background for a stamp to be kept, so a
// stamp holds all the text drew (ink reaching further would cross the ring). One pixel: a stamp
// is read and written whole at every put, and a wider ring made it half as large again.
inline constexpr int kInkMargin = 1;

// The rows of a plain 32-bit picture the painter draws on with whole-pixel moves only, and where a
// line's stamp lies in it.
struct StampTarget
{
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QRect picture; // device pixels
    int ratio = 1;
    int dpi = 0;
    QPoint offset; // logical -> the picture's logical coordinates

    [[nodiscard]] QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
    // The device pixels of the stamp of a line whose ink is `ink` with its top left at `origin`.
    [[nodiscard]] QRect Area(const QRect& ink, QPoint origin) const
    {
        const QRect logical = Logical(ink, origin);
        return {logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio};
    }
    [[nodiscard]] QRect Logical(const QRect& ink, QPoint origin) const
    {
        return ink.translated(origin + offset).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    }
};

// A kept text and the picture it was found for, so its stamp goes on without working out the
// picture again.
struct FoundText
{
    const KeptText* kept = nullptr;
    StampTarget target;
};

class TextStamps final
{
public:
    // What is kept of `text` in the DC's font and text colour; none when nothing is. Valid until
    // the next call of Find or Draw, while nothing else changes the DC.
    [[nodiscard]] static std::optional<FoundText> Find(DcState& state, const QString& text);
    // Puts the stamp of the found text for the background under it with the line's top left at
    // `origin` (logical). False, with nothing written, where no stamp may or can be put there.
    static bool Put(DcState& state, const FoundText& found, QPoint origin);
    // Draws `line` (the layout of `text` in the DC's font) with its top left at `origin` with the
    // painter, set up for the DC's text, and keeps a stamp of what it drew. False, with nothing drawn, where the
    // picture, the painter's set-up, the clip or a background of several colours under the text does not allow a stamp;
    // the caller then draws the glyphs itself.
    static bool Draw(DcState& state, QPainter& painter, const SingleLine& line, const QString& text, QPoint origin);
};

} // namespace pxr9::gui::detail
