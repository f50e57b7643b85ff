#pragma once
// CDLgBindDemoAccount: lists the demo accounts of the phone as radio rows (the first ten; the list
// may hold more) and binds the chosen one: the confirm button asks for its password in a
// CDlgConfirmPwd, which binds (the real account first where the combination needs it) and reports
// its final success here; this dialog hands that result on to its own result window and ends with
// IDOK. A failed binding is shown in the confirmation dialog's status line and keeps both open.

#include "login/windows/BindDialogBase.h"
#include "platform/gui/Bitmap.h"
#include "ui/MySkinRadioButton.h"

#include <array>
#include <memory>
#include <vector>

class CDLgBindDemoAccount final : public pxr9::login::BindDialogBase
{
public:
    static constexpr UINT kTemplateId = 124;
    static constexpr int kMaxRows = 10;
    static constexpr UINT kFirstRowId = 1500;
    static constexpr UINT WM_BIND_ROW_FIRST = 1604; // a click on row i posts 1604 + i

    CDLgBindDemoAccount(CWnd* parent, pxr9::login::CLoginLogic& logic);

    // Keeps a copy of the list and sizes the dialog for its rows.
    void SetAccountList(const std::vector<pxr9::login::PhoneAccountRecord>& accounts);
    BOOL OnInitDialog() override;

    // Row i was clicked: it stays checked, every other row is unchecked.
    void SelectRow(int row);
    [[nodiscard]] int GetRowCount() const { return m_nRowCount; }
    [[nodiscard]] CMySkinRadioButton& Row(int row) { return m_rows[static_cast<std::size_t>(row)]; }

    CString m_strRealAccount;

protected:
    void OnOkButton() override;
    void OnBindResult(UINT message, WPARAM code, std::unique_ptr<pxr9::login::BindCustomerResult> record) override;
    void LayoutControls(int width, int height) override;

private:
    std::vector<pxr9::login::PhoneAccountRecord> m_accounts;
    int m_nRowCount = 0;
    std::array<CMySkinRadioButton, kMaxRows> m_rows;
    std::array<std::unique_ptr<CBitmap>, 4> m_rowImages;
};
