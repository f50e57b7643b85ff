#pragma once
// How a standard control reports to its parent, as Windows controls do: WM_COMMAND with the
// notification code and the control id, or WM_NOTIFY with a record that starts with NMHDR.

#include "platform/gui/OwnerDrawTypes.h"

class CDC;
class CWnd;

namespace pxr9::gui::detail {

// Sends WM_COMMAND(MAKEWPARAM(id, code), control) to the control's parent.
void SendCommandNotification(CWnd& control, UINT code);
// Fills the header (window, id, code) and sends WM_NOTIFY to the parent; answers its result.
LRESULT SendNotify(CWnd& control, NMHDR& header, UINT code);
// Fill the control's kind-independent fields (id, window) and send WM_MEASUREITEM or WM_DRAWITEM
// to the parent.
void SendMeasureItem(CWnd& control, MEASUREITEMSTRUCT& record);
void SendDrawItem(CWnd& control, DRAWITEMSTRUCT& record);
// Sends WM_CTLCOLOR... (message) to the parent, which sets the DC's colours; answers the
// background brush (the default colours without a parent).
HBRUSH AskControlColours(CWnd& control, CDC& dc, UINT message);

} // namespace pxr9::gui::detail
