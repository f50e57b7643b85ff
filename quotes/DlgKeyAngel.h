#pragma once
// CDLGKeyAngel: the keyboard wizard's popup. Made once, hidden; the first character the user
// types over the quote board opens it at the bottom-right corner of the main window with that
// character as its text. Confirming a row runs a hot-key command, puts a formula on a chart page
// or shows a symbol; Enter, Esc, a double click, an empty text or losing activation hide it, and
// the keyboard then goes back to the active pane.

#include "quotes/KBWizard.h"

#include "platform/gui/Dialog.h"

#include <functional>

class CDLGKeyAngel final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 172;
    static constexpr UINT WM_KBWIZARD_CHOOSE = WM_USER + 700;
    // Posted by the popup to itself when it hides: the keyboard, when still with the popup or with no
    // window, goes back to the active pane once the hiding (and the activation change it brings) is
    // over. wParam 1 when the popup was the active window as it hid (the pane's window then becomes
    // the active one), else 0.
    static constexpr UINT WM_KBWIZARD_RETURN_FOCUS = WM_USER + 701;
    static constexpr int kWidth = 170;
    static constexpr int kHeight = 230;

    // What the terminal does with a confirmed row; a missing handler leaves the row unused.
    struct Handlers
    {
        std::function<void(int codeId)> showSymbol;
        std::function<void(const CString& formula)> showFormula;
        std::function<void(int command)> runCommand;
        // Gives the keyboard to the active pane (when there is one), making its window the active
        // one when `activate`.
        std::function<void(bool activate)> focusActivePane;
    };

    explicit CDLGKeyAngel(Handlers handlers);
    ~CDLGKeyAngel() override;

    BOOL OnInitDialog() override;
    // Opens the popup with the typed character, at the bottom-right of `mainClient` (screen
    // coordinates of the main window's client area); while it is shown, the character goes on its
    // text.
    void Open(wchar_t typed, const CRect& mainClient);

    [[nodiscard]] CKBWizard& GetWizard() { return m_wizard; }

protected:
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

private:
    void Choose();

    Handlers m_handlers;
    CKBWizard m_wizard;
};
