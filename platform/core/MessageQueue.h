#pragma once
// The FIFO of messages waiting for the UI thread. Not thread-safe: the message system locks it.
// Removed messages are returned rather than destroyed, so the caller can free their payloads after
// it has released its lock.

#include "platform/core/QueuedMessage.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

namespace pxr9::core::detail {

class MessageQueue final
{
public:
    void Push(QueuedMessage message);
    // Queues the message as coalescing with equal ones, unless an equal coalescing message already
    // waits; false (the message left out) in that case.
    bool PushCoalesced(QueuedMessage message);
    // The oldest message, when its sequence number is below `limit`.
    std::optional<QueuedMessage> PopFrontBefore(std::uint64_t limit);
    // The window's posted (not sent) messages with a number in [first, last].
    std::vector<QueuedMessage> RemovePosted(HWND hWnd, UINT first, UINT last);
    // Every message for the window.
    std::vector<QueuedMessage> RemoveWindow(HWND hWnd);
    std::vector<QueuedMessage> RemoveAll();
    [[nodiscard]] std::size_t GetCount() const { return m_messages.size(); }

private:
    template <class Predicate>
    std::vector<QueuedMessage> RemoveIf(Predicate matches);

    void ForgetCoalescing(const QueuedMessage& message);

    std::deque<QueuedMessage> m_messages;
    std::unordered_set<MessageKey, MessageKeyHash> m_waitingCoalesced; // keys of coalescing messages queued
};

} // namespace pxr9::core::detail
