#include "trading/session/DlgTradeMZSM.h"

#include "foundation/UserUsageHabit.h"
#include "ui/LangPublic.h"

namespace {

constexpr UINT kCaptionText = 18344;
constexpr UINT kHeadingText = 12189;
constexpr UINT kStatementText = 12193;
constexpr UINT kNotAgainText = 13351;
constexpr UINT kAgreeText = 12185;
constexpr UINT kDeclineText = 23548;
constexpr CSize kClientSize{460, 250};
constexpr int kMargin = 20;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 28;

} // namespace

CDlgTradeMZSM::CDlgTradeMZSM() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate layout;
    layout.size = kClientSize;
    layout.caption = L"免责声明";
    SetDialogTemplate(layout);
}

BOOL CDlgTradeMZSM::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    const int right = kClientSize.cx - kMargin;
    const int buttonTop = kClientSize.cy - kMargin - kButtonHeight;
    m_heading.Create(LoadLangText(kHeadingText), WS_CHILD | WS_VISIBLE | SS_CENTER,
                     CRect(kMargin, kMargin, right, kMargin + 24), this);
    m_statement.Create(LoadLangText(kStatementText), WS_CHILD | WS_VISIBLE,
                       CRect(kMargin, kMargin + 34, right, buttonTop - 40), this);
    m_notAgain.Create(LoadLangText(kNotAgainText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                      CRect(kMargin, buttonTop - 34, right, buttonTop - 8), this, kNotAgainId);
    m_agree.Create(
        LoadLangText(kAgreeText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        CRect(right - 2 * kButtonWidth - 10, buttonTop, right - kButtonWidth - 10, buttonTop + kButtonHeight), this,
        IDOK);
    m_decline.Create(LoadLangText(kDeclineText), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     CRect(right - kButtonWidth, buttonTop, right, buttonTop + kButtonHeight), this, IDCANCEL);
    m_agree.SetFocus();
    SetWindowText(LoadLangText(kCaptionText));
    return result;
}

void CDlgTradeMZSM::OnOK()
{
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(m_notAgain.GetCheck() == BST_CHECKED);
    CDialog::OnOK();
}

namespace pxr9::trading::session {

bool ConfirmFastTrading()
{
    if (CUserUsageHabit::GetInstance()->GetRiskNoticeNotShowAgain()) {
        return true;
    }
    CDlgTradeMZSM statement;
    return statement.DoModal() == IDOK;
}

} // namespace pxr9::trading::session
