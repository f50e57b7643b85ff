#pragma once
// IDrawLineDialogs: the two modal dialogs a pane tool opens, the text input of a text line and the
// properties of a selected line. The drawing library does not hold dialog windows; the chart page
// hands its pane tools an implementation that runs the chart widgets' dialogs. UI thread.

#include "charts/drawing/DrawLineModel.h"

#include <cstdint>

namespace pxr9::drawing {

// What the text dialog edits: the text, its font and its colour.
struct DrawLineTextInput
{
    CString text;
    LOGFONTW font{};
    COLORREF color = 0;
};

// What the properties dialog edits: the times (seconds, 0 not set) and prices of the two points
// and the colour, for a line of `type` (one-point types use point 1 only).
struct DrawLineProperties
{
    DrawLineType type = 0;
    std::int64_t time1 = 0;
    std::int64_t time2 = 0;
    double price1 = 0.0;
    double price2 = 0.0;
    COLORREF color = 0;
};

class IDrawLineDialogs
{
public:
    virtual ~IDrawLineDialogs() = default;
    // Runs the text dialog over `input`; true after OK (then `input` holds the user's choice).
    virtual bool EditText(DrawLineTextInput& input) = 0;
    // Runs the properties dialog over `properties`; true after OK.
    virtual bool EditProperties(DrawLineProperties& properties) = 0;
};

} // namespace pxr9::drawing
