/*
 * Parks results in a fixed array and names each by a token id: Add fills the lowest free place,
 * Take empties it so that the id can be given out again, and ReleaseAll clears whatever was not
 * taken.
 */
#include "formula/TemporaryTable.h"

#include "formula/FormulaTokenId.h"

namespace pxr9::formula {

int TemporaryTable::Add(std::unique_ptr<SeriesSlot> slot)
{
    for (int index = 0; index < kMaxTemporaries; ++index) {
        if (!m_slots[static_cast<std::size_t>(index)]) {
            m_slots[static_cast<std::size_t>(index)] = std::move(slot);
            return FormulaTokenId::kFirstTemporary + index;
        }
    }
    return 0;
}

bool TemporaryTable::IsTemporaryId(int id)
{
    return id >= FormulaTokenId::kFirstTemporary && id < FormulaTokenId::kFirstTemporary + kMaxTemporaries;
}

std::unique_ptr<SeriesSlot> TemporaryTable::Take(int id)
{
    if (!IsTemporaryId(id)) {
        return nullptr;
    }
    // Moving out leaves a null pointer, which is how Add recognises a free place.
    return std::move(m_slots[static_cast<std::size_t>(id - FormulaTokenId::kFirstTemporary)]);
}

void TemporaryTable::ReleaseAll(BufferPool& pool)
{
    for (std::unique_ptr<SeriesSlot>& slot : m_slots) {
        if (slot) {
            // The buffer goes back first, because reset destroys the slot that hands it over.
            slot->ReleaseBuffer(pool);
            slot.reset();
        }
    }
}

} // namespace pxr9::formula
