#pragma once
// CTreeCtrl: a tree view over QTreeWidget. Items are addressed by HTREEITEM handles that stay
// valid until the item is deleted. It reports to its parent by WM_NOTIFY: TVN_SELCHANGING (a
// non-zero result keeps the old selection) and TVN_SELCHANGED with NMTREEVIEW, for the user's
// choice and for SelectItem alike, as on Windows; TVN_ITEMEXPANDING and TVN_ITEMEXPANDED when the
// user opens or closes an item (Expand reports nothing); NM_CLICK (before the selection moves),
// NM_DBLCLK and NM_RCLICK. Item images come from the image list given with SetImageList.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

#include <cstdint>
#include <unordered_map>

class CImageList;
class QTreeWidgetItem;

struct TREEITEM__;
using HTREEITEM = TREEITEM__*;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

struct TVITEM
{
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};

struct NMTREEVIEW
{
    NMHDR hdr;
    UINT action; // TVC_* for selection, TVE_* for expansion
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

class CTreeCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // hInsertAfter: TVI_FIRST, TVI_LAST, TVI_SORT or a child of hParent. Answer null on failure.
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the item and its children; TVI_ROOT deletes every item.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    [[nodiscard]] UINT GetCount() const { return static_cast<UINT>(m_items.size()); }

    [[nodiscard]] CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    [[nodiscard]] DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // TVIS_SELECTED, TVIS_EXPANDED, TVIS_BOLD.
    [[nodiscard]] UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);

    // Check boxes (TVS_CHECKBOXES): TRUE when the item's box is ticked.
    [[nodiscard]] BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    // The item's text colour; CLR_DEFAULT draws it in the tree's own text colour.
    BOOL SetItemTextColor(HTREEITEM hItem, COLORREF color);
    [[nodiscard]] COLORREF GetItemTextColor(HTREEITEM hItem) const;
    // The tree's own background and text colours, kept whatever colours the controls' theme
    // gives; each answers the previous one (-1: the theme's).
    COLORREF SetBkColor(COLORREF clr);
    COLORREF SetTextColor(COLORREF clr);

    [[nodiscard]] HTREEITEM GetRootItem() const;
    [[nodiscard]] HTREEITEM GetChildItem(HTREEITEM hItem) const;
    [[nodiscard]] HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    [[nodiscard]] HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    [[nodiscard]] HTREEITEM GetParentItem(HTREEITEM hItem) const;
    // TVGN_ROOT, TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT, TVGN_CHILD, TVGN_CARET.
    [[nodiscard]] HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    [[nodiscard]] BOOL ItemHasChildren(HTREEITEM hItem) const;

    [[nodiscard]] HTREEITEM GetSelectedItem() const { return m_selected; }
    // Sends TVN_SELCHANGING and TVN_SELCHANGED (TVC_UNKNOWN); null clears the selection.
    BOOL SelectItem(HTREEITEM hItem);
    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE, without notifications.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // The item at the point (client coordinates), or null; pFlags gets TVHT_* (TVHT_ONITEMSTATEICON
    // on an item's check box).
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL SortChildren(HTREEITEM hItem);

    // The list is not owned and must outlive its use here; answers the previous one.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    [[nodiscard]] CImageList* GetImageList(int nImageList) const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] QTreeWidgetItem* ItemOf(HTREEITEM hItem) const;
    [[nodiscard]] HTREEITEM HandleOf(const QTreeWidgetItem* item) const;
    [[nodiscard]] TVITEM Describe(HTREEITEM hItem) const;
    void Forget(QTreeWidgetItem* item);
    void ApplyImages(QTreeWidgetItem* item) const;
    LRESULT Notify(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem);
    void OnCurrentChanged(QTreeWidgetItem* current);
    void OnUserExpanded(QTreeWidgetItem* item, bool expanded);
    void PlaceSelection(HTREEITEM hItem);

    std::unordered_map<HTREEITEM, QTreeWidgetItem*> m_items;
    std::uintptr_t m_nextHandle = 1;
    CImageList* m_imageList = nullptr; // not owned
    HTREEITEM m_selected = nullptr;
    UINT m_inputAction = TVC_UNKNOWN; // how the user's next selection change comes about
    bool m_settingSelection = false;
    bool m_checkBoxes = false;
    COLORREF m_background = static_cast<COLORREF>(-1);
    COLORREF m_text = static_cast<COLORREF>(-1);
};
