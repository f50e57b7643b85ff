#pragma once
// CComboEdit: the edit field of an in-place drop-down list as a window of its own (made with
// CComboBox::SubclassEditField). It leaves some keys to the list: Page Up, Page Down and the arrow
// keys with Ctrl held go to its owner as key-downs, Esc, Tab and Enter as key-ups; it ends the
// list's edit when it loses the focus to another window, and swallows WM_SYSCHAR. UI thread only.

#include "platform/gui/Edit.h"

class CComboEdit : public CEdit
{
public:
    // The control id the list gives its edit field; only under this id does the field pass on the
    // key-downs above.
    static constexpr UINT kControlId = 1001;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    // The list: the owner, else the parent.
    [[nodiscard]] CWnd* List() const;
};
