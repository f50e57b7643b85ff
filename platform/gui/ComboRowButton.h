#pragma once
// The picture button at the right end of every row of a combo box's dropped list (CComboBox::
// SetRowButton): the delegate draws the picture over the row, the filter on the list turns a click
// on it into a call of the handler with the row, and the click chooses no row. Qt's list view
// owns both objects once installed. UI thread.

#include <QImage>
#include <QObject>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QComboBox;

namespace pxr9::gui::detail {

class ComboRowButton final : public QObject
{
public:
    // Installs the picture and the handler on the combo box's list; a second call replaces them.
    static void Install(QComboBox& combo, QImage picture, std::function<void(int row)> clicked);

    // Where the picture sits in a row: at its right end, 4 pixels in, centred in height.
    [[nodiscard]] static QRect PictureRect(const QRect& row, const QSize& picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ComboRowButton(QComboBox& combo, QImage picture, std::function<void(int row)> clicked);
    [[nodiscard]] int RowOfButtonAt(const QPoint& point) const;

    QComboBox& m_combo;
    QImage m_picture;
    std::function<void(int row)> m_clicked;
    int m_pressedRow = -1;
};

} // namespace pxr9::gui::detail
