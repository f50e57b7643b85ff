/*
 * Spreads amounts evenly over price slots. The slots are allocated on first use, and repeated
 * spreads add up until Reallocate or Release discards them.
 */
#include "formula/ArrayRightBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

ARRAY_Right_Box::~ARRAY_Right_Box() = default;

void ARRAY_Right_Box::Reallocate()
{
    m_slots = std::make_unique<float[]>(kSlotCount);
}

void ARRAY_Right_Box::Release()
{
    m_slots.reset();
}

int ARRAY_Right_Box::SlotOfPrice(double price)
{
    // The negated test also sends NaN to slot 0, before the cast to int.
    if (!(price > 0.0)) {
        return 0;
    }
    return static_cast<int>(std::min(std::floor(price), static_cast<double>(kSlotCount - 1)));
}

void ARRAY_Right_Box::Spread(double amount, double lowPrice, double highPrice)
{
    if (!m_slots) {
        Reallocate();
    }
    int first = SlotOfPrice(lowPrice);
    int last = SlotOfPrice(highPrice);
    if (first > last) {
        std::swap(first, last);
    }
    // Prices 10.2 and 12.7 cover slots 10 to 12, so an amount of 9 adds 3 to each.
    const double share = amount / static_cast<double>(last - first + 1);
    for (int slot = first; slot <= last; ++slot) {
        m_slots[slot] += static_cast<float>(share);
    }
}
