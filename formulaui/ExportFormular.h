#pragma once
// CExportFormular: ticks formulas in the formula tree and writes them to an export file, showing
// the description, explanation and text of the selected formula; optionally every exported
// formula without a password gets the one typed here. The writing is the tree's export. IDOK once
// the export ran, IDCANCEL when closed. Modal, UI thread.

#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/KlineTreeCtl.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CExportFormular final : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 214;
    static constexpr UINT kSetPasswordId = 1086;
    static constexpr UINT kSetPasswordLabelId = 1054;
    static constexpr UINT kPasswordId = 1000;
    static constexpr UINT kTreeId = 1001;
    static constexpr UINT kFullEncryptionId = 1087;
    static constexpr UINT kFullEncryptionLabelId = 1055;
    static constexpr UINT kDescriptionId = 1002;
    static constexpr UINT kExplanationId = 1230;
    static constexpr UINT kTextId = 1004;

    explicit CExportFormular(CWnd* parent = nullptr);

    CString m_strPassword;
    CString m_strDescription;
    CString m_strExplanation;
    CString m_strText;
    int m_nSetPassword = 0;
    // Shown and read; no step of the export uses it.
    int m_nFullEncryption = 0;

    [[nodiscard]] CKlineTreeCtl& Tree() { return m_tree; }
    [[nodiscard]] CEdit& PasswordBox() { return m_passwordBox; }
    [[nodiscard]] CEdit& DescriptionBox() { return m_descriptionBox; }
    [[nodiscard]] CEdit& ExplanationBox() { return m_explanationBox; }
    [[nodiscard]] CEdit& TextBox() { return m_textBox; }
    [[nodiscard]] CButton& SetPasswordBox() { return m_setPassword; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void CreateControls();
    void ShowSelected();
    void OnTreeClick();
    void ReadControls();
    void ShowTexts();

    CButton m_setPassword;
    CStatic m_setPasswordLabel;
    CEdit m_passwordBox;
    CKlineTreeCtl m_tree;
    CButton m_fullEncryption;
    CStatic m_fullEncryptionLabel;
    CEdit m_descriptionBox;
    CEdit m_explanationBox;
    CEdit m_textBox;
    CPngButtonEx m_export;
    CPngButtonEx m_close;
};
