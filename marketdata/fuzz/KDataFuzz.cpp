// Feeds arbitrary bytes to the reader of the K-line library's bar files: section and bar counts
// are read from the file and must never lead past its end.

#include "marketdata/KDataFiles.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fixed reference: the same input always takes the same path.
    constexpr std::int32_t kReference = 1'700'000'000;
    (void)pxr9::marketdata::KDataHoldsOldBars(std::span(reinterpret_cast<const char*>(data), size), kReference, true,
                                              L"K_fuzz.dat");
    return 0;
}
