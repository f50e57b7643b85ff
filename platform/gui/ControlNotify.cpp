/*
 * Turns an event in a control into a message to its parent. The messages are sent, not posted, so
 * the parent's handler has finished, and its answer is in the record or the result, when these
 * functions return. A control without a parent or a window reports nothing, except for colours,
 * which it then asks of itself.
 */
#include "platform/gui/ControlNotify.h"

#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

namespace pxr9::gui::detail {

void SendCommandNotification(CWnd& control, UINT code)
{
    CWnd* parent = control.GetParent();
    if (parent == nullptr || control.m_hWnd == nullptr) {
        return;
    }
    // Id and code share wParam as 16-bit halves, so only the low 16 bits of each arrive.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.GetDlgCtrlID()), static_cast<WORD>(code)),
                        reinterpret_cast<LPARAM>(control.m_hWnd));
}

LRESULT SendNotify(CWnd& control, NMHDR& header, UINT code)
{
    CWnd* parent = control.GetParent();
    if (parent == nullptr || control.m_hWnd == nullptr) {
        return 0;
    }
    header.hwndFrom = control.m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(control.GetDlgCtrlID());
    header.code = code;
    // The parent gets the caller's own record, so what it writes there is visible to the caller
    // afterwards.
    return parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void SendMeasureItem(CWnd& control, MEASUREITEMSTRUCT& record)
{
    CWnd* parent = control.GetParent();
    record.CtlID = static_cast<UINT>(control.GetDlgCtrlID());
    if (parent != nullptr && control.m_hWnd != nullptr) {
        parent->SendMessage(WM_MEASUREITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
    }
}

void SendDrawItem(CWnd& control, DRAWITEMSTRUCT& record)
{
    CWnd* parent = control.GetParent();
    record.CtlID = static_cast<UINT>(control.GetDlgCtrlID());
    record.hwndItem = control.m_hWnd;
    if (parent != nullptr && control.m_hWnd != nullptr) {
        parent->SendMessage(WM_DRAWITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
    }
}

HBRUSH AskControlColours(CWnd& control, CDC& dc, UINT message)
{
    CWnd* parent = control.GetParent();
    // With no parent the message goes to the control, whose own handling supplies the brush.
    CWnd& asked = parent != nullptr ? *parent : control;
    return reinterpret_cast<HBRUSH>(asked.SendMessage(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                      reinterpret_cast<LPARAM>(control.m_hWnd)));
}

} // namespace pxr9::gui::detail
