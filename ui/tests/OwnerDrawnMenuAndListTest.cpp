/*
 * Renders an owner-drawn popup menu and an owner-drawn report list to images and checks pixels
 * against the expected colours. The menu tests build a CPngMenu, whose items point at records
 * holding text, icon and sub-menu; a view then takes the sizes from owner and menu and yields the
 * picture. The list tests fill a CCustomListCtrl and grab its window. The program theme is shared
 * state: the fixtures switch to the light theme before a test and to the dark one after it. A
 * counter of live pictures shows who frees the icons.
 */
#include "ui/CustomListCtrl.h"
#include "ui/PngMenu.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "platform/gui/DC.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using pxr9::foundation::ContrastRatio;
using pxr9::foundation::RelativeLuminance;

using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::TopLevelFrame;

constexpr COLORREF kFrame = RGB(230, 230, 230);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSelected = RGB(218, 231, 239);

// The highest contrast any pixel of the rectangle has against `fill`: the text's core pixels.
double StrongestContrastOn(const QImage& picture, const CRect& area, COLORREF fill)
{
    // 1.0 is the contrast of a colour with itself, so an area holding nothing but the fill returns
    // 1.0 and fails the readability checks.
    double strongest = 1.0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            strongest = std::max(strongest, ContrastRatio(PixelAt(picture, x, y), fill));
        }
    }
    return strongest;
}

// The Part's own colours are the light theme's: the tests of them run in it.
class LightThemeTest : public ::testing::Test
{
protected:
    // TearDown sets the dark theme outright rather than the one found at the start, so tests that
    // run later begin in the dark theme. A derived fixture with its own SetUp has to call this
    // one.
    void SetUp() override { pxr9::testing::UseProgramTheme(CColorManager::kLightTheme); }
    void TearDown() override { pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme); }
};

// A picture that counts the live ones, to see who frees them.
class CountedBitmap : public CBitmap
{
public:
    // Shared by the whole program, so a test that counts from zero has to reset it first.
    static inline int live = 0;
    CountedBitmap()
    {
        ++live;
        std::vector<std::uint32_t> pixels(16 * 16, 0xFF2060C0);
        CreateBitmap(16, 16, 1, 32, pixels.data());
    }
    // Overrides the virtual destructor, so the count also falls when a picture is freed through a
    // CBitmap pointer.
    ~CountedBitmap() override { --live; }
};

// The tray menu's owner: every item is 120 x 36 before the menu has its say.
class MenuOwner : public TopLevelFrame
{
protected:
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT record) override
    {
        // The size is set before the base call, because that call lets the menu change it; in the
        // other order the owner's size would overwrite the menu's.
        record->itemWidth = 120;
        record->itemHeight = 36;
        CWnd::OnMeasureItem(nIDCtl, record);
    }
};

class PngMenuTest : public LightThemeTest
{
protected:
    void SetUp() override
    {
        LightThemeTest::SetUp();
        ASSERT_TRUE(owner.Create(CRect(0, 0, 200, 200)));
        menu.CreatePopupMenu();
    }

    // Main, a separator and Exit.
    void AddThree()
    {
        ASSERT_TRUE(menu.AddItem(0, MF_BYPOSITION | MF_STRING, 501, L"主界面"));
        ASSERT_TRUE(menu.AddItem(1, MF_BYPOSITION | MF_STRING, 502, L"设置"));
        ASSERT_TRUE(menu.AddItem(2, MF_BYPOSITION | MF_STRING, 503, L"退出"));
        // The menu draws the top of its frame on the first item and the bottom on the last, so
        // both pointers are set once the three items exist.
        menu.m_pFirstItem = menu.GetItem(0);
        menu.m_pLastItem = menu.GetItem(2);
    }

    QImage Shown(int activeItem = -1)
    {
        // The view is grabbed without being popped up, so the test needs no mouse; with the
        // default of -1 no item is made active.
        pxr9::gui::detail::PopupMenuView view(menu, owner);
        if (activeItem >= 0) {
            view.setActiveAction(view.actions().at(activeItem));
        }
        return view.grab().toImage();
    }

    MenuOwner owner;
    CPngMenu menu;
};

TEST_F(PngMenuTest, AddItemInsertsOwnerDrawnItemsByPositionOnly)
{
    EXPECT_FALSE(menu.AddItem(0, MF_BYCOMMAND | MF_STRING, 501, L"主界面"));
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    // Each item goes in at position 0 and pushes the earlier ones down, so the final order is 501,
    // separator, 503.
    ASSERT_TRUE(menu.AddItem(0, MF_BYPOSITION | MF_STRING, 503, L"退出"));
    ASSERT_TRUE(menu.AddItem(0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(menu.AddItem(0, MF_BYPOSITION | MF_STRING, 501, L"主界面"));
    ASSERT_EQ(menu.GetItemCount(), 3);
    for (int position = 0; position < 3; ++position) {
        EXPECT_TRUE(menu.GetMenuState(static_cast<UINT>(position), MF_BYPOSITION) & MF_OWNERDRAW);
        // The item data is the address of the record, so a record has to stay where it is in
        // memory when others are inserted before it.
        EXPECT_EQ(menu.GetMenuItemData(static_cast<UINT>(position), MF_BYPOSITION),
                  reinterpret_cast<DWORD_PTR>(menu.GetItem(position)))
            << "each menu item points at its record, in menu order";
    }
    EXPECT_EQ(menu.GetItem(0)->strText, CString(L"主界面"));
    EXPECT_EQ(menu.GetItem(1)->nType, tagPNGMENUITEM::kSeparator);
    EXPECT_EQ(menu.GetMenuItemID(2), 503u);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"主界面")) << "the menu keeps the text beside the record";
}

TEST_F(PngMenuTest, SeparatorsMeasureSixteenByTwoAndOtherItemsKeepTheOwnersSize)
{
    // Neither record carries item data, so the id decides: 0 is measured as a separator, 501 keeps
    // the owner's 120 x 36.
    MEASUREITEMSTRUCT separator{ODT_MENU, 0, 0, 120, 36, 0};
    menu.MeasureItem(&separator);
    EXPECT_EQ(separator.itemWidth, 16u);
    EXPECT_EQ(separator.itemHeight, 2u);
    MEASUREITEMSTRUCT command{ODT_MENU, 0, 501, 120, 36, 0};
    menu.MeasureItem(&command);
    EXPECT_EQ(command.itemWidth, 120u);
    EXPECT_EQ(command.itemHeight, 36u);
}

TEST_F(PngMenuTest, AnItemWhoseTextIsLongerThanTheOwnersWidthIsWidenedToShowItWhole)
{
    ASSERT_TRUE(menu.AddItem(0, MF_BYPOSITION | MF_STRING, 501, L"退出"));
    ASSERT_TRUE(menu.AddItem(1, MF_BYPOSITION | MF_STRING, 502, L"Show the main window"));
    // The item data leads to the record and so to the text to be measured. The short text fits
    // into 120 pixels and leaves the width alone; the long one widens it, and the height stays 36.
    MEASUREITEMSTRUCT shortText{ODT_MENU, 0, 501, 120, 36, reinterpret_cast<DWORD_PTR>(menu.GetItem(0))};
    menu.MeasureItem(&shortText);
    EXPECT_EQ(120u, shortText.itemWidth);
    EXPECT_EQ(36u, shortText.itemHeight);
    MEASUREITEMSTRUCT longText{ODT_MENU, 0, 502, 120, 36, reinterpret_cast<DWORD_PTR>(menu.GetItem(1))};
    menu.MeasureItem(&longText);
    EXPECT_GT(longText.itemWidth, 200u) << "46 pixels of icon column and 20-pixel text";
    EXPECT_EQ(36u, longText.itemHeight);

    // Shown, the whole text is drawn: its last letter's ink lies inside the menu.
    menu.m_pFirstItem = menu.GetItem(0);
    menu.m_pLastItem = menu.GetItem(1);
    const QImage picture = Shown();
    EXPECT_GE(picture.width() / picture.devicePixelRatio(), static_cast<qreal>(longText.itemWidth));
}

TEST_F(PngMenuTest, FirstItemDrawsTheTopLastTheBottomAndOnlyTheOthersGetALine)
{
    AddThree();
    const QImage picture = Shown();
    // Three items of 36 pixels start at y = 0, 36 and 72. Rows 35 and 71 are thus the last ones of
    // the first two items, where the dividing lines lie; x = 20 samples the icon column and x = 60
    // the part to its right.
    ASSERT_EQ(picture.size(), QSize(120, 108));
    EXPECT_EQ(PixelAt(picture, 60, 1), kFrame) << "top of the frame on the first item";
    EXPECT_EQ(PixelAt(picture, 60, 37), kWhite) << "the middle item has no top";
    EXPECT_EQ(PixelAt(picture, 60, 106), kFrame) << "bottom of the frame on the last item";
    EXPECT_EQ(PixelAt(picture, 1, 50), kFrame) << "sides on every item";
    EXPECT_EQ(PixelAt(picture, 118, 50), kFrame);
    EXPECT_EQ(PixelAt(picture, 60, 35), kFrame) << "line under the first";
    EXPECT_EQ(PixelAt(picture, 60, 71), kFrame) << "line under the second";
    EXPECT_EQ(PixelAt(picture, 20, 50), kFrame) << "the icon column";

    const QImage selected = Shown(1);
    EXPECT_EQ(PixelAt(selected, 60, 45), kSelected);
    EXPECT_EQ(PixelAt(selected, 20, 45), kSelected) << "a selected item has no icon column";
}

TEST_F(PngMenuTest, IconsAreCentredAtTenAndCheckedItemsShowTheCheckImage)
{
    AddThree();
    menu.GetItem(0)->pImage = std::make_unique<CountedBitmap>();
    menu.GetItem(2)->pImage = std::make_unique<CountedBitmap>();
    menu.GetItem(2)->bChecked = TRUE;
    menu.m_strCheckImageName = L"check.png";
    auto check = std::make_unique<CBitmap>();
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF00A000);
    check->CreateBitmap(16, 16, 1, 32, pixels.data());
    menu.m_pCheckImage = std::move(check);

    const QImage picture = Shown();
    // An icon of 16 in a height of 36 starts at 10, so (10, 10) is its first pixel and x = 9 still
    // shows the icon column. The third item starts at 72; its icon covers y = 82 to 97, and 72 +
    // 18 = 90 falls inside.
    EXPECT_EQ(PixelAt(picture, 10, 10), RGB(0x20, 0x60, 0xC0)) << "(36 - 16) / 2 from the top";
    EXPECT_EQ(PixelAt(picture, 9, 18), kFrame);
    EXPECT_EQ(PixelAt(picture, 12, 72 + 18), RGB(0, 0xA0, 0)) << "the check image over a checked item's icon";
}

TEST_F(PngMenuTest, ItemsIconsAndSubMenusGoWithTheMenu)
{
    CountedBitmap::live = 0;
    {
        CPngMenu tray;
        tray.CreatePopupMenu();
        CMenu more;
        more.CreatePopupMenu();
        more.AppendMenu(MF_STRING, 601, L"白色");
        more.AppendMenu(MF_STRING | MF_GRAYED, 602, L"黑色");
        ASSERT_TRUE(tray.AddItem(0, MF_BYPOSITION | MF_STRING, 501, L"主界面"));
        // The sub-menu travels as a handle in the id argument. Its items are copied into a menu
        // owned by the new record, so the caller must not use the old handle afterwards.
        ASSERT_TRUE(tray.AddItem(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(more.m_hMenu), L"皮肤"));
        EXPECT_EQ(more.m_hMenu, nullptr) << "the given menu was copied and destroyed";
        tagPNGMENUITEM* popup = tray.GetItem(1);
        ASSERT_EQ(tray.m_pLastPopupItem, popup);
        ASSERT_NE(popup->pSubMenu, nullptr);
        EXPECT_EQ(popup->pSubMenu->GetItemCount(), 2);
        EXPECT_TRUE(popup->pSubMenu->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_EQ(tray.GetSubMenu(1), popup->pSubMenu.get()) << "the sub-menu draws its own items";

        tray.GetItem(0)->pImage = std::make_unique<CountedBitmap>();
        popup->pImage = std::make_unique<CountedBitmap>();
        popup->pSubMenu->GetItem(0)->pImage = std::make_unique<CountedBitmap>();
        // One icon each on a plain item, on the popup item and inside the sub-menu, so the count
        // shows that freeing reaches the nested menu.
        EXPECT_EQ(CountedBitmap::live, 3);
        tray.DestroyMenu();
        EXPECT_EQ(CountedBitmap::live, 0) << "DestroyMenu frees the records with their icons";
        EXPECT_EQ(tray.GetItemCount(), 0);
        EXPECT_EQ(tray.m_hMenu, nullptr);

        // The same object takes a new menu after DestroyMenu; this time its icon is left to the
        // destructor at the end of the block.
        tray.CreatePopupMenu();
        ASSERT_TRUE(tray.AddItem(0, MF_BYPOSITION | MF_STRING, 501, L"主界面"));
        tray.GetItem(0)->pImage = std::make_unique<CountedBitmap>();
    }
    EXPECT_EQ(CountedBitmap::live, 0) << "so does the menu's end";
}

TEST_F(PngMenuTest, LoadFromMenuCopiesItemsInOrderAndDestroysTheSource)
{
    CMenu source;
    source.CreatePopupMenu();
    source.AppendMenu(MF_STRING, 501, L"主界面");
    source.AppendMenu(MF_SEPARATOR);
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING | MF_CHECKED, 601, L"白色");
    // The nested menu is attached before the load, so LoadFromMenu has to take its items along;
    // the checks below look for the check mark and the grey state on the copies.
    source.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), L"皮肤");
    source.AppendMenu(MF_STRING | MF_GRAYED, 503, L"退出");

    ASSERT_TRUE(menu.LoadFromMenu(source.m_hMenu));
    EXPECT_EQ(source.m_hMenu, nullptr);
    ASSERT_EQ(menu.GetItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(0), 501u);
    EXPECT_EQ(menu.GetItem(1)->nType, tagPNGMENUITEM::kSeparator);
    EXPECT_EQ(menu.GetItem(2)->nType, tagPNGMENUITEM::kPopup);
    EXPECT_EQ(menu.GetItem(2)->strText, CString(L"皮肤"));
    EXPECT_TRUE(menu.GetItem(2)->pSubMenu->GetMenuState(601, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(503, MF_BYCOMMAND) & MF_GRAYED);

    const QImage picture = Shown();
    EXPECT_EQ(picture.height(), 36 + 2 + 36 + 36) << "the separator is two pixels high";
}

TEST_F(PngMenuTest, DisabledItemsStayWhiteAndGreyed)
{
    AddThree();
    // 502 is a command id here, not a position, and belongs to the middle item; Shown(1) then
    // makes that same item active, to see that its disabled state wins over the highlight.
    menu.EnableMenuItem(502, MF_GRAYED);
    const QImage picture = Shown(1);
    EXPECT_EQ(PixelAt(picture, 60, 45), kWhite) << "no highlight on a disabled item";
    EXPECT_EQ(PixelAt(picture, 20, 45), kWhite) << "nor an icon column";
    EXPECT_FALSE(menu.GetItem(1)->bEnabled);
}

// Both themes: the light one keeps the menu's white look, the dark one a dark menu; the text
// reads on every fill, and a selected item stands out from the others.
TEST_F(PngMenuTest, FollowsTheThemeWithReadableText)
{
    AddThree();
    for (const int theme : {CColorManager::kLightTheme, CColorManager::kDarkTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        const QImage picture = Shown(1);
        // x = 112 lies right of the text area examined below, which ends at 110, so the pixel is
        // bare fill: y = 20 in the first item, y = 45 in the active second one.
        const COLORREF plain = PixelAt(picture, 112, 20);
        const COLORREF selected = PixelAt(picture, 112, 45);
        if (theme == CColorManager::kLightTheme) {
            EXPECT_EQ(plain, kWhite);
            EXPECT_EQ(selected, kSelected);
        } else {
            EXPECT_LT(RelativeLuminance(plain), 0.1) << "a dark menu in the dark theme";
            EXPECT_LT(RelativeLuminance(selected), 0.2);
        }
        EXPECT_GE(ContrastRatio(plain, selected), 1.15) << "theme " << theme << ": the selection shows";
        // The two areas stay inside the items at y = 0 to 35 and 36 to 71, clear of their edges,
        // so the frame and the dividing lines cannot pass for text.
        EXPECT_GE(StrongestContrastOn(picture, CRect(46, 4, 110, 32), plain), 4.5) << "theme " << theme;
        EXPECT_GE(StrongestContrastOn(picture, CRect(46, 40, 110, 68), selected), 4.5) << "theme " << theme;
    }
}

// The list of matches of the keyboard wizard.
class CustomListTest : public LightThemeTest
{
protected:
    // Called by each test rather than from SetUp, since the tests differ in list style. Three rows
    // make both parities occur, the even one twice.
    void Build(DWORD extraStyle)
    {
        ASSERT_TRUE(parent.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | extraStyle,
                                CRect(0, 0, 360, 200), &parent, 70));
        list.InsertColumn(0, L"代码", LVCFMT_LEFT, 80);
        list.InsertColumn(1, L"名称", LVCFMT_LEFT, 120);
        for (const wchar_t* code : {L"XAUUSD", L"XAGUSD", L"USDX"}) {
            const int row = list.InsertItem(list.GetItemCount(), code);
            list.SetItemText(row, 1, L"名称");
        }
    }

    COLORREF RowFill(const QImage& picture, int row)
    {
        CRect bounds;
        list.GetItemRect(row, &bounds, LVIR_BOUNDS);
        // Samples near the top right corner of the row, away from the left-aligned text: columns
        // of 80 and 120 end at 200 when the row starts at 0, which gives x = 197.
        return PixelAt(picture, bounds.right - 3, bounds.top + 2);
    }

    TopLevelFrame parent;
    CCustomListCtrl list;
};

TEST_F(CustomListTest, RowsAlternateByIndexStartingWithTheEvenColours)
{
    Build(0);
    const QImage picture = pxr9::gui::GrabWindow(list);
    EXPECT_EQ(RowFill(picture, 0), CCustomListCtrl::kEvenFill);
    EXPECT_EQ(RowFill(picture, 1), CCustomListCtrl::kOddFill);
    EXPECT_EQ(RowFill(picture, 2), CCustomListCtrl::kEvenFill);
    CRect label;
    list.GetSubItemRect(1, 0, LVIR_LABEL, label);
    bool textDrawn = false;
    for (int x = label.left; x < label.right && !textDrawn; ++x) {
        for (int y = label.top; y < label.bottom && !textDrawn; ++y) {
            textDrawn = PixelAt(picture, x, y) != CCustomListCtrl::kOddFill;
        }
    }
    EXPECT_TRUE(textDrawn) << "the code is written into its column";
}

TEST_F(CustomListTest, SelectionShowsOnlyWithTheFocusOrWhenAlwaysShown)
{
    Build(0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Focus goes to the parent so that the list does not hold it; the selected row 1 must then
    // keep the fill of an odd row.
    parent.SetFocus();
    ASSERT_NE(CWnd::GetFocus(), &list);
    EXPECT_EQ(RowFill(pxr9::gui::GrabWindow(list), 1), CCustomListCtrl::kOddFill)
        << "a list without the focus keeps the parity colours";
}

// Both themes: the light one keeps the list's own pairs, the dark one two dark fills that differ,
// with each row's text readable on its fill.
TEST_F(CustomListTest, RowsFollowTheThemeWithReadableText)
{
    Build(0);
    for (const int theme : {CColorManager::kLightTheme, CColorManager::kDarkTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        list.Invalidate();
        const QImage picture = pxr9::gui::GrabWindow(list);
        const COLORREF even = RowFill(picture, 0);
        const COLORREF odd = RowFill(picture, 1);
        if (theme == CColorManager::kLightTheme) {
            EXPECT_EQ(even, CCustomListCtrl::kEvenFill);
            EXPECT_EQ(odd, CCustomListCtrl::kOddFill);
        } else {
            EXPECT_LT(RelativeLuminance(even), 0.1) << "dark rows in the dark theme";
            EXPECT_LT(RelativeLuminance(odd), 0.1);
            EXPECT_NE(even, odd) << "the rows still alternate";
        }
        for (const int row : {0, 1}) {
            CRect label;
            list.GetSubItemRect(row, 0, LVIR_LABEL, label);
            EXPECT_GE(StrongestContrastOn(picture, label, RowFill(picture, row)), 4.5)
                << "theme " << theme << " row " << row;
        }
    }
}

TEST_F(CustomListTest, ShowSelectionAlwaysHighlightsTheSelectedRow)
{
    Build(LVS_SHOWSELALWAYS);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Row 1 would have the odd fill without LVS_SHOWSELALWAYS, as the focus test shows; with it
    // the row takes the system highlight colour.
    EXPECT_EQ(RowFill(pxr9::gui::GrabWindow(list), 1), GetSysColor(COLOR_HIGHLIGHT));
}

} // namespace
