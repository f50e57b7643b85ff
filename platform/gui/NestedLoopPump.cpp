#include "platform/gui/NestedLoopPump.h"

#include "platform/core/Messages.h"

#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace pxr9::gui::detail {
namespace {

// The owned loops open now, innermost last (UI thread only).
std::vector<OwnedNestedLoop*>& OpenOwnedLoops()
{
    static std::vector<OwnedNestedLoop*> loops;
    return loops;
}

unsigned long long g_openedNestedLoops = 0; // UI thread only
int g_openNestedLoops = 0;                  // UI thread only

} // namespace

NestedLoopPump::NestedLoopPump() : m_tick(std::make_unique<QTimer>())
{
    ++g_openedNestedLoops;
    ++g_openNestedLoops;
    QObject::connect(m_tick.get(), &QTimer::timeout, [] { pxr9::core::PumpMessages(); });
    m_tick->start(kNestedPumpMs);
}

NestedLoopPump::~NestedLoopPump()
{
    --g_openNestedLoops;
}

unsigned long long NestedLoopPump::OpenedCount()
{
    return g_openedNestedLoops;
}

int NestedLoopPump::OpenDepth()
{
    return g_openNestedLoops;
}

OwnedNestedLoop::OwnedNestedLoop(HWND owner, QWidget& shown) : m_owner(owner), m_shown(&shown)
{
    OpenOwnedLoops().push_back(this);
}

OwnedNestedLoop::~OwnedNestedLoop()
{
    std::erase(OpenOwnedLoops(), this);
}

void OwnedNestedLoop::EndLoopsOwnedBy(HWND owner)
{
    if (owner == nullptr) {
        return;
    }
    // Innermost first: an outer loop only returns once the inner ones have.
    const std::vector<OwnedNestedLoop*> open = OpenOwnedLoops();
    std::for_each(open.rbegin(), open.rend(), [owner](OwnedNestedLoop* loop) {
        if (loop->m_owner == owner && !loop->m_ownerGone) {
            loop->EndForGoneOwner();
        }
    });
}

int OwnedNestedLoop::EndAllShown()
{
    int ended = 0;
    // Innermost first; a dialog already answered (a message box ended with its button) is hidden.
    const std::vector<OwnedNestedLoop*> open = OpenOwnedLoops();
    std::for_each(open.rbegin(), open.rend(), [&ended](OwnedNestedLoop* loop) {
        const QWidget* shown = loop->m_shown.data();
        if (loop->m_ownerGone || shown == nullptr || !shown->isVisible())
            return;
        loop->EndForGoneOwner();
        ++ended;
    });
    return ended;
}

void OwnedNestedLoop::EndForGoneOwner()
{
    m_ownerGone = true;
    QWidget* shown = m_shown.data();
    if (shown == nullptr) {
        return;
    }
    // Taken off the owner's widget first, so that the widget's deletion leaves it to its caller.
    if (shown->parentWidget() != nullptr) {
        shown->setParent(nullptr, shown->windowFlags());
    }
    if (auto* dialog = qobject_cast<QDialog*>(shown); dialog != nullptr) {
        dialog->reject();
    } else {
        shown->close();
    }
}

} // namespace pxr9::gui::detail
