#pragma once
// The help block of the order dialog's no-answer page: the warning heading and the texts that say
// how to find out what became of the order, cut and joined per interface language. English and
// Vietnamese lay whole texts out one under another; the Chinese texts are written so that the
// start of the second text (5 characters) finishes the heading's line and the end of the fifth
// (5 of its 25 characters) closes the sixth's line.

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
        kHeadingLine, // on the heading's last line, 3 pixels right of it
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

} // namespace pxr9::orders
