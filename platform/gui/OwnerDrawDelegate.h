#pragma once
// Lets the parent of an owner-drawn list draw its rows, as Windows does: each row's paint becomes
// WM_DRAWITEM with a DC that draws on the row (in the list's client coordinates), and the row's
// height is the one WM_MEASUREITEM answered (kept in the item's kRowHeightRole).

#include <QStyledItemDelegate>

class CWnd;

namespace pxr9::gui::detail {

// The Qt role of an owner-drawn row's measured height.
inline constexpr int kRowHeightRole = Qt::UserRole + 2;

class OwnerDrawDelegate final : public QStyledItemDelegate
{
public:
    // `control` reports the rows; `kind` is ODT_LISTBOX or ODT_COMBOBOX.
    OwnerDrawDelegate(CWnd& control, unsigned kind, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CWnd& m_control;
    unsigned m_kind;
};

} // namespace pxr9::gui::detail
