#pragma once
// What asio decided in a file that included it before the standard library (AsioFirstUnit.cpp).

#include <cstddef>

namespace pxr9::net::testing {

// Whether asio takes handler memory from std::aligned_alloc there.
[[nodiscard]] bool AlignedAllocInAsioFirstUnit();
// Handler memory taken and handed back the way asio does it there.
[[nodiscard]] void* AllocateInAsioFirstUnit(std::size_t size);
void ReleaseInAsioFirstUnit(void* block);

} // namespace pxr9::net::testing
