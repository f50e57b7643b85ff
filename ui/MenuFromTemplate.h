#pragma once
// Menus of the language library as window-layer menus: the frame's menu bar and the context menus
// of the business windows are built from their templates in the current language.

#include "outside/glossa/MenuTemplate.h"

#include <optional>

class CMenu;

namespace pxr9::ui {

// Fills the menu with the items of the template (popups become owned sub-menus); an empty menu
// object is created as a menu bar first.
void BuildMenu(const pxr9::glossa::MenuTemplate& menuTemplate, CMenu& menu);

// Creates `popup` as the first popup of the library's menu `menuId`; false when the library has no
// such menu or its first item is not a popup.
bool LoadContextMenu(UINT menuId, CMenu& popup);

} // namespace pxr9::ui
