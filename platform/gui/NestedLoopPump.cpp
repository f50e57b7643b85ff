#include "platform/gui/NestedLoopPump.h"

#include "platform/core/Messages.h"

#include <QTimer>

namespace pxr9::gui::detail {

NestedLoopPump::NestedLoopPump() : m_tick(std::make_unique<QTimer>())
{
    QObject::connect(m_tick.get(), &QTimer::timeout, [] { pxr9::core::PumpMessages(); });
    m_tick->start(kNestedPumpMs);
}

NestedLoopPump::~NestedLoopPump() = default;

} // namespace pxr9::gui::detail
