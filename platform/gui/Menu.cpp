/*
 * Builds, changes, queries and shows menus. The items live in a MenuData tree, and a CMenu is only
 * a wrapper holding the handle of one node, so most calls turn the handle into its MenuData, look
 * the item up with FindItem and then read or change it. A pop-up item owns the node below it,
 * while a top-level node belongs to the CMenu that created or attached it. TrackPopupMenu prepares
 * the owner window, runs the current presenter or Qt's menu, and delivers the chosen command. The
 * wrapper table, the presenter and the menu being measured are process-wide state.
 */
#include "platform/gui/Menu.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/MenuData.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/PostedMessagesFirst.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/WndInternal.h"

#include <QApplication>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pxr9::gui::detail {

namespace {

// Holds the wrappers FromHandle makes for menus that have no CMenu of their own. ~MenuData erases
// the entry, so such a wrapper lives no longer than its menu.
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& MenuWrappers()
{
    static std::unordered_map<HMENU, std::unique_ptr<CMenu>> wrappers;
    return wrappers;
}

// An item found by command id (searching sub-menus) or by position.
struct Found
{
    // Null means nothing was found. The index counts within this owner, which may be a sub-menu of
    // the menu searched, and goes stale once items are inserted or erased.
    MenuData* owner = nullptr;
    std::size_t index = 0;
    [[nodiscard]] MenuData::Item* Item() const { return owner != nullptr ? &owner->items[index] : nullptr; }
};

// A position is looked up in this menu only: with three items, 2 is the last valid one and 3 finds
// nothing. A command id is searched depth first in item order, so the first match wins, even one
// inside an earlier sub-menu.
Found FindItem(MenuData* menu, UINT idOrPosition, UINT flags)
{
    if (menu == nullptr) {
        return {};
    }
    if ((flags & MF_BYPOSITION) != 0) {
        return idOrPosition < menu->items.size() ? Found{menu, idOrPosition} : Found{};
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuData::Item& item = menu->items[i];
        // A pop-up item is never matched itself by command id, only the items below it; it can be
        // reached by position alone. Separators are skipped too, so their id 0 matches nothing.
        if (item.subMenu != nullptr) {
            if (const Found inner = FindItem(item.subMenu.get(), idOrPosition, flags); inner.owner != nullptr) {
                return inner;
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == idOrPosition) {
            return {menu, i};
        }
    }
    return {};
}

// Fills an item from AppendMenu/InsertMenu/ModifyMenu arguments; false when a sub-menu handle is
// missing or already belongs to another menu.
bool FillItem(MenuData::Item& item, UINT flags, UINT_PTR idOrMenu, LPCTSTR text)
{
    // MF_BYPOSITION says how the caller addressed an item and is no property of the new one, so it
    // is not stored.
    item.flags = flags & ~MF_BYPOSITION;
    if ((flags & MF_OWNERDRAW) != 0) {
        item.text = CString(); // the "text" of an owner-drawn item is its item data
        item.data = reinterpret_cast<DWORD_PTR>(text);
    } else {
        item.text = text != nullptr && (flags & MF_SEPARATOR) == 0 ? CString(text) : CString();
    }
    if ((flags & MF_POPUP) != 0) {
        MenuData* sub = DataOf(reinterpret_cast<HMENU>(idOrMenu));
        // Refusing a sub-menu that already has a parent keeps each node under a single owner; two
        // items holding it would both delete it. Nothing has been taken over yet at this point, so
        // the caller can simply drop the item.
        if (sub == nullptr || sub->inParent) {
            return false;
        }
        // The pop-up item owns the sub-menu from now on; its wrapper (a derived menu that draws
        // its own items, say) stays attached to it.
        sub->inParent = true;
        item.subMenu.reset(sub);
        // This id marks a pop-up item: GetMenuItemID passes it on, and UpdateMenuCommands descends
        // into the sub-menu when it sees it.
        item.id = 0xFFFFFFFFu;
    } else {
        item.subMenu.reset();
        item.id = (flags & MF_SEPARATOR) != 0 ? 0 : static_cast<UINT>(idOrMenu);
    }
    return true;
}

// Empty unless a ScopedPopupMenuPresenter is alive; TrackPopupMenu falls back to ShowQMenu when it
// is empty.
PopupMenuPresenter& CurrentPresenter()
{
    static PopupMenuPresenter presenter;
    return presenter;
}

HMENU& MenuBeingMeasured()
{
    static HMENU menu = nullptr;
    return menu;
}

// The interactive presenter: Qt's pop-up menu, run until the user picks or dismisses it.
UINT ShowQMenu(const PopupMenuRequest& request)
{
    // A QMenu is a widget and needs a QApplication; under a plain QCoreApplication, or with none,
    // the answer is 0, as for a dismissed menu.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || request.menu == nullptr ||
        request.owner == nullptr) {
        return 0;
    }
    PopupMenuView menu(*request.menu, *request.owner);
    QPoint point(request.screenPoint.x, request.screenPoint.y);
    // The menu has not been shown yet, so its size hint stands in for its size. For x = 500 and a
    // width of 120, right alignment starts the menu at 380 and centring at 440.
    const QSize size = menu.sizeHint();
    if ((request.flags & TPM_RIGHTALIGN) != 0) {
        point.rx() -= size.width();
    } else if ((request.flags & TPM_CENTERALIGN) != 0) {
        point.rx() -= size.width() / 2;
    }
    if ((request.flags & TPM_BOTTOMALIGN) != 0) {
        point.ry() -= size.height();
    } else if ((request.flags & TPM_VCENTERALIGN) != 0) {
        point.ry() -= size.height() / 2;
    }
    // From the pick on, the user's next presses wait until TrackPopupMenu has posted or returned it.
    QObject::connect(&menu, &QMenu::triggered, [] { pxr9::gui::detail::MenuTrackingScope::ItemPicked(); });
    // Declared after the menu, so it is destroyed before it. It is asked afterwards whether the
    // owner went away while exec ran, in which case the pick is dropped.
    const OwnedNestedLoop loop(request.owner->GetSafeHwnd(), menu);
    const UINT chosen = PopupMenuView::CommandOf(menu.exec(point));
    return loop.OwnerGone() ? 0 : chosen;
}

// Tells the owner about this menu and then about every sub-menu below it, all before anything is
// shown rather than as each one opens. A handler may add items: the size is read again on each
// pass, so new sub-menus at the end are visited as well.
void SendInitMenuPopup(CWnd& owner, const MenuData& menu, HMENU handle, UINT index)
{
    owner.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(static_cast<WORD>(index), FALSE));
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        if (menu.items[i].subMenu != nullptr) {
            SendInitMenuPopup(owner, *menu.items[i].subMenu, HandleOf(menu.items[i].subMenu.get()),
                              static_cast<UINT>(i));
        }
    }
}

} // namespace

// Remembers the menu set before and puts it back on destruction, so measuring can nest as long as
// the scopes end in reverse order.
ScopedMeasuredMenu::ScopedMeasuredMenu(HMENU menu) : m_previous(std::exchange(MenuBeingMeasured(), menu)) {}

ScopedMeasuredMenu::~ScopedMeasuredMenu()
{
    MenuBeingMeasured() = m_previous;
}

CMenu* MeasuredMenu()
{
    return CMenu::FromHandle(MenuBeingMeasured());
}

// Unhooks the CMenu from the dying node, so that its later DestroyMenu finds no data instead of a
// dangling handle. Deleting a node also deletes its sub-menus, and each of them passes through
// here.
MenuData::~MenuData()
{
    if (wrapper != nullptr) {
        wrapper->m_hMenu = nullptr;
    }
    MenuWrappers().erase(HandleOf(this));
}

} // namespace pxr9::gui::detail

using pxr9::gui::detail::MenuData;
using namespace pxr9::gui::detail;

CMenu::~CMenu()
{
    if (m_owns) {
        DestroyMenu();
    }
}

MenuData* CMenu::Data() const
{
    return DataOf(m_hMenu);
}

BOOL CMenu::CreateMenu()
{
    // A menu this object already holds is given up first, so calling it twice does not leave the
    // earlier one without an owner.
    DestroyMenu();
    auto* data = new MenuData; // owned through the handle until DestroyMenu
    data->wrapper = this;
    m_hMenu = HandleOf(data);
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    return CreateMenu();
}

BOOL CMenu::DestroyMenu()
{
    MenuData* data = Data();
    if (data == nullptr) {
        return FALSE;
    }
    // Both links are cut before the delete, so ~MenuData no longer reaches back into this object.
    // For a sub-menu only the links are cut; the node stays with its item, and FromHandle makes a
    // table wrapper for it when asked.
    data->wrapper = nullptr;
    m_hMenu = nullptr;
    if (!data->inParent) { // a sub-menu goes with the item that holds it
        delete data;
    }
    return TRUE;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {}

// Fails when this object already holds a menu or the handle names none. From here on FromHandle
// answers this object, and since m_owns stays true, its destructor destroys the menu unless Detach
// is called first or a parent item owns it.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu != nullptr || DataOf(hMenu) == nullptr) {
        return FALSE;
    }
    m_hMenu = hMenu;
    DataOf(hMenu)->wrapper = this;
    return TRUE;
}

// Gives the menu up without destroying it; the caller has to attach it elsewhere or hand it to a
// pop-up item. The node's link is cleared only if it points here, because a wrapper from the table
// is not recorded there.
HMENU CMenu::Detach()
{
    if (MenuData* data = Data(); data != nullptr && data->wrapper == this) {
        data->wrapper = nullptr;
    }
    return std::exchange(m_hMenu, nullptr);
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuData* data = DataOf(hMenu);
    if (data == nullptr) {
        return nullptr;
    }
    // The attached object comes first, so a derived CMenu is found again with its own DrawItem and
    // MeasureItem.
    if (data->wrapper != nullptr) {
        return data->wrapper;
    }
    std::unique_ptr<CMenu>& wrapper = MenuWrappers()[hMenu];
    if (wrapper == nullptr) {
        wrapper = std::make_unique<CMenu>();
        // A table wrapper must not own the menu: it is destroyed from within ~MenuData, where a
        // DestroyMenu call would reach the same node again.
        wrapper->m_owns = false;
        wrapper->m_hMenu = hMenu;
    }
    return wrapper.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuData* data = Data();
    if (data == nullptr) {
        return FALSE;
    }
    MenuData::Item item;
    if (!FillItem(item, nFlags, nIDNewItem, lpszNewItem)) {
        return FALSE;
    }
    data->items.push_back(std::move(item));
    return TRUE;
}

// By position the item goes before nPosition, limited to the end: position 9 in a menu of four
// appends. By command it goes before the item with that id, in whichever sub-menu holds it; an
// unknown id appends to this menu.
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuData* data = Data();
    if (data == nullptr) {
        return FALSE;
    }
    MenuData* owner = data;
    std::size_t index = data->items.size();
    if ((nFlags & MF_BYPOSITION) != 0) {
        index = std::min<std::size_t>(nPosition, data->items.size());
    } else if (const Found found = FindItem(data, nPosition, MF_BYCOMMAND); found.owner != nullptr) {
        owner = found.owner;
        index = found.index;
    }
    MenuData::Item item;
    if (!FillItem(item, nFlags, nIDNewItem, lpszNewItem)) {
        return FALSE;
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuData::Item* item = FindItem(Data(), nPosition, nFlags).Item();
    if (item == nullptr) {
        return FALSE;
    }
    const bool ownerDrawn = (nFlags & MF_OWNERDRAW) != 0;
    // The new item is built aside and moved in at the end, so a refused sub-menu handle leaves the
    // old item as it was.
    MenuData::Item replacement;
    // The item's own sub-menu already has a parent, so FillItem would refuse it. This case moves
    // it across instead, which lets a caller change the text or flags of a pop-up item by passing
    // its present handle.
    if ((nFlags & MF_POPUP) != 0 && item->subMenu != nullptr &&
        DataOf(reinterpret_cast<HMENU>(nIDNewItem)) == item->subMenu.get()) {
        replacement.subMenu = std::move(item->subMenu); // keeps its own sub-menu
        replacement.flags = nFlags & ~MF_BYPOSITION;
        replacement.id = 0xFFFFFFFFu;
        replacement.text = lpszNewItem != nullptr && !ownerDrawn ? CString(lpszNewItem) : item->text;
        replacement.data = ownerDrawn ? reinterpret_cast<DWORD_PTR>(lpszNewItem) : item->data;
    } else if (!FillItem(replacement, nFlags, nIDNewItem, lpszNewItem)) {
        return FALSE;
    } else if (ownerDrawn) {
        replacement.text = item->text; // an owner-drawn item keeps its text beside its data
    } else {
        replacement.data = item->data;
    }
    *item = std::move(replacement);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    const Found found = FindItem(Data(), nPosition, nFlags);
    if (found.owner == nullptr) {
        return FALSE;
    }
    MenuData::Item& item = found.owner->items[found.index];
    // The sub-menu must be released before the erase, which would otherwise delete it along with
    // the item. Clearing inParent lets it be added to another menu, or be deleted by its wrapper's
    // DestroyMenu.
    if (MenuData* sub = item.subMenu.release(); sub != nullptr) {
        sub->inParent = false; // it lives on under its own handle
    }
    found.owner->items.erase(found.owner->items.begin() + static_cast<std::ptrdiff_t>(found.index));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    const Found found = FindItem(Data(), nPosition, nFlags);
    if (found.owner == nullptr) {
        return FALSE;
    }
    // Erasing the item deletes the sub-menu it owns, and ~MenuData then clears the handle of a
    // CMenu still attached to it.
    found.owner->items.erase(found.owner->items.begin() + static_cast<std::ptrdiff_t>(found.index));
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // nEnable carries both the way to address the item and its new state; the masks below keep the
    // addressing bits out of the item. MF_ENABLED is 0, so it just clears both the grayed and the
    // disabled bit.
    MenuData::Item* item = FindItem(Data(), nIDEnableItem, nEnable).Item();
    if (item == nullptr) {
        return 0xFFFFFFFFu;
    }
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    MenuData::Item* item = FindItem(Data(), nIDCheckItem, nCheck).Item();
    if (item == nullptr) {
        return 0xFFFFFFFFu;
    }
    const UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return previous;
}

// Visits each key from nIDFirst to nIDLast inclusive and skips those without an item. With 10, 12
// and 11, items 10 and 12 lose their check and bullet and 11 gets both. TRUE means that nIDItem
// was in the range and exists.
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    MenuData* data = Data();
    if (data == nullptr) {
        return FALSE;
    }
    bool found = false;
    for (UINT key = nIDFirst; key <= nIDLast; ++key) {
        if (MenuData::Item* item = FindItem(data, key, nFlags).Item(); item != nullptr) {
            const bool checked = key == nIDItem;
            item->flags = (item->flags & ~(MF_CHECKED | MF_RADIOCHECK)) | (checked ? MF_CHECKED | MF_RADIOCHECK : 0);
            found = found || checked;
        }
    }
    return found ? TRUE : FALSE;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    MenuData* data = Data();
    if (data == nullptr) {
        return FALSE;
    }
    // The old default is cleared before the lookup, so a FALSE answer for an unknown item still
    // leaves this menu's own items without one.
    for (MenuData::Item& item : data->items) {
        item.flags &= ~MF_DEFAULT;
    }
    MenuData::Item* item = FindItem(data, uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND).Item();
    if (item != nullptr) {
        item->flags |= MF_DEFAULT;
    }
    return item != nullptr ? TRUE : FALSE;
}

int CMenu::GetMenuItemCount() const
{
    const MenuData* data = Data();
    return data != nullptr ? static_cast<int>(data->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    const MenuData* data = Data();
    if (data == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= data->items.size()) {
        return 0xFFFFFFFFu;
    }
    return data->items[static_cast<std::size_t>(nPos)].id;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    const MenuData::Item* item = FindItem(Data(), nID, nFlags).Item();
    if (item == nullptr) {
        return 0xFFFFFFFFu;
    }
    if (item->subMenu != nullptr) {
        // A sub-menu's count sits above the low eight flag bits: three items and no other flags
        // give 0x300 | 0x10 = 0x310. Flags above 0xFF are left out here, as they would mix with
        // the count.
        return (static_cast<UINT>(item->subMenu->items.size()) << 8) | (item->flags & 0xFF) | MF_POPUP;
    }
    return item->flags;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    const MenuData::Item* item = FindItem(Data(), nIDItem, nFlags).Item();
    rString = item != nullptr ? item->text : CString();
    return rString.GetLength();
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    CString text;
    GetMenuString(nIDItem, text, nFlags);
    // Without a buffer the answer is the full length, so a caller can ask for the size first.
    // Otherwise nMaxCount includes the terminator: "Open" with 3 copies "Op" and answers 2.
    if (lpString == nullptr || nMaxCount <= 0) {
        return text.GetLength();
    }
    const int length = std::min(text.GetLength(), nMaxCount - 1);
    std::wmemcpy(lpString, text.GetString(), static_cast<std::size_t>(length));
    lpString[length] = L'\0';
    return length;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    const MenuData* data = Data();
    if (data == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= data->items.size()) {
        return nullptr;
    }
    MenuData* sub = data->items[static_cast<std::size_t>(nPos)].subMenu.get();
    // Going through FromHandle answers the sub-menu's own CMenu if one is attached, otherwise a
    // table wrapper that the caller must not delete.
    return sub != nullptr ? FromHandle(HandleOf(sub)) : nullptr;
}

DWORD_PTR CMenu::GetMenuItemData(UINT nItem, UINT nFlags) const
{
    const MenuData::Item* item = FindItem(Data(), nItem, nFlags).Item();
    return item != nullptr ? item->data : 0;
}

BOOL CMenu::SetMenuItemData(UINT nItem, UINT nFlags, DWORD_PTR data)
{
    MenuData::Item* item = FindItem(Data(), nItem, nFlags).Item();
    if (item == nullptr) {
        return FALSE;
    }
    item->data = data;
    return TRUE;
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked)
{
    MenuData::Item* item = FindItem(Data(), nPosition, nFlags).Item();
    if (item == nullptr) {
        return FALSE;
    }
    // Only the handle is stored; a null bitmap clears the picture for that state.
    item->uncheckedBitmap = pBmpUnchecked != nullptr ? static_cast<HBITMAP>(*pBmpUnchecked) : nullptr;
    item->checkedBitmap = pBmpChecked != nullptr ? static_cast<HBITMAP>(*pBmpChecked) : nullptr;
    return TRUE;
}

HBITMAP CMenu::GetMenuItemBitmap(UINT nItem, UINT nFlags, BOOL checked) const
{
    const MenuData::Item* item = FindItem(Data(), nItem, nFlags).Item();
    if (item == nullptr) {
        return nullptr;
    }
    return checked ? item->checkedBitmap : item->uncheckedBitmap;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT /*lpRect*/)
{
    MenuData* data = Data();
    if (data == nullptr || pWnd == nullptr) {
        return FALSE;
    }
    if ((nFlags & TPM_NONOTIFY) == 0) {
        // Sent before the menu is shown, so the owner can still enable, check or add items that
        // will then appear.
        SendInitMenuPopup(*pWnd, *data, m_hMenu, 0);
    }
    // The menu takes the mouse as a Windows menu does: a window that held the capture (one that
    // opens its menu from a button press) loses it now and is told so, and does not take the next
    // click meant for another window once the menu has gone.
    pxr9::gui::detail::CancelModeForModal();
    // Taken before the menu runs, because pWnd may be a dangling pointer afterwards. The handle
    // can still be tested, and no member of this object is used after the presenter returns.
    const HWND owner = pWnd->GetSafeHwnd();
    // Until the pick is posted or returned, the user's next presses wait behind it.
    const pxr9::gui::detail::MenuTrackingScope tracking;
    const pxr9::gui::PopupMenuRequest request{this, POINT{x, y}, nFlags, pWnd};
    const pxr9::gui::PopupMenuPresenter& presenter = CurrentPresenter();
    const UINT chosen = presenter ? presenter(request) : ShowQMenu(request);
    // A message delivered while the menu was open may have destroyed its window (and this menu
    // with it): then nothing was chosen, and nothing is left to tell.
    if (!::IsWindow(owner)) {
        return 0;
    }
    if ((nFlags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen != 0) {
        // Posted rather than sent, so the command runs from the message loop after this call has
        // returned. The id travels in the low word, which holds 16 bits.
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
    return TRUE;
}

namespace pxr9::gui {

ScopedPopupMenuPresenter::ScopedPopupMenuPresenter(PopupMenuPresenter presenter)
    : m_previous(std::exchange(CurrentPresenter(), std::move(presenter)))
{
}

ScopedPopupMenuPresenter::~ScopedPopupMenuPresenter()
{
    // Puts back the presenter that was current at construction, so nested scopes have to end in
    // reverse order.
    CurrentPresenter() = std::move(m_previous);
}

void UpdateMenuCommands(CMenu& menu, CCmdTarget& target, BOOL disableIfNoHandler)
{
    const int count = menu.GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        const UINT id = menu.GetMenuItemID(position);
        // A sub-menu is updated as a menu of its own, with positions and count starting afresh;
        // the pop-up item itself gets no update.
        if (id == 0xFFFFFFFFu) {
            if (CMenu* sub = menu.GetSubMenu(position); sub != nullptr) {
                UpdateMenuCommands(*sub, target, disableIfNoHandler);
            }
            continue;
        }
        if (id == 0) {
            continue;
        }
        // A fresh state for each item keeps one handler's result from carrying over to the next.
        // The menu and position let the handler's changes reach this very item.
        CCmdUI state;
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(position);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_pMenu = &menu;
        state.DoUpdate(&target, disableIfNoHandler);
    }
}

} // namespace pxr9::gui
