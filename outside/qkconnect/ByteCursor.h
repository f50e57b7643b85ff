#pragma once
// A read position in a byte span that never reads past its end.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxr9::qkconnect {

class ByteCursor final
{
public:
    ByteCursor() = default;
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The next count bytes, or false (and nothing taken) when fewer remain.
    bool Take(std::size_t count, std::span<const std::uint8_t>& out)
    {
        if (count > Remaining())
            return false;
        out = m_bytes.subspan(m_position, count);
        m_position += count;
        return true;
    }
    [[nodiscard]] std::size_t Remaining() const { return m_bytes.size() - m_position; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace pxr9::qkconnect
