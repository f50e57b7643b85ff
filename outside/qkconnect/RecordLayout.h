#pragma once
// Where the owned texts and lists of a gateway record sit. Every record that travels on the
// gateway connection has a RecordLayout specialisation next to its declaration, listing its
// RecordText and RecordDoubles members by offset in ascending order; the payload codec uses it to
// carry the values (the record's other bytes travel as they are).

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace pxr9::qkconnect {

enum class SlotKind : std::uint8_t
{
    Text,    // RecordText
    Doubles, // RecordDoubles
};

struct RecordSlot
{
    std::uint16_t offset = 0;
    SlotKind kind = SlotKind::Text;
};

template <typename Record>
struct RecordLayout; // specialised per record: static constexpr std::array<RecordSlot, N> kSlots

template <typename Record>
concept WireRecord = requires
{
    {
        RecordLayout<Record>::kSlots.size()
        } -> std::convertible_to<std::size_t>;
};

// A slot list for records without owned values.
inline constexpr std::array<RecordSlot, 0> kNoSlots{};

// A slot list made of the texts at the given offsets.
template <typename... Offsets>
constexpr std::array<RecordSlot, sizeof...(Offsets)> TextSlots(Offsets... offsets)
{
    return {RecordSlot{static_cast<std::uint16_t>(offsets), SlotKind::Text}...};
}

// The slot list of a record that starts `base` bytes into a larger record.
template <std::size_t Count>
constexpr std::array<RecordSlot, Count> ShiftSlots(const std::array<RecordSlot, Count>& slots, std::uint16_t base)
{
    std::array<RecordSlot, Count> shifted{};
    std::transform(slots.begin(), slots.end(), shifted.begin(), [base](RecordSlot slot) {
        return RecordSlot{static_cast<std::uint16_t>(slot.offset + base), slot.kind};
    });
    return shifted;
}

} // namespace pxr9::qkconnect
