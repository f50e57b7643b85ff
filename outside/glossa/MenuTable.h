#pragma once
// The menus of one language by menu id. A menu file holds one item per line in the format of
// TableLines.h:
//
//     <menu id> TAB <level> TAB <item> TAB <text>
//
// level 0 is the menu's top row, level n + 1 an item of the popup last seen at level n; item is a
// decimal command id, "popup" (the following deeper lines are its items) or "-" (a separator,
// which needs no text). Lines of one menu are read in order; lines of different menus may
// interleave. A damaged line (unknown item, bad number, a level without an open popup above it,
// wrong field count) is skipped and the rest of the file is still read.

#include "outside/glossa/MenuTemplate.h"

#include "platform/core/CString.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace pxr9::glossa {

class MenuTable final
{
public:
    // The menus of a file; none when the file is missing or unreadable.
    [[nodiscard]] static MenuTable Load(const CString& path);
    [[nodiscard]] static MenuTable Parse(std::string_view bytes);

    // A copy of the menu; none when the table has no line for the id.
    [[nodiscard]] std::optional<MenuTemplate> Find(UINT menuId) const;

private:
    std::unordered_map<UINT, MenuTemplate> m_menus;
};

} // namespace pxr9::glossa
