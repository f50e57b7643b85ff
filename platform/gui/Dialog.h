#pragma once
// CDialog: a dialog built in code. The class sets its size, caption and styles with
// SetDialogTemplate (the template id is kept only to name the dialog), creates its controls in
// OnCreate or OnInitDialog, and runs modeless (Create) or modal (DoModal: the owner is disabled
// and a nested event loop keeps delivering posted messages and timers until EndDialog). Enter
// presses the default button (IDOK), Escape and the close box send IDCANCEL, unless the dialog
// swallows both keys (SetDialogKeys) or the focused control wants them (WM_GETDLGCODE). Tab and
// Shift+Tab move the focus through the controls with WS_TABSTOP in creation order (into a radio
// group at its checked button); the arrow keys move it within the focused control's group (from a
// WS_GROUP control to the next one), checking an automatic radio button they reach.

#include "platform/gui/DialogTypes.h"
#include "platform/gui/Wnd.h"

#include <vector>

struct DialogTemplate
{
    CSize size{300, 200};
    CString caption;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = 0;
};

// What Enter and Escape do in a dialog.
enum class DialogKeys
{
    PressButtons, // Enter presses the default button, Escape means Cancel
    Swallowed,    // neither does anything nor reaches a control: only the dialog's buttons close it
};

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);

    // Modeless: creates the window (shown when the template's style has WS_VISIBLE).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Modal: answers the EndDialog result, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int nResult);
    [[nodiscard]] UINT GetTemplateId() const { return m_templateId; }

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void SetDialogTemplate(const DialogTemplate& dialogTemplate) { m_template = dialogTemplate; }
    void SetDialogKeys(DialogKeys keys) { m_keys = keys; }
    virtual void OnOK();
    virtual void OnCancel();
    void OnClose() override;

    CWnd* m_pParentWnd;

private:
    BOOL CreateDialogWindow(CWnd* pOwner, bool visible);
    [[nodiscard]] bool FocusWantsKey(LRESULT code) const;
    [[nodiscard]] int DefaultButtonId() const;
    // The child of this dialog that holds the focus (or contains the focused window); null when none.
    [[nodiscard]] CWnd* FocusedChild() const;
    void MoveFocusByTab(bool backwards);
    void MoveFocusInGroup(bool backwards);

    UINT m_templateId;
    DialogTemplate m_template;
    DialogKeys m_keys = DialogKeys::PressButtons;
    bool m_modal = false;
};

// The dialog windows of the UI thread (the dialog class "#32770" of Windows): every CDialog that
// has a window and is not a child window, in creation order. Call on the UI thread.
[[nodiscard]] std::vector<HWND> CollectDialogWindows();
