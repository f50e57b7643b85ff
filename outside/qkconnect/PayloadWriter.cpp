/*
 * Joins the writer's three buffers into one payload, keeping the values of head records apart
 * until the end so that they open the tail however Head() and Tail() calls were mixed.
 */
#include "outside/qkconnect/PayloadWriter.h"

#include "platform/net/LittleEndian.h"

namespace pxr9::qkconnect {

void PayloadWriter::TailBytes(std::span<const std::uint8_t> bytes)
{
    m_tail.insert(m_tail.end(), bytes.begin(), bytes.end());
}

void PayloadWriter::TailBytes(std::string_view bytes)
{
    TailBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> PayloadWriter::Finish() const
{
    std::vector<std::uint8_t> payload;
    const std::size_t tailSize = m_headValues.size() + m_tail.size();
    payload.reserve(m_head.size() + 4 + tailSize);
    payload.insert(payload.end(), m_head.begin(), m_head.end());
    // The length slot counts both parts behind it: 3 bytes of head values and 5 of m_tail store 8.
    payload.resize(payload.size() + 4);
    net::StoreLittleEndian<std::uint32_t>(payload.data() + m_head.size(), static_cast<std::uint32_t>(tailSize));
    payload.insert(payload.end(), m_headValues.begin(), m_headValues.end());
    payload.insert(payload.end(), m_tail.begin(), m_tail.end());
    return payload;
}

} // namespace pxr9::qkconnect
