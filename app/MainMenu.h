#pragma once
// The frame's main menu: built from the language library's menu 129 in the current language.

class CMenu;

namespace pxr9::app {

// Creates the menu bar from the library's menu 129; false when the library has no such menu.
bool LoadMainMenu(CMenu& menu);

} // namespace pxr9::app
