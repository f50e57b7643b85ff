#pragma once
// The frame's main menu: built from the language library's menu 129 in the current language.

#include "outside/glossa/MenuTemplate.h"

class CMenu;

namespace pxr9::app {

// Fills an empty menu bar with the items of the template (popups become owned sub-menus).
void BuildMenu(const pxr9::glossa::MenuTemplate& menuTemplate, CMenu& menu);
// Creates the menu bar from the library's menu 129; false when the library has no such menu.
bool LoadMainMenu(CMenu& menu);

} // namespace pxr9::app
