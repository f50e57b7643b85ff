// Pictures beside menu items: the one of the item's check state shows in the pop-up, and the menu
// answers which picture an item carries.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>

#include <array>
#include <cstdint>

namespace {

// Bitmaps are made and icons are read back at this one size, so no scaling blends the colours.
constexpr int kSide = 16;

// A 16 x 16 bitmap of one opaque colour (BGRA rows).
void Fill(CBitmap& bitmap, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    std::array<std::uint8_t, kSide * kSide * 4> pixels{};
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 255;
    }
    // A failing ASSERT returns from Fill alone; the calling test goes on.
    ASSERT_TRUE(bitmap.CreateBitmap(kSide, kSide, 1, 32, pixels.data()));
}

// Samples the middle of the icon. The alpha byte is forced to 255 because qRgb, which the result
// is compared with, yields opaque colours.
QRgb IconCentre(const QAction* action)
{
    return action->icon().pixmap(kSide, kSide).toImage().pixel(kSide / 2, kSide / 2) | 0xFF000000u;
}

TEST(MenuItemPictures, ThePictureOfTheItemsCheckStateShowsBesideIt)
{
    CWnd owner;
    owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    CBitmap unchecked;
    CBitmap checked;
    Fill(unchecked, 255, 0, 0);
    Fill(checked, 0, 160, 0);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 701, L"unchecked");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 702, L"checked");
    menu.AppendMenu(MF_STRING, 703, L"plain");
    EXPECT_TRUE(menu.SetMenuItemBitmaps(701, MF_BYCOMMAND, &unchecked, &checked));
    // Position 1 is item 702, counted from zero. Item 703 gets no pictures and serves as the
    // counter-example below.
    EXPECT_TRUE(menu.SetMenuItemBitmaps(1, MF_BYPOSITION, &unchecked, &checked));
    EXPECT_FALSE(menu.SetMenuItemBitmaps(799, MF_BYCOMMAND, &unchecked, &checked)) << "no such item";

    // The last argument chooses the picture, not the item's present state: 701 is unchecked and
    // still answers with its checked bitmap when asked with TRUE.
    EXPECT_EQ(menu.GetMenuItemBitmap(701, MF_BYCOMMAND, FALSE), static_cast<HBITMAP>(unchecked));
    EXPECT_EQ(menu.GetMenuItemBitmap(701, MF_BYCOMMAND, TRUE), static_cast<HBITMAP>(checked));
    EXPECT_EQ(menu.GetMenuItemBitmap(703, MF_BYCOMMAND, FALSE), nullptr);
    EXPECT_EQ(menu.GetMenuItemBitmap(799, MF_BYCOMMAND, FALSE), nullptr);

    // The view is built after the pictures are set, and its actions follow the menu order. Both
    // items carry the same pair of bitmaps, so red on the first and green on the second can come
    // from the check state alone.
    pxr9::gui::detail::PopupMenuView view(menu, owner);
    const QList<QAction*> actions = view.actions();
    ASSERT_EQ(actions.size(), 3);
    ASSERT_FALSE(actions[0]->icon().isNull());
    EXPECT_EQ(IconCentre(actions[0]), qRgb(255, 0, 0)) << "the unchecked item's picture";
    ASSERT_FALSE(actions[1]->icon().isNull());
    EXPECT_EQ(IconCentre(actions[1]), qRgb(0, 160, 0)) << "the checked item's picture";
    EXPECT_TRUE(actions[2]->icon().isNull());
}

} // namespace
