#pragma once
// Reading and writing little-endian integers at unaligned positions of a byte buffer.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pxr9::net {

static_assert(std::endian::native == std::endian::little, "the wire records are laid out for little-endian hosts");

template <typename T>
[[nodiscard]] T LoadLittleEndian(const std::uint8_t* bytes)
{
    static_assert(std::is_integral_v<T>);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename T>
void StoreLittleEndian(std::uint8_t* bytes, T value)
{
    static_assert(std::is_integral_v<T>);
    std::memcpy(bytes, &value, sizeof value);
}

} // namespace pxr9::net
