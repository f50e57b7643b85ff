#pragma once
// One message waiting in the queue: a posted message, possibly with an owned payload, or a message
// sent from another thread whose sender waits for the answer. Dropping it undelivered frees the
// payload and answers a waiting sender with 0.

#include "platform/core/MessagePayload.h"
#include "platform/core/Messages.h"
#include "platform/core/PendingSend.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pxr9::core::detail {

// How a posted message stands to later equal ones (see CoalescedPost.h).
enum class Coalescing
{
    Never,
    WithEqual,
};

// What makes two coalesced messages equal.
struct MessageKey
{
    HWND hWnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;

    friend bool operator==(const MessageKey&, const MessageKey&) = default;
};

struct MessageKeyHash
{
    std::size_t operator()(const MessageKey& key) const noexcept;
};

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

    // Calls the target, handing over the payload and answering a waiting sender; a posted message
    // the target's pre-translation eats is dropped instead (the payload stays with the message).
    void Deliver(IMessageTarget& target);

    [[nodiscard]] std::uint64_t Sequence() const { return m_sequence; }
    [[nodiscard]] HWND Window() const { return m_hWnd; }
    [[nodiscard]] UINT Msg() const { return m_msg; }
    [[nodiscard]] bool IsSent() const { return m_sender != nullptr; }
    [[nodiscard]] MessageKey Key() const { return {m_hWnd, m_msg, m_wParam, m_lParam}; }
    [[nodiscard]] Coalescing CoalescingKind() const { return m_coalescing; }
    void SetCoalescing(Coalescing coalescing) { m_coalescing = coalescing; }

private:
    std::uint64_t m_sequence;
    HWND m_hWnd;
    UINT m_msg;
    WPARAM m_wParam;
    LPARAM m_lParam;
    MessagePayload m_payload;
    std::shared_ptr<PendingSend> m_sender;
    Coalescing m_coalescing = Coalescing::Never;
};

} // namespace pxr9::core::detail
