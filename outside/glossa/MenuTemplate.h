#pragma once
// A menu of the language library as data: the window layer builds its menu object from it. The
// top-level items are what a menu resource's bar holds (usually popups whose items are tracked as a
// context menu).

#include "platform/core/CString.h"

#include <vector>

namespace pxr9::glossa {

enum class MenuItemKind
{
    Command,
    Separator,
    Popup,
};

struct MenuItem
{
    MenuItemKind kind = MenuItemKind::Command;
    UINT commandId = 0;             // Command items only.
    CString text;                   // Empty for separators.
    std::vector<MenuItem> children; // Popup items only.
};

struct MenuTemplate
{
    std::vector<MenuItem> items;
};

} // namespace pxr9::glossa
