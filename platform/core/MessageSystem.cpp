/*
 * Routes posts, sends and timers to registered targets through one process-wide object, which the
 * free functions at the end forward to. Posts, and sends from a thread other than the UI thread,
 * are numbered and queued under the lock, then the wake handler is called so that the event loop
 * pumps. A pump notes the next sequence number and the due timers, then takes the lock anew for
 * each delivery and lets go of it before calling the target. State may therefore change between
 * two deliveries, and is looked up again each time.
 */
#include "platform/core/Clock.h"
#include "platform/core/CoalescedPost.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MessageSystemLoad.h"
#include "platform/core/TimerTable.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pxr9::core {
namespace {

using detail::MessagePayload;
using detail::MessageQueue;
using detail::PendingSend;
using detail::QueuedMessage;
using detail::TimerTable;

// Windows raises shorter timer intervals to this minimum.
constexpr UINT kMinimumTimerIntervalMs = 10;

// The process-wide registry of windows, the queue and the timers, behind one lock. Targets, wake
// handlers and payload destructors run only after the lock is released.
class MessageSystem final
{
public:
    HWND Register(IMessageTarget* target);
    void Unregister(HWND hWnd);
    [[nodiscard]] bool IsRegistered(HWND hWnd);

    bool Post(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, MessagePayload payload);
    bool PostCoalesced(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Send(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int RemovePending(HWND hWnd, UINT first, UINT last);

    bool SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs);
    bool KillTimer(HWND hWnd, UINT_PTR id);
    [[nodiscard]] std::optional<std::int64_t> NextTimerDue();
    [[nodiscard]] MessageSystemLoad Load();

    std::size_t Pump();
    std::size_t PumpPosted();
    void HoldDelivery(bool held);
    void BindUiThread();
    [[nodiscard]] bool IsUiThread();
    void SetWakeHandler(std::function<void()> handler);
    void Reset();
    void Wake();

private:
    // The caller must hold m_mutex; the pointer is used after the lock is released, which is why
    // windows are to be unregistered on the UI thread.
    IMessageTarget* FindLocked(HWND hWnd) const;
    std::size_t DeliverQueued(std::uint64_t limit);
    std::size_t DeliverTimers(const std::vector<TimerTable::Key>& due, std::int64_t nowMs);

    std::mutex m_mutex;
    std::unordered_map<HWND, IMessageTarget*> m_windows;
    MessageQueue m_queue;
    TimerTable m_timers;
    // Number for the next queued message, and so the exclusive upper bound of what a pump starting
    // now may deliver.
    std::uint64_t m_nextSequence = 0;
    // Empty until the first pump or BindUiThread; while empty, Send calls targets directly.
    std::optional<std::thread::id> m_uiThread;
    bool m_held = false;
    // Shared so that Wake can keep the function alive while calling it without the lock.
    std::shared_ptr<const std::function<void()>> m_wakeHandler;
    // Handle numbers are never reused, not even across a reset for tests.
    std::atomic<std::uintptr_t> m_lastHandle{0x10000};
};

MessageSystem& System()
{
    // Created on first use, which the language makes safe when several threads arrive at once.
    static MessageSystem system;
    return system;
}

HWND MessageSystem::Register(IMessageTarget* target)
{
    // The counter is atomic, so this needs no lock. The first handle is 0x10004, the next 0x10008.
    const auto hWnd = reinterpret_cast<HWND>(m_lastHandle.fetch_add(4) + 4);
    const std::lock_guard lock(m_mutex);
    m_windows.emplace(hWnd, target);
    return hWnd;
}

void MessageSystem::Unregister(HWND hWnd)
{
    // Declared outside the locked block so that the removed messages, and any payloads they own,
    // are destroyed after the lock is released.
    std::vector<QueuedMessage> dropped;
    bool timersChanged = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_windows.erase(hWnd) == 0) {
            return;
        }
        dropped = m_queue.RemoveWindow(hWnd);
        timersChanged = m_timers.KillWindow(hWnd);
    }
    // Wake locks m_mutex itself, and the mutex is not recursive, so it has to be called after the
    // block above.
    if (timersChanged) {
        Wake();
    }
}

bool MessageSystem::IsRegistered(HWND hWnd)
{
    const std::lock_guard lock(m_mutex);
    return FindLocked(hWnd) != nullptr;
}

IMessageTarget* MessageSystem::FindLocked(HWND hWnd) const
{
    const auto found = m_windows.find(hWnd);
    return found == m_windows.end() ? nullptr : found->second;
}

bool MessageSystem::Post(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, MessagePayload payload)
{
    {
        const std::lock_guard lock(m_mutex);
        if (FindLocked(hWnd) == nullptr) {
            return false; // the payload is freed on the way out, after the lock
        }
        // Numbering and pushing under the same lock keeps the queue sorted by sequence number,
        // which the pump's limit check relies on.
        m_queue.Push(QueuedMessage(m_nextSequence++, hWnd, msg, wParam, lParam, std::move(payload)));
    }
    Wake();
    return true;
}

bool MessageSystem::PostCoalesced(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    {
        const std::lock_guard lock(m_mutex);
        if (FindLocked(hWnd) == nullptr) {
            return false;
        }
        // The number is only lent here and used up below once the message was accepted, so a
        // merged message consumes none.
        if (!m_queue.PushCoalesced(QueuedMessage(m_nextSequence, hWnd, msg, wParam, lParam))) {
            return true; // the equal message waiting stands for this one; the pump is already due
        }
        ++m_nextSequence;
    }
    Wake();
    return true;
}

LRESULT MessageSystem::Send(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Shared by this blocked caller and the queued message, so it outlives whichever of the two
    // finishes first.
    const auto pending = std::make_shared<PendingSend>();
    IMessageTarget* target = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        target = FindLocked(hWnd);
        if (target == nullptr) {
            return 0;
        }
        const bool onUiThread = !m_uiThread || *m_uiThread == std::this_thread::get_id();
        if (!onUiThread) {
            m_queue.Push(QueuedMessage(m_nextSequence++, hWnd, msg, wParam, lParam, {}, pending));
            // A null target from here on means the call was queued and the result has to be waited
            // for.
            target = nullptr;
        }
    }
    if (target != nullptr) {
        // Called without the lock, so the handler may post, send or set timers itself.
        return target->HandleMessage(msg, wParam, lParam);
    }
    Wake();
    // Blocks until the queued call is settled. While delivery is held the pump does not take it
    // from the queue, so the wait lasts at least until the release.
    return pending->Wait();
}

int MessageSystem::RemovePending(HWND hWnd, UINT first, UINT last)
{
    // Outlives the lock so that the payloads are freed after it is released.
    std::vector<QueuedMessage> removed;
    {
        const std::lock_guard lock(m_mutex);
        removed = m_queue.RemovePosted(hWnd, first, last);
    }
    return static_cast<int>(removed.size());
}

bool MessageSystem::SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs)
{
    {
        const std::lock_guard lock(m_mutex);
        if (FindLocked(hWnd) == nullptr) {
            return false;
        }
        // An interval of 0 becomes 10 ms, while 25 stays 25.
        m_timers.Set(hWnd, id, std::max(elapseMs, kMinimumTimerIntervalMs), NowMs());
    }
    // The new timer may be due earlier than the one the event loop is waiting for.
    Wake();
    return true;
}

bool MessageSystem::KillTimer(HWND hWnd, UINT_PTR id)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_timers.Kill(hWnd, id)) {
            return false;
        }
    }
    Wake();
    return true;
}

std::optional<std::int64_t> MessageSystem::NextTimerDue()
{
    const std::lock_guard lock(m_mutex);
    return m_timers.NextDueMs();
}

MessageSystemLoad MessageSystem::Load()
{
    const std::lock_guard lock(m_mutex);
    return {m_windows.size(), m_timers.GetCount(), m_queue.GetCount()};
}

std::size_t MessageSystem::Pump()
{
    std::uint64_t limit = 0;
    std::int64_t nowMs = 0;
    std::vector<TimerTable::Key> dueTimers;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_uiThread) {
            m_uiThread = std::this_thread::get_id();
        }
        // Limit and due timers are fixed together before anything is delivered. If the next number
        // is 7, messages up to 6 go out now; one posted by a handler gets 7 and waits, which keeps
        // a handler that reposts from trapping the pump.
        limit = m_nextSequence;
        nowMs = NowMs();
        dueTimers = m_timers.DueAt(nowMs);
    }
    // Messages go first, so a handler can still kill a timer that was already found due.
    const std::size_t messages = DeliverQueued(limit);
    return messages + DeliverTimers(dueTimers, nowMs);
}

std::size_t MessageSystem::PumpPosted()
{
    std::uint64_t limit = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_uiThread) {
            m_uiThread = std::this_thread::get_id();
        }
        limit = m_nextSequence;
    }
    return DeliverQueued(limit);
}

// Pops one message at a time, so a nested pump (a modal loop inside a handler) continues in
// order, and so messages removed or windows unregistered by a handler are never delivered.
std::size_t MessageSystem::DeliverQueued(std::uint64_t limit)
{
    std::size_t delivered = 0;
    for (;;) {
        // Lives outside the locked block, so a message and its payload are destroyed without the
        // lock at the end of each round.
        std::optional<QueuedMessage> message;
        IMessageTarget* target = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            // Tested before every pop, so a hold set by a handler stops the rest of this pump, and
            // the messages behind it keep their place.
            if (m_held) {
                return delivered;
            }
            // A nested pump has a later limit and may have emptied the queue past this one; the
            // outer loop then finds nothing below its own limit and ends.
            message = m_queue.PopFrontBefore(limit);
            if (!message) {
                return delivered;
            }
            target = FindLocked(message->Window());
        }
        if (target != nullptr) {
            message->Deliver(*target);
            ++delivered;
        }
    }
}

std::size_t MessageSystem::DeliverTimers(const std::vector<TimerTable::Key>& due, std::int64_t nowMs)
{
    std::size_t delivered = 0;
    for (const TimerTable::Key& key : due) {
        IMessageTarget* target = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            if (m_held) {
                return delivered;
            }
            target = FindLocked(key.first);
            // The list dates from the start of the pump. An earlier handler may have unregistered
            // the window or changed the timer since, so both are checked again before the call.
            if (target == nullptr || !m_timers.Fire(key, nowMs)) {
                continue;
            }
        }
        target->HandleMessage(WM_TIMER, key.second, 0);
        ++delivered;
    }
    return delivered;
}

void MessageSystem::HoldDelivery(bool held)
{
    {
        const std::lock_guard lock(m_mutex);
        // Repeating the current state changes nothing and wakes nobody. Holds are not counted: one
        // release ends them however often the hold was requested.
        if (m_held == held) {
            return;
        }
        m_held = held;
    }
    if (!held) {
        Wake();
    }
}

void MessageSystem::BindUiThread()
{
    const std::lock_guard lock(m_mutex);
    // Replaces an earlier binding, whereas a pump binds its thread only when none is set.
    m_uiThread = std::this_thread::get_id();
}

bool MessageSystem::IsUiThread()
{
    const std::lock_guard lock(m_mutex);
    // An empty binding equals no thread id, so this is false on every thread until one is bound.
    return m_uiThread == std::this_thread::get_id();
}

void MessageSystem::SetWakeHandler(std::function<void()> handler)
{
    // An empty function is stored as a null pointer, so Wake has only the pointer to test.
    auto shared = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
    const std::lock_guard lock(m_mutex);
    m_wakeHandler = std::move(shared);
}

void MessageSystem::Wake()
{
    std::shared_ptr<const std::function<void()>> handler;
    {
        const std::lock_guard lock(m_mutex);
        // Copying under the lock and calling outside it lets the handler call back into the
        // system, and keeps it alive if another thread replaces it meanwhile.
        handler = m_wakeHandler;
    }
    if (handler) {
        (*handler)();
    }
}

void MessageSystem::Reset()
{
    std::vector<QueuedMessage> dropped;
    std::shared_ptr<const std::function<void()>> oldHandler;
    // Declared after the two locals above, so it is destroyed before them: the lock is released
    // first, then the messages and the old handler are freed. The sequence and handle counters run
    // on.
    const std::lock_guard lock(m_mutex);
    dropped = m_queue.RemoveAll();
    m_windows.clear();
    m_timers.Clear();
    m_uiThread.reset();
    m_held = false;
    oldHandler = std::exchange(m_wakeHandler, nullptr);
}

} // namespace

HWND RegisterWindow(IMessageTarget* target)
{
    return System().Register(target);
}

void UnregisterWindow(HWND hWnd)
{
    System().Unregister(hWnd);
}

int RemovePendingMessages(HWND hWnd, UINT first, UINT last)
{
    return System().RemovePending(hWnd, first, last);
}

std::size_t PumpMessages()
{
    return System().Pump();
}

std::size_t PumpPostedMessages()
{
    return System().PumpPosted();
}

void HoldDelivery(bool held)
{
    System().HoldDelivery(held);
}

void BindUiThread()
{
    System().BindUiThread();
}

bool IsUiThread()
{
    return System().IsUiThread();
}

void SetWakeHandler(std::function<void()> handler)
{
    System().SetWakeHandler(std::move(handler));
}

std::optional<std::int64_t> NextTimerDueMs()
{
    return System().NextTimerDue();
}

MessageSystemLoad GetMessageSystemLoad()
{
    return System().Load();
}

void ResetMessageSystemForTesting()
{
    System().Reset();
}

namespace detail {

BOOL PostWithPayload(HWND hWnd, UINT msg, WPARAM wParam, void* payload, PayloadDeleter deleter)
{
    // The payload is wrapped before Post looks up the window, so an unknown handle frees it too.
    // Its address also travels as lParam, where the handler picks it up.
    return System().Post(hWnd, msg, wParam, reinterpret_cast<LPARAM>(payload), MessagePayload(payload, deleter))
               ? TRUE
               : FALSE;
}

} // namespace detail
} // namespace pxr9::core

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The empty payload means that lParam is passed on as a plain value and nothing is freed for
    // it.
    return pxr9::core::System().Post(hWnd, msg, wParam, lParam, {}) ? TRUE : FALSE;
}

BOOL PostCoalescedMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return pxr9::core::System().PostCoalesced(hWnd, msg, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return pxr9::core::System().Send(hWnd, msg, wParam, lParam);
}

BOOL IsWindow(HWND hWnd)
{
    return pxr9::core::System().IsRegistered(hWnd) ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, void* /*unused*/)
{
    return pxr9::core::System().SetTimer(hWnd, id, elapseMs) ? id : 0;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    return pxr9::core::System().KillTimer(hWnd, id) ? TRUE : FALSE;
}
