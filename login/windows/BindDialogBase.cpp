#include "login/windows/BindDialogBase.h"

#include "foundation/ColorManager.h"
#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"

namespace pxr9::login {
namespace {

constexpr UINT kTitleText = 13547;
constexpr UINT kConfirmText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kWhiteButtonPicture = 640;
constexpr UINT kDarkButtonPicture = 645;
constexpr int kButtonStates = 3;
constexpr CSize kButtonSize(95, 28);

COLORREF ThemeColour(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

} // namespace

CString BindText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

BindDialogBase::BindDialogBase(UINT templateId, CWnd* parent, CLoginLogic& logic, CSize size)
    : CDialog(templateId, parent), m_logic(logic)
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
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, FF_SWISS, L"宋体");
    CreateButton(m_confirmButton, kConfirmText, kConfirmId, WM_BIND_CONFIRM);
    CreateButton(m_cancelButton, kCancelText, kCancelId, WM_BIND_CANCEL);
    PostMessage(WM_SIZE);
    return TRUE;
}

void BindDialogBase::CreateButton(CPngButtonEx& button, UINT textId, UINT id, UINT message)
{
    button.Create(BindText(textId), CRect(), this, id, message);
    // The light theme is the user's white style.
    const bool white = CColorManager::GetInstance()->IsLightTheme();
    button.SetImageResource(white ? kWhiteButtonPicture : kDarkButtonPicture, kButtonStates);
    button.m_pFont = &m_font;
    button.m_crBk = ThemeColour(kBindBackgroundColour);
    button.m_crPressedBk = button.m_crBk;
    button.m_crText = ThemeColour(kBindTextColour);
}

void BindDialogBase::SetPrompt(const CString& prompt)
{
    m_prompt = prompt;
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
    if (m_confirmButton.GetSafeHwnd() != nullptr) {
        m_confirmButton.MoveWindow(40, height - 45, kButtonSize.cx, kButtonSize.cy);
        m_cancelButton.MoveWindow(165, height - 45, kButtonSize.cx, kButtonSize.cy);
    }
    LayoutControls(width, height);
    Invalidate(FALSE);
}

void BindDialogBase::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    dc.FillSolidRect(&client, ThemeColour(kBindBackgroundColour));
    CFont* previous = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ThemeColour(kBindTextColour));
    DrawTextLines(&dc, m_prompt, m_promptRect);
    dc.SelectObject(previous);
}

void BindDialogBase::StartBinding(const CString& account, const CString& password, bool real)
{
    WriteRunLog(1, L"[realdemo]: post request BindCustomer %s acc=%s", real ? L"real" : L"demo", account.GetString());
    m_logic.StartBindCustomer(account, password, real, GetSafeHwnd());
}

void BindDialogBase::PassOn(UINT message, const BindCustomerResult* record)
{
    const HWND target = m_resultWindow != nullptr ? m_resultWindow
                        : m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd()
                                                  : nullptr;
    if (record != nullptr && target != nullptr)
        core::PostPayload(target, message, 0, std::make_unique<BindCustomerResult>(*record));
    EndDialog(IDOK);
}

} // namespace pxr9::login
