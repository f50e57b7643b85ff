#pragma once
// Lets the parent of an owner-drawn list draw its rows, as Windows does: each row's paint becomes
// WM_DRAWITEM with a DC that draws on the row (in the list's client coordinates), and the row's
// height is the one WM_MEASUREITEM answered (kept in the item's kRowHeightRole).

#include "platform/gui/OwnerDrawTypes.h"

#include <QStyledItemDelegate>

#include <functional>

class CWnd;

namespace pxr9::gui::detail {

// Paints one owner-drawn item as Windows does: `record` gets rcItem = `area` and a DC over a
// picture of the area (in the same coordinates as `area`, first filled with `background`); `send`
// hands the record to whoever draws the item, and the picture is then drawn at `area`.
void PaintOwnerDrawnItem(QPainter& painter, const QRect& area, const QColor& background, DRAWITEMSTRUCT record,
                         const std::function<void(DRAWITEMSTRUCT&)>& send);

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
