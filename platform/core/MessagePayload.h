#pragma once
// The owned heap object a posted message carries in its lParam. Until the message is delivered the
// payload belongs to the queue and dies with it, deleted with the deleter of its real type.

#include "platform/core/Messages.h"

#include <utility>

namespace pxr9::core::detail {

class MessagePayload final
{
public:
    MessagePayload() = default;
    MessagePayload(void* data, PayloadDeleter deleter) : m_data(data), m_deleter(deleter) {}
    ~MessagePayload()
    {
        if (m_data != nullptr) {
            m_deleter(m_data);
        }
    }
    MessagePayload(MessagePayload&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_deleter(other.m_deleter)
    {
    }
    MessagePayload& operator=(MessagePayload&& other) noexcept
    {
        MessagePayload taken(std::move(other));
        std::swap(m_data, taken.m_data);
        std::swap(m_deleter, taken.m_deleter);
        return *this;
    }
    MessagePayload(const MessagePayload&) = delete;
    MessagePayload& operator=(const MessagePayload&) = delete;

    // Hands the payload over to the handler that receives it in lParam.
    void HandOver() { m_data = nullptr; }

private:
    void* m_data = nullptr;
    PayloadDeleter m_deleter = nullptr;
};

} // namespace pxr9::core::detail
