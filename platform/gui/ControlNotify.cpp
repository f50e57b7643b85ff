#include "platform/gui/ControlNotify.h"

#include "platform/gui/Wnd.h"

namespace pxr9::gui::detail {

void SendCommandNotification(CWnd& control, UINT code)
{
    CWnd* parent = control.GetParent();
    if (parent == nullptr || control.m_hWnd == nullptr) {
        return;
    }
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
    return parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

} // namespace pxr9::gui::detail
