#include "platform/gui/MessagePump.h"

#include "platform/core/Clock.h"
#include "platform/core/Messages.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace pxr9::gui {

// Shared with the wake handler, which other threads may call while the pump goes away.
class MessagePump::State final
{
public:
    State()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { Pump(); });
        m_spacing.setSingleShot(true);
        m_spacing.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_spacing, &QTimer::timeout, &m_context, [this] { Pump(); });
    }

    // Any thread.
    void Wake()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open || m_scheduled.exchange(true)) {
            return;
        }
        QMetaObject::invokeMethod(
            &m_context, [this] { PumpSoon(); }, Qt::QueuedConnection);
    }

    // UI thread.
    void Pump()
    {
        m_scheduled = false;
        m_lastPump = std::chrono::steady_clock::now();
        pxr9::core::PumpMessages();
        ScheduleTimer();
    }

    void Close()
    {
        const std::lock_guard lock(m_mutex);
        m_open = false;
    }

private:
    // A busy feed posts from its threads many thousand times a second, and every pass of the
    // pump costs a turn of the event loop whatever it delivers: passes that posts bring are at
    // least kPassSpacing apart, each delivering all that came in between. Window timers and
    // ProcessPending pump at once.
    static constexpr std::chrono::milliseconds kPassSpacing{4};

    void PumpSoon()
    {
        const auto since = std::chrono::steady_clock::now() - m_lastPump;
        if (since >= kPassSpacing) {
            Pump();
            return;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(kPassSpacing - since);
        m_spacing.start(static_cast<int>(wait.count()));
    }

    // Runs after every pass, which a busy feed brings many times between two timers: the Qt
    // timer is set again only when the earliest window timer changed.
    void ScheduleTimer()
    {
        const std::optional<std::int64_t> due = pxr9::core::NextTimerDueMs();
        if (!due) {
            m_timer.stop();
            return;
        }
        if (m_timer.isActive() && m_timerDueMs == *due) {
            return;
        }
        m_timerDueMs = *due;
        const std::int64_t wait = std::clamp<std::int64_t>(*due - pxr9::core::NowMs(), 0, 24 * 3600 * 1000);
        m_timer.start(static_cast<int>(wait));
    }

    QObject m_context; // lives on the UI thread; queued pumps run there
    QTimer m_timer;
    QTimer m_spacing; // a pass a post asked for, kPassSpacing after the last one
    std::chrono::steady_clock::time_point m_lastPump;
    std::int64_t m_timerDueMs = 0; // the window timers' due time m_timer was set for
    std::mutex m_mutex;
    bool m_open = true;
    std::atomic<bool> m_scheduled{false};
};

MessagePump::MessagePump() : m_state(std::make_shared<State>())
{
    pxr9::core::BindUiThread();
    std::weak_ptr<State> weak = m_state;
    pxr9::core::SetWakeHandler([weak] {
        if (const std::shared_ptr<State> state = weak.lock(); state != nullptr) {
            state->Wake();
        }
    });
    m_state->Wake();
}

MessagePump::~MessagePump()
{
    pxr9::core::SetWakeHandler(nullptr);
    m_state->Close();
}

std::size_t MessagePump::ProcessPending()
{
    constexpr int kMaxRounds = 100;
    std::size_t delivered = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        const std::size_t now = pxr9::core::PumpMessages();
        delivered += now;
        if (now == 0) {
            break;
        }
    }
    return delivered;
}

} // namespace pxr9::gui
