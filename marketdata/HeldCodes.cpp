#include "marketdata/HeldCodes.h"

namespace pxr9::marketdata {
namespace {

constexpr std::size_t kBitsPerWord = 64;

// The bit of a code: code ids are dense in places (0x10000 + n), so they are mixed first.
std::size_t BitOf(int codeId)
{
    const std::uint32_t mixed = static_cast<std::uint32_t>(codeId) * 0x9E3779B1u;
    return mixed >> 20; // 12 bits
}

} // namespace

bool HeldCodes::MayHold(int codeId) const
{
    const std::size_t bit = BitOf(codeId);
    return (m_bits[bit / kBitsPerWord].load(std::memory_order_acquire) >> (bit % kBitsPerWord) & 1u) != 0;
}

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
