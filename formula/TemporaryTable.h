#pragma once
// The evaluation temporaries: results of operations waiting on the operand stack, each named by
// the id 14000 + its slot. A well-formed formula consumes them last in, first out; the table
// holds at most kMaxTemporaries at once.

#include "formula/SeriesSlot.h"

#include <array>
#include <memory>

namespace pxr9::formula {

class TemporaryTable
{
public:
    static constexpr int kMaxTemporaries = 199;

    // Stores the slot and returns its token id; 0 when the table is full.
    [[nodiscard]] int Add(std::unique_ptr<SeriesSlot> slot);
    // Takes the temporary of that id out of the table; null when there is none.
    [[nodiscard]] std::unique_ptr<SeriesSlot> Take(int id);
    [[nodiscard]] static bool IsTemporaryId(int id);
    // Gives every remaining line back to the pool.
    void ReleaseAll(BufferPool& pool);

private:
    std::array<std::unique_ptr<SeriesSlot>, kMaxTemporaries> m_slots;
};

} // namespace pxr9::formula
