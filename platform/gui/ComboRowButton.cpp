/*
 * Adds a clickable picture to the rows of a combo box's dropped list by pairing two objects on its
 * view: a delegate that paints the picture and reserves room for it, and an event filter on the
 * viewport that hit-tests the mouse. Both take the picture's place from PictureRect, so the drawn
 * area and the clickable area agree. A press is remembered in m_pressedRow, and only a release on
 * the same row's picture calls the handler.
 */
#include "platform/gui/ComboRowButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

namespace pxr9::gui::detail {

namespace {

constexpr int kRightInset = 4;
constexpr const char* kInstalledProperty = "pxr9RowButton";

// Draws the row as the list would, then the picture at its right end.
class RowButtonDelegate final : public QStyledItemDelegate
{
public:
    // The picture is held in device-independent size for layout, so a high-density image takes no
    // more room than a plain one.
    RowButtonDelegate(QImage picture, QObject* parent) : QStyledItemDelegate(parent), m_picture(std::move(picture)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->drawImage(ComboRowButton::PictureRect(option.rect, m_picture.deviceIndependentSize().toSize()),
                           m_picture);
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QSize picture = m_picture.deviceIndependentSize().toSize();
        // A row grows to hold the picture with a pixel above and below it, but never shrinks below
        // what the text needs.
        size.setHeight(std::max(size.height(), picture.height() + 2));
        size.setWidth(size.width() + picture.width() + 2 * kRightInset);
        return size;
    }

private:
    QImage m_picture;
};

} // namespace

ComboRowButton::ComboRowButton(QComboBox& combo, QImage picture, std::function<void(int row)> clicked)
    : QObject(combo.view()), m_combo(combo), m_picture(std::move(picture)), m_clicked(std::move(clicked))
{
}

void ComboRowButton::Install(QComboBox& combo, QImage picture, std::function<void(int row)> clicked)
{
    QAbstractItemView* view = combo.view();
    // The view's property remembers the filter in place. Without this removal two filters would
    // see each click after a second call.
    if (auto* old = view->property(kInstalledProperty).value<QObject*>(); old != nullptr) {
        view->viewport()->removeEventFilter(old);
        delete old;
    }
    // The delegate gets a copy here because the next statement moves the picture away; swapping
    // the two would give the delegate an empty image.
    view->setItemDelegate(new RowButtonDelegate(picture, view));
    auto* button = new ComboRowButton(combo, std::move(picture), std::move(clicked));
    view->viewport()->installEventFilter(button);
    view->setProperty(kInstalledProperty, QVariant::fromValue<QObject*>(button));
}

QRect ComboRowButton::PictureRect(const QRect& row, const QSize& picture)
{
    // QRect::right() is the last pixel inside, hence the + 1. A row from x 0 to 199 with a 16
    // pixel picture gives 200 - 4 - 16 = 180, so the picture covers 180 to 195.
    return {row.right() + 1 - kRightInset - picture.width(), row.top() + (row.height() - picture.height()) / 2,
            picture.width(), picture.height()};
}

int ComboRowButton::RowOfButtonAt(const QPoint& point) const
{
    const QAbstractItemView* view = m_combo.view();
    const QModelIndex index = view->indexAt(point);
    if (!index.isValid())
        return -1;
    const QRect button = PictureRect(view->visualRect(index), m_picture.deviceIndependentSize().toSize());
    return button.contains(point) ? index.row() : -1;
}

bool ComboRowButton::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int row = mouse->button() == Qt::LeftButton ? RowOfButtonAt(mouse->position().toPoint()) : -1;
    // Qt sends a double-click event in place of the second press, so it has to start a click too.
    // A press off the picture stores -1 and goes on to the list as usual.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        m_pressedRow = row;
        return row >= 0;
    }
    // A release ends the click: on the button it was pressed on, the list closes and the handler
    // runs; the row is not chosen either way.
    const int pressed = std::exchange(m_pressedRow, -1);
    // The press went to the list, so its release must as well, even when it ends over a picture.
    if (pressed < 0)
        return QObject::eventFilter(watched, event);
    if (pressed == row) {
        // The list is closed before the handler runs, so the handler may open a window or change
        // the items.
        m_combo.hidePopup();
        if (m_clicked)
            m_clicked(row);
    }
    return true;
}

} // namespace pxr9::gui::detail
