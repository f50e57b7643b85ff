/*
 * Gives a QTreeWidget the interface of the Windows tree control: calls by HTREEITEM go in, TVN_*
 * and NM_* notifications come out. A handle is a number from a counter; m_items leads from it to
 * the Qt item, and a data role on the item leads back, so both must change together. Changes made
 * by the user arrive as Qt signals and are reported to the owner, who may refuse them. Changes
 * made by code run under a QuietChange on m_settingSelection, which keeps the same signals from
 * being taken for user input. m_selected is the selection the owner knows of, and may differ from
 * Qt's current item while a change is being decided.
 */
#include "platform/gui/TreeCtrl.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/QuietChange.h"
#include "platform/gui/ImageList.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

using pxr9::gui::detail::kItemDataRole;
using pxr9::gui::detail::QuietChange;
using pxr9::gui::detail::ToQString;

namespace {

// These share the item's data with kItemDataRole, where SetItemData keeps the owner's value, so
// the role numbers must stay distinct.
constexpr int kHandleRole = Qt::UserRole + 3;
constexpr int kImageRole = Qt::UserRole + 4;
constexpr int kSelectedImageRole = Qt::UserRole + 5;

// Null when the window has no widget yet or one of another type; callers check for it.
QTreeWidget* TreeOf(const CWnd& window)
{
    return qobject_cast<QTreeWidget*>(window.GetWidget());
}

QPixmap PixmapOf(const CImageList* list, int index)
{
    // A missing list or picture gives a null pixmap, which ApplyImages leaves out of the icon.
    const QImage image = list != nullptr ? list->GetImage(index) : QImage();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The children of an item, or the top-level items for null.
int ChildCount(const QTreeWidget& tree, const QTreeWidgetItem* parent)
{
    return parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
}

// Qt answers an index out of range with null, so callers may ask for child 0 of an empty item.
QTreeWidgetItem* ChildAt(const QTreeWidget& tree, const QTreeWidgetItem* parent, int index)
{
    return parent != nullptr ? parent->child(index) : tree.topLevelItem(index);
}

int IndexOf(const QTreeWidget& tree, const QTreeWidgetItem* item)
{
    // Qt's index functions take non-const pointers, but only look the item up. Top-level items
    // have a null parent() and are counted by the tree itself.
    return item->parent() != nullptr ? item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                                     : tree.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

} // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"SysTreeView32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CTreeCtrl::CreateWidget(const CREATESTRUCT& cs)
{
    auto tree = std::make_unique<QTreeWidget>();
    const auto style = static_cast<DWORD>(cs.style);
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
    // Remembered because check boxes belong to the single items in Qt: InsertItem gives each new
    // item its box by this flag.
    m_checkBoxes = (style & TVS_CHECKBOXES) != 0;
    if ((style & WS_BORDER) == 0) {
        tree->setFrameShape(QFrame::NoFrame);
    }
    QTreeWidget* raw = tree.get();
    // With the tree as context object, the connections end when it is destroyed. The callbacks use
    // this object, and each stays silent while m_settingSelection is set.
    QObject::connect(raw, &QTreeWidget::currentItemChanged, raw, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!m_settingSelection) {
            OnCurrentChanged(current);
        }
    });
    QObject::connect(raw, &QTreeWidget::itemExpanded, raw, [this](QTreeWidgetItem* item) {
        if (!m_settingSelection) {
            OnUserExpanded(item, true);
        }
    });
    QObject::connect(raw, &QTreeWidget::itemCollapsed, raw, [this](QTreeWidgetItem* item) {
        if (!m_settingSelection) {
            OnUserExpanded(item, false);
        }
    });
    return tree;
}

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    NMHDR header{};
    switch (message) {
    case WM_GETDLGCODE:
        // Tells a dialog to leave arrow keys and characters to the tree, where they move the
        // selection, and not to use them for moving between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        // The cause is noted before the message goes on to CWnd, so that a selection change that
        // follows from it finds the cause in OnCurrentChanged.
        m_inputAction = TVC_BYMOUSE;
        pxr9::gui::detail::SendNotify(*this, header, NM_CLICK);
        break;
    case WM_LBUTTONDBLCLK:
        m_inputAction = TVC_BYMOUSE;
        pxr9::gui::detail::SendNotify(*this, header, NM_DBLCLK);
        break;
    case WM_RBUTTONUP:
        pxr9::gui::detail::SendNotify(*this, header, NM_RCLICK);
        break;
    case WM_KEYDOWN:
        m_inputAction = TVC_BYKEYBOARD;
        break;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// Null for a handle that is not in the map. InsertItem only counts its handles upwards, so the
// handle of a deleted item does not come to mean a later one.
QTreeWidgetItem* CTreeCtrl::ItemOf(HTREEITEM hItem) const
{
    const auto found = m_items.find(hItem);
    return found != m_items.end() ? found->second : nullptr;
}

// A null item gives a null handle, which lets callers pass on the result of parent(), child() or
// currentItem() unchecked.
HTREEITEM CTreeCtrl::HandleOf(const QTreeWidgetItem* item) const
{
    return item != nullptr ? reinterpret_cast<HTREEITEM>(item->data(0, kHandleRole).value<quintptr>()) : nullptr;
}

// Describes the item as it is at the moment of the call. For a null handle, state and lParam are
// 0.
TVITEM CTreeCtrl::Describe(HTREEITEM hItem) const
{
    TVITEM item{};
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = hItem;
    item.state = hItem != nullptr ? GetItemState(hItem, TVIS_SELECTED | TVIS_EXPANDED | TVIS_BOLD) : 0;
    item.lParam = static_cast<LPARAM>(GetItemData(hItem));
    return item;
}

// The record lives on the stack, so the receiver may use it only during the notification. A
// nonzero answer to the TVN_*ING codes refuses the change.
LRESULT CTreeCtrl::Notify(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem)
{
    NMTREEVIEW record{};
    record.action = action;
    record.itemOld = Describe(oldItem);
    record.itemNew = Describe(newItem);
    return pxr9::gui::detail::SendNotify(*this, record.hdr, code);
}

void CTreeCtrl::PlaceSelection(HTREEITEM hItem)
{
    QTreeWidget* tree = TreeOf(*this);
    // setCurrentItem emits currentItemChanged before it returns; without the quiet scope the
    // change would come back through OnCurrentChanged and be reported as the user's.
    const QuietChange quiet(m_settingSelection);
    if (tree != nullptr) {
        QTreeWidgetItem* item = ItemOf(hItem);
        // A null or unknown handle leaves no current item, and the highlight is then cleared
        // separately.
        tree->setCurrentItem(item);
        if (item == nullptr) {
            tree->clearSelection();
        }
    }
    m_selected = hItem;
}

// Qt has already moved the current item when this runs, while m_selected still holds the old one,
// so a refusal means moving Qt back.
void CTreeCtrl::OnCurrentChanged(QTreeWidgetItem* current)
{
    const HTREEITEM previous = m_selected;
    const HTREEITEM chosen = HandleOf(current);
    // The cause is used up before the early return, so that it cannot stick to a later, unrelated
    // change.
    const UINT action = std::exchange(m_inputAction, TVC_UNKNOWN);
    if (chosen == previous) {
        return;
    }
    if (Notify(TVN_SELCHANGING, action, previous, chosen) != 0) {
        PlaceSelection(previous);
        return;
    }
    // Set between the two notifications, because Describe takes TVIS_SELECTED from it: the first
    // shows the old item as selected, the second the new one.
    m_selected = chosen;
    Notify(TVN_SELCHANGED, action, previous, chosen);
}

// The signal comes after the fact, so even TVN_ITEMEXPANDING describes the item in its new state.
// A refusal turns it back, quietly, so that the reversal is not announced as another action.
void CTreeCtrl::OnUserExpanded(QTreeWidgetItem* item, bool expanded)
{
    const HTREEITEM handle = HandleOf(item);
    const UINT action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    if (Notify(TVN_ITEMEXPANDING, action, nullptr, handle) != 0) {
        const QuietChange quiet(m_settingSelection);
        item->setExpanded(!expanded);
        return;
    }
    Notify(TVN_ITEMEXPANDED, action, nullptr, handle);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(lpszItem, -1, -1, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    QTreeWidget* tree = TreeOf(*this);
    // TVI_ROOT and null both mean the top level, and parent is null for them. An unknown handle
    // gives null as well, so the next test tells the cases apart and inserts nothing for it.
    QTreeWidgetItem* parent = hParent == TVI_ROOT || hParent == nullptr ? nullptr : ItemOf(hParent);
    if (tree == nullptr || (parent == nullptr && hParent != TVI_ROOT && hParent != nullptr)) {
        return nullptr;
    }
    const QString text = ToQString(lpszItem);
    const int count = ChildCount(*tree, parent);
    // The end is the starting point, and it stays so for an hInsertAfter that is unknown or sits
    // under another parent. After the first of three children the index is 0 + 1 = 1.
    int index = count;
    if (hInsertAfter == TVI_FIRST) {
        index = 0;
    } else if (hInsertAfter == TVI_SORT) {
        index = pxr9::gui::detail::SortedPosition(
            count, [&](int i) { return ChildAt(*tree, parent, i)->text(0); }, text);
    } else if (QTreeWidgetItem* after = ItemOf(hInsertAfter); after != nullptr && after->parent() == parent) {
        index = IndexOf(*tree, after) + 1;
    }
    // The handle is a number dressed as a pointer; it must never be dereferenced.
    const auto handle = reinterpret_cast<HTREEITEM>(m_nextHandle++);
    auto* item = new QTreeWidgetItem(); // owned by the tree once inserted
    item->setText(0, text);
    // The handle and picture indices go into the item before it joins the tree: ApplyImages reads
    // the indices back from there, and HandleOf needs the handle as soon as a signal names the
    // item.
    item->setData(0, kHandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
    item->setData(0, kImageRole, nImage);
    item->setData(0, kSelectedImageRole, nSelectedImage);
    ApplyImages(item);
    if (m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // A change of the current item brought about by the insertion is not a choice of the user and
    // must not be reported.
    const QuietChange quiet(m_settingSelection);
    if (parent != nullptr) {
        parent->insertChild(index, item);
    } else {
        tree->insertTopLevelItem(index, item);
    }
    m_items.emplace(handle, item);
    return handle;
}

// Drops an item and all its descendants from m_items, since deleting a Qt item deletes its
// children too and would leave their handles pointing at freed memory. It has to run before the
// deletion, because the handles are read from the items.
void CTreeCtrl::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        Forget(item->child(i));
    }
    const HTREEITEM handle = HandleOf(item);
    if (handle == m_selected) {
        m_selected = nullptr;
    }
    m_items.erase(handle);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT) {
        return DeleteAllItems();
    }
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    const QuietChange quiet(m_settingSelection);
    Forget(item);
    delete item; // removes it from its parent
    // If the selected item was in the deleted branch, Qt may have chosen another current item. It
    // is taken over without a notification, so that m_selected and the tree agree again.
    if (QTreeWidget* tree = TreeOf(*this); tree != nullptr && m_selected == nullptr) {
        m_selected = HandleOf(tree->currentItem());
    }
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return FALSE;
    }
    // Clearing can move the current item while items are being destroyed; the quiet scope keeps
    // the handlers from acting on that before the map is emptied.
    const QuietChange quiet(m_settingSelection);
    tree->clear();
    m_items.clear();
    m_selected = nullptr;
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    return item != nullptr ? pxr9::gui::detail::ToCString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    item->setText(0, ToQString(lpszItem));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    // An unknown handle and an item whose data was never set both answer 0.
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kItemDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    // Stored as a 64-bit number, wide enough for a pointer on every Windows target.
    item->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        // On failure both output arguments keep their old values.
        return FALSE;
    }
    nImage = item->data(0, kImageRole).toInt();
    nSelectedImage = item->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    // The indices are stored even when there is no image list yet; SetImageList builds the icons
    // from them later.
    item->setData(0, kImageRole, nImage);
    item->setData(0, kSelectedImageRole, nSelectedImage);
    ApplyImages(item);
    return TRUE;
}

// Rebuilds the icon from scratch, so a picture that no longer exists disappears. Without a
// selected picture, Qt makes the selected look from the normal one.
void CTreeCtrl::ApplyImages(QTreeWidgetItem* item) const
{
    const QPixmap normal = PixmapOf(m_imageList, item->data(0, kImageRole).toInt());
    const QPixmap selected = PixmapOf(m_imageList, item->data(0, kSelectedImageRole).toInt());
    QIcon icon;
    if (!normal.isNull()) {
        icon.addPixmap(normal, QIcon::Normal);
    }
    if (!selected.isNull()) {
        icon.addPixmap(selected, QIcon::Selected);
    }
    item->setIcon(0, icon);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return 0;
    }
    // Selection is read from m_selected and not from Qt, so during TVN_SELCHANGING the old item
    // still counts as selected. The mask is applied last: an expanded bold item asked with
    // TVIS_BOLD answers TVIS_BOLD alone.
    UINT state = hItem == m_selected ? TVIS_SELECTED : 0;
    state |= item->isExpanded() ? TVIS_EXPANDED : 0;
    state |= item->font(0).bold() ? TVIS_BOLD : 0;
    return state & nStateMask;
}

// Only the states named in the mask change. Expansion and selection go through quiet paths, so
// unlike SelectItem this sends no selection notifications and the owner cannot refuse.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    if ((nStateMask & TVIS_BOLD) != 0) {
        QFont font = item->font(0);
        font.setBold((nState & TVIS_BOLD) != 0);
        item->setFont(0, font);
    }
    if ((nStateMask & TVIS_EXPANDED) != 0) {
        Expand(hItem, (nState & TVIS_EXPANDED) != 0 ? TVE_EXPAND : TVE_COLLAPSE);
    }
    if ((nStateMask & TVIS_SELECTED) != 0) {
        // Taking the selected state from an item clears the selection only if that item has it;
        // otherwise the present selection is set again unchanged.
        PlaceSelection((nState & TVIS_SELECTED) != 0 ? hItem : (m_selected == hItem ? nullptr : m_selected));
    }
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    return item != nullptr && item->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    // Refused without TVS_CHECKBOXES, because in Qt giving an item a check state is what makes its
    // box appear.
    if (item == nullptr || !m_checkBoxes) {
        return FALSE;
    }
    item->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::SetItemTextColor(HTREEITEM hItem, COLORREF color)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    if (color == CLR_DEFAULT) {
        // Removing the role, and not storing a colour, lets the item follow the tree's text colour
        // again; GetItemTextColor recognises the missing role and answers CLR_DEFAULT.
        item->setData(0, Qt::ForegroundRole, QVariant());
    } else {
        item->setForeground(0, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    }
    return TRUE;
}

COLORREF CTreeCtrl::GetItemTextColor(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr || !item->data(0, Qt::ForegroundRole).isValid()) {
        return CLR_DEFAULT;
    }
    const QColor color = item->foreground(0).color();
    return RGB(color.red(), color.green(), color.blue());
}

namespace {

// Gives the tree's palette the colour in the role, or the theme's colour back for -1.
void SetTreeColour(QTreeWidget* tree, QPalette::ColorRole role, COLORREF colour)
{
    if (tree == nullptr) {
        return;
    }
    QPalette palette = tree->palette();
    palette.setColor(role, colour == static_cast<COLORREF>(-1)
                               ? QApplication::palette().color(role)
                               : QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    tree->setPalette(palette);
}

} // namespace

COLORREF CTreeCtrl::SetBkColor(COLORREF clr)
{
    SetTreeColour(TreeOf(*this), QPalette::Base, clr);
    // The value is kept as given, with -1 for the theme's colour, so the caller can hand the
    // returned one back later to restore the earlier state.
    return std::exchange(m_background, clr);
}

COLORREF CTreeCtrl::SetTextColor(COLORREF clr)
{
    SetTreeColour(TreeOf(*this), QPalette::Text, clr);
    return std::exchange(m_text, clr);
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    const QTreeWidget* tree = TreeOf(*this);
    // An empty tree has no item 0, so the result is null.
    return tree != nullptr ? HandleOf(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    // TVI_ROOT and null stand for the invisible root, whose first child is the first top-level
    // item.
    if (hItem == TVI_ROOT || hItem == nullptr) {
        return GetRootItem();
    }
    const QTreeWidgetItem* item = ItemOf(hItem);
    return item != nullptr ? HandleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = ItemOf(hItem);
    if (tree == nullptr || item == nullptr) {
        return nullptr;
    }
    const int next = IndexOf(*tree, item) + 1;
    // The last child has no successor: with three children, index 2 gives next = 3, which is not
    // below 3, and the answer is null.
    return next < ChildCount(*tree, item->parent()) ? HandleOf(ChildAt(*tree, item->parent(), next)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = ItemOf(hItem);
    if (tree == nullptr || item == nullptr) {
        return nullptr;
    }
    const int previous = IndexOf(*tree, item) - 1;
    return previous >= 0 ? HandleOf(ChildAt(*tree, item->parent(), previous)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    return item != nullptr ? HandleOf(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    switch (nCode) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(hItem);
    case TVGN_PARENT:
        return GetParentItem(hItem);
    case TVGN_CHILD:
        return GetChildItem(hItem);
    case TVGN_CARET:
        // The selected item is the same whichever hItem is passed.
        return m_selected;
    default:
        return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    return item != nullptr && item->childCount() > 0 ? TRUE : FALSE;
}

// Selects from code, with the same two notifications as a user's choice but TVC_UNKNOWN as the
// cause. Null clears the selection, and the item already selected succeeds without notifications.
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    if (hItem != nullptr && ItemOf(hItem) == nullptr) {
        return FALSE;
    }
    const HTREEITEM previous = m_selected;
    if (hItem == previous) {
        return TRUE;
    }
    if (Notify(TVN_SELCHANGING, TVC_UNKNOWN, previous, hItem) != 0) {
        return FALSE;
    }
    // Placed only after the owner has agreed. PlaceSelection is quiet, so the owner gets one
    // TVN_SELCHANGED and not a second one through the Qt signal.
    PlaceSelection(hItem);
    Notify(TVN_SELCHANGED, TVC_UNKNOWN, previous, hItem);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr) {
        return FALSE;
    }
    // Expansion from code sends no TVN_ITEMEXPANDING or TVN_ITEMEXPANDED.
    const QuietChange quiet(m_settingSelection);
    // TVE_TOGGLE is both action bits together (1 | 2 = 3), so it also serves as the mask that
    // strips further flags. A code with neither bit fails.
    switch (nCode & TVE_TOGGLE) {
    case TVE_EXPAND:
        item->setExpanded(true);
        break;
    case TVE_COLLAPSE:
        item->setExpanded(false);
        break;
    case TVE_TOGGLE:
        item->setExpanded(!item->isExpanded());
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    QTreeWidget* tree = TreeOf(*this);
    QTreeWidgetItem* item = ItemOf(hItem);
    if (tree == nullptr || item == nullptr) {
        return FALSE;
    }
    // Ancestors opened on the way would otherwise be announced as expanded by the user.
    const QuietChange quiet(m_settingSelection);
    tree->scrollToItem(item); // opens the item's ancestors
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = ItemOf(hItem);
    if (tree == nullptr || item == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    QRect area = tree->visualItemRect(item);
    if (area.isEmpty()) {
        return FALSE; // hidden under a closed ancestor
    }
    // The rectangle becomes the full row. QRect's right and bottom are the last pixels inside and
    // those of RECT lie one past them, hence the - 1 here and the + 1 below: an area from 20 with
    // width 50 has right() 69 and ends at 70.
    if (!bTextOnly) {
        area.setLeft(0);
        area.setRight(tree->viewport()->width() - 1);
    }
    *lpRect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = tree != nullptr ? tree->itemAt(pt.x, pt.y) : nullptr;
    UINT flags = TVHT_NOWHERE;
    if (item != nullptr) {
        const QRect area = tree->visualItemRect(item);
        // itemAt finds the item of the whole row, so the point is then compared with the item's
        // own area. A hit on the picture counts as the label.
        flags = pt.x < area.left() ? TVHT_ONITEMINDENT : pt.x > area.right() ? TVHT_ONITEMRIGHT : TVHT_ONITEMLABEL;
        // The check box leads the item's cell: the indicator and the margins around it.
        const int checkWidth = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree) +
                               2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 2;
        // With an indicator of 13 and a margin of 2 the box takes 13 + 2 * 2 + 2 = 19 pixels, so
        // in an area starting at 20 the points 20 to 38 hit the box.
        if (m_checkBoxes && flags == TVHT_ONITEMLABEL && pt.x < area.left() + checkWidth) {
            flags = TVHT_ONITEMSTATEICON;
        }
    }
    if (pFlags != nullptr) {
        *pFlags = flags;
    }
    return HandleOf(item);
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return FALSE;
    }
    // Qt keeps the top-level items under an invisible root item, which lets one call sort either
    // level. Items are moved and not made anew, so handles stay valid.
    QTreeWidgetItem* parent = hItem == TVI_ROOT || hItem == nullptr ? tree->invisibleRootItem() : ItemOf(hItem);
    if (parent == nullptr) {
        return FALSE;
    }
    parent->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // Only the normal list is supported; other types change nothing and answer null.
    if (nImageListType != TVSIL_NORMAL) {
        return nullptr;
    }
    CImageList* previous = std::exchange(m_imageList, pImageList);
    if (QTreeWidget* tree = TreeOf(*this); tree != nullptr) {
        // The icon size follows the new list. A null list leaves the size alone, and the loop
        // below then empties the icons.
        if (pImageList != nullptr) {
            const CSize size = pImageList->GetImageSize();
            tree->setIconSize(QSize(size.cx, size.cy));
        }
        // Each item keeps its picture indices, so the list can be set or exchanged after the items
        // were inserted. The list is held by pointer and read again for later items, so it must
        // stay alive while it is set.
        for (const auto& [handle, item] : m_items) {
            ApplyImages(item);
        }
    }
    return previous;
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const
{
    return nImageList == TVSIL_NORMAL ? m_imageList : nullptr;
}
