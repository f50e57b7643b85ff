#pragma once
// One message waiting in the queue: a posted message, possibly with an owned payload, or a message
// sent from another thread whose sender waits for the answer. Dropping it undelivered frees the
// payload and answers a waiting sender with 0.

#include "platform/core/MessagePayload.h"
#include "platform/core/Messages.h"
#include "platform/core/PendingSend.h"

#include <cstdint>
#include <memory>

namespace pxr9::core::detail {

class QueuedMessage final
{
public:
    QueuedMessage(std::uint64_t sequence, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam,
                  MessagePayload payload = {}, std::shared_ptr<PendingSend> sender = {});
    ~QueuedMessage();
    QueuedMessage(QueuedMessage&&) noexcept = default;
    QueuedMessage& operator=(QueuedMessage&&) noexcept = default;
    QueuedMessage(const QueuedMessage&) = delete;
    QueuedMessage& operator=(const QueuedMessage&) = delete;

    // Calls the target, handing over the payload and answering a waiting sender.
    void Deliver(IMessageTarget& target);

    [[nodiscard]] std::uint64_t Sequence() const { return m_sequence; }
    [[nodiscard]] HWND Window() const { return m_hWnd; }
    [[nodiscard]] UINT Msg() const { return m_msg; }
    [[nodiscard]] bool IsSent() const { return m_sender != nullptr; }

private:
    std::uint64_t m_sequence;
    HWND m_hWnd;
    UINT m_msg;
    WPARAM m_wParam;
    LPARAM m_lParam;
    MessagePayload m_payload;
    std::shared_ptr<PendingSend> m_sender;
};

} // namespace pxr9::core::detail
