#pragma once
// The captions the standard controls show (labels, push, check and radio buttons, group boxes and
// tab headers), each laid out in its control's font and held against the room the control gives
// it, as the text audit reads them. A label's rich text counts as the plain text it shows, and a
// caption's mnemonic marks as what they draw. UI thread.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <vector>

class CWnd;

namespace pxr9::gui {

struct ControlCaption
{
    CString text;
    // The widest line's advance (height 0: not measured) against the room's width (kUnlimitedWidth:
    // a label that wraps).
    CSize size;
    CSize box;
};

inline constexpr int kUnlimitedWidth = (1 << 24) - 1;

// None for a window that is no standard control or has no widget.
[[nodiscard]] std::vector<ControlCaption> StandardControlCaptions(const CWnd& window);

} // namespace pxr9::gui
