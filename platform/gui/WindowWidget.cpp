#include "platform/gui/WindowWidget.h"

#include "platform/gui/EventTranslator.h"
#include "platform/gui/Surface.h"

#include <QEvent>
#include <QPointer>

namespace pxr9::gui::detail {
namespace {

bool IsKeyEvent(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

} // namespace

WindowWidget::WindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
}

bool WindowWidget::event(QEvent* event)
{
    if (m_surface == nullptr) {
        return QWidget::event(event);
    }
    if (event->type() == QEvent::PaletteChange) {
        // A new control theme: the window paints itself again, as on a system colour change.
        m_surface->Invalidate(QRegion(rect()), true);
    }
    switch (EventTranslator::Translate(*m_surface, *this, *event)) {
    case Disposition::Consumed:
        if (event->type() != QEvent::Close) {
            event->accept();
        }
        return true;
    case Disposition::PassToQt: {
        // Qt's default for a self-painted widget: focus moves on Tab; nothing propagates to the
        // parent widget, since a Windows window keeps its input.
        const bool result = QWidget::event(event);
        event->accept();
        return result;
    }
    case Disposition::NotTranslated:
        break;
    }
    return QWidget::event(event);
}

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    if (widget != m_surface.Widget() && WindowOfWidget(widget) != &m_surface.Window()) {
        return false; // an inner widget that is a window of its own (a combo box's edit field)
    }
    // The window may go while it handles the event, and this filter with it.
    const bool keyOfControl = widget == m_surface.Widget() && IsKeyEvent(*event);
    const QPointer<QWidget> alive(widget);
    const Disposition disposition = EventTranslator::Translate(m_surface, *widget, *event);
    if (disposition == Disposition::PassToQt && keyOfControl) {
        // The control handles the key as Qt would; a key it leaves goes no further, since a Windows
        // window keeps its input: the window around it would translate the same press again.
        if (!alive.isNull())
            static_cast<QObject*>(alive.data())->event(event);
        event->accept();
        return true;
    }
    return disposition == Disposition::Consumed;
}

} // namespace pxr9::gui::detail
