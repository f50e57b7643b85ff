#include "quotes/DlgKeyAngel.h"

#include "foundation/ConfigHotKeys.h"
#include "foundation/RunLog.h"
#include "ui/LangPublic.h"

namespace {

constexpr UINT kCaptionText = 19580;
constexpr UINT kWizardId = 1;
constexpr UINT kInactive = 0; // WM_ACTIVATE's state when another window became active

} // namespace

CDLGKeyAngel::CDLGKeyAngel(Handlers handlers) : CDialog(kTemplateId, nullptr), m_handlers(std::move(handlers))
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(kWidth, kHeight);
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_KBWIZARD_CHOOSE, [this](WPARAM, LPARAM) {
        Choose();
        return LRESULT{0};
    });
    MapMessage(WM_KBWIZARD_RETURN_FOCUS, [this](WPARAM wParam, LPARAM) {
        // Only a keyboard left with the hidden popup (or with no window) goes back: a window that
        // took it meanwhile (another wizard, a dialog, a click elsewhere) keeps it.
        CWnd* focus = GetFocus();
        const bool leftHere = focus == nullptr || focus == this || IsChild(focus) != FALSE;
        if (!IsWindowVisible() && leftHere && m_handlers.focusActivePane)
            m_handlers.focusActivePane(wParam != 0);
        return LRESULT{0};
    });
}

CDLGKeyAngel::~CDLGKeyAngel()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CDLGKeyAngel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangText(kCaptionText));
    CRect client;
    GetClientRect(&client);
    m_wizard.Create(client, this, kWizardId, m_hWnd, WM_KBWIZARD_CHOOSE);
    return FALSE; // the wizard's edit box takes the focus when the popup opens
}

void CDLGKeyAngel::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_wizard.GetSafeHwnd() != nullptr)
        m_wizard.MoveWindow(0, 0, cx, cy);
}

void CDLGKeyAngel::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // However the popup goes (Enter, Esc, a double click, an empty text, another window activated),
    // the keys typed next are the active pane's; a popup hidden while active hands the activation
    // on to the pane's window, as a window activated elsewhere keeps it.
    if (bShow == FALSE)
        PostMessage(WM_KBWIZARD_RETURN_FOCUS, GetActiveWindow() == this ? 1 : 0, 0);
}

void CDLGKeyAngel::Open(wchar_t typed, const CRect& mainClient)
{
    // Keys typed quickly after the first one may still reach the main window before the popup has
    // the keyboard: they go on the text the popup shows.
    if (IsWindowVisible()) {
        m_wizard.SetText(m_wizard.GetText() + typed);
        return;
    }
    SetWindowText(LoadLangText(kCaptionText));
    MoveWindow(mainClient.right - kWidth, mainClient.bottom - kHeight, kWidth, kHeight);
    ShowWindow(SW_SHOW);
    m_wizard.SetText(CString(typed));
}

void CDLGKeyAngel::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState == kInactive)
        ShowWindow(SW_HIDE);
}

void CDLGKeyAngel::Choose()
{
    switch (m_wizard.GetSelectedKind()) {
    case CKBWizard::kSymbolKind:
        if (m_handlers.showSymbol)
            m_handlers.showSymbol(m_wizard.GetSelectedData());
        break;
    case CKBWizard::kFormulaKind:
        if (m_handlers.showFormula)
            m_handlers.showFormula(m_wizard.GetSelectedCaption());
        break;
    default: {
        const CString caption = m_wizard.GetSelectedCaption();
        const int command = caption.IsEmpty() ? 0 : pxr9::foundation::CurrentHotKeys().FindHotKeyCommand(caption);
        if (command == 0)
            break;
        if (m_handlers.runCommand)
            m_handlers.runCommand(command);
        else
            WriteRunLog(2, L"CDLGKeyAngel::Choose hot-key command %d has no runner", command);
        break;
    }
    }
}
