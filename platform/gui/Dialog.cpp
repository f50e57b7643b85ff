/*
 * Runs dialogs on top of CWnd: it creates the popup window, lets OnInitDialog fill it, and for a
 * modal dialog disables the owner around a nested loop. EndDialog only ends that loop or hides the
 * window; DoModal destroys the window after the loop has returned. Keys pass through
 * PreTranslateMessage before the focused control sees them, and there become focus moves or
 * WM_COMMAND messages. Buttons, keys and the close box thus meet in the same command handlers,
 * OnOK and OnCancel.
 */
#include "platform/gui/Dialog.h"

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowClass.h"
#include "platform/gui/WndInternal.h"

#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

bool CanTakeFocus(const CWnd& control)
{
    return control.IsWindowVisible() && control.IsWindowEnabled();
}

bool IsRadioButton(CWnd& control)
{
    return (control.SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON) != 0;
}

// The controls of the group that holds `member`: from the last control with WS_GROUP at or before
// it up to the next control with WS_GROUP.
std::vector<CWnd*> GroupOf(const std::vector<CWnd*>& controls, const CWnd* member)
{
    // With controls A, B, C, D and WS_GROUP on A and C, member B gives {A, B} and D gives {C, D}.
    // Without a WS_GROUP before the member, the group starts at the first control.
    const auto self = std::find(controls.begin(), controls.end(), member);
    if (self == controls.end()) {
        return {};
    }
    auto first = self;
    while (first != controls.begin() && ((*first)->GetStyle() & WS_GROUP) == 0) {
        --first;
    }
    auto last = self + 1;
    while (last != controls.end() && ((*last)->GetStyle() & WS_GROUP) == 0) {
        ++last;
    }
    return {first, last};
}

// The next control after `from` (wrapping round) that the test accepts; null when none.
CWnd* NextAccepted(const std::vector<CWnd*>& controls, const CWnd* from, bool backwards,
                   const std::function<bool(CWnd&)>& accepts)
{
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    const auto found = std::find(controls.begin(), controls.end(), from);
    // When `from` is not in the list, the first step must land on an end: forwards -1 + 1 gives
    // index 0, backwards 0 - 1 wraps to the last control.
    const std::ptrdiff_t start = found != controls.end() ? found - controls.begin() : (backwards ? 0 : -1);
    // The last of the `count` steps comes back to `from` itself, so a sole acceptable control is
    // its own successor. An empty list never reaches the modulo.
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t index = ((start + (backwards ? -step : step)) % count + count) % count;
        if (accepts(*controls[static_cast<std::size_t>(index)])) {
            return controls[static_cast<std::size_t>(index)];
        }
    }
    return nullptr;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_templateId(nIDTemplate)
{
    // The lambdas call virtual methods, so an override in a derived class runs without mapping
    // anything itself.
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
    MapMessage(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
}

BOOL CDialog::CreateDialogWindow(CWnd* pOwner, bool visible)
{
    static const LPCTSTR dialogClass = AfxRegisterWndClass(
        CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1)));
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (pOwner != nullptr) {
        pOwner->GetWindowRect(&area);
    }
    const CPoint centre = area.CenterPoint();
    // An owner spanning 100 to 900 across and 100 to 700 down has its centre at (500, 400); a 300
    // x 200 dialog then starts at (350, 300).
    const CRect rect(CPoint(centre.x - m_template.size.cx / 2, centre.y - m_template.size.cy / 2), m_template.size);
    // WS_VISIBLE is taken out so that the window stays hidden until WM_INITDIALOG has been
    // handled.
    const DWORD style = (m_template.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    if (!CreateEx(m_template.exStyle, dialogClass, m_template.caption, style, rect, pOwner, 0)) {
        return FALSE;
    }
    SendMessage(WM_INITDIALOG);
    // The WM_INITDIALOG handler may have destroyed the window, so the handle is tested again here
    // and for the result.
    if (visible && m_hWnd != nullptr) {
        ShowWindow(SW_SHOW);
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_templateId = nIDTemplate;
    // A null parent keeps the one given to the constructor.
    if (pParentWnd != nullptr) {
        m_pParentWnd = pParentWnd;
    }
    m_modal = false;
    return CreateDialogWindow(m_pParentWnd, (m_template.style & WS_VISIBLE) != 0);
}

INT_PTR CDialog::DoModal()
{
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd->GetTopLevelParent() : nullptr;
    // Set before the window exists, so that an EndDialog called from OnInitDialog already takes
    // the modal branch.
    m_modal = true;
    pxr9::gui::detail::CancelModeForModal();
    if (!CreateDialogWindow(owner, true)) {
        m_modal = false;
        return -1;
    }
    // An owner that was already disabled, for instance by another modal dialog, is left alone here
    // and is not enabled afterwards.
    const bool ownerWasEnabled = owner != nullptr && owner->IsWindowEnabled();
    if (ownerWasEnabled) {
        owner->EnableWindow(FALSE);
        // The dialog's window belongs to the owner's and would be disabled with it; it alone takes
        // the user's input while it runs.
        if (QWidget* widget = GetWidget(); widget != nullptr) {
            widget->setEnabled(true);
        }
    }
    const int result = RunModalLoop();
    // The owner's window may have been destroyed during the loop, hence the handle test; the CWnd
    // object itself must outlive the loop.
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
    // Unlike Escape, this does not check whether the Cancel button is disabled.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

// One matching bit of `code` is enough. Focus on the dialog itself or outside it answers false.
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
    // The fallback holds even when no control has this id, so Enter still reaches OnOK.
    return IDOK;
}

// Climbs from the focused window, which may lie deep inside a control, to the direct child. The
// WS_CHILD test keeps out a popup whose parent is this dialog.
CWnd* CDialog::FocusedChild() const
{
    for (CWnd* window = GetFocus(); window != nullptr; window = window->GetParent()) {
        if (window->GetParent() == this && (window->GetStyle() & WS_CHILD) != 0) {
            return window;
        }
    }
    return nullptr;
}

void CDialog::MoveFocusByTab(bool backwards)
{
    const std::vector<CWnd*>& controls = GetChildren();
    CWnd* target = NextAccepted(controls, FocusedChild(), backwards, [](CWnd& control) {
        return (control.GetStyle() & WS_TABSTOP) != 0 && CanTakeFocus(control);
    });
    if (target == nullptr) {
        return;
    }
    // If a group's tab stop is A but C is checked, Tab arriving at A goes on to C. With nothing
    // checked, A keeps the focus.
    if (IsRadioButton(*target)) {
        // Into a radio group at its checked button.
        for (CWnd* member : GroupOf(controls, target)) {
            if (IsRadioButton(*member) && CanTakeFocus(*member) && member->SendMessage(BM_GETCHECK) == BST_CHECKED) {
                target = member;
                break;
            }
        }
    }
    target->SetFocus();
}

void CDialog::MoveFocusInGroup(bool backwards)
{
    CWnd* current = FocusedChild();
    if (current == nullptr) {
        return;
    }
    // The group is a temporary list, but the pointer returned is to the control, so it stays valid
    // afterwards.
    CWnd* target = NextAccepted(GroupOf(GetChildren(), current), current, backwards,
                                [](CWnd& control) { return CanTakeFocus(control); });
    if (target == nullptr || target == current) {
        return;
    }
    target->SetFocus();
    // The focus moves first, then the click checks the button and notifies as a mouse click would.
    // Other radio buttons only receive the focus.
    if (IsRadioButton(*target) && (target->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        target->SendMessage(BM_CLICK);
    }
}

// TRUE consumes the key; FALSE lets it go on to the focused control.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        if (FocusWantsKey(DLGC_WANTTAB | DLGC_WANTALLKEYS)) {
            return FALSE;
        }
        MoveFocusByTab(GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP || pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN)) {
        if (FocusWantsKey(DLGC_WANTARROWS | DLGC_WANTALLKEYS) || FocusedChild() == nullptr) {
            return FALSE;
        }
        MoveFocusInGroup(pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP);
        return TRUE;
    }
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) {
        return CWnd::PreTranslateMessage(pMsg);
    }
    // Tested before the focused control is asked, so even a control that wants all keys gets
    // neither Enter nor Escape.
    if (m_keys == DialogKeys::Swallowed) {
        return TRUE;
    }
    if (FocusWantsKey(DLGC_WANTALLKEYS)) {
        return FALSE;
    }
    const int id = pMsg->wParam == VK_ESCAPE ? IDCANCEL : DefaultButtonId();
    CWnd* button = GetDlgItem(id);
    // With a disabled OK button as the only default, DefaultButtonId still answers IDOK; this test
    // keeps Enter from running OnOK then.
    if (button != nullptr && !button->IsWindowEnabled()) {
        return TRUE;
    }
    // Without a control of that id the command goes out with a null handle and still reaches its
    // handler.
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button != nullptr ? button->m_hWnd : nullptr));
    return TRUE;
}
