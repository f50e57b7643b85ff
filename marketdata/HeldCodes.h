#pragma once
// HeldCodes: which codes a store may hold, answered without the store's lock. The feed's threads
// hand every live quote to the minute and K-line stores, which keep only the few codes a chart asked
// for; a quote of any other code is turned away here instead of waiting for the store's lock.
//
// The store changes this set under its own lock, beside its table: Add for a code it enters,
// Assign with its remaining codes after it dropped some. MayHold may be asked from any thread. It
// never says no for a code added (a code added on another thread at the same moment may be missed
// once, as if its quote had come a moment earlier); it may say yes for a code the store does not
// hold, which the store's own look-up then turns away.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace pxr9::marketdata {

class HeldCodes final
{
public:
    HeldCodes() = default;
    HeldCodes(const HeldCodes&) = delete;
    HeldCodes& operator=(const HeldCodes&) = delete;

    // Inline: asked for every live quote, twice.
    [[nodiscard]] bool MayHold(int codeId) const
    {
        const std::size_t bit = BitOf(codeId);
        return (m_bits[bit / kBitsPerWord].load(std::memory_order_acquire) >> (bit % kBitsPerWord) & 1u) != 0;
    }
    void Add(int codeId);
    // The set becomes exactly `codeIds`.
    void Assign(const std::vector<int>& codeIds);
    // The set becomes the keys of `table` (a map keyed by code id).
    template <typename Table>
    void AssignKeysOf(const Table& table)
    {
        std::vector<int> codeIds;
        codeIds.reserve(table.size());
        for (const auto& entry : table)
            codeIds.push_back(entry.first);
        Assign(codeIds);
    }

private:
    static constexpr std::size_t kWords = 64; // 4,096 bits, each standing for the codes hashed to it
    static constexpr std::size_t kBitsPerWord = 64;

    // The bit of a code: code ids are dense in places (0x10000 + n), so they are mixed first.
    [[nodiscard]] static std::size_t BitOf(int codeId)
    {
        const std::uint32_t mixed = static_cast<std::uint32_t>(codeId) * 0x9E3779B1u;
        return mixed >> 20; // 12 bits
    }

    std::array<std::atomic<std::uint64_t>, kWords> m_bits{};
};

} // namespace pxr9::marketdata
