#include "app/DlgDefaultSettingFirst.h"

#include "app/MainFrame.h"
#include "app/ShellColors.h"

#include "foundation/Config.h"
#include "foundation/ConfigNotices.h"
#include "foundation/ConfigPaths.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "outside/widgetry/ImageObj.h"
#include "ui/ThemeSlots.h"

namespace pxr9::app {
namespace {

constexpr int kBorder = 2;
constexpr int kHintBarHeight = 33;
constexpr COLORREF kFrameColour = RGB(187, 198, 204);
constexpr COLORREF kSettingsNameColour = RGB(37, 154, 233);
constexpr UINT kFirstOkText = 9230;
constexpr UINT kOkText = 18392;
// "Change later under" <the settings tab> "in the settings".
constexpr UINT kHintTexts[] = {12085, 13282, 12089};

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

// The client rectangle inside the border.
CRect Inner(const CRect& client)
{
    CRect inner = client;
    inner.DeflateRect(kBorder, kBorder);
    return inner;
}

CRect OkButtonRect(const CRect& client)
{
    return CRect(client.right - 104, client.bottom - 32, client.right - 14, client.bottom - 6);
}

} // namespace

CDlgDefaultSettingFirst::CDlgDefaultSettingFirst() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = CSize(kWidth, kHeight);
    dialogTemplate.style = WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN;
    SetDialogTemplate(dialogTemplate);
    // Only the OK button closes the dialog.
    SetDialogKeys(DialogKeys::Swallowed);
    MapMessage(WM_APPLY, [this](WPARAM, LPARAM) {
        m_page.OnApply();
        EndDialog(IDOK);
        return LRESULT{0};
    });
    // A theme change: the button's picture, caption and colours follow.
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM, LPARAM) {
        DressOkButton(kOkText);
        Invalidate(FALSE);
        return LRESULT{0};
    });
}

BOOL CDlgDefaultSettingFirst::OnInitDialog()
{
    CDialog::OnInitDialog();
    CConfig::GetInstance()->AddWnd(GetSafeHwnd());
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    const CRect inner = Inner(client);
    if (!m_page.CreatePage(this, CRect(inner.left, inner.top, inner.right, inner.bottom - kHintBarHeight + 1)))
        return FALSE;
    m_okButton.Create(Text(kFirstOkText), OkButtonRect(client), this, kOkButtonId, WM_APPLY);
    DressOkButton(kFirstOkText);
    CenterWindow();
    return TRUE;
}

void CDlgDefaultSettingFirst::DressOkButton(UINT captionId)
{
    if (m_okButton.GetSafeHwnd() == nullptr)
        return;
    const bool white = CUserUsageHabit::GetInstance()->GetTheme() != 0;
    m_okButton.SetImage(GetImgDir(0) + (white ? L"white/" : L"black/") + L"default-setting-ok.png", 3,
                        CImageObj::kStacked);
    m_okButton.SetWindowText(Text(captionId));
    m_okButton.m_pFont = &m_font;
    m_okButton.m_crBk = GetSlotColor(pxr9::ui::theme::kPageStripBackground);
    m_okButton.m_crPressedBk = m_okButton.m_crBk;
    m_okButton.m_crText = GetSlotColor(pxr9::ui::theme::kDefaultsText);
    m_okButton.m_crTextDisabled = m_okButton.m_crText;
    m_okButton.Invalidate(FALSE);
}

BOOL CDlgDefaultSettingFirst::PreTranslateMessage(MSG* pMsg)
{
    // The page covers the body: a press on it outside its boxes drags the window as the body's own
    // points do (the boxes are windows of their own and take their presses).
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_page.GetSafeHwnd()) {
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pMsg->pt.x, pMsg->pt.y));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgDefaultSettingFirst::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The page covers the body; the rim it leaves beside the hint bar reads as its lower area.
    dc.FillSolidRect(&client, GetSlotColor(pxr9::ui::theme::kDefaultsLowerArea));
    CRect frame = client;
    for (int ring = 0; ring < kBorder; ++ring) {
        dc.Draw3dRect(&frame, kFrameColour, kFrameColour);
        frame.DeflateRect(1, 1);
    }
    const CRect inner = Inner(client);
    const CRect bar(inner.left + 1, inner.bottom - kHintBarHeight + 1, inner.right, inner.bottom - 1);
    dc.FillSolidRect(&bar, GetSlotColor(pxr9::ui::theme::kDefaultsHintBar));
    DrawHintLine(dc, bar);
}

void CDlgDefaultSettingFirst::DrawHintLine(CDC& dc, const CRect& bar)
{
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    // The three texts in one row; the middle one names the settings tab in its link colour.
    int left = bar.left + 9;
    for (const UINT id : kHintTexts) {
        const CString text = Text(id);
        CRect rect(left, bar.bottom - 21, left, bar.bottom);
        dc.DrawText(text, &rect, DT_CALCRECT | DT_VCENTER | DT_SINGLELINE);
        rect.top = bar.bottom - 21;
        rect.bottom = bar.bottom;
        dc.SetTextColor(id == kHintTexts[1] ? kSettingsNameColour : GetSlotColor(pxr9::ui::theme::kDefaultsText));
        dc.DrawText(text, &rect, DT_VCENTER | DT_SINGLELINE);
        left = rect.right + 5;
    }
    dc.SelectObject(oldFont);
}

LRESULT CDlgDefaultSettingFirst::OnNcHitTest(CPoint point)
{
    // The body drags the window; the page's boxes and the button are children and answer first.
    CPoint client = point;
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    return rect.PtInRect(client) ? HTCAPTION : HTNOWHERE;
}

bool FirstRunSettings::RunOnce(CMainFrame* frame)
{
    if (m_ran || !CUserUsageHabit::GetInstance()->IsDefaultSettingDue())
        return false;
    m_ran = true;
    if (frame != nullptr)
        frame->m_bTrayRestoreBlocked = 1;
    CDlgDefaultSettingFirst dialog;
    dialog.DoModal();
    if (frame != nullptr)
        frame->m_bTrayRestoreBlocked = 0;
    return true;
}

} // namespace pxr9::app
