/*
 * Maps the window list box calls onto a QListWidget and turns its signals into LBN notifications
 * for the parent. CreateWidget builds the widget from the style bits; later calls fetch it again
 * through ListOf and fail softly when there is none. Changes made by the program run under
 * QuietChange on m_settingSelection, the flag the selection handler checks before it notifies. Row
 * heights of owner-drawn lists come from MeasureRow or SetItemHeight and are kept per item under
 * kRowHeightRole.
 */
#include "platform/gui/ListBox.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/QuietChange.h"
#include "platform/gui/OwnerDrawDelegate.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

using pxr9::gui::detail::kItemDataRole;
using pxr9::gui::detail::kRowHeightRole;
using pxr9::gui::detail::QuietChange;
using pxr9::gui::detail::ToQString;

namespace {

// Null when the window has no widget or one of another class, so callers test the result before
// use.
QListWidget* ListOf(const CWnd& window)
{
    return qobject_cast<QListWidget*>(window.GetWidget());
}

// The list widget of a list box. A left press on a row that leaves the selection as it was (the
// row already selected) is told through `onPressKeepingSelection`: the list box reports every
// click on a row, as a window list box does, not only those that move the selection.
class ListWidget final : public QListWidget
{
public:
    explicit ListWidget(std::function<void()> onPressKeepingSelection)
        : m_onPressKeepingSelection(std::move(onPressKeepingSelection))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Taken before the base class handles the press, since that call may change the selection.
        // Equal lists afterwards mean the selection did not move, so the press has to be reported
        // here.
        const QModelIndexList before = selectedIndexes();
        QListWidget::mousePressEvent(event);
        // The position must hit a row: a press on the empty area below the rows can also leave the
        // selection unchanged, but is no click on a row.
        if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid() &&
            selectedIndexes() == before) {
            m_onPressKeepingSelection();
        }
    }

private:
    std::function<void()> m_onPressKeepingSelection;
};

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"ListBox", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CListBox::CreateWidget(const CREATESTRUCT& cs)
{
    auto list = std::make_unique<ListWidget>([this] { Notify(LBN_SELCHANGE); });
    const auto style = static_cast<DWORD>(cs.style);
    // The extended style is tested first, so it wins when both multiple-selection bits are set.
    list->setSelectionMode((style & LBS_EXTENDEDSEL) != 0   ? QAbstractItemView::ExtendedSelection
                           : (style & LBS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                                                            : QAbstractItemView::SingleSelection);
    if ((style & WS_BORDER) == 0) {
        list->setFrameShape(QFrame::NoFrame);
    }
    QListWidget* raw = list.get();
    // The connections use the widget as their context and end with it. The lambdas keep `this`, so
    // the control must live at least as long as its widget.
    QObject::connect(raw, &QListWidget::itemSelectionChanged, raw, [this] {
        if (!m_settingSelection) {
            Notify(LBN_SELCHANGE);
        }
    });
    QObject::connect(raw, &QListWidget::itemDoubleClicked, raw, [this](QListWidgetItem*) { Notify(LBN_DBLCLK); });
    if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0) {
        raw->setItemDelegate(new pxr9::gui::detail::OwnerDrawDelegate(*this, ODT_LISTBOX, raw)); // owned by the list
        if ((style & LBS_OWNERDRAWVARIABLE) == 0) {
            raw->setUniformItemSizes(true);
            // The widget has not been handed over yet, so MeasureRow cannot reach it and starts
            // from the default font with item data 0. InsertString later gives this height to new
            // rows.
            m_fixedRowHeight = MeasureRow(0);
        }
    }
    return list;
}

// Presets the record with the font height and lets the owner change it; whatever itemHeight holds
// after the call is the answer. If nobody writes to it, the row is as high as the font.
int CListBox::MeasureRow(int row)
{
    MEASUREITEMSTRUCT record{};
    record.CtlType = ODT_LISTBOX;
    record.itemID = static_cast<UINT>(row);
    record.itemHeight =
        static_cast<UINT>(QFontMetrics(GetWidget() != nullptr ? GetWidget()->font() : QFont()).height());
    // The row may not exist, as when a fixed list is measured at creation; itemData then stays 0.
    if (QListWidget* list = ListOf(*this); list != nullptr && row < list->count()) {
        record.itemData = static_cast<DWORD_PTR>(list->item(row)->data(kItemDataRole).toULongLong());
    }
    pxr9::gui::detail::SendMeasureItem(*this, record);
    return static_cast<int>(record.itemHeight);
}

void CListBox::Notify(UINT code)
{
    if ((GetStyle() & LBS_NOTIFY) != 0) {
        pxr9::gui::detail::SendCommandNotification(*this, code);
    }
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Both records arrive as pointers in lParam. Setting *pResult and returning TRUE ends the
    // handling here, while other messages take the base class's path.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    *pResult = TRUE;
    return TRUE;
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Keeps the arrow keys and typed characters in the list; otherwise a dialog would use the
        // arrows to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        pxr9::gui::detail::SendCommandNotification(*this, LBN_SETFOCUS);
        break;
    case WM_KILLFOCUS:
        pxr9::gui::detail::SendCommandNotification(*this, LBN_KILLFOCUS);
        break;
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* list = ListOf(*this);
    if (list == nullptr) {
        return LB_ERR;
    }
    // Only this method looks at LBS_SORT; InsertString puts the row where it is told, even in a
    // sorted list. SortedPosition reads the existing rows' texts through the lambda, so it expects
    // them to be in order already.
    const int position =
        (GetStyle() & LBS_SORT) == 0
            ? list->count()
            : pxr9::gui::detail::SortedPosition(
                  list->count(), [list](int row) { return list->item(row)->text(); }, ToQString(lpszItem));
    return InsertString(position, lpszItem);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* list = ListOf(*this);
    // An index equal to the count is allowed and appends, as a negative one does. With 3 rows, -1
    // and 3 both give row 3, and 4 gives LB_ERR.
    if (list == nullptr || nIndex > list->count()) {
        return LB_ERR;
    }
    const int row = nIndex < 0 ? list->count() : nIndex;
    // Inserting or removing rows can disturb the selection; under the guard the parent is not told
    // of it as if the user had clicked.
    const QuietChange quiet(m_settingSelection);
    auto* item = new QListWidgetItem(ToQString(lpszItem)); // owned by the list once inserted
    list->insertItem(row, item);
    if ((GetStyle() & LBS_OWNERDRAWVARIABLE) != 0) {
        // The row must be in the list first, because MeasureRow finds it by index. Its item data
        // is not set yet at this point, so the owner measures with itemData 0.
        item->setData(kRowHeightRole, MeasureRow(row));
    } else if (m_fixedRowHeight > 0) {
        item->setData(kRowHeightRole, m_fixedRowHeight);
    }
    return row;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* list = ListOf(*this);
    if (list == nullptr || static_cast<int>(nIndex) >= list->count()) {
        return LB_ERR;
    }
    const QuietChange quiet(m_settingSelection);
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete list->takeItem(static_cast<int>(nIndex));
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = ListOf(*this); list != nullptr) {
        const QuietChange quiet(m_settingSelection);
        list->clear();
    }
}

int CListBox::GetCount() const
{
    const QListWidget* list = ListOf(*this);
    return list != nullptr ? list->count() : 0;
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    const QListWidget* list = ListOf(*this);
    // QListWidget::item answers null past the last row, so a bad index at either end gives an
    // empty text, and GetTextLen gives 0 for it.
    const QListWidgetItem* item = list != nullptr && nIndex >= 0 ? list->item(nIndex) : nullptr;
    rString = item != nullptr ? pxr9::gui::detail::ToCString(item->text()) : CString();
}

int CListBox::GetTextLen(int nIndex) const
{
    CString text;
    GetText(nIndex, text);
    return text.GetLength();
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* list = ListOf(*this);
    QListWidgetItem* item = list != nullptr && nIndex >= 0 ? list->item(nIndex) : nullptr;
    if (item == nullptr) {
        return LB_ERR;
    }
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(dwItemData));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    const QListWidget* list = ListOf(*this);
    const QListWidgetItem* item = list != nullptr && nIndex >= 0 ? list->item(nIndex) : nullptr;
    // 0 stands for a bad index as well as for a row whose data was never set; callers that must
    // tell them apart check the index first.
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(kItemDataRole).toULongLong()) : 0;
}

int CListBox::GetCurSel() const
{
    const QListWidget* list = ListOf(*this);
    if (list == nullptr) {
        return LB_ERR;
    }
    if (HasMultipleSelection()) {
        return list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
    }
    // Asks for the selection and not the current row, since Qt can have a current row that is not
    // selected.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::SetCurSel(int nSelect)
{
    QListWidget* list = ListOf(*this);
    if (list == nullptr || nSelect >= list->count()) {
        return LB_ERR;
    }
    const QuietChange quiet(m_settingSelection);
    if (nSelect < 0) {
        list->clearSelection();
        // clearSelection leaves the current row in place, and GetCurSel reads that row in a
        // multiple-selection list, so it is cleared too.
        list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        return LB_ERR;
    }
    // With several selectable rows only the focus moves and the selected rows stay as they are;
    // otherwise the row replaces the old selection.
    list->setCurrentRow(nSelect,
                        HasMultipleSelection() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(nSelect));
    return nSelect;
}

int CListBox::GetSel(int nIndex) const
{
    const QListWidget* list = ListOf(*this);
    const QListWidgetItem* item = list != nullptr && nIndex >= 0 ? list->item(nIndex) : nullptr;
    return item == nullptr ? LB_ERR : (item->isSelected() ? 1 : 0);
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* list = ListOf(*this);
    if (list == nullptr || !HasMultipleSelection() || nIndex >= list->count()) {
        return LB_ERR;
    }
    const QuietChange quiet(m_settingSelection);
    // A negative index widens the range to all rows. On an empty list that range is 0 to -1, so
    // nothing runs and the answer is still 0.
    const int first = nIndex < 0 ? 0 : nIndex;
    const int last = nIndex < 0 ? list->count() - 1 : nIndex;
    for (int row = first; row <= last; ++row) {
        list->item(row)->setSelected(bSelect != FALSE);
    }
    return 0;
}

int CListBox::GetSelCount() const
{
    const QListWidget* list = ListOf(*this);
    return list == nullptr || !HasMultipleSelection() ? LB_ERR : static_cast<int>(list->selectedItems().size());
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    const QListWidget* list = ListOf(*this);
    if (list == nullptr || !HasMultipleSelection() || rgIndex == nullptr) {
        return LB_ERR;
    }
    int found = 0;
    // Stops as soon as nMaxItems indexes are written, so the caller's array needs room for that
    // many and no more.
    for (int row = 0; row < list->count() && found < nMaxItems; ++row) {
        if (list->item(row)->isSelected()) {
            rgIndex[found++] = row;
        }
    }
    return found;
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    const QListWidget* list = ListOf(*this);
    const QString prefix = ToQString(lpszItem);
    const int count = GetCount();
    for (int step = 1; list != nullptr && step <= count; ++step) {
        // Visits each row once, the start row last: with 5 rows and nStartAfter 3 the order is 4,
        // 0, 1, 2, 3. For -1 the added count keeps the sum positive and the first row tried is 0.
        // An empty list never reaches the division.
        const int row = (nStartAfter + step + count) % count;
        if (list->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            return row;
        }
    }
    return LB_ERR;
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const QListWidget* list = ListOf(*this);
    const QString text = ToQString(lpszFind);
    const int count = GetCount();
    for (int step = 1; list != nullptr && step <= count; ++step) {
        const int row = (nIndexStart + step + count) % count;
        // Same walk as FindString, but the whole text has to match: "ab" finds "AB" and not "abc".
        if (QString::compare(list->item(row)->text(), text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return LB_ERR;
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    const int found = FindString(nStartAfter, lpszItem);
    // Goes through SetCurSel, so the parent is not notified, and in a multiple-selection list the
    // found row gets the focus without being selected.
    return found == LB_ERR ? LB_ERR : SetCurSel(found);
}

int CListBox::GetTopIndex() const
{
    const QListWidget* list = ListOf(*this);
    // The row under the viewport's top left corner, even if it is partly scrolled off; 0 when no
    // row is there.
    const QListWidgetItem* top = list != nullptr ? list->itemAt(0, 0) : nullptr;
    return top != nullptr ? list->row(top) : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    QListWidget* list = ListOf(*this);
    QListWidgetItem* item = list != nullptr && nIndex >= 0 ? list->item(nIndex) : nullptr;
    if (item == nullptr) {
        return LB_ERR;
    }
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    const QListWidget* list = ListOf(*this);
    const QListWidgetItem* item = list != nullptr && nIndex >= 0 ? list->item(nIndex) : nullptr;
    if (item == nullptr || lpRect == nullptr) {
        return LB_ERR;
    }
    // QRect's right() and bottom() are inclusive and RECT's are exclusive, hence the + 1: left 0
    // and width 100 give right() 99 and a RECT right of 100.
    const QRect area = list->visualItemRect(item);
    *lpRect = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return 0;
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    const QListWidget* list = ListOf(*this);
    const QListWidgetItem* item = list != nullptr ? list->itemAt(pt.x, pt.y) : nullptr;
    bOutside = item == nullptr ? TRUE : FALSE;
    if (item != nullptr) {
        return static_cast<UINT>(list->row(item));
    }
    // Any miss answers the last row, 4 for 5 rows. The max turns the -1 of an empty list into 0,
    // so bOutside must be read before the index is used.
    return static_cast<UINT>(std::max(GetCount() - 1, 0));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    QListWidget* list = ListOf(*this);
    if (list == nullptr || !IsOwnerDrawn() || cyItemHeight == 0) {
        return LB_ERR;
    }
    const bool variable = (GetStyle() & LBS_OWNERDRAWVARIABLE) != 0;
    if (variable && (nIndex < 0 || nIndex >= list->count())) {
        return LB_ERR;
    }
    if (!variable) {
        // Remembered so that rows inserted later get the same height and GetItemHeight answers it
        // even for an empty list.
        m_fixedRowHeight = static_cast<int>(cyItemHeight);
    }
    // Covers the single row nIndex in a variable list and all rows in a fixed one, where nIndex is
    // ignored.
    for (int row = variable ? nIndex : 0; row < (variable ? nIndex + 1 : list->count()); ++row) {
        list->item(row)->setData(kRowHeightRole, static_cast<int>(cyItemHeight));
    }
    // Lays the rows out again so that their positions follow the new heights.
    list->doItemsLayout();
    return 0;
}

int CListBox::GetItemHeight(int nIndex) const
{
    const QListWidget* list = ListOf(*this);
    if (list == nullptr) {
        return LB_ERR;
    }
    // A fixed owner-drawn list has one height for all rows, so nIndex is not checked.
    if ((GetStyle() & LBS_OWNERDRAWVARIABLE) == 0 && m_fixedRowHeight > 0) {
        return m_fixedRowHeight;
    }
    const QListWidgetItem* item = nIndex >= 0 ? list->item(nIndex) : nullptr;
    if (item == nullptr) {
        // Without such a row a variable list has no height to give, while a plain list can still
        // answer its font height.
        return (GetStyle() & LBS_OWNERDRAWVARIABLE) != 0 ? LB_ERR : list->fontMetrics().height();
    }
    return list->visualItemRect(item).height();
}
