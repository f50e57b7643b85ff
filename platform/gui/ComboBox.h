#pragma once
// CComboBox: a combo box over QComboBox; CBS_DROPDOWNLIST is a plain list, CBS_DROPDOWN has an
// edit field. A selection the user makes sends CBN_SELCHANGE; SetCurSel sends nothing, as on
// Windows. Typing in the edit field sends CBN_EDITCHANGE. Before its list drops down (by the user
// or ShowDropDown) it sends CBN_DROPDOWN, so the parent, or the box through reflection, can set
// the list up first. Up, Down, Page Up and Page Down sent to the box as WM_KEYDOWN by the program
// (an edit field forwarding them) step the selection as the user's keys do, with CBN_SELCHANGE.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

#include <functional>

class CBitmap;

class CComboBox : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // Answer the new item's index (sorted in with CBS_SORT), or CB_ERR.
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    [[nodiscard]] int GetCount() const;
    [[nodiscard]] int GetCurSel() const;
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& rString) const;
    [[nodiscard]] int GetLBTextLen(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    [[nodiscard]] DWORD_PTR GetItemData(int nIndex) const;
    // Searching starts after nStartAfter (-1: from the top); the prefix form ignores case.
    [[nodiscard]] int FindString(int nStartAfter, LPCTSTR lpszString) const;
    [[nodiscard]] int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    void ShowDropDown(BOOL bShowIt = TRUE);
    // The least width of the dropped list; it is never narrower than the box.
    int SetDroppedWidth(UINT nWidth);
    [[nodiscard]] int GetDroppedWidth() const;
    [[nodiscard]] BOOL GetDroppedState() const;
    // The rows the dropped list shows before it scrolls.
    BOOL SetMinVisibleItems(int iMinVisible);
    // Selects characters nStartChar up to nEndChar of the edit field (-1 as the end: to the end of
    // the text; -1 as the start: no selection). FALSE for a box without an edit field.
    BOOL SetEditSel(int nStartChar, int nEndChar);
    // Types a character (VK_BACK: erases) into the edit field as the user would, so the box's
    // own key handling and input checks see it.
    void TypeInEditField(UINT nChar);
    // Draws the picture at the right end of every row of the dropped list; a click on it closes the
    // list and calls `clicked` with the row instead of choosing the row (a remembered entry's delete
    // button, say). The picture is copied; a second call replaces the first.
    void SetRowButton(const CBitmap& picture, std::function<void(int row)> clicked);
    // Makes the edit field a window of its own: `edit` becomes a child of the box with id `nID`
    // over the box's edit field and receives its messages (keys, characters, focus) from then on;
    // the box keeps the field. FALSE for a box without an edit field or an edit that has a window.
    BOOL SubclassEditField(CWnd& edit, UINT nID);

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The selection a forwarded key moves to.
    void StepSelectionByKey(UINT nChar);

    bool m_settingSelection = false;
};
