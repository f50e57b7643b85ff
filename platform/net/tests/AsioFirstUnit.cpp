// A file whose first include is an asio header, before any header of the standard library: asio
// configures itself here with nothing of libstdc++ seen yet. AsioConfigTest compares it with a
// file that included the standard library first.
#include <asio/detail/memory.hpp>

#include "AsioFirstUnit.h"

namespace pxr9::net::testing {

bool AlignedAllocInAsioFirstUnit()
{
#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
    return true;
#else
    return false;
#endif
}

void* AllocateInAsioFirstUnit(std::size_t size)
{
    return asio::aligned_new(ASIO_DEFAULT_ALIGN, size);
}

void ReleaseInAsioFirstUnit(void* block)
{
    asio::aligned_delete(block);
}

} // namespace pxr9::net::testing
