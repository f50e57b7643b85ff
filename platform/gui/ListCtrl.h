#pragma once
// CListCtrl: a report-view list (rows of columns) over QTreeWidget. It reports to its parent by
// WM_NOTIFY: NM_CLICK and NM_DBLCLK (NMITEMACTIVATE with the row and column), LVN_ITEMCHANGED
// when a row's selection changes (NMLISTVIEW), LVN_COLUMNCLICK for a header click.
// An owner-drawn list (LVS_OWNERDRAWFIXED) asks its parent once for the row height
// (WM_MEASUREITEM, ODT_LISTVIEW) and has each whole row drawn by the parent (WM_DRAWITEM, rcItem
// = the row's bounds); a parent that leaves the record to the list reaches DrawItem.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

struct NMITEMACTIVATE
{
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

class CListCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    BOOL DeleteColumn(int nCol);
    [[nodiscard]] int GetColumnCount() const;
    BOOL SetColumnWidth(int nCol, int cx);
    [[nodiscard]] int GetColumnWidth(int nCol) const;
    // Answers the new row's index, or -1.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    [[nodiscard]] CString GetItemText(int nItem, int nSubItem) const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    [[nodiscard]] int GetItemCount() const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    [[nodiscard]] DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    [[nodiscard]] UINT GetItemState(int nItem, UINT nMask) const;
    // The next row after nItem (-1: from the top) with the flags (LVNI_SELECTED), or -1.
    [[nodiscard]] int GetNextItem(int nItem, int nFlags) const;
    [[nodiscard]] int GetSelectedCount() const;
    [[nodiscard]] int GetSelectionMark() const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    [[nodiscard]] DWORD GetExtendedStyle() const { return m_extendedStyle; }
    // A row's area (LVIR_BOUNDS: the whole row; LVIR_ICON, LVIR_LABEL: of its first column) in
    // client coordinates; FALSE for a row that does not exist.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // A cell's area: LVIR_ICON is the (empty) icon place at its left edge, LVIR_LABEL and
    // LVIR_BOUNDS the cell (sub-item 0 with LVIR_BOUNDS: the whole row); FALSE for a row or a
    // column that does not exist.
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // The list's own background and text colours; until they are set (and for a list without a
    // window) the controls' theme colours. The rows' text background is the list's background.
    BOOL SetBkColor(COLORREF colour);
    BOOL SetTextColor(COLORREF colour);
    [[nodiscard]] COLORREF GetBkColor() const;
    [[nodiscard]] COLORREF GetTextColor() const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void NotifyActivate(UINT code, int row, int column);
    void NotifySelectionChanged();
    [[nodiscard]] int MeasureRows();

    DWORD m_extendedStyle = 0;
    int m_ownerDrawnRowHeight = 0; // the parent's answer; 0: not owner-drawn
    std::vector<bool> m_selected;  // the selection last reported, per row
};
