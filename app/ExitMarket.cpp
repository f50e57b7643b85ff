#include "app/ExitMarket.h"

#include "app/ShellColors.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"

namespace pxr9::app {
namespace {

constexpr UINT kTextCaption = 16404;
constexpr UINT kTextQuestion = 18408;
constexpr UINT kTextConfirm = 9230;
constexpr UINT kTextCancel = 9234;
constexpr CSize kSize(312, 132);

void CreateSongFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
}

} // namespace

CExitMarket::CExitMarket(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    dialogTemplate.caption = CTextRes::GetInstance()->LoadStringW(kTextCaption);
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_EXIT_CONFIRM, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
    MapMessage(WM_EXIT_CANCEL, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
}

BOOL CExitMarket::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateSongFont(m_textFont, 14);
    CreateSongFont(m_buttonFont, 13);
    CRect client;
    GetClientRect(&client);
    const int middle = client.Width() / 2;
    const int top = client.bottom - 34;
    SkinButton(m_confirm, kTextConfirm, CRect(middle - 78, top, middle - 5, top + 24), IDOK, WM_EXIT_CONFIRM);
    SkinButton(m_cancel, kTextCancel, CRect(middle + 5, top, middle + 78, top + 24), IDCANCEL, WM_EXIT_CANCEL);
    SetWindowText(CTextRes::GetInstance()->LoadStringW(kTextCaption));
    return TRUE;
}

void CExitMarket::SkinButton(CPngButtonEx& button, UINT textId, const RECT& rect, UINT id, UINT message)
{
    button.Create(CTextRes::GetInstance()->LoadStringW(textId), rect, this, id, message);
    button.SetBorderedText(&m_buttonFont, GetShellColor(ShellColor::DialogBackground),
                           GetShellColor(ShellColor::DialogBackground), GetShellColor(ShellColor::DialogText));
    button.m_crTextDisabled = GetShellColor(ShellColor::DialogText);
}

void CExitMarket::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetShellColor(ShellColor::DialogBackground));
    CFont* oldFont = dc.SelectObject(&m_textFont);
    dc.SetTextColor(GetShellColor(ShellColor::DialogText));
    dc.SetBkMode(TRANSPARENT);
    CRect text(client.left + 20, client.top + 36, client.right - 20, client.top + 80);
    dc.DrawText(CTextRes::GetInstance()->LoadStringW(kTextQuestion), &text, DT_CENTER | DT_WORDBREAK);
    dc.SelectObject(oldFont);
}

} // namespace pxr9::app
