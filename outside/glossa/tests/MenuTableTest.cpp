/*
 * Parses small menu files held in strings and compares the resulting trees with a compact text
 * form, so that nesting, order and skipped lines show in one string. Further tests cover ids that
 * yield no menu and the independence of the copies that Find returns.
 */
#include "outside/glossa/MenuTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pxr9::glossa::MenuItem;
using pxr9::glossa::MenuItemKind;
using pxr9::glossa::MenuTable;

// Writes a menu as "id:text" for commands, "-" for separators and "text{...}" for popups.
std::wstring Describe(const std::vector<MenuItem>& items)
{
    std::wstring text;
    for (const auto& item : items) {
        // Each recursive call starts with its own empty text, so a popup's first child gets no
        // comma.
        if (!text.empty()) {
            text += L',';
        }
        switch (item.kind) {
        case MenuItemKind::Command:
            text += std::to_wstring(item.commandId) + L':' + item.text.Str();
            break;
        case MenuItemKind::Separator:
            text += L'-';
            break;
        case MenuItemKind::Popup:
            text += item.text.Str() + L'{' + Describe(item.children) + L'}';
            break;
        }
    }
    return text;
}

struct MenuCase
{
    const char* name;
    std::string bytes;
    std::wstring expected;
};

TEST(MenuTable, BuildsNestedMenusAndSkipsDamagedLines)
{
    // Only menu 5 is looked up, so each case must leave it at least one valid top-level item. In
    // "level without an open popup", X at level 2 finds two open lists, the top row and A's
    // children, and is dropped; Y at level 1 still lands in A.
    const MenuCase cases[] = {
        {"nested popups", "5\t0\tpopup\tA\n5\t1\tpopup\tB\n5\t2\t1\tX\n5\t1\t2\tY\n5\t0\tpopup\tC\n",
         L"A{B{1:X},2:Y},C{}"},
        {"separator needs no text", "5\t0\tpopup\tA\n5\t1\t-\n5\t1\t3\tZ\n", L"A{-,3:Z}"},
        {"escaped text", "5\t0\tpopup\tA\n5\t1\t3\tOpen\\tCtrl+O\n", L"A{3:Open\tCtrl+O}"},
        {"level without an open popup", "5\t0\tpopup\tA\n5\t2\t1\tX\n5\t1\t2\tY\n", L"A{2:Y}"},
        {"item under a command", "5\t0\t1\tX\n5\t1\t2\tY\n", L"1:X"},
        {"bad command id", "5\t0\tpopup\tA\n5\t1\t1x\tX\n5\t1\t2\tY\n", L"A{2:Y}"},
        {"bad level", "5\t0\tpopup\tA\n5\t-1\t1\tX\n5\tone\t1\tX\n5\t1\t2\tY\n", L"A{2:Y}"},
        {"command without text", "5\t0\tpopup\tA\n5\t1\t1\n5\t1\t2\tY\n", L"A{2:Y}"},
        {"too many fields", "5\t0\tpopup\tA\n5\t1\t1\tX\textra\n5\t1\t2\tY\n", L"A{2:Y}"},
        {"other menus interleave", "5\t0\tpopup\tA\n6\t0\tpopup\tQ\n5\t1\t1\tX\n6\t1\t9\tR\n", L"A{1:X}"},
    };
    for (const auto& c : cases) {
        // The parsed table is a temporary that ends with this statement; the menu outlives it
        // because Find returns a copy.
        const auto menu = MenuTable::Parse(c.bytes).Find(5);
        ASSERT_TRUE(menu.has_value()) << c.name;
        EXPECT_EQ(Describe(menu->items), c.expected) << c.name;
    }
}

TEST(MenuTable, UnknownOrWhollyDamagedMenuIsAbsent)
{
    // Menu 6 starts at level 1 with no top row, and the only item of menu 7 is neither a number
    // nor a known word, so neither id gets a menu. No line mentions 8.
    const MenuTable table = MenuTable::Parse("5\t0\tpopup\tA\n6\t1\t1\tX\n7\t0\tbogus\tB\n");
    EXPECT_TRUE(table.Find(5).has_value());
    EXPECT_FALSE(table.Find(6).has_value());
    EXPECT_FALSE(table.Find(7).has_value());
    EXPECT_FALSE(table.Find(8).has_value());
}

TEST(MenuTable, FindReturnsAnIndependentCopy)
{
    const MenuTable table = MenuTable::Parse("5\t0\tpopup\tA\n5\t1\t1\tX\n");
    auto first = table.Find(5);
    first->items.clear();
    // The table must still hold A and its child after the first copy was emptied.
    EXPECT_EQ(Describe(table.Find(5)->items), L"A{1:X}");
}

} // namespace
