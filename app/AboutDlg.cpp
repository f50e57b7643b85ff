/*
 * Fills a small dialog once and afterwards only repaints it. The constructor sets the template's
 * size and the handler for the OK message, OnInitDialog reads both text lines and creates the font
 * and the button, and OnPaint draws the stored strings with that font. Painting therefore reads no
 * settings and relies on OnInitDialog having run.
 */
#include "app/AboutDlg.h"
#include "app/DialogButtonSkin.h"

#include "foundation/ClientConfig.h"
#include "app/ShellColors.h"
#include "ui/LangPublic.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/PaintDC.h"

namespace pxr9::app {
namespace {

constexpr CSize kSize(330, 130);
constexpr UINT kVersionText = 96325; // "version：%d.%d.%d" in English
constexpr UINT kOkText = 9230;
// The OK button's size and its distance from the top and right edges.
constexpr CSize kOkSize(70, 24);
constexpr int kEdge = 2;

} // namespace

CString FormatVersionLine()
{
    // The folder and the file are joined without a separator, so GetAppDir() has to end with a
    // slash.
    const CString file = GetAppDir() + L"config/qksvr.ini";
    CString line;
    // The language text is the format string, so each translation must keep three integer
    // placeholders in this order. With Major=3, no Minor and ThirdVer=12, the numbers passed are
    // 3, 1 and 12.
    line.Format(LoadLangText(kVersionText), static_cast<int>(GetPrivateProfileInt(L"Version", L"Major", 1, file)),
                static_cast<int>(GetPrivateProfileInt(L"Version", L"Minor", 1, file)),
                static_cast<int>(GetPrivateProfileInt(L"Version", L"ThirdVer", 1, file)));
    return line;
}

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    SetDialogTemplate(dialogTemplate);
    // The OK button is created with this same message id; if the two differ, pressing it no longer
    // ends the dialog.
    MapMessage(WM_ABOUT_OK, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CClientConfig::GetInstance()->GetClientText(1));
    m_versionLine = FormatVersionLine();
    m_secondLine = CClientConfig::GetInstance()->GetClientText(3);
    m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    CRect client;
    GetClientRect(&client);
    // The OK button at the top-right corner, 2 pixels in from both edges.
    m_okButton.Create(LoadLangText(kOkText),
                      CRect(client.right - kEdge - kOkSize.cx, client.top + kEdge, client.right - kEdge,
                            client.top + kEdge + kOkSize.cy),
                      this, IDOK, WM_ABOUT_OK);
    // The skin receives the address of m_font, so the font is created first.
    SkinDialogButton(m_okButton, &m_font);
    return TRUE;
}

void CAboutDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd reports the background as done without drawing, so this fill has to cover the
    // whole client area.
    dc.FillSolidRect(&client, GetShellColor(ShellColor::DialogBackground));
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(GetShellColor(ShellColor::DialogText));
    dc.SetBkMode(TRANSPARENT);
    CRect version(client.left + 20, client.top + 20, client.right - 20, client.top + 45);
    dc.DrawText(m_versionLine, &version, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    CRect second(client.left + 20, client.top + 50, client.right - 20, client.top + 75);
    dc.DrawText(m_secondLine, &second, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
}

} // namespace pxr9::app
