#include "marketdata/HeldCodes.h"

namespace pxr9::marketdata {

void HeldCodes::Add(int codeId)
{
    const std::size_t bit = BitOf(codeId);
    m_bits[bit / kBitsPerWord].fetch_or(std::uint64_t{1} << (bit % kBitsPerWord), std::memory_order_release);
}

void HeldCodes::Assign(const std::vector<int>& codeIds)
{
    std::array<std::uint64_t, kWords> bits{};
    for (const int codeId : codeIds) {
        const std::size_t bit = BitOf(codeId);
        bits[bit / kBitsPerWord] |= std::uint64_t{1} << (bit % kBitsPerWord);
    }
    // Word by word: a code held before and after keeps its bit set throughout.
    for (std::size_t word = 0; word < kWords; ++word)
        m_bits[word].store(bits[word], std::memory_order_release);
}

} // namespace pxr9::marketdata
