#pragma once
// ARRAY_Right_Box: the distribution of an amount over price levels that the distribution
// functions ("deployref", "deploysum", "deploywin") attach to their result series (kind 6).
//
// The box has kSlotCount slots; slot k holds the amount spread over the prices [k, k + 1), so a
// price maps to the slot of its integer part, clamped to the box.

#include <memory>

class ARRAY_Right_Box
{
public:
    static constexpr int kSlotCount = 1024;

    ARRAY_Right_Box() = default;
    virtual ~ARRAY_Right_Box();
    ARRAY_Right_Box(const ARRAY_Right_Box&) = delete;
    ARRAY_Right_Box& operator=(const ARRAY_Right_Box&) = delete;

    // Discards the slots and allocates a fresh, zero-filled set.
    void Reallocate();
    // Frees the slots (the state after construction).
    void Release();
    [[nodiscard]] bool HasSlots() const { return m_slots != nullptr; }
    // The slots, or null when none are allocated.
    [[nodiscard]] const float* Slots() const { return m_slots.get(); }

    // Adds amount / (k + 1) to each of the k + 1 slots from the low price's slot to the high
    // price's slot; allocates the slots first when there are none.
    void Spread(double amount, double lowPrice, double highPrice);

    [[nodiscard]] static int SlotOfPrice(double price);

private:
    std::unique_ptr<float[]> m_slots;
};
