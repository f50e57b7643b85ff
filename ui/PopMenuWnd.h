#pragma once
// CPopMenuWnd: a small self-drawn drop-down list shown as a child of its owner: a column of items
// (caption and optional icon) with a highlighted hot item and keyboard selection (Up, Down, Enter).
// A click outside it (except inside the exclusion rectangle, where the owner's opening button
// sits) closes it, and so does the program losing the input to another program; releasing the mouse on it closes it and
// posts the owner's message with the chosen item (-1 for none). While a menu is shown, an application input watch sees
// clicks and keys for it; the input still reaches its windows.

#include "platform/gui/ApplicationInputWatch.h"
#include "platform/gui/Wnd.h"

#include <memory>
#include <vector>

class CBitmap;
class CFont;

class CPopMenuWnd : public CWnd
{
public:
    CPopMenuWnd();
    ~CPopMenuWnd() override;

    // Creates the hidden child window.
    BOOL Create(CWnd* pParentWnd, UINT nID);
    using CWnd::Create;
    void AddItem(const CString& caption, BOOL hasIcon, CBitmap* icon);
    // Show: places the menu at (x, y) of its parent, on top, and starts watching clicks and keys.
    // Hide (show 0): hides it and stops watching.
    void ShowAt(BOOL show, int x, int y);
    [[nodiscard]] int HitTest(CPoint point) const;
    void NotifyOwner();

    [[nodiscard]] int GetHotItem() const { return m_nHotItem; }
    [[nodiscard]] int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The menu that watches the application's input now (null when none is shown).
    [[nodiscard]] static CPopMenuWnd* WatchingMenu();

    // The application-wide input the filter passes on: a button press at a screen point, and a key
    // press. Public for the filter.
    void OnOutsidePress(CPoint screenPoint);
    void OnKeyPress(UINT virtualKey);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Set by the owner before showing.
    COLORREF m_crBk = RGB(240, 240, 240);
    COLORREF m_crHot = RGB(223, 237, 243);
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crFrame = RGB(240, 240, 240);
    int m_nItemHeight = 26;
    int m_nWidth = 75;
    CFont* m_pFont = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    UINT m_nMessage = 0;
    CRect m_rcExclude; // screen coordinates

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    struct Item
    {
        CString caption;
        CRect rect;
        bool hasIcon = false;
        CBitmap* icon = nullptr; // the owner's
    };

    void Draw(CDC& dc, const CRect& client);
    void StartWatching();
    void StopWatching();
    void OnWatchedInput(const MSG& msg);

    std::vector<Item> m_items;
    int m_nHotItem = 0;
    bool m_bTracking = false;
    std::unique_ptr<pxr9::gui::ApplicationInputWatch> m_inputWatch; // while shown
};
