#pragma once
// CDialogLOGGSSM: the formula notes dialog, a multi-line box for a formula's explanation (its
// usage) or its parameter notes. Read-only unless the caller clears the flag; after IDOK m_strText
// holds the text as edited. Modal, UI thread.

#include "formulaui/FormulaSkinDialog.h"
#include "platform/gui/Edit.h"

class CDialogLOGGSSM final : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 139;
    static constexpr UINT kTextId = 1000;
    // The caption choices.
    static constexpr int kParamNotesCaption = 0;
    static constexpr int kExplanationCaption = 1;

    explicit CDialogLOGGSSM(CWnd* parent = nullptr);

    CString m_strText;
    BYTE m_bReadOnly = 1;
    int m_nCaption = kParamNotesCaption;

    [[nodiscard]] CEdit& TextBox() { return m_textBox; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

private:
    CEdit m_textBox;
    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
};
