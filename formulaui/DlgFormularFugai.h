#pragma once
// CDlgFormularFugai: asks what an import does with a formula whose name already exists: replace
// it, replace it and every later clash, skip it, or skip it and stop the import. The close box and
// Escape stop the import like "cancel all". Modal, UI thread.

#include "formula/FormulaLibrary.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"

class CDlgFormularFugai final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 436;
    static constexpr UINT kOverwriteId = 2063;
    static constexpr UINT kOverwriteAllId = 3;
    static constexpr UINT kSkipId = 4;
    static constexpr UINT kCancelAllId = 2064;

    // The choices, as the importer reads m_nChoice.
    static constexpr int kOverwrite = 0;
    static constexpr int kOverwriteAll = 1;
    static constexpr int kSkip = 2;
    static constexpr int kCancelAll = 3;

    explicit CDlgFormularFugai(CWnd* parent = nullptr);

    int m_nChoice = kCancelAll;
    // The clashing formula's name, set before DoModal.
    CString m_strName;

    BOOL OnInitDialog() override;

    // The question in the current language, each line drawn in its own band. In English two lines:
    // "<text 20392><name> already exists." and "Would you like to replace it?". Otherwise
    // "<text 20392><name><text 20396>" on one line, or on two when it is wider than its band.
    [[nodiscard]] std::vector<CString> QuestionLines() const;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnPaint() override;

private:
    void Choose(int choice, int result);

    CButton m_overwrite;
    CButton m_overwriteAll;
    CButton m_skip;
    CButton m_cancelAll;
    CFont m_questionFont;
};

namespace pxr9::formulaui {

// Runs the overwrite dialog for the name over the parent and answers the importer's choice.
[[nodiscard]] formula::OverwriteChoice AskFormulaOverwrite(CWnd* parent, const CString& name);

} // namespace pxr9::formulaui
