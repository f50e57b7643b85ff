#pragma once
// The help blocks of the no-answer pages of the order dialog and of the stop-loss/take-profit
// dialog: the warning heading and the texts that say how to find out what became of the request,
// cut and joined per interface language. English and Vietnamese lay whole texts out one under
// another; the Chinese texts are written so that the start of the second text (5 characters)
// finishes the heading's line, and, in the order dialog, the end of the fifth (5 of its 25
// characters) closes the sixth's line.

#include "platform/core/CString.h"

#include <functional>
#include <vector>

namespace pxr9::orders {

// One piece of the block, drawn word-wrapped `width` pixels wide.
struct TimeoutHelpPiece
{
    enum class Place
    {
        kHeading,     // the first piece, at the block's top left
        kHeadingLine, // on the heading's line, `gap` pixels right of it (below it when the heading wraps)
        kBelow,       // `gap` pixels below the piece before it, at the block's left
    };
    CString text;
    Place place = Place::kBelow;
    int width = 0;
    int gap = 0;
};

// The pieces for the text library's language type (2 English, 3 Vietnamese, others Chinese);
// `text` answers a language text by id.
[[nodiscard]] std::vector<TimeoutHelpPiece> OrderTimeoutHelp(int languageType,
                                                             const std::function<CString(unsigned)>& text);
// The stop-loss/take-profit dialog's pieces: the second and third texts read in their order, and
// in Chinese the last two texts are whole paragraphs of a wider column.
[[nodiscard]] std::vector<TimeoutHelpPiece> StopTimeoutHelp(int languageType,
                                                            const std::function<CString(unsigned)>& text);

} // namespace pxr9::orders
