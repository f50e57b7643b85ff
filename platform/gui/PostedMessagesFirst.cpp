#include "platform/gui/PostedMessagesFirst.h"

#include "platform/core/MessageSystemLoad.h"
#include "platform/core/Messages.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Surface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace pxr9::gui {
namespace {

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

bool g_menuChoiceOnItsWay = false; // UI thread only

} // namespace

namespace detail {

MenuTrackingScope::MenuTrackingScope() : m_outerPicked(std::exchange(g_menuChoiceOnItsWay, false)) {}

MenuTrackingScope::~MenuTrackingScope()
{
    g_menuChoiceOnItsWay = m_outerPicked;
}

void MenuTrackingScope::ItemPicked()
{
    g_menuChoiceOnItsWay = true;
}

bool MenuTrackingScope::ChoiceOnItsWay()
{
    return g_menuChoiceOnItsWay;
}

} // namespace detail

class PostedMessagesFirst::Filter final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press reaches the native window first and then its widget: the widget's copy, whose
        // receiver Qt has chosen.
        if (!watched->isWidgetType() || !IsPress(*event)) {
            return false;
        }
        if (detail::MenuTrackingScope::ChoiceOnItsWay()) {
            QCoreApplication::postEvent(watched, event->clone());
            return true;
        }
        if (pxr9::core::GetMessageSystemLoad().queued == 0) {
            return false;
        }
        const QPointer<QWidget> receiver(static_cast<QWidget*>(watched));
        const unsigned long long loopsBefore = detail::NestedLoopPump::OpenedCount();
        {
            // A window a message destroys keeps its widget until Qt is done with this event.
            const detail::EventDispatchScope dispatching;
            pxr9::core::PumpMessages();
        }
        return receiver.isNull() || !receiver->isVisible() || detail::NestedLoopPump::OpenedCount() != loopsBefore;
    }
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
