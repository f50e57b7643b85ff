/*
 * Turns the records of a menu file into a map from menu id to item tree. Load and Parse differ
 * only in where the records come from; both feed them in file order to one builder, which
 * validates each record and hangs its item under the popup that is open one level above. Order
 * matters, because a record's parent is known only from the lines before it.
 */
#include "outside/glossa/MenuTable.h"

#include "outside/glossa/TableLines.h"

#include <vector>

namespace pxr9::glossa {
namespace {

constexpr std::size_t kMenuIdField = 0;
constexpr std::size_t kLevelField = 1;
constexpr std::size_t kItemField = 2;
constexpr std::size_t kTextField = 3;

const std::wstring kPopupItem = L"popup";
const std::wstring kSeparatorItem = L"-";

std::optional<MenuItem> ParseItem(const detail::TableRecord& record)
{
    const std::wstring& item = record[kItemField];
    // Tested before the field count, so a separator passes with three or four fields and the text
    // of a fourth is dropped.
    if (item == kSeparatorItem) {
        return MenuItem{MenuItemKind::Separator, 0, CString(), {}};
    }
    if (record.size() != kTextField + 1) {
        return std::nullopt;
    }
    const CString text(record[kTextField]);
    if (item == kPopupItem) {
        return MenuItem{MenuItemKind::Popup, 0, text, {}};
    }
    UINT commandId = 0;
    if (!detail::ParseTableId(item, commandId)) {
        return std::nullopt;
    }
    return MenuItem{MenuItemKind::Command, commandId, text, {}};
}

// Builds the menus line by line. For each menu it keeps the chain of open item lists: entry 0 is
// the menu's top row, entry n + 1 the children of the popup last added at level n. The pointers
// stay valid because a list is only appended to after every deeper entry has been dropped.
class MenuBuilder final
{
public:
    void Add(const detail::TableRecord& record)
    {
        if (record.size() != kItemField + 1 && record.size() != kTextField + 1) {
            return;
        }
        UINT menuId = 0;
        UINT level = 0;
        if (!detail::ParseTableId(record[kMenuIdField], menuId) || !detail::ParseTableId(record[kLevelField], level)) {
            return;
        }
        std::optional<MenuItem> item = ParseItem(record);
        if (!item) {
            return;
        }
        auto& openLists = m_openLists[menuId];
        // A menu comes into being only here, with its first valid level 0 item, so an id whose
        // lines are all rejected stays absent. The stored address survives later insertions
        // because unordered_map does not move its elements.
        if (openLists.empty() && level == 0) {
            openLists.push_back(&m_menus[menuId].items);
        }
        if (level >= openLists.size()) {
            return;
        }
        // After popup A at level 0 and popup B at level 1 the chain holds three lists. Another
        // level 1 line cuts it to two and appends to A's children, which closes B.
        openLists.resize(level + 1);
        std::vector<MenuItem>& list = *openLists.back();
        list.push_back(std::move(*item));
        if (list.back().kind == MenuItemKind::Popup) {
            openLists.push_back(&list.back().children);
        }
    }

    // Must be the last call on the builder, as it moves the menus out while m_openLists still
    // refers to them.
    std::unordered_map<UINT, MenuTemplate> Take() { return std::move(m_menus); }

private:
    std::unordered_map<UINT, MenuTemplate> m_menus;
    std::unordered_map<UINT, std::vector<std::vector<MenuItem>*>> m_openLists;
};

std::unordered_map<UINT, MenuTemplate> CollectMenus(const std::vector<detail::TableRecord>& records)
{
    MenuBuilder builder;
    for (const auto& record : records) {
        builder.Add(record);
    }
    return builder.Take();
}

} // namespace

MenuTable MenuTable::Load(const CString& path)
{
    MenuTable table;
    table.m_menus = CollectMenus(detail::ReadTableFile(path));
    return table;
}

MenuTable MenuTable::Parse(std::string_view bytes)
{
    MenuTable table;
    table.m_menus = CollectMenus(detail::ParseTableLines(bytes));
    return table;
}

std::optional<MenuTemplate> MenuTable::Find(UINT menuId) const
{
    const auto found = m_menus.find(menuId);
    if (found == m_menus.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace pxr9::glossa
