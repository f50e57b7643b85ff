#pragma once
// CDlgPhoneMultiAccount: the modal chooser of the account a phone login uses when the phone has
// several trading accounts. One radio row per account (the first ten of the list), a confirm and a
// cancel button; the chosen account number is read with GetSelectedAccount after IDOK (empty when
// no row was checked). Rows beyond the tenth are not offered; the prompt says how many more the
// phone has. UI thread only.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/MySkinRadioButton.h"
#include "ui/PngButtonEx.h"

#include <array>
#include <memory>
#include <vector>

class CDlgPhoneMultiAccount final : public CDialog, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kTemplateId = 136;
    static constexpr int kMaxRows = 10;
    static constexpr int kWidth = 350;
    static constexpr int kRowHeight = 30;
    static constexpr int kConfirmId = 1;
    static constexpr int kCancelId = 2011;
    static constexpr int kFirstRowId = 3700;
    static constexpr UINT kConfirmMessage = WM_USER + 3111;
    static constexpr UINT kCancelMessage = WM_USER + 3112;
    static constexpr UINT kFirstRowMessage = 4604;

    CDlgPhoneMultiAccount();
    ~CDlgPhoneMultiAccount() override;

    void SetAccountList(const std::vector<CString>& accounts);
    [[nodiscard]] const CString& GetSelectedAccount() const { return m_selected; }
    // The dialog's height for a list of n accounts.
    [[nodiscard]] static int HeightFor(std::size_t accounts);

    // What tests read and press.
    [[nodiscard]] int RowCount() const { return m_rowCount; }
    [[nodiscard]] CMySkinRadioButton& Row(int index) { return m_rows.at(static_cast<std::size_t>(index)); }
    void SelectRow(int index);
    void OnOkButton();

    BOOL OnInitDialog() override;
    // The prompt above the accounts, in the interface language.
    [[nodiscard]] CString Prompt() const;
    // The prompt's lines in their boxes, as painted.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

protected:
    void OnOK() override {} // Return does not confirm
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // The prompt's box in a client area of the width: up to three lines above the buttons' band.
    [[nodiscard]] static CRect PromptBox(int clientWidth);

    std::vector<CString> m_accounts;
    int m_rowCount = 0;
    CString m_selected;
    std::array<CMySkinRadioButton, kMaxRows> m_rows;
    std::array<std::unique_ptr<CBitmap>, 4> m_rowImages;
    CPngButtonEx m_confirm;
    CPngButtonEx m_cancel;
    CFont m_font;
};
