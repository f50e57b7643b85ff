// asio recycles handler memory between the files of a program on its io threads: a block taken
// in one file may be handed back in another, so every file must configure asio's allocator alike,
// whatever it included first. Run under AddressSanitizer or valgrind, the crossed hand-backs also
// show the mismatch itself.

#include "AsioFirstUnit.h"

#include <gtest/gtest.h>

#include <asio/detail/memory.hpp>

namespace pxr9::net::testing {
namespace {

constexpr bool kAlignedAllocHere =
#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
    true;
#else
    false;
#endif

TEST(AsioConfig, EveryFileTakesHandlerMemoryFromTheSameAllocator)
{
    EXPECT_EQ(kAlignedAllocHere, AlignedAllocInAsioFirstUnit());
}

TEST(AsioConfig, HandlerMemoryTakenInOneFileIsHandedBackInAnother)
{
    void* first = AllocateInAsioFirstUnit(208);
    ASSERT_NE(nullptr, first);
    asio::aligned_delete(first);
    void* second = asio::aligned_new(ASIO_DEFAULT_ALIGN, 208);
    ASSERT_NE(nullptr, second);
    ReleaseInAsioFirstUnit(second);
}

} // namespace
} // namespace pxr9::net::testing
