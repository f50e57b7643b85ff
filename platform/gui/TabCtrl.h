#pragma once
// CTabCtrl: a row of tabs (QTabBar) along the top of the control and a framed display area below
// them; the pages are the owner's windows, placed in the display area that AdjustRect answers. A tab the user picks
// sends WM_NOTIFY TCN_SELCHANGING (a non-zero result keeps the current tab) and then
// TCN_SELCHANGE; SetCurSel sends nothing, as on Windows.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

struct TCITEM
{
    UINT mask; // TCIF_TEXT, TCIF_PARAM
    DWORD dwState;
    DWORD dwStateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LPTCITEM = TCITEM*;

class CTabCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // Answer the new tab's index, or -1.
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    [[nodiscard]] int GetItemCount() const;
    // The selected tab, or -1.
    [[nodiscard]] int GetCurSel() const;
    // Answers the previously selected tab, or -1 for a bad index.
    int SetCurSel(int nItem);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // bLarger FALSE: the display area of a window rectangle; TRUE: the window rectangle of a
    // display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnUserSelected(int index);
    [[nodiscard]] int BarHeight() const;

    int m_current = -1; // the selection as reported to the parent
    bool m_settingSelection = false;
};
