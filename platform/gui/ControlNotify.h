#pragma once
// How a standard control reports to its parent, as Windows controls do: WM_COMMAND with the
// notification code and the control id, or WM_NOTIFY with a record that starts with NMHDR.

#include "platform/gui/WindowTypes.h"

class CWnd;

namespace pxr9::gui::detail {

// Sends WM_COMMAND(MAKEWPARAM(id, code), control) to the control's parent.
void SendCommandNotification(CWnd& control, UINT code);
// Fills the header (window, id, code) and sends WM_NOTIFY to the parent; answers its result.
LRESULT SendNotify(CWnd& control, NMHDR& header, UINT code);

} // namespace pxr9::gui::detail
