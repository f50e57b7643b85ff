#include "platform/gui/PostedMessagesFirst.h"

#include "platform/core/MessageSystemLoad.h"
#include "platform/core/Messages.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Surface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace pxr9::gui {
namespace {

constexpr int kNoPick = -1;
// The nested-loop depth of the loop in which the innermost tracked menu was picked; kNoPick while
// nothing is picked. UI thread only.
int g_pickDepth = kNoPick;

bool IsPress(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

// Everything a press or a key brings, the context menu Qt makes of a right press among it.
bool IsButtonOrKeyInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return IsPress(event);
    }
}

} // namespace

namespace detail {

MenuTrackingScope::MenuTrackingScope() : m_outerPickDepth(std::exchange(g_pickDepth, kNoPick)) {}

MenuTrackingScope::~MenuTrackingScope()
{
    g_pickDepth = m_outerPickDepth;
}

void MenuTrackingScope::ItemPicked()
{
    g_pickDepth = NestedLoopPump::OpenDepth();
}

bool MenuTrackingScope::ChoiceOnItsWay()
{
    return g_pickDepth != kNoPick && g_pickDepth == NestedLoopPump::OpenDepth();
}

} // namespace detail

class PostedMessagesFirst::Filter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press reaches the native window first and then its widget: the widget's copy, whose
        // receiver Qt has chosen.
        if (!watched->isWidgetType() || !event->spontaneous()) {
            return false;
        }
        if (detail::MenuTrackingScope::ChoiceOnItsWay()) {
            return IsButtonOrKeyInput(*event);
        }
        if (IsRestOfDroppedPress(*watched, *event)) {
            return true;
        }
        if (!IsPress(*event)) {
            return false;
        }
        m_droppedPress = {};
        if (pxr9::core::GetMessageSystemLoad().queued == 0) {
            return false;
        }
        const QPointer<QWidget> receiver(static_cast<QWidget*>(watched));
        const bool wasVisible = receiver->isVisible();
        const unsigned long long loopsBefore = detail::NestedLoopPump::OpenedCount();
        {
            // A window a message destroys keeps its widget until Qt is done with this event (a
            // modal loop a message opens deletes what goes while it runs, as any nested loop does).
            const detail::EventDispatchScope dispatching;
            pxr9::core::PumpPostedMessages();
        }
        const bool stale = receiver.isNull() || (wasVisible && !receiver->isVisible()) ||
                           detail::NestedLoopPump::OpenedCount() != loopsBefore;
        if (stale && event->type() != QEvent::KeyPress) {
            m_droppedPress = {receiver, static_cast<QMouseEvent*>(event)->button()};
        }
        return stale;
    }

private:
    // A dropped mouse press: its release, and the context menu Qt makes of a right press, go
    // where the press went (nowhere), not to a window that takes input again by then.
    struct DroppedPress
    {
        QPointer<QWidget> receiver;
        Qt::MouseButton button = Qt::NoButton;
    };

    bool IsRestOfDroppedPress(const QObject& watched, const QEvent& event)
    {
        if (m_droppedPress.button == Qt::NoButton) {
            return false;
        }
        if (event.type() == QEvent::ContextMenu) {
            return &watched == m_droppedPress.receiver.data();
        }
        if (event.type() == QEvent::MouseButtonRelease &&
            static_cast<const QMouseEvent&>(event).button() == m_droppedPress.button) {
            m_droppedPress = {};
            return true;
        }
        return false;
    }

    DroppedPress m_droppedPress;
};

PostedMessagesFirst::PostedMessagesFirst() : m_filter(std::make_unique<Filter>())
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(m_filter.get());
    }
}

PostedMessagesFirst::~PostedMessagesFirst()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(m_filter.get());
    }
}

} // namespace pxr9::gui
