#pragma once
// CInPlaceEdit: the editor laid exactly over a grid cell while it is edited, optionally with a
// spin control at its right. It filters keystrokes and checks every change by the cell's numeric
// limits (NumericEditRules), falls back to its last accepted text when a change is refused, asks
// the grid's owner to approve changes when the limits say so (LVN_LAST), and reports the result
// with LVN_ENDLABELEDITW when it closes: Enter, Tab, Esc (which restores the initial text), an
// arrow or page key (for an editor started by typing, or with Ctrl), or the focus going elsewhere.
// The cell that opened it owns it; it is only closed here.

#include "ui/GridTypes.h"
#include "ui/NumericEditRules.h"

#include "platform/gui/Edit.h"

#include <memory>

class CNumSpinCtrl;

class CInPlaceEdit : public CEdit
{
public:
    // Creates the editor over `rect` (parent client coordinates), puts the initial text in, takes
    // the focus and handles the first character (VK_LBUTTON when editing started with a click).
    CInPlaceEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
                 UINT nFirstChar, BOOL bSpin, UINT nSpinID);
    ~CInPlaceEdit() override;

    // Reports the text to the owner (once, however often it is called meanwhile) and closes.
    void EndEdit();
    // Takes the numeric rules of a limits record (and ES_NUMBER by its digits-style flag).
    void ApplyLimits(const _GV_EDIT_LIMITS& limits);
    [[nodiscard]] CNumSpinCtrl* GetSpin() const { return m_pSpin.get(); }
    // The spin's range and step, and its position for a value.
    void SetSpinRange(const _GV_EDIT_STEP& step, double dValue);

    void SetTextQuiet(const CString& strText);
    void ResetText(const CString& strText);
    void SelectAll();
    // Sends the changed text to the owner for approval (LVN_LAST); a negative answer vetoes it.
    LRESULT AskOwner();
    void MoveEdit(const CRect& rect);

    [[nodiscard]] const CString& GetLastText() const { return m_strLastText; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    UINT OnGetDlgCode() override;

private:
    void CreateSpin(UINT nSpinID);
    void HandleFirstChar(UINT nFirstChar);
    void PostChar(UINT nChar);
    // The edit control takes typed characters through here, whether they were typed or sent.
    void InsertChar(UINT nChar);
    void GrowToText();
    void OnTextChange();
    void CheckNumericText(const CString& strText);
    LRESULT NotifyOwner(UINT nCode);
    [[nodiscard]] pxr9::ui::EditInputRules Rules() const;
    [[nodiscard]] CString CurrentText() const;

    bool m_bNumeric = false;
    bool m_bAlphaNumeric = false;
    bool m_bDecimalPoint = false;
    bool m_bClamp = false;
    bool m_bAskOwner = false;
    double m_dMax = 9999999999999.0;
    double m_dMin = 0.0;
    int m_nDecimals = 0;
    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    bool m_bExitOnArrows;
    CRect m_Rect;
    bool m_bSpinWanted;
    std::unique_ptr<CNumSpinCtrl> m_pSpin;
    CString m_strLastText;
    bool m_bSettingText = false;
};
