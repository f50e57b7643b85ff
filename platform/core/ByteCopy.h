#pragma once
// memcpy for sizes that may be zero: an empty vector's data() may be null, and memcpy with a null
// pointer is undefined even for no bytes. Every copy of a length read from outside goes here.

#include <cstddef>
#include <cstring>

namespace pxr9::core {

inline void CopyBytes(void* to, const void* from, std::size_t size)
{
    if (size > 0)
        std::memcpy(to, from, size);
}

} // namespace pxr9::core
