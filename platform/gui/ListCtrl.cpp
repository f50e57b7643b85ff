/*
 * Presents a report-style window list control on top of a QTreeWidget whose top-level items are
 * the rows. Calls from the program go straight to the tree, found through TreeOf, and the tree's
 * click and selection signals come back as notifications to the parent. Qt reports only that the
 * selection changed, so m_selected keeps one flag per row to work out which rows did; inserting
 * and deleting rows must keep it in step. Owner-drawn rows get a height measured at creation and
 * are painted by sending a draw record per row.
 */
#include "platform/gui/ListCtrl.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlTheme.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/OwnerDrawDelegate.h"

#include <QHeaderView>
#include <QPalette>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// Row data sits under this role in column 0, where both the drawing code and GetItemData read it.
constexpr int kDataRole = Qt::UserRole + 1;

// The list's widget; in an owner-drawn list each row is one WM_DRAWITEM.
class ListView final : public QTreeWidget
{
public:
    ListView(CWnd& control, bool ownerDrawn) : m_control(control), m_ownerDrawn(ownerDrawn) {}

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_ownerDrawn) {
            QTreeWidget::drawRow(painter, option, index);
            return;
        }
        // An index without an item still produces a record, with no state bits and item data 0.
        const QTreeWidgetItem* item = itemFromIndex(index);
        DRAWITEMSTRUCT record{};
        record.CtlType = ODT_LISTVIEW;
        record.itemID = static_cast<UINT>(index.row());
        record.itemAction = ODA_DRAWENTIRE;
        // The focus bit needs the current row and a view that has the keyboard focus, so it goes
        // away when the focus moves to another control.
        record.itemState = (item != nullptr && item->isSelected() ? ODS_SELECTED : 0) |
                           (item != nullptr && item == currentItem() && hasFocus() ? ODS_FOCUS : 0);
        record.itemData = item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong()) : 0;
        // The record speaks client coordinates (the header included), as the control's do.
        const QPoint origin = viewport()->mapTo(this, QPoint(0, 0));
        // Starts at minus the scroll offset and spans all columns, so the owner gets the full row
        // and not just the visible part.
        const QRect bounds(-horizontalOffset(), option.rect.top(), header()->length(), option.rect.height());
        painter->save();
        // Undoes the shift put into the record's rectangle. With a header 24 high, a row at
        // viewport y 40 is reported at 64, and painting at 64 lands at 40 again. The two shifts
        // must stay equal and opposite.
        painter->translate(-origin);
        pxr9::gui::detail::PaintOwnerDrawnItem(
            *painter, bounds.translated(origin), palette().base().color(), record,
            [this](DRAWITEMSTRUCT& filled) { pxr9::gui::detail::SendDrawItem(m_control, filled); });
        painter->restore();
    }

private:
    CWnd& m_control;
    bool m_ownerDrawn;
};

// Null without a widget or with one of another class; the public methods turn that into their
// failure value.
QTreeWidget* TreeOf(const CWnd& window)
{
    return qobject_cast<QTreeWidget*>(window.GetWidget());
}

// Lets callers pass null for a text and get an empty one, since fromWCharArray must not be given a
// null pointer.
QString TextOf(LPCTSTR text)
{
    return text != nullptr ? QString::fromWCharArray(text) : QString();
}

} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"SysListView32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CListCtrl::CreateWidget(const CREATESTRUCT& cs)
{
    const auto style = static_cast<DWORD>(cs.style);
    const bool ownerDrawn = (style & LVS_OWNERDRAWFIXED) != 0;
    auto tree = std::make_unique<ListView>(*this, ownerDrawn);
    tree->setRootIsDecorated(false);
    // A new QTreeWidget comes with one column; dropping it makes the first InsertColumn create
    // column 0.
    tree->setColumnCount(0);
    tree->setUniformRowHeights(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode((style & LVS_SINGLESEL) != 0 ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
    tree->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    tree->header()->setSectionsClickable(true);
    // Otherwise Qt would stretch the last column to fill the view and override the width set for
    // it.
    tree->header()->setStretchLastSection(false);
    QTreeWidget* raw = tree.get();
    // Qt hands over an item pointer, while the notification carries a row index, hence the lookup.
    // The lambdas hold `this`, so the control must outlive the widget.
    QObject::connect(raw, &QTreeWidget::itemClicked, raw, [this, raw](QTreeWidgetItem* item, int column) {
        NotifyActivate(NM_CLICK, raw->indexOfTopLevelItem(item), column);
    });
    QObject::connect(raw, &QTreeWidget::itemDoubleClicked, raw, [this, raw](QTreeWidgetItem* item, int column) {
        NotifyActivate(NM_DBLCLK, raw->indexOfTopLevelItem(item), column);
    });
    QObject::connect(raw, &QTreeWidget::itemSelectionChanged, raw, [this] { NotifySelectionChanged(); });
    QObject::connect(raw->header(), &QHeaderView::sectionClicked, raw, [this](int column) {
        NMLISTVIEW record{};
        // A click on a header belongs to no row, so only the column is filled in.
        record.iItem = -1;
        record.iSubItem = column;
        pxr9::gui::detail::SendNotify(*this, record.hdr, LVN_COLUMNCLICK);
    });
    if (ownerDrawn) {
        // Measured once, before any row exists; InsertItem applies the result to the rows it
        // creates.
        m_ownerDrawnRowHeight = MeasureRows();
    }
    return tree;
}

BOOL CListCtrl::SetBkColor(COLORREF colour)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr)
        return FALSE;
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Base, pxr9::gui::detail::ToQColor(colour));
    // The alternate colour is set as well, so that alternating rows would not show the old
    // background.
    palette.setColor(QPalette::AlternateBase, pxr9::gui::detail::ToQColor(colour));
    tree->setPalette(palette);
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF colour)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr)
        return FALSE;
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Text, pxr9::gui::detail::ToQColor(colour));
    tree->setPalette(palette);
    return TRUE;
}

COLORREF CListCtrl::GetBkColor() const
{
    const QTreeWidget* tree = TreeOf(*this);
    // Before there is a widget the answer comes from the current theme colours.
    return tree != nullptr ? pxr9::gui::detail::ToColorRef(tree->palette().color(QPalette::Base).rgb())
                           : pxr9::gui::CurrentControlColours().base;
}

COLORREF CListCtrl::GetTextColor() const
{
    const QTreeWidget* tree = TreeOf(*this);
    return tree != nullptr ? pxr9::gui::detail::ToColorRef(tree->palette().color(QPalette::Text).rgb())
                           : pxr9::gui::CurrentControlColours().text;
}

int CListCtrl::MeasureRows()
{
    MEASUREITEMSTRUCT record{};
    record.CtlType = ODT_LISTVIEW;
    // The preset is the default font's height plus 4, so a 16 pixel font gives 20 unless the owner
    // writes another height.
    record.itemHeight = static_cast<UINT>(QFontMetrics(QFont()).height() + 4);
    pxr9::gui::detail::SendMeasureItem(*this, record);
    return static_cast<int>(record.itemHeight);
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only drawing is taken over here; a measure request goes on to the base class.
    if (message != WM_DRAWITEM) {
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    CRect area;
    // Column 0 stands for the row: with LVIR_BOUNDS GetSubItemRect answers the whole row for it.
    // *lpRect is written only on success.
    if (lpRect == nullptr || !GetSubItemRect(nItem, 0, static_cast<int>(nCode), area)) {
        return FALSE;
    }
    *lpRect = area;
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(iItem) : nullptr;
    if (item == nullptr || iSubItem < 0 || iSubItem >= tree->columnCount()) {
        return FALSE;
    }
    // This rectangle is relative to the viewport, below the header. Adding the viewport's origin
    // turns it into client coordinates, the same ones drawRow puts into its record.
    const QRect row = tree->visualItemRect(item);
    const QPoint origin = tree->viewport()->mapTo(tree, QPoint(0, 0));
    const QHeaderView* header = tree->header();
    int left = header->sectionViewportPosition(iSubItem);
    int right = left + header->sectionSize(iSubItem);
    // Bounds of column 0 mean the full row. With columns of 100, 50 and 80 scrolled by 30, left is
    // -30 and right is 200; any other column gives just its own cell.
    if (iSubItem == 0 && nArea == LVIR_BOUNDS) {
        left = -tree->horizontalScrollBar()->value();
        right = left + header->length();
    } else if (nArea == LVIR_ICON) {
        right = left; // no image list: the icon place is empty
    }
    // The + 1 turns Qt's inclusive bottom into an exclusive one: top 40 and height 20 give
    // bottom() 59 and an edge at 60.
    ref.SetRect(origin.x() + left, origin.y() + row.top(), origin.x() + right, origin.y() + row.bottom() + 1);
    return TRUE;
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        // Claims arrows and characters, so a dialog leaves them to the list and does not move the
        // focus with them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CListCtrl::NotifyActivate(UINT code, int row, int column)
{
    NMITEMACTIVATE record{};
    record.iItem = row;
    record.iSubItem = column;
    pxr9::gui::detail::SendNotify(*this, record.hdr, code);
}

// Compares each row with its flag in m_selected and sends one LVN_ITEMCHANGED per difference, in
// row order. Moving the selection from row 2 to row 0 reports row 0 as selected first, then row 2
// as deselected. Selection changes made by SetItemState arrive here too, so unlike in the list box
// they do reach the parent.
void CListCtrl::NotifySelectionChanged()
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return;
    }
    const int count = tree->topLevelItemCount();
    // Rows without a flag yet count as not selected. The row count is read once, so the loop
    // relies on the parent leaving the rows in place while it handles the notifications.
    m_selected.resize(static_cast<std::size_t>(count), false);
    for (int row = 0; row < count; ++row) {
        const bool selected = tree->topLevelItem(row)->isSelected();
        if (selected == m_selected[static_cast<std::size_t>(row)]) {
            continue;
        }
        // Stored before sending: if the parent changes the selection in its handler, this method
        // runs again and must not report the same change twice.
        m_selected[static_cast<std::size_t>(row)] = selected;
        NMLISTVIEW record{};
        record.iItem = row;
        record.uChanged = LVIF_STATE;
        record.uNewState = selected ? LVIS_SELECTED : 0;
        record.uOldState = selected ? 0 : LVIS_SELECTED;
        record.lParam = static_cast<LPARAM>(GetItemData(row));
        pxr9::gui::detail::SendNotify(*this, record.hdr, LVN_ITEMCHANGED);
    }
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return -1;
    }
    const int count = tree->columnCount();
    // An index out of range appends: with 3 columns, both -1 and 7 give column 3.
    const int column = nCol < 0 || nCol > count ? count : nCol;
    QTreeWidgetItem* header = tree->headerItem();
    tree->setColumnCount(count + 1);
    // Moves the texts one column to the right, working from the end so that none is overwritten
    // before it is copied. Inserting at 1 into A, B, C copies C to 3 and then B to 2, which frees
    // column 1.
    for (int i = count; i > column; --i) {
        header->setText(i, header->text(i - 1));
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            tree->topLevelItem(row)->setText(i, tree->topLevelItem(row)->text(i - 1));
        }
    }
    header->setText(column, TextOf(lpszColumnHeading));
    const Qt::Alignment alignment = nFormat == LVCFMT_RIGHT    ? Qt::AlignRight
                                    : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
    header->setTextAlignment(column, alignment | Qt::AlignVCenter);
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        // After the shift this cell still holds the text of the column that moved away.
        tree->topLevelItem(row)->setText(column, QString());
    }
    // A negative width leaves the column at the width Qt gave it.
    if (nWidth >= 0) {
        tree->setColumnWidth(column, nWidth);
    }
    return column;
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr || nCol < 0 || nCol >= tree->columnCount()) {
        return FALSE;
    }
    const int count = tree->columnCount();
    QTreeWidgetItem* header = tree->headerItem();
    // The reverse of the shift in InsertColumn, so it runs upwards: deleting column 1 of A, B, C
    // copies C to 1, and the last column, now a duplicate, is dropped below.
    for (int i = nCol; i + 1 < count; ++i) {
        header->setText(i, header->text(i + 1));
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            tree->topLevelItem(row)->setText(i, tree->topLevelItem(row)->text(i + 1));
        }
    }
    tree->setColumnCount(count - 1);
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    const QTreeWidget* tree = TreeOf(*this);
    return tree != nullptr ? tree->columnCount() : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr || nCol < 0 || nCol >= tree->columnCount()) {
        return FALSE;
    }
    tree->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    const QTreeWidget* tree = TreeOf(*this);
    return tree != nullptr ? tree->columnWidth(nCol) : 0;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return -1;
    }
    const int row = nItem < 0 || nItem > tree->topLevelItemCount() ? tree->topLevelItemCount() : nItem;
    auto* item = new QTreeWidgetItem(); // owned by the tree once inserted
    item->setText(0, TextOf(lpszItem));
    if (m_ownerDrawnRowHeight > 0) {
        // Only the height matters in this hint; the column widths come from the header.
        item->setSizeHint(0, QSize(0, m_ownerDrawnRowHeight));
    }
    tree->insertTopLevelItem(row, item);
    // Shifts the flags along with the rows: {false, true} becomes {false, false, true} after an
    // insert at 0. Without it the next selection change would report rows that merely moved. The
    // min keeps the position inside the vector when it is shorter than the row list.
    m_selected.insert(
        m_selected.begin() + std::min<std::ptrdiff_t>(row, static_cast<std::ptrdiff_t>(m_selected.size())), false);
    return row;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidget* tree = TreeOf(*this);
    QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(nItem) : nullptr;
    // Column 0 is accepted even before any column exists, matching InsertItem, which stores its
    // text there too.
    if (item == nullptr || nSubItem < 0 || nSubItem >= std::max(tree->columnCount(), 1)) {
        return FALSE;
    }
    item->setText(nSubItem, TextOf(lpszText));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(nItem) : nullptr;
    return item != nullptr ? CString(item->text(nSubItem).toStdWString()) : CString();
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr || nItem < 0 || nItem >= tree->topLevelItemCount()) {
        return FALSE;
    }
    if (static_cast<std::size_t>(nItem) < m_selected.size()) {
        // Flags after the removed row move down with their rows: {true, false, true} without row 0
        // is {false, true}.
        m_selected.erase(m_selected.begin() + nItem);
    }
    // takeTopLevelItem passes ownership to the caller, so the item is deleted here.
    delete tree->takeTopLevelItem(nItem);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return FALSE;
    }
    m_selected.clear();
    // Emptying the tree can change its selection; with its signals blocked the parent gets no
    // LVN_ITEMCHANGED for rows that are going away. The columns stay.
    const QSignalBlocker blocker(tree);
    tree->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    const QTreeWidget* tree = TreeOf(*this);
    return tree != nullptr ? tree->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidget* tree = TreeOf(*this);
    QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(nItem) : nullptr;
    if (item == nullptr) {
        return FALSE;
    }
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(nItem) : nullptr;
    // As 0 also answers a missing row, it does not prove that the row exists.
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTreeWidget* tree = TreeOf(*this);
    if (tree == nullptr) {
        return FALSE;
    }
    // A negative index means all rows; on an empty list the range is 0 to -1 and the call succeeds
    // without doing anything.
    const int first = nItem < 0 ? 0 : nItem;
    const int last = nItem < 0 ? tree->topLevelItemCount() - 1 : nItem;
    for (int row = first; row <= last; ++row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        if (item == nullptr) {
            return FALSE;
        }
        // The mask says which bits to touch and nState gives their value, so state 0 with
        // LVIS_SELECTED in the mask deselects the row.
        if ((nMask & LVIS_SELECTED) != 0) {
            item->setSelected((nState & LVIS_SELECTED) != 0);
        }
        if ((nMask & LVIS_FOCUSED) != 0 && (nState & LVIS_FOCUSED) != 0) {
            // NoUpdate moves the focus without touching the selection. When applied to all rows,
            // the last one ends up as the current row.
            tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    const QTreeWidget* tree = TreeOf(*this);
    const QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(nItem) : nullptr;
    if (item == nullptr) {
        return 0;
    }
    UINT state = item->isSelected() ? LVIS_SELECTED : 0;
    state |= tree->currentItem() == item ? LVIS_FOCUSED : 0;
    return state & nMask;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    const QTreeWidget* tree = TreeOf(*this);
    // Starts after nItem, so -1 begins at the top and each answer can be passed back in. With rows
    // 1 and 4 selected, LVNI_SELECTED gives 1, then 4, then -1; without that flag the next row is
    // the answer.
    for (int row = nItem + 1; tree != nullptr && row < tree->topLevelItemCount(); ++row) {
        if ((nFlags & LVNI_SELECTED) == 0 || tree->topLevelItem(row)->isSelected()) {
            return row;
        }
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    const QTreeWidget* tree = TreeOf(*this);
    return tree != nullptr ? static_cast<int>(tree->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const
{
    const QTreeWidget* tree = TreeOf(*this);
    // Qt's current item serves as the mark, so it follows the focus and may be a row that is not
    // selected.
    return tree != nullptr && tree->currentItem() != nullptr ? tree->indexOfTopLevelItem(tree->currentItem()) : -1;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL /*bPartialOK*/)
{
    QTreeWidget* tree = TreeOf(*this);
    QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(nItem) : nullptr;
    if (item == nullptr) {
        return FALSE;
    }
    tree->scrollToItem(item);
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    // The style is remembered even without a widget, so the next call can return it as the
    // previous one.
    const DWORD previous = std::exchange(m_extendedStyle, dwNewStyle);
    if (QTreeWidget* tree = TreeOf(*this); tree != nullptr) {
        // CreateWidget starts with whole-row selection, so a first call without
        // LVS_EX_FULLROWSELECT switches the list to selecting single cells.
        tree->setSelectionBehavior((dwNewStyle & LVS_EX_FULLROWSELECT) != 0 ? QAbstractItemView::SelectRows
                                                                            : QAbstractItemView::SelectItems);
    }
    return previous;
}
