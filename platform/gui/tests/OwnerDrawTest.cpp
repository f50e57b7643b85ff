/*
 * Checks owner drawing for buttons, list boxes, list views and menus by reading pixels and the
 * records that asked for them. A parent or menu owner stores copies of the measure and draw
 * records, sets sizes, and fills each item with a colour taken from its item data or state.
 * Grabbing a control or a menu view as an image triggers the painting, so the draw records are
 * looked at after a grab. Other cases use an owner that does not draw, where the work falls to the
 * button or menu itself, and one test covers how long sub-menus live.
 */
#include "platform/gui/Button.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>

#include <cstdint>
#include <memory>

namespace {

using pxr9::gui::GrabWindow;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

// Red, green and blue double as item data and as expected pixels, so a painted pixel shows which
// item's data reached the drawing code. Black marks a selected item.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// COLORREF keeps red in the lowest byte, QRgb in the third, so the channels are moved one by one:
// kRed, 0x000000FF, becomes 0xFFFF0000 with full alpha.
QRgb Rgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Draws its owner-drawn controls: a button red (blue while pressed), a list row in the colour
// its item data holds (black while selected). Rows of variable lists are 10 pixels taller each.
class DrawingParent : public RecordingWnd
{
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<MEASUREITEMSTRUCT> measured;
    UINT rowHeight = 24;

protected:
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT record) override
    {
        // Copied before the height is filled in, so the stored record shows what the control sent.
        measured.push_back(*record);
        // Rows 0, 1 and 2 get 24, 34 and 44 pixels. A fixed list is expected to end up with the
        // plain 24.
        record->itemHeight = rowHeight + 10 * record->itemID;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT record) override
    {
        drawn.push_back(*record);
        COLORREF colour = static_cast<COLORREF>(record->itemData);
        if (record->CtlType == ODT_BUTTON) {
            colour = (record->itemState & ODS_SELECTED) != 0 ? kBlue : kRed;
        } else if ((record->itemState & ODS_SELECTED) != 0) {
            colour = kBlack;
        }
        CDC::FromHandle(record->hDC)->FillSolidRect(&record->rcItem, colour);
    }
};

struct OwnerDrawTest : ::testing::Test
{
    DrawingParent parent;
    void SetUp() override
    {
        parent.CreateEx(0, nullptr, L"owner draw", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        pxr9::gui::MessagePump::ProcessPending();
    }
};

TEST_F(OwnerDrawTest, ButtonIsDrawnByItsParentAndShowsBeingPressed)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &parent, 61));
    // The grab makes the button paint, which sends the draw record checked next. The point (40,
    // 15) is the middle of the 80 x 30 button.
    EXPECT_EQ(GrabWindow(button).pixel(40, 15), Rgb(kRed));
    ASSERT_FALSE(parent.drawn.empty());
    EXPECT_EQ(parent.drawn.back().CtlType, ODT_BUTTON);
    EXPECT_EQ(parent.drawn.back().CtlID, 61u);
    EXPECT_EQ(parent.drawn.back().hwndItem, button.m_hWnd);
    // The button sits at (10, 10) in its parent, yet the record's rectangle starts at (0, 0): it
    // is in the button's own coordinates.
    EXPECT_EQ(CRect(parent.drawn.back().rcItem), CRect(0, 0, 80, 30));

    SendMouse(button.GetWidget(), QEvent::MouseButtonPress, QPoint(40, 15), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(GrabWindow(button).pixel(40, 15), Rgb(kBlue));
    SendMouse(button.GetWidget(), QEvent::MouseButtonRelease, QPoint(40, 15), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(GrabWindow(button).pixel(40, 15), Rgb(kRed));
    // The press and release together make one click, hence a single WM_COMMAND.
    ASSERT_EQ(parent.Count(WM_COMMAND), 1u);
    EXPECT_EQ(parent.Of(WM_COMMAND)[0].wParam, MAKEWPARAM(61, BN_CLICKED));
}

// Draws itself green when its parent leaves the drawing to it.
class SelfDrawingButton : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT record) override
    {
        CDC::FromHandle(record->hDC)->FillSolidRect(&record->rcItem, kGreen);
    }
};

TEST(OwnerDraw, AParentThatDoesNotDrawLeavesItToTheButton)
{
    RecordingWnd parent;
    parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    SelfDrawingButton button;
    button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 50, 20), &parent, 62);
    // The test grabs once and does not run the message pump, because another paint would raise the
    // count of WM_DRAWITEM expected below.
    EXPECT_EQ(GrabWindow(button).pixel(25, 10), Rgb(kGreen));
    EXPECT_EQ(parent.Count(WM_DRAWITEM), 1u) << "the record went to the parent first";
}

TEST_F(OwnerDrawTest, FixedListMeasuresOnceAndHasEveryRowDrawnInPlace)
{
    CListBox list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(10, 10, 210, 210), &parent, 63));
    ASSERT_EQ(parent.measured.size(), 1u) << "a fixed list asks once, when it is made";
    EXPECT_EQ(parent.measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(parent.measured[0].CtlID, 63u);
    for (const COLORREF colour : {kRed, kGreen, kBlue}) {
        // AddString returns the new row's index, which ties each colour to its row: red 0, green
        // 1, blue 2.
        list.SetItemData(list.AddString(L"row"), colour);
    }
    list.SetCurSel(2);
    EXPECT_EQ(list.GetItemHeight(0), 24);
    CRect second;
    ASSERT_EQ(list.GetItemRect(1, &second), 0);
    EXPECT_EQ(second.top, 24);
    EXPECT_EQ(second.Height(), 24);

    const QImage picture = GrabWindow(list);
    // With rows 24 pixels high, y = 12, 36 and 60 are the middles of rows 0, 1 and 2. Row 2 holds
    // blue but is selected, so it shows black.
    EXPECT_EQ(picture.pixel(100, 12), Rgb(kRed));
    EXPECT_EQ(picture.pixel(100, 36), Rgb(kGreen)) << "the row's DC draws where the row is";
    EXPECT_EQ(picture.pixel(100, 60), Rgb(kBlack)) << "the selected row";
    const auto row1 =
        std::find_if(parent.drawn.begin(), parent.drawn.end(), [](const DRAWITEMSTRUCT& d) { return d.itemID == 1; });
    ASSERT_NE(row1, parent.drawn.end());
    EXPECT_EQ(CRect(row1->rcItem), second);
    EXPECT_EQ(row1->itemData, kGreen);
}

TEST_F(OwnerDrawTest, VariableListMeasuresEachRow)
{
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE, CRect(10, 10, 210, 210), &parent, 64);
    // A variable list has nothing to measure until rows exist; the three records come from the
    // three AddString calls.
    EXPECT_TRUE(parent.measured.empty());
    for (int i = 0; i < 3; ++i) {
        list.AddString(L"row");
    }
    ASSERT_EQ(parent.measured.size(), 3u);
    CRect rows[3];
    for (int i = 0; i < 3; ++i) {
        list.GetItemRect(i, &rows[i]);
    }
    EXPECT_EQ(rows[0].Height(), 24);
    EXPECT_EQ(rows[1].Height(), 34);
    EXPECT_EQ(rows[2].Height(), 44);
    // The heights of the rows above add up: 24 + 34 = 58.
    EXPECT_EQ(rows[2].top, 58);
    // The 0 means success. The new height replaces the 34 that the parent had measured.
    EXPECT_EQ(list.SetItemHeight(1, 12), 0);
    EXPECT_EQ(list.GetItemHeight(1), 12);
}

// Owns menus whose items it measures 120 x 30 and draws in the colour of their item data
// (black while selected).
class MenuOwner : public RecordingWnd
{
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<MEASUREITEMSTRUCT> measured;

protected:
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT record) override
    {
        // Stored before the size is written, so the copy keeps the values the menu view sent.
        measured.push_back(*record);
        record->itemWidth = 120;
        record->itemHeight = 30;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT record) override
    {
        drawn.push_back(*record);
        const bool selected = (record->itemState & ODS_SELECTED) != 0;
        CDC::FromHandle(record->hDC)
            ->FillSolidRect(&record->rcItem, selected ? kBlack : static_cast<COLORREF>(record->itemData));
    }
};

// QWidget::grab renders a widget that is not on the screen, so the menu views need not be opened,
// which would start a loop waiting for the user.
QImage Picture(QWidget& widget)
{
    return widget.grab().toImage();
}

TEST(OwnerDrawMenu, ItemsAreMeasuredOnceAndDrawnByTheOwner)
{
    MenuOwner owner;
    owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    CMenu menu;
    menu.CreatePopupMenu();
    // With MF_OWNERDRAW the text parameter is a plain value. The colour travels in the pointer's
    // bits and must not be read as a string.
    menu.AppendMenu(MF_OWNERDRAW, 701, reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(kRed)));
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 702, reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(kGreen)));
    menu.AppendMenu(MF_OWNERDRAW, 703, reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(kBlue)));
    EXPECT_EQ(menu.GetMenuItemData(701, MF_BYCOMMAND), kRed) << "an owner-drawn item's text is its data";

    // Building the view is enough to have the items measured, in menu order, so index 1 is item
    // 702.
    pxr9::gui::detail::PopupMenuView view(menu, owner);
    ASSERT_EQ(owner.measured.size(), 3u);
    EXPECT_EQ(owner.measured[1].CtlType, ODT_MENU);
    EXPECT_EQ(owner.measured[1].itemID, 702u);
    EXPECT_EQ(owner.measured[1].itemData, kGreen);
    // Three items of 120 x 30 stacked: 3 * 30 = 90, with no frame or margin added.
    EXPECT_EQ(view.sizeHint(), QSize(120, 90)) << "the items alone make the menu";

    // The active action is the selected item, so the third one is painted black instead of its
    // blue. The items cover y 0 to 30, 30 to 60 and 60 to 90, and the samples are taken at their
    // middles.
    view.setActiveAction(view.actions().at(2));
    const QImage picture = Picture(view);
    EXPECT_EQ(picture.pixel(60, 15), Rgb(kRed));
    EXPECT_EQ(picture.pixel(60, 45), Rgb(kGreen));
    EXPECT_EQ(picture.pixel(60, 75), Rgb(kBlack)) << "the selected item";
    const auto grayed =
        std::find_if(owner.drawn.begin(), owner.drawn.end(), [](const DRAWITEMSTRUCT& d) { return d.itemID == 702; });
    ASSERT_NE(grayed, owner.drawn.end());
    EXPECT_EQ(CRect(grayed->rcItem), CRect(0, 30, 120, 60));
    // The owner paints grayed items like others, so the state is checked in the record, not by a
    // pixel.
    EXPECT_TRUE(grayed->itemState & ODS_GRAYED);
    EXPECT_EQ(grayed->hwndItem, reinterpret_cast<HWND>(menu.m_hMenu)) << "a menu's record names the menu";
}

// Measures its items 100 x 20 (separators 100 x 4) and fills them with its colour, when the owner
// window leaves them to it.
class SelfDrawingMenu : public CMenu
{
public:
    explicit SelfDrawingMenu(COLORREF colour) : m_colour(colour) {}
    void MeasureItem(LPMEASUREITEMSTRUCT record) override
    {
        record->itemWidth = 100;
        // The test's separator is appended with id 0, which is how it is told from the other items
        // here.
        record->itemHeight = record->itemID == 0 ? 4 : 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT record) override
    {
        CDC::FromHandle(record->hDC)->FillSolidRect(&record->rcItem, m_colour);
    }

private:
    COLORREF m_colour;
};

TEST(OwnerDrawMenu, AnOwnerThatLeavesTheItemsHandsThemToTheirMenu)
{
    RecordingWnd owner;
    owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    SelfDrawingMenu menu(kGreen);
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_OWNERDRAW, 711, nullptr);
    menu.AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, nullptr);
    SelfDrawingMenu sub(kBlue);
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_OWNERDRAW, 712, nullptr);
    // With MF_POPUP the id parameter carries the sub-menu's handle. The item becomes number 2,
    // after the first item and the separator.
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(sub.m_hMenu), nullptr));
    EXPECT_EQ(sub.m_hMenu, menu.GetSubMenu(2)->m_hMenu) << "the sub-menu keeps its own wrapper";
    EXPECT_FALSE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), L"again"))
        << "a sub-menu belongs to one item";

    pxr9::gui::detail::PopupMenuView view(menu, owner);
    // The heights add up to 20 + 4 + 20 = 44. The separator covers y 20 to 24, so the sample at y
    // = 22 below falls inside it.
    EXPECT_EQ(view.sizeHint(), QSize(100, 44)) << "the separator is an item of its own size";
    const QImage picture = Picture(view);
    EXPECT_EQ(picture.pixel(50, 10), Rgb(kGreen));
    EXPECT_EQ(picture.pixel(50, 22), Rgb(kGreen)) << "the separator";
    pxr9::gui::detail::PopupMenuView* subView = view.SubView(2);
    ASSERT_NE(subView, nullptr);
    EXPECT_EQ(Picture(*subView).pixel(50, 10), Rgb(kBlue)) << "the sub-menu draws its own items";
    // Three items in the main view and one in the sub-menu make 4: the owner window is asked first
    // for sub-menu items too, before their menu draws them.
    EXPECT_EQ(owner.Count(WM_DRAWITEM), 4u);
}

TEST(OwnerDrawMenu, ASubMenuGoesWithItsParent)
{
    // Held by pointer outside the inner block, so this wrapper outlives the parent menu and its
    // cleared handle can be read afterwards.
    auto sub = std::make_unique<CMenu>();
    sub->CreatePopupMenu();
    sub->AppendMenu(MF_STRING, 721, L"inner");
    {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub->m_hMenu), L"More");
    }
    EXPECT_EQ(sub->m_hMenu, nullptr) << "destroyed with the parent menu";
    sub.reset();

    CMenu menu;
    menu.CreatePopupMenu();
    {
        // The reverse order: the wrapper of the sub-menu ends before the parent menu. By then the
        // handle belongs to the item, so the sub-menu must still be there.
        CMenu inner;
        inner.CreatePopupMenu();
        inner.AppendMenu(MF_STRING, 722, L"kept");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.m_hMenu), L"More");
    }
    ASSERT_NE(menu.GetSubMenu(0), nullptr) << "the wrapper's end leaves the item's sub-menu";
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), 722u);
}

TEST_F(OwnerDrawTest, OwnerDrawnListViewHasEachWholeRowDrawnByItsParent)
{
    CListCtrl list;
    // LVS_SHOWSELALWAYS keeps the selection visible while the list lacks the focus, which this
    // test does not give it; the black row below relies on that.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                            CRect(10, 10, 310, 210), &parent, 65));
    ASSERT_EQ(parent.measured.size(), 1u) << "asked once, when it is made";
    EXPECT_EQ(parent.measured[0].CtlType, ODT_LISTVIEW);
    list.InsertColumn(0, L"Code", LVCFMT_LEFT, 80);
    list.InsertColumn(1, L"Name", LVCFMT_LEFT, 120);
    for (const COLORREF colour : {kRed, kGreen, kBlue}) {
        list.SetItemData(list.InsertItem(list.GetItemCount(), L"row"), colour);
    }
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);

    CRect row1;
    ASSERT_TRUE(list.GetItemRect(1, &row1, LVIR_BOUNDS));
    EXPECT_EQ(row1.Height(), 24);
    // 80 + 120 = 200 from the two columns, not the 300 pixels of the control.
    EXPECT_EQ(row1.Width(), 200) << "the bounds span every column";
    CRect label;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_LABEL, label));
    EXPECT_EQ(label.left, row1.left + 80);
    EXPECT_EQ(label.Width(), 120);
    CRect icon;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_ICON, icon));
    // No image list is set, so the icon part has no width.
    EXPECT_EQ(icon.Width(), 0);
    EXPECT_FALSE(list.GetSubItemRect(1, 2, LVIR_LABEL, label)) << "no third column";
    EXPECT_FALSE(list.GetSubItemRect(5, 0, LVIR_LABEL, label)) << "no sixth row";

    const QImage picture = GrabWindow(list);
    // x = 150 lies in the second column, which covers 80 to 200, so green there shows that the
    // fill was not limited to the first column.
    EXPECT_EQ(picture.pixel(row1.left + 150, row1.top + 12), Rgb(kGreen)) << "one record paints the whole row";
    CRect row2;
    list.GetItemRect(2, &row2, LVIR_BOUNDS);
    EXPECT_EQ(picture.pixel(row2.left + 20, row2.top + 12), Rgb(kBlack)) << "the selected row";
    // Finds the first record for row 1; comparing it with GetItemRect ties the drawing rectangle
    // to the geometry the list reports.
    const auto drawn1 = std::find_if(parent.drawn.begin(), parent.drawn.end(), [](const DRAWITEMSTRUCT& d) {
        return d.CtlType == ODT_LISTVIEW && d.itemID == 1;
    });
    ASSERT_NE(drawn1, parent.drawn.end());
    EXPECT_EQ(CRect(drawn1->rcItem), row1) << "rcItem speaks the list's client coordinates";
    EXPECT_EQ(drawn1->itemData, kGreen);
}

} // namespace
