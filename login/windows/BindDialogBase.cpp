/*
 * Runs the common course of a binding dialog. The constructor ties the button and result messages
 * to the hooks a subclass fills in, and OnInitDialog creates the font and buttons and leaves their
 * placing to OnSize. StartBinding gives the login logic this window's handle, so the result
 * returns as a message and reaches OnBindResult; a subclass that accepts it calls PassOn, which
 * forwards the record and closes the dialog.
 */
#include "login/windows/BindDialogBase.h"

#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"

namespace pxr9::login {
namespace {

constexpr UINT kTitleText = 13547;
constexpr UINT kConfirmText = 9230;
constexpr UINT kCancelText = 9234;
constexpr CSize kButtonSize(95, 28);

} // namespace

CString BindText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

BindDialogBase::BindDialogBase(UINT templateId, CWnd* parent, CLoginLogic& logic, CSize size, int captionColour)
    : CDialog(templateId, parent), m_logic(logic), m_captionColour(captionColour)
{
    SetDialogSize(size);
    MapMessage(WM_BIND_CONFIRM, [this](WPARAM, LPARAM) {
        OnOkButton();
        return LRESULT{0};
    });
    MapMessage(WM_BIND_CANCEL, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
    // One handler serves both messages; each copy captures its own message number so that the
    // subclass can tell real from demo. TakePayload turns lParam into an owning pointer, so it may
    // run only once per message.
    for (const UINT message : {WM_BIND_REAL_RESULT, WM_BIND_DEMO_RESULT}) {
        MapMessage(message, [this, message](WPARAM wParam, LPARAM lParam) {
            OnBindResult(message, wParam, core::TakePayload<BindCustomerResult>(lParam));
            return LRESULT{0};
        });
    }
}

void BindDialogBase::SetDialogSize(CSize size)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = size;
    SetDialogTemplate(dialogTemplate);
}

BOOL BindDialogBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(BindText(kTitleText));
    CreateBindFont(m_font);
    CreateBindButton(m_confirmButton, *this, BindText(kConfirmText), kConfirmId, WM_BIND_CONFIRM, m_font,
                     m_captionColour);
    CreateBindButton(m_cancelButton, *this, BindText(kCancelText), kCancelId, WM_BIND_CANCEL, m_font, m_captionColour);
    // Posted rather than sent, so it is handled after the subclass's OnInitDialog has created its
    // own controls as well. It carries no size, which is why OnSize reads the client area itself.
    PostMessage(WM_SIZE);
    return TRUE;
}

void BindDialogBase::SetPrompt(const CString& prompt)
{
    m_prompt = prompt;
    // The prompt may be set before the window exists; it is then only stored, and the first paint
    // shows it.
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(&m_promptRect, FALSE);
}

void BindDialogBase::OnSize(UINT nType, int, int)
{
    CDialog::OnSize(nType, 0, 0);
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    m_promptRect.SetRect(20, 15, width - 20, 85);
    // A WM_SIZE can arrive before OnInitDialog has made the buttons. They are created together, so
    // testing one is enough.
    if (m_confirmButton.GetSafeHwnd() != nullptr) {
        m_confirmButton.MoveWindow(40, height - 45, kButtonSize.cx, kButtonSize.cy);
        m_cancelButton.MoveWindow(165, height - 45, kButtonSize.cx, kButtonSize.cy);
    }
    LayoutControls(width, height);
    Invalidate(FALSE);
}

void BindDialogBase::OnPaint()
{
    PaintBindFace(*this, m_font, m_prompt, m_promptRect);
}

void BindDialogBase::StartBinding(const CString& account, const CString& password, bool real)
{
    WriteRunLog(1, L"[realdemo]: post request BindCustomer %s acc=%s", real ? L"real" : L"demo", account.GetString());
    m_logic.StartBindCustomer(account, password, real, GetSafeHwnd());
}

void BindDialogBase::PassOn(UINT message, const BindCustomerResult* record)
{
    // An explicitly set result window wins over the parent. With neither, or without a record,
    // nothing is posted, but the dialog still ends with IDOK. The message gets its own copy
    // because the caller keeps the record it passed in.
    const HWND target = m_resultWindow != nullptr ? m_resultWindow
                        : m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd()
                                                  : nullptr;
    if (record != nullptr && target != nullptr)
        core::PostPayload(target, message, 0, std::make_unique<BindCustomerResult>(*record));
    EndDialog(IDOK);
}

} // namespace pxr9::login
