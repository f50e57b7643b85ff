#pragma once
// CDialogEDITZBGSHS: the insert-function dialog. A tree lists every function of the formula
// language, first all of them in alphabetical order under one root, then by category; the help
// box shows the selected function's help. OK (enabled on a function) hands back its title in
// m_strSelection. Modal, UI thread.

#include "formulaui/FormulaSkinDialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/TreeCtrl.h"

class CDialogEDITZBGSHS final : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 140;
    static constexpr UINT kTreeId = 1001;
    static constexpr UINT kHelpId = 1000;

    explicit CDialogEDITZBGSHS(CWnd* parent = nullptr);

    CString m_strSelection;

    [[nodiscard]] CTreeCtrl& Tree() { return m_tree; }
    [[nodiscard]] CEdit& HelpBox() { return m_help; }
    [[nodiscard]] CPngButtonEx& OkButton() { return m_ok; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FillTree();
    void OnSelectionChanged();

    CTreeCtrl m_tree;
    CEdit m_help;
    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
};
