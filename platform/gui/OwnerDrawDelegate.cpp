/*
 * Turns a Qt row paint into an owner-draw request. paint fills a record from the style option and
 * the model index, then PaintOwnerDrawnItem lends it a DC over an off-screen picture, sends it,
 * and copies the finished picture to the row. sizeHint works from the same index but takes no part
 * in the drawing.
 */
#include "platform/gui/OwnerDrawDelegate.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/ControlSupport.h"
#include "platform/gui/ImageDC.h"

#include <QPainter>

namespace pxr9::gui::detail {

void PaintOwnerDrawnItem(QPainter& painter, const QRect& area, const QColor& background, DRAWITEMSTRUCT record,
                         const std::function<void(DRAWITEMSTRUCT&)>& send)
{
    if (area.isEmpty()) {
        return;
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(background);
    {
        ImageDC dc(picture);
        // Shifts the origin so that item coordinates land inside the picture: for an area whose
        // top is 40, drawing at y 45 reaches picture row 5.
        dc.SetViewportOrg(-area.left(), -area.top());
        record.hDC = dc.GetSafeHdc();
        // QRect's right and bottom name the last pixel inside, RECT's the one past it: left 0 and
        // width 100 give right() 99 and rcItem.right 100.
        record.rcItem = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        send(record);
    }
    painter.drawImage(area.topLeft(), picture);
}

OwnerDrawDelegate::OwnerDrawDelegate(CWnd& control, unsigned kind, QObject* parent)
    : QStyledItemDelegate(parent), m_control(control), m_kind(kind)
{
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    DRAWITEMSTRUCT record{};
    record.CtlType = m_kind;
    record.itemID = static_cast<UINT>(index.row());
    record.itemAction = ODA_DRAWENTIRE;
    record.itemState = (option.state.testFlag(QStyle::State_Selected) ? ODS_SELECTED : 0) |
                       (option.state.testFlag(QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                       (option.state.testFlag(QStyle::State_Enabled) ? 0 : ODS_DISABLED);
    record.itemData = static_cast<DWORD_PTR>(index.data(kItemDataRole).toULongLong());
    PaintOwnerDrawnItem(*painter, option.rect, Qt::white, record,
                        [this](DRAWITEMSTRUCT& filled) { SendDrawItem(m_control, filled); });
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    const QVariant height = index.data(kRowHeightRole);
    // Only the height is replaced; the width stays Qt's own.
    return height.isValid() ? QSize(natural.width(), height.toInt()) : natural;
}

} // namespace pxr9::gui::detail
