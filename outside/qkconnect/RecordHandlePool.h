#pragma once
// The process-wide store behind RecordHandle: the values of every text or list that a gateway
// record owns, each in a numbered slot. Slot numbers start at 1; 0 stands for the empty value and
// owns nothing, so a zeroed record is a valid record of empty texts. Freed slots are reused.
// Thread-safe: records are filled on the gateway library's thread and read on the UI thread.

#include <cstdint>
#include <mutex>
#include <vector>

namespace pxr9::qkconnect {

template <typename Value>
class RecordHandlePool final
{
public:
    [[nodiscard]] static RecordHandlePool& Instance();

    // A new slot holding the value; 0 for an empty value.
    [[nodiscard]] std::uint32_t Add(Value value);
    // A new slot holding a copy of a slot's value (0 for 0): what copying a record does, in one
    // lock and one copy.
    [[nodiscard]] std::uint32_t Duplicate(std::uint32_t handle);
    // A copy of the value of a slot (empty for 0).
    [[nodiscard]] Value Get(std::uint32_t handle) const;
    // Frees a slot; 0 is ignored.
    void Release(std::uint32_t handle);
    // Slots in use, for tests that check records release what they own.
    [[nodiscard]] std::size_t SlotsInUse() const;

private:
    RecordHandlePool() = default;

    [[nodiscard]] std::uint32_t AddLocked(Value value);
    [[nodiscard]] bool IsLive(std::uint32_t handle) const;

    mutable std::mutex m_mutex;
    std::vector<Value> m_values; // slot n is m_values[n - 1]
    std::vector<bool> m_used;
    std::vector<std::uint32_t> m_freeSlots;
    std::size_t m_inUse = 0;
};

} // namespace pxr9::qkconnect
