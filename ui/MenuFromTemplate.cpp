/*
 * Turns a loaded menu template into real menu items by walking its tree depth first. BuildMenu
 * appends the whole template, while LoadContextMenu takes only what lies under its first popup.
 * Both go through AppendItems, which adds at the end and leaves items already in the menu alone.
 */
#include "ui/MenuFromTemplate.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"

namespace pxr9::ui {
namespace {

void AppendItems(const std::vector<pxr9::glossa::MenuItem>& items, CMenu& menu)
{
    for (const pxr9::glossa::MenuItem& item : items) {
        switch (item.kind) {
        case pxr9::glossa::MenuItemKind::Separator:
            menu.AppendMenu(MF_SEPARATOR);
            break;
        case pxr9::glossa::MenuItemKind::Command:
            menu.AppendMenu(MF_STRING, item.commandId, item.text);
            break;
        case pxr9::glossa::MenuItemKind::Popup: {
            // The menu item owns its sub-menu from now on.
            CMenu popup;
            popup.CreatePopupMenu();
            AppendItems(item.children, popup);
            // Detach empties the local wrapper; otherwise its destructor would destroy the
            // sub-menu that was just attached.
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), item.text);
            break;
        }
        }
    }
}

} // namespace

void BuildMenu(const pxr9::glossa::MenuTemplate& menuTemplate, CMenu& menu)
{
    if (menu.GetSafeHmenu() == nullptr)
        menu.CreateMenu();
    AppendItems(menuTemplate.items, menu);
}

bool LoadContextMenu(UINT menuId, CMenu& popup)
{
    const std::optional<pxr9::glossa::MenuTemplate> menuTemplate = CTextRes::GetInstance()->LoadMenuFromId(menuId);
    // These checks come before CreatePopupMenu, so `popup` is still untouched when the answer is
    // false.
    if (!menuTemplate || menuTemplate->items.empty() ||
        menuTemplate->items.front().kind != pxr9::glossa::MenuItemKind::Popup) {
        return false;
    }
    popup.CreatePopupMenu();
    AppendItems(menuTemplate->items.front().children, popup);
    return true;
}

} // namespace pxr9::ui
