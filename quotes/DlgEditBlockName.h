#pragma once
// CDlgEditBlockName: asks for the name of a new watch-list block (mode kNewBlock) or a block's new
// name (kRename, with the old name in the edit). A name takes at most 12 bytes of the system code
// page (longer typing is cut while typing) and only letters, digits and characters above code
// 128; it is refused when a block, or a page of the quote board given, has it already. UI thread
// only.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"

class CPageWnd;

class CDlgEditBlockName final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 371;
    static constexpr UINT kNameEditId = 986;
    static constexpr int kNewBlock = 0;
    static constexpr int kRename = 1;

    // `pages`: the quote board whose page texts a name may not take (null: none).
    explicit CDlgEditBlockName(CWnd* parent, const CPageWnd* pages = nullptr);

    BOOL OnInitDialog() override;
    [[nodiscard]] CString GetName() const { return m_name; }
    [[nodiscard]] CEdit& NameEdit() { return m_nameEdit; }

    int m_nMode = kNewBlock;
    CString m_oldName;

protected:
    void OnOK() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void OnNameChanged();
    [[nodiscard]] bool IsTaken(const CString& name) const;

    const CPageWnd* m_pages;
    CString m_name;
    CEdit m_nameEdit;
    CButton m_okButton;
    CButton m_cancelButton;
    CFont m_font;
};
