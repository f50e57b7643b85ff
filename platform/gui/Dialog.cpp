#include "platform/gui/Dialog.h"

#include "platform/gui/ControlTypes.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowClass.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_templateId(nIDTemplate)
{
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
    MapMessage(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
}

BOOL CDialog::CreateDialogWindow(CWnd* pOwner, bool visible)
{
    static const LPCTSTR dialogClass =
        AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1)));
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (pOwner != nullptr) {
        pOwner->GetWindowRect(&area);
    }
    const CPoint centre = area.CenterPoint();
    const CRect rect(CPoint(centre.x - m_template.size.cx / 2, centre.y - m_template.size.cy / 2), m_template.size);
    const DWORD style = (m_template.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    if (!CreateEx(m_template.exStyle, dialogClass, m_template.caption, style, rect, pOwner, 0)) {
        return FALSE;
    }
    SendMessage(WM_INITDIALOG);
    if (visible && m_hWnd != nullptr) {
        ShowWindow(SW_SHOW);
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_templateId = nIDTemplate;
    if (pParentWnd != nullptr) {
        m_pParentWnd = pParentWnd;
    }
    m_modal = false;
    return CreateDialogWindow(m_pParentWnd, (m_template.style & WS_VISIBLE) != 0);
}

INT_PTR CDialog::DoModal()
{
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd->GetTopLevelParent() : nullptr;
    m_modal = true;
    if (!CreateDialogWindow(owner, true)) {
        m_modal = false;
        return -1;
    }
    const bool ownerWasEnabled = owner != nullptr && owner->IsWindowEnabled();
    if (ownerWasEnabled) {
        owner->EnableWindow(FALSE);
    }
    const int result = RunModalLoop();
    if (ownerWasEnabled && owner->m_hWnd != nullptr) {
        owner->EnableWindow(TRUE);
    }
    m_modal = false;
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int nResult)
{
    if (m_modal) {
        EndModalLoop(nResult);
    }
    ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

bool CDialog::FocusWantsKey(LRESULT code) const
{
    CWnd* focus = GetFocus();
    return focus != nullptr && focus != this && IsChild(focus) && (focus->SendMessage(WM_GETDLGCODE) & code) != 0;
}

int CDialog::DefaultButtonId() const
{
    for (CWnd* child : GetChildren()) {
        if ((child->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON && child->IsWindowEnabled()) {
            return child->GetDlgCtrlID();
        }
    }
    return IDOK;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) {
        return CWnd::PreTranslateMessage(pMsg);
    }
    if (FocusWantsKey(DLGC_WANTALLKEYS)) {
        return FALSE;
    }
    const int id = pMsg->wParam == VK_ESCAPE ? IDCANCEL : DefaultButtonId();
    CWnd* button = GetDlgItem(id);
    if (button != nullptr && !button->IsWindowEnabled()) {
        return TRUE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button != nullptr ? button->m_hWnd : nullptr));
    return TRUE;
}
