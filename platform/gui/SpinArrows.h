#pragma once
// The two arrow buttons of an up-down control, stacked (or side by side for a horizontal one).
// A press reports one step at once and repeats while the button is held.

#include <QWidget>

#include <functional>

class QToolButton;

namespace pxr9::gui::detail {

class SpinArrows final : public QWidget
{
public:
    // `step` gets +1 for the up (right) arrow and -1 for the down (left) arrow.
    SpinArrows(Qt::Orientation orientation, std::function<void(int)> step);

    [[nodiscard]] QToolButton* Increase() const { return m_increase; }
    [[nodiscard]] QToolButton* Decrease() const { return m_decrease; }

private:
    QToolButton* m_increase; // owned by this widget
    QToolButton* m_decrease;
};

} // namespace pxr9::gui::detail
