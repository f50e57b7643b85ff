#pragma once
// The FIFO of messages waiting for the UI thread. Not thread-safe: the message system locks it.
// Removed messages are returned rather than destroyed, so the caller can free their payloads after
// it has released its lock.

#include "platform/core/QueuedMessage.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace pxr9::core::detail {

class MessageQueue final
{
public:
    void Push(QueuedMessage message);
    // The oldest message, when its sequence number is below `limit`.
    std::optional<QueuedMessage> PopFrontBefore(std::uint64_t limit);
    // The window's posted (not sent) messages with a number in [first, last].
    std::vector<QueuedMessage> RemovePosted(HWND hWnd, UINT first, UINT last);
    // Every message for the window.
    std::vector<QueuedMessage> RemoveWindow(HWND hWnd);
    std::vector<QueuedMessage> RemoveAll();

private:
    template <class Predicate>
    std::vector<QueuedMessage> RemoveIf(Predicate matches);

    std::deque<QueuedMessage> m_messages;
};

} // namespace pxr9::core::detail
