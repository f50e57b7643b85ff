/*
 * Keeps waiting messages in arrival order in a deque, beside a set with the keys of the coalescing
 * ones among them. A coalesced push is refused while its key is in the set, and popping or
 * removing a message takes its key out again, so the two stay in step. Callers supply ascending
 * sequence numbers.
 */
#include "platform/core/MessageQueue.h"

#include <utility>

namespace pxr9::core::detail {

void MessageQueue::Push(QueuedMessage message)
{
    m_messages.push_back(std::move(message));
}

bool MessageQueue::PushCoalesced(QueuedMessage message)
{
    if (!m_waitingCoalesced.insert(message.Key()).second) {
        return false;
    }
    message.SetCoalescing(Coalescing::WithEqual);
    m_messages.push_back(std::move(message));
    return true;
}

void MessageQueue::ForgetCoalescing(const QueuedMessage& message)
{
    // Plain messages never entered the set; erasing by their key could drop the entry of an equal
    // coalescing message still queued.
    if (message.CoalescingKind() == Coalescing::WithEqual) {
        m_waitingCoalesced.erase(message.Key());
    }
}

std::optional<QueuedMessage> MessageQueue::PopFrontBefore(std::uint64_t limit)
{
    // Checking the front is enough while sequence numbers ascend: with limit 5, message 4 leaves
    // and message 5 stays.
    if (m_messages.empty() || m_messages.front().Sequence() >= limit) {
        return std::nullopt;
    }
    std::optional<QueuedMessage> front(std::move(m_messages.front()));
    m_messages.pop_front();
    ForgetCoalescing(*front);
    return front;
}

template <class Predicate>
std::vector<QueuedMessage> MessageQueue::RemoveIf(Predicate matches)
{
    std::vector<QueuedMessage> removed;
    std::deque<QueuedMessage> kept;
    for (QueuedMessage& message : m_messages) {
        if (matches(message)) {
            // Runs before the move, while the message still has its key.
            ForgetCoalescing(message);
            removed.push_back(std::move(message));
        } else {
            kept.push_back(std::move(message));
        }
    }
    m_messages = std::move(kept);
    return removed;
}

std::vector<QueuedMessage> MessageQueue::RemovePosted(HWND hWnd, UINT first, UINT last)
{
    return RemoveIf([&](const QueuedMessage& message) {
        return message.Window() == hWnd && !message.IsSent() && message.Msg() >= first && message.Msg() <= last;
    });
}

std::vector<QueuedMessage> MessageQueue::RemoveWindow(HWND hWnd)
{
    return RemoveIf([&](const QueuedMessage& message) { return message.Window() == hWnd; });
}

std::vector<QueuedMessage> MessageQueue::RemoveAll()
{
    return RemoveIf([](const QueuedMessage&) { return true; });
}

} // namespace pxr9::core::detail
