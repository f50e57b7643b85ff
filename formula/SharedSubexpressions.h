#pragma once
// Finds the operator and built-in function calls of a postfix list that compute the same value
// more than once, such as STD(CLOSE,M) in both bands of BOLL or LLV(LOW,N) twice in KDJ's RSV.
// Such a call is computed at its first occurrence and kept; later occurrences take the kept result.
//
// Two calls compute the same value when they apply the same operation to the same operands: the
// same data variables, constants and parameters of equal value, the same local variables or output
// lines in the same state (assigned or not yet), or the same shared results. Extended functions
// are never shared.

#include <cstddef>
#include <vector>

namespace pxr9::formula {

class FormulaSymbols;

class SharedSubexpressions
{
public:
    // Token id of shared result n: kFirstSharedResult + n.
    static constexpr int kFirstSharedResult = 15000;

    SharedSubexpressions(const std::vector<int>& postfix, const FormulaSymbols& symbols);

    // The shared slot of the call at a postfix position; -1 when the call is not repeated.
    [[nodiscard]] int SlotAt(std::size_t position) const { return m_slots[position]; }
    [[nodiscard]] int SlotCount() const { return m_slotCount; }

private:
    std::vector<int> m_slots;
    int m_slotCount = 0;
};

} // namespace pxr9::formula
