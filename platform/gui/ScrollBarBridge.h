#pragma once
// Turns the actions of a Qt scroll bar into Windows scroll codes. As on Windows, the bar does
// not move by itself: the receiver of the code sets the new position (SetScrollPos), except while
// the thumb is dragged.

#include "platform/gui/WindowTypes.h"

#include <functional>

class QScrollBar;

namespace pxr9::gui::detail {

// `send` gets (SB_* code, position) for every action; SB_THUMBTRACK carries the dragged position.
void ConnectScrollMessages(QScrollBar& bar, std::function<void(UINT code, int position)> send);

// Applies Windows scroll information (range, page, position) to a Qt scroll bar.
void ApplyScrollInfo(QScrollBar& bar, const SCROLLINFO& info);

} // namespace pxr9::gui::detail
