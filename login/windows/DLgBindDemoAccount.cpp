/*
 * Lets the user pick one demo account and hands it to the password confirmation. SetAccountList
 * must run before the dialog is shown, since it fixes the row count that sizes the template and
 * tells OnInitDialog how many rows to create. A click comes back as a row message to SelectRow,
 * the confirm button reads the checked row and opens CDlgConfirmPwd, and that dialog's success
 * returns through OnBindResult.
 */
#include "login/windows/DLgBindDemoAccount.h"

#include "foundation/ColorManager.h"
#include "login/windows/BindCombination.h"
#include "login/windows/DlgConfirmPwd.h"
#include "ui/PngImage.h"

#include <algorithm>

using namespace pxr9::login;

namespace {

constexpr UINT kChooseText = 13559;
constexpr UINT kDemoAccountText = 13631;
constexpr std::array<UINT, 4> kRowPictures{463, 464, 461, 462};
constexpr int kRowHeight = 30;
constexpr int kRowWidth = 130;

CSize SizeForRows(int rows)
{
    // Without rows the dialog is 130 high; ten rows make it 30 * 10 + 130 = 430.
    return {350, kRowHeight * rows + 130};
}

} // namespace

CDLgBindDemoAccount::CDLgBindDemoAccount(CWnd* parent, CLoginLogic& logic)
    : BindDialogBase(kTemplateId, parent, logic, SizeForRows(0), kChooserCaptionColour)
{
    // The row count is not known yet, so messages for all ten possible rows are mapped, 1604 to
    // 1613.
    for (int row = 0; row < kMaxRows; ++row) {
        MapMessage(WM_BIND_ROW_FIRST + static_cast<UINT>(row), [this, row](WPARAM, LPARAM) {
            SelectRow(row);
            return LRESULT{0};
        });
    }
}

void CDLgBindDemoAccount::SetAccountList(const std::vector<PhoneAccountRecord>& accounts)
{
    m_accounts = accounts;
    // The copy keeps the full list, but only the first ten get a row. Row i always stands for
    // m_accounts[i], which OnOkButton relies on.
    m_nRowCount = std::min(static_cast<int>(m_accounts.size()), kMaxRows);
    SetDialogSize(SizeForRows(m_nRowCount));
}

BOOL CDLgBindDemoAccount::OnInitDialog()
{
    BindDialogBase::OnInitDialog();
    SetPrompt(BindText(kChooseText));
    for (std::size_t state = 0; state < kRowPictures.size(); ++state) {
        LoadPngResource(kRowPictures[state], m_rowImages[state]);
    }
    const COLORREF background = CColorManager::GetInstance()->GetColor(kBindBackgroundColour);
    for (int row = 0; row < m_nRowCount; ++row) {
        CMySkinRadioButton& button = Row(row);
        button.Create(CString(m_accounts[static_cast<std::size_t>(row)].customerNumber), CRect(), this,
                      kFirstRowId + static_cast<UINT>(row), WM_BIND_ROW_FIRST + static_cast<UINT>(row));
        for (std::size_t state = 0; state < kRowPictures.size(); ++state) {
            // The rows share the four pictures through plain pointers; m_rowImages owns them.
            button.m_pImages[state] = m_rowImages[state].get();
        }
        button.m_crBk = background;
        button.m_crText = CColorManager::GetInstance()->GetColor(kBindTextColour);
        button.m_pFont = &m_font;
    }
    return TRUE;
}

void CDLgBindDemoAccount::LayoutControls(int width, int)
{
    for (int row = 0; row < m_nRowCount; ++row) {
        if (Row(row).GetSafeHwnd() != nullptr)
            Row(row).MoveWindow((width - kRowWidth) / 2, 50 + kRowHeight * row, kRowWidth, kRowHeight);
    }
}

void CDLgBindDemoAccount::SelectRow(int row)
{
    // The clicked row is only repainted, its check is not set here. Unchecking the others keeps at
    // most one row checked, so the search in OnOkButton finds a single choice.
    Row(row).Invalidate();
    for (int other = 0; other < m_nRowCount; ++other) {
        if (other != row && Row(other).GetCheck()) {
            Row(other).SetCheck(FALSE);
            Row(other).Invalidate();
        }
    }
}

void CDLgBindDemoAccount::OnOkButton()
{
    int chosen = 0;
    while (chosen < m_nRowCount && !Row(chosen).GetCheck())
        ++chosen;
    // Reached with no row checked, or with no rows at all; the dialog simply stays open.
    if (chosen == m_nRowCount)
        return;
    const CString demoAccount(m_accounts[static_cast<std::size_t>(chosen)].customerNumber);
    CDlgConfirmPwd confirm(this, m_logic);
    confirm.m_nStatusCode = m_nStatusCode;
    confirm.SetRealAccount(m_strRealAccount);
    confirm.SetDemoAccount(demoAccount);
    // Codes 4102, 4103 and 4110 give 1; other codes, 0 for none among them, give 0.
    confirm.m_bBindReal = BindsRealFirst(m_nStatusCode) ? 1 : 0;
    confirm.m_bReportReal = 0;
    confirm.SetPromptKind(2);
    // The return value is not needed: a success arrives as a message to this window, and after a
    // cancel the list is still open for another choice.
    confirm.DoModal();
}

void CDLgBindDemoAccount::OnBindResult(UINT message, WPARAM code, std::unique_ptr<BindCustomerResult> record)
{
    // Only the confirmation's final success arrives here: it started the binding and shows its
    // failures itself.
    if (code == 0)
        PassOn(message, record.get());
}
