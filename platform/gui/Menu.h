#pragma once
// CMenu: a menu bar or pop-up menu, addressed by command id (MF_BYCOMMAND, searching sub-menus
// too) or by position (MF_BYPOSITION). A pop-up item owns its sub-menu. TrackPopupMenu shows the
// menu through the pop-up presenter (Qt's QMenu; tests answer it instead, see
// ScopedPopupMenuPresenter) after sending WM_INITMENUPOPUP to the owner window.
// Owner-drawn items (MF_OWNERDRAW; ModifyMenu's text argument is then the item data) are measured
// and painted by the owner window through WM_MEASUREITEM and WM_DRAWITEM (ODT_MENU, hwndItem =
// the HMENU holding the item); an owner that leaves them to the default handling passes them to
// the menu's own MeasureItem and DrawItem, as MFC does.

#include "platform/core/CString.h"
#include "platform/gui/OwnerDrawTypes.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

class CBitmap;
class CCmdTarget;
class CWnd;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_RADIOCHECK = 0x0200;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

namespace pxr9::gui::detail {
class MenuData;
}

class CMenu
{
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    [[nodiscard]] HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU hMenu);

    // nIDNewItem is the command id, or the HMENU of a sub-menu with MF_POPUP.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Removes the item; a sub-menu survives (RemoveMenu) or is destroyed with it (DeleteMenu).
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // Answer the previous state, or 0xFFFFFFFF when there is no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);

    [[nodiscard]] int GetMenuItemCount() const;
    // The command id; 0xFFFFFFFF for a sub-menu, 0 for a separator.
    [[nodiscard]] UINT GetMenuItemID(int nPos) const;
    // The item's MF_ flags; for a sub-menu the high byte holds its item count.
    [[nodiscard]] UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    [[nodiscard]] CMenu* GetSubMenu(int nPos) const;
    [[nodiscard]] DWORD_PTR GetMenuItemData(UINT nItem, UINT nFlags) const;
    BOOL SetMenuItemData(UINT nItem, UINT nFlags, DWORD_PTR data);
    // The pictures shown beside the item in its unchecked and checked state (either may be null);
    // the bitmaps must outlive the menu. FALSE when there is no such item.
    BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked);
    // The picture the item shows in the state (`checked`); null when it has none or there is no item.
    [[nodiscard]] HBITMAP GetMenuItemBitmap(UINT nItem, UINT nFlags, BOOL checked) const;

    // Shows the menu at the screen point. With TPM_RETURNCMD answers the chosen command (0 for
    // none); otherwise posts WM_COMMAND with it to pWnd and answers TRUE.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // An owner-drawn item of this menu; both do nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

private:
    [[nodiscard]] pxr9::gui::detail::MenuData* Data() const;
    bool m_owns = true;
};

namespace pxr9::gui {

// What the pop-up presenter is asked to show.
struct PopupMenuRequest
{
    const CMenu* menu;
    POINT screenPoint;
    UINT flags;
    CWnd* owner;
};
// Answers the chosen command id, or 0 when the menu was dismissed.
using PopupMenuPresenter = std::function<UINT(const PopupMenuRequest&)>;

// Replaces how pop-up menus are shown for the object's lifetime, so tests choose an item without
// a nested event loop. Nestable; the innermost wins.
class ScopedPopupMenuPresenter final
{
public:
    explicit ScopedPopupMenuPresenter(PopupMenuPresenter presenter);
    ~ScopedPopupMenuPresenter();
    ScopedPopupMenuPresenter(const ScopedPopupMenuPresenter&) = delete;
    ScopedPopupMenuPresenter& operator=(const ScopedPopupMenuPresenter&) = delete;

private:
    PopupMenuPresenter m_previous;
};

// Sends each command item of the menu (and its sub-menus) through the target's command-update
// route, enabling and checking the items; without an update handler an item stays enabled only
// when the target has a command handler for it and disableIfNoHandler is set.
void UpdateMenuCommands(CMenu& menu, CCmdTarget& target, BOOL disableIfNoHandler);

} // namespace pxr9::gui
