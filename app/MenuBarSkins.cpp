#include "app/MenuBarSkins.h"

#include <array>

namespace pxr9::app {
namespace {

// Orange, classic blue, slate, aqua, black, pink and green, each with titles readable on the band
// and on the hover colour.
constexpr std::array<MenuBarSkin, ID_SKIN_LAST - ID_SKIN_FIRST + 1> kSkins{{
    {33447, RGB(168, 78, 10), RGB(255, 255, 255), RGB(120, 52, 4)},
    {33448, RGB(0, 78, 152), RGB(255, 255, 255), RGB(0, 52, 108)},
    {33449, RGB(44, 60, 84), RGB(232, 238, 246), RGB(70, 92, 124)},
    {33450, RGB(172, 216, 234), RGB(0, 0, 0), RGB(130, 190, 216)},
    {33451, RGB(16, 16, 16), RGB(230, 230, 230), RGB(60, 60, 60)},
    {33452, RGB(244, 190, 210), RGB(0, 0, 0), RGB(230, 150, 182)},
    {33453, RGB(30, 104, 56), RGB(255, 255, 255), RGB(18, 72, 36)},
}};

} // namespace

const MenuBarSkin* FindMenuBarSkin(UINT command)
{
    for (const MenuBarSkin& skin : kSkins) {
        if (skin.command == command)
            return &skin;
    }
    return nullptr;
}

} // namespace pxr9::app
