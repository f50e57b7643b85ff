/*
 * Hands a queued message to its target and sees that a waiting sender gets one answer. A non-null
 * m_sender means the answer is still owed: Deliver gives the handler's result, the destructor
 * gives 0.
 */
#include "platform/core/QueuedMessage.h"

#include <functional>
#include <utility>

namespace pxr9::core::detail {

std::size_t MessageKeyHash::operator()(const MessageKey& key) const noexcept
{
    std::size_t hash = std::hash<HWND>{}(key.hWnd);
    const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
    mix(key.msg);
    mix(static_cast<std::size_t>(key.wParam));
    mix(static_cast<std::size_t>(key.lParam));
    return hash;
}

QueuedMessage::QueuedMessage(std::uint64_t sequence, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam,
                             MessagePayload payload, std::shared_ptr<PendingSend> sender)
    : m_sequence(sequence), m_hWnd(hWnd), m_msg(msg), m_wParam(wParam), m_lParam(lParam), m_payload(std::move(payload)),
      m_sender(std::move(sender))
{
}

QueuedMessage::~QueuedMessage()
{
    if (m_sender) {
        m_sender->Complete(0);
    }
}

void QueuedMessage::Deliver(IMessageTarget& target)
{
    // Only posted messages can be eaten here; a sent one goes straight to its handler.
    if (!m_sender && target.PreTranslatePosted(m_msg, m_wParam, m_lParam)) {
        return;
    }
    m_payload.HandOver();
    const LRESULT result = target.HandleMessage(m_msg, m_wParam, m_lParam);
    if (m_sender) {
        // Emptying m_sender before Complete keeps the destructor from answering again with 0.
        std::exchange(m_sender, nullptr)->Complete(result);
    }
}

} // namespace pxr9::core::detail
