#pragma once
// CListCtrl: a report-view list (rows of columns) over QTreeWidget. It reports to its parent by
// WM_NOTIFY: NM_CLICK and NM_DBLCLK (NMITEMACTIVATE with the row and column), LVN_ITEMCHANGED
// when a row's selection changes (NMLISTVIEW), LVN_COLUMNCLICK for a header click.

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

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void NotifyActivate(UINT code, int row, int column);
    void NotifySelectionChanged();

    DWORD m_extendedStyle = 0;
    std::vector<bool> m_selected; // the selection last reported, per row
};
