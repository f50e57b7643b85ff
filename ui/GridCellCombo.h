#pragma once
// CGridCellCombo: a grid cell whose value is picked from a drop-down list of option strings or
// typed into the list's edit field (CInPlaceList, numeric with two decimals by default). The owner
// usually fills the options when the grid announces that editing begins (LVN_BEGINLABELEDITW).
// An editable cell shows a drop button at its right.

#include "ui/GridCell.h"

#include <vector>

class CGridCellCombo : public CGridCell
{
public:
    CGridCellCombo();

    // Replaces the options by these, in order.
    void SetOptions(const std::vector<CString>& options);
    [[nodiscard]] const std::vector<CString>& GetOptions() const { return m_options; }
    // CBS_DROPDOWN lets the user type; CBS_DROPDOWNLIST only pick.
    void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    [[nodiscard]] DWORD GetStyle() const { return m_dwStyle; }

    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar, UINT nSpinID) override;
    void EndEdit() override;
    // The open list (whose edit field takes the text) unless it only picks; null otherwise.
    [[nodiscard]] CWnd* GetEditWnd() const override;
    CSize GetCellExtent(CDC* pDC) override;
    BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

private:
    [[nodiscard]] bool ShowsDropButton(const CRect& rect) const;

    std::vector<CString> m_options;
    DWORD m_dwStyle;
};
