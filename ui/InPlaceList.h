#pragma once
// CInPlaceList: the drop-down list laid over a combo cell while it is edited: a skinned combo box
// with the trade combo box's numeric filter (two decimals, 0 to 9999 unless the cell's limits say
// otherwise). It reports the result to the grid (LVN_ENDLABELEDITW, once) and closes when its edit
// field (a CComboEdit) or, without one, the list itself loses the focus, or the grid ends the edit.
// The cell that opened it owns it.

#include "ui/ComboEdit.h"
#include "ui/TradeCombobox.h"

#include <vector>

class CInPlaceList : public CTradeCombobox
{
public:
    static constexpr int kListLines = 4;
    static constexpr int kMaxDropWidth = 200;

    CInPlaceList(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
                 COLORREF crBack, const std::vector<CString>& options, const CString& sInitText, UINT nFirstChar);
    ~CInPlaceList() override;

    // Reports the text to the owner and closes; later calls do nothing.
    void EndEdit();
    // The width of the dropped list: the widest option plus room for a scroll bar, at most 200.
    [[nodiscard]] int GetCorrectDropWidth();
    // The edit field as a window; null for a list without one (CBS_DROPDOWNLIST).
    [[nodiscard]] CComboEdit* GetEditPart() { return m_edit.GetSafeHwnd() != nullptr ? &m_edit : nullptr; }

protected:
    void OnKillFocus(CWnd* pNewWnd) override;
    UINT OnGetDlgCode() override;
    // Each time the list drops its width is set again from the options.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void HandleFirstChar(UINT nFirstChar);

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    bool m_bEnded = false;
    CComboEdit m_edit;
};
