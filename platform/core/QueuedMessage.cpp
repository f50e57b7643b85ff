#include "platform/core/QueuedMessage.h"

#include <utility>

namespace pxr9::core::detail {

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
    m_payload.HandOver();
    const LRESULT result = target.HandleMessage(m_msg, m_wParam, m_lParam);
    if (m_sender) {
        std::exchange(m_sender, nullptr)->Complete(result);
    }
}

} // namespace pxr9::core::detail
