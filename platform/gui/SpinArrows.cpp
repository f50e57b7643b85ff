/*
 * Builds the widget of an up-down control: two auto-repeating buttons that share its area and turn
 * presses into calls of the step callback given at construction.
 */
#include "platform/gui/SpinArrows.h"

#include <QBoxLayout>
#include <QToolButton>

namespace pxr9::gui::detail {
namespace {

QToolButton* MakeArrow(QWidget& parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(&parent); // owned by the parent widget
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

SpinArrows::SpinArrows(Qt::Orientation orientation, std::function<void(int)> step)
    : m_increase(MakeArrow(*this, orientation == Qt::Vertical ? Qt::UpArrow : Qt::RightArrow)),
      m_decrease(MakeArrow(*this, orientation == Qt::Vertical ? Qt::DownArrow : Qt::LeftArrow))
{
    // The increase button is added first, so RightToLeft puts it on the right and TopToBottom puts
    // it on top.
    auto* layout =
        new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_increase);
    layout->addWidget(m_decrease);
    // Each connection keeps its own copy of the callback, so whatever the callback refers to must
    // stay valid as long as the buttons.
    QObject::connect(m_increase, &QToolButton::pressed, this, [step] { step(+1); }); // repeats while held
    QObject::connect(m_decrease, &QToolButton::pressed, this, [step] { step(-1); });
}

} // namespace pxr9::gui::detail
