#pragma once
// CListBox: a list box over QListWidget (single selection; LBS_MULTIPLESEL and LBS_EXTENDEDSEL
// for several rows). With LBS_NOTIFY a selection the user makes sends LBN_SELCHANGE, and so does a
// click on a row that is selected already (as on Windows: a dialog reads the click's place there),
// and a double click LBN_DBLCLK; SetCurSel and SetSel send nothing, as on Windows. Owner-drawn lists
// (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE) ask their parent for the row height with
// WM_MEASUREITEM (once at creation, or per row when variable) and have every row drawn by
// WM_DRAWITEM; a parent that leaves the records to the list gets MeasureItem and DrawItem of a
// derived class. Coordinates are the list's client coordinates (inside its border).

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

class CListBox : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // Answer the new row's index (sorted in with LBS_SORT), or LB_ERR.
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    // Answers the number of rows left, or LB_ERR.
    int DeleteString(UINT nIndex);
    void ResetContent();
    [[nodiscard]] int GetCount() const;
    void GetText(int nIndex, CString& rString) const;
    [[nodiscard]] int GetTextLen(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    [[nodiscard]] DWORD_PTR GetItemData(int nIndex) const;

    // Single selection: the selected row (LB_ERR for none). Several rows: the focused row.
    [[nodiscard]] int GetCurSel() const;
    // -1 clears the selection; answers LB_ERR for -1 or a bad index.
    int SetCurSel(int nSelect);
    // Lists with several selected rows; nIndex -1 selects or clears every row.
    [[nodiscard]] int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    [[nodiscard]] int GetSelCount() const;
    // Fills rgIndex with up to nMaxItems selected rows in order; answers how many.
    int GetSelItems(int nMaxItems, int* rgIndex) const;

    // Searching starts after nStartAfter (-1: from the top) and wraps; the prefix form and the
    // exact form both ignore case.
    [[nodiscard]] int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    [[nodiscard]] int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszItem);

    [[nodiscard]] int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    // The row at the point (client coordinates); bOutside is TRUE when the point is past the
    // rows (the answer is then the nearest row).
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    // Owner-drawn lists only: a fixed list's rows all change height; a variable one's one row.
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    [[nodiscard]] int GetItemHeight(int nIndex) const;

    // Owner drawing that the parent left to the list; the base draws and measures nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    [[nodiscard]] bool IsOwnerDrawn() const { return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    [[nodiscard]] bool HasMultipleSelection() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    [[nodiscard]] int MeasureRow(int row);
    void Notify(UINT code);

    int m_fixedRowHeight = 0; // the measured height of a fixed owner-drawn list's rows
    bool m_settingSelection = false;
};
