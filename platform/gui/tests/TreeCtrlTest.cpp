/*
 * Checks a tree control from three sides: its own calls, the notifications its parent receives,
 * and the Qt tree widget that shows the items. The fixture builds a small tree, puts the selection
 * on a known item and clears the recorded notifications, so a test sees only what it causes
 * itself. The owner copies selection and expansion records as they arrive, can refuse a selection
 * change and can run a callback during a click. The check box tests build trees of their own
 * because they need other styles.
 */
#include "platform/gui/TreeCtrl.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

namespace {

using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendMouse;

constexpr UINT kTreeId = 90;

// Keeps copies of the tree's selection records and can refuse a change.
class TreeOwner : public RecordingWnd
{
public:
    // The handlers copy these fields because the notification's record is only good while the
    // handler runs.
    struct Change
    {
        UINT code;
        UINT action;
        HTREEITEM oldItem;
        HTREEITEM newItem;
        LPARAM newData;
    };
    std::vector<Change> changes;
    bool veto = false;
    // Runs at each click notice of the tree.
    std::function<void()> onClick;

    TreeOwner()
    {
        // A click notice carries a plain NMHDR without tree fields, so it gets its own handler and
        // adds nothing to changes; its code still shows up in notifyCodes.
        MapNotify(NM_CLICK, kTreeId, [this](NMHDR*, LRESULT*) {
            if (onClick) {
                onClick();
            }
        });
        for (const UINT code : {TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}) {
            // The code is captured by value, so each handler keeps its own after the loop has
            // moved on.
            MapNotify(code, kTreeId, [this, code](NMHDR* header, LRESULT* result) {
                const auto* record = reinterpret_cast<const NMTREEVIEW*>(header);
                changes.push_back(
                    {code, record->action, record->itemOld.hItem, record->itemNew.hItem, record->itemNew.lParam});
                *result = veto && code == TVN_SELCHANGING ? TRUE : FALSE;
            });
        }
    }
};

struct TreeCtrlTest : ::testing::Test
{
    TreeOwner owner;
    CTreeCtrl tree;
    HTREEITEM metals = nullptr;
    HTREEITEM gold = nullptr;
    HTREEITEM silver = nullptr;
    HTREEITEM indices = nullptr;

    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 300), &owner,
                                kTreeId));
        metals = tree.InsertItem(L"Metals");
        indices = tree.InsertItem(L"Indices");
        silver = tree.InsertItem(L"XAGUSD", metals);
        // Inserted last but placed first, so the order under Metals is XAUUSD, XAGUSD.
        gold = tree.InsertItem(L"XAUUSD", metals, TVI_FIRST);
        // A value other than zero, so a test can see that the item's data travels in the
        // notification.
        tree.SetItemData(gold, 7);
        pxr9::gui::MessagePump::ProcessPending();
        // Gaining the focus with nothing selected selects the first item, as on Windows; the
        // tests start after that.
        tree.SelectItem(indices);
        // Cleared last, because building the tree and selecting an item may already have notified
        // the owner.
        owner.changes.clear();
        owner.notifyCodes.clear();
    }
    QTreeWidget* Widget() const { return qobject_cast<QTreeWidget*>(tree.GetWidget()); }
};

TEST_F(TreeCtrlTest, InsertsWhereAskedAndWalksTheTree)
{
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), metals);
    EXPECT_EQ(tree.GetNextSiblingItem(metals), indices);
    EXPECT_EQ(tree.GetChildItem(metals), gold) << "TVI_FIRST";
    EXPECT_EQ(tree.GetNextItem(gold, TVGN_NEXT), silver);
    EXPECT_EQ(tree.GetPrevSiblingItem(silver), gold);
    EXPECT_EQ(tree.GetParentItem(silver), metals);
    EXPECT_EQ(tree.GetParentItem(metals), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(metals));
    EXPECT_FALSE(tree.ItemHasChildren(gold));

    // Naming a sibling inserts right behind it: the children are now gold, copper, silver.
    const HTREEITEM copper = tree.InsertItem(L"XCUUSD", metals, gold);
    EXPECT_EQ(tree.GetNextSiblingItem(gold), copper) << "after a given sibling";
    const HTREEITEM dow = tree.InsertItem(L"DJ30", indices, TVI_SORT);
    const HTREEITEM hangSeng = tree.InsertItem(L"HK50", indices, TVI_SORT);
    // The last one inserted comes first, as sorting ignores case: "de40" goes before "DJ30"
    // because e precedes j. Comparing character codes would put the lower-case d behind both
    // others.
    const HTREEITEM dax = tree.InsertItem(L"de40", indices, TVI_SORT);
    EXPECT_EQ(tree.GetChildItem(indices), dax);
    EXPECT_EQ(tree.GetNextSiblingItem(dax), dow);
    EXPECT_EQ(tree.GetNextSiblingItem(dow), hangSeng);
    EXPECT_EQ(tree.GetItemText(hangSeng), L"HK50");
    // 999 is no handle this tree gave out. Inserting under an unknown parent fails with nullptr.
    EXPECT_EQ(tree.InsertItem(L"orphan", reinterpret_cast<HTREEITEM>(std::uintptr_t{999})), nullptr);
}

TEST_F(TreeCtrlTest, DeletedItemsLoseTheirHandles)
{
    // Selects a child so that deleting its parent also removes the selected item.
    tree.SelectItem(silver);
    EXPECT_TRUE(tree.DeleteItem(metals));
    // Metals goes with both its children, so of four items only Indices is left.
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetItemText(gold), CString()) << "a child's handle died with its parent";
    EXPECT_FALSE(tree.SetItemData(silver, 1));
    // The selection becomes empty instead of moving on to Indices.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr) << "the selected item is gone";
    EXPECT_FALSE(tree.DeleteItem(metals));
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeCtrlTest, SelectItemReportsLikeTheUserAndCanBeRefused)
{
    EXPECT_TRUE(tree.SelectItem(gold));
    ASSERT_EQ(owner.changes.size(), 2u);
    EXPECT_EQ(owner.changes[0].code, TVN_SELCHANGING);
    EXPECT_EQ(owner.changes[1].code, TVN_SELCHANGED);
    // TVC_UNKNOWN marks a change made by code; a mouse click gives TVC_BYMOUSE, as the click test
    // shows.
    EXPECT_EQ(owner.changes[1].action, TVC_UNKNOWN);
    EXPECT_EQ(owner.changes[1].oldItem, indices);
    EXPECT_EQ(owner.changes[1].newItem, gold);
    EXPECT_EQ(owner.changes[1].newData, 7);
    EXPECT_EQ(tree.GetSelectedItem(), gold);
    EXPECT_EQ(tree.GetItemState(gold, TVIS_SELECTED), TVIS_SELECTED);

    owner.veto = true;
    EXPECT_FALSE(tree.SelectItem(metals));
    EXPECT_EQ(tree.GetSelectedItem(), gold);
    // The last record is the question itself, so no TVN_SELCHANGED followed the refusal.
    EXPECT_EQ(owner.changes.back().code, TVN_SELCHANGING);
}

TEST_F(TreeCtrlTest, AClickSendsClickBeforeTheSelectionMoves)
{
    CRect row;
    // TRUE asks for the rectangle of the item's text alone, so its centre is on the label and not
    // on the expand button.
    ASSERT_TRUE(tree.GetItemRect(metals, &row, TRUE));
    // A QTreeWidget takes its mouse input through the viewport, a child widget, so the events must
    // go there.
    QWidget* viewport = Widget()->viewport();
    const QPoint point(row.CenterPoint().x, row.CenterPoint().y);
    SendMouse(viewport, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    // At least three: the order of the first three codes is fixed, and later ones are left open.
    ASSERT_GE(owner.notifyCodes.size(), 3u);
    EXPECT_EQ(owner.notifyCodes[0], NM_CLICK);
    EXPECT_EQ(owner.notifyCodes[1], TVN_SELCHANGING);
    EXPECT_EQ(owner.notifyCodes[2], TVN_SELCHANGED);
    EXPECT_EQ(owner.changes.back().action, TVC_BYMOUSE);
    EXPECT_EQ(tree.GetSelectedItem(), metals);

    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(point.x(), point.y()), &flags), metals);
    EXPECT_TRUE(flags & TVHT_ONITEM);
    // The few rows end far above y 290 in a tree 300 high, so the point is below the last item.
    EXPECT_EQ(tree.HitTest(CPoint(5, 290), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
}

TEST_F(TreeCtrlTest, OnlyTheUsersExpandingIsReported)
{
    EXPECT_TRUE(tree.Expand(metals, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(metals, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_TRUE(owner.changes.empty()) << "Expand is silent";
    // Collapsing through the widget bypasses the control's Expand, which is why it gets reported.
    // Top-level item 0 is Metals.
    Widget()->collapseItem(Widget()->topLevelItem(0)); // as the user's click on the button does
    ASSERT_EQ(owner.changes.size(), 2u);
    EXPECT_EQ(owner.changes[0].code, TVN_ITEMEXPANDING);
    EXPECT_EQ(owner.changes[1].code, TVN_ITEMEXPANDED);
    EXPECT_EQ(owner.changes[1].action, TVE_COLLAPSE);
    EXPECT_EQ(owner.changes[1].newItem, metals);
    EXPECT_EQ(tree.GetItemState(metals, TVIS_EXPANDED), 0u);
}

TEST_F(TreeCtrlTest, ItemsShowTheirImageListPictures)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 2));
    CBitmap strip;
    // 32 by 16 pixels hold two pictures of 16 by 16, so this one bitmap supplies the images 0 and
    // 1. Add answers the index of the first.
    strip.CreateCompatibleBitmap(nullptr, 32, 16);
    ASSERT_EQ(images.Add(&strip, CLR_NONE), 0);
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    // Image 1 is for the normal state and 0 for the selected one; different numbers show that the
    // two aren't swapped.
    EXPECT_TRUE(tree.SetItemImage(gold, 1, 0));
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree.GetItemImage(gold, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 0);
    const QTreeWidgetItem* item = Widget()->topLevelItem(0)->child(0);
    EXPECT_FALSE(item->icon(0).isNull());
    EXPECT_TRUE(Widget()->topLevelItem(1)->icon(0).isNull()) << "no picture for image -1";
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    // The tree holds a pointer to the list, as GetImageList shows, and outlives this local list,
    // so it has to let go of it before the test ends.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

TEST(TreeCtrlCheckBoxes, AClickOnTheBoxTicksItAfterTheClickNoticeAndHitTestNamesTheBox)
{
    TreeOwner owner;
    owner.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, CRect(0, 0, 300, 300), &owner, kTreeId));
    const HTREEITEM gold = tree.InsertItem(L"Gold");
    const HTREEITEM silver = tree.InsertItem(L"Silver");
    EXPECT_FALSE(tree.GetCheck(gold));
    EXPECT_TRUE(tree.SetCheck(silver, TRUE));
    EXPECT_TRUE(tree.GetCheck(silver));

    CRect row;
    ASSERT_TRUE(tree.GetItemRect(gold, &row, TRUE));
    // With check boxes the item's rectangle starts at the box, so 6 pixels from its left edge is
    // on the box while 2 pixels from its right edge is on the label.
    const CPoint onBox(row.left + 6, row.CenterPoint().y);
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(onBox, &flags), gold);
    EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
    EXPECT_EQ(tree.HitTest(CPoint(row.right - 2, row.CenterPoint().y), &flags), gold);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);

    // The click notice comes while the box still shows its old state, as the owner relies on.
    bool checkedAtClick = true;
    // The flag starts as true, so the test also fails if the click notice never comes. The lambda
    // refers to locals of this test, and the clicks below run while they still exist.
    owner.onClick = [&] { checkedAtClick = tree.GetCheck(gold) != FALSE; };
    QWidget* viewport = qobject_cast<QTreeWidget*>(tree.GetWidget())->viewport();
    SendMouse(viewport, QEvent::MouseButtonPress, QPoint(onBox.x, onBox.y), Qt::LeftButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(onBox.x, onBox.y), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(checkedAtClick);
    EXPECT_TRUE(tree.GetCheck(gold));
}

TEST(TreeCtrlCheckBoxes, ATreeWithoutBoxesRefusesToTickAndItemsKeepTheirOwnTextColour)
{
    RecordingWnd owner;
    owner.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &owner, kTreeId));
    const HTREEITEM item = tree.InsertItem(L"Gold");
    // Without TVS_CHECKBOXES there is no box to tick: the call reports failure and the item stays
    // unchecked.
    EXPECT_FALSE(tree.SetCheck(item, TRUE));
    EXPECT_FALSE(tree.GetCheck(item));
    // CLR_DEFAULT means the item has no colour of its own; setting it again further down removes
    // the blue.
    EXPECT_EQ(tree.GetItemTextColor(item), CLR_DEFAULT);
    EXPECT_TRUE(tree.SetItemTextColor(item, RGB(0, 0, 255)));
    EXPECT_EQ(tree.GetItemTextColor(item), RGB(0, 0, 255));
    // Looks at the widget's item as well, to see that the colour reaches what is drawn and not
    // just the control's own answer.
    const QTreeWidgetItem* widgetItem = qobject_cast<QTreeWidget*>(tree.GetWidget())->topLevelItem(0);
    EXPECT_EQ(widgetItem->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_TRUE(tree.SetItemTextColor(item, CLR_DEFAULT));
    EXPECT_EQ(tree.GetItemTextColor(item), CLR_DEFAULT);
    EXPECT_FALSE(tree.SetItemTextColor(nullptr, RGB(1, 2, 3)));

    // The tree's own colours stay when the theme gives the controls others.
    EXPECT_EQ(tree.SetBkColor(RGB(255, 255, 255)), static_cast<COLORREF>(-1));
    // SetBkColor answers the previous colour, and the -1 above says that none had been set. The
    // new colour is one step off white, so the check below can tell it from an ordinary white
    // background.
    EXPECT_EQ(tree.SetBkColor(RGB(255, 255, 254)), RGB(255, 255, 255));
    // The palette belongs to the whole application, so it is kept here and set back at the end for
    // the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, Qt::black);
    QApplication::setPalette(dark);
    // The application's base colour is black by now, yet the tree must still show the colour it
    // was given.
    EXPECT_EQ(tree.GetWidget()->palette().color(QPalette::Base), QColor(255, 255, 254));
    QApplication::setPalette(before);
}

} // namespace
