/*
 * Replays the postfix list on a stack of value keys instead of values, so that repeated calls show
 * up as repeated keys. A call's key is built from its operation and its operands' keys, which
 * makes equality carry up through nested calls. A second pass then hands a slot to each key seen
 * at least twice, numbered by first occurrence.
 */
#include "formula/SharedSubexpressions.h"

#include "formula/BuiltinFunctions.h"
#include "formula/FormulaSymbols.h"
#include "formula/FormulaTokenId.h"
#include "formula/FormulaVocabulary.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace pxr9::formula {

namespace Id = FormulaTokenId;

namespace {

// Keys name values: equal keys, equal values. Interned keys count from 0; keys of values that are
// never shared (results of extended functions) count down from -1.
class ValueKeys
{
public:
    int Intern(std::vector<int> parts)
    {
        // The size is read before the insertion, so a new list gets the next number from 0; a
        // known list keeps the number it has.
        const auto [found, added] = m_keys.emplace(std::move(parts), static_cast<int>(m_keys.size()));
        return found->second;
    }
    // A call that takes such a result gets a new key as well, so it is not shared either.
    int Unique() { return --m_lastUnique; }

private:
    std::map<std::vector<int>, int> m_keys;
    int m_lastUnique = 0;
};

// These markers open a key's parts and keep operands, missing operands and constants apart.
constexpr int kLeafPart = -1;
constexpr int kEmptyPart = -2;
constexpr int kConstantPart = -3;

// A constant or parameter is known by its value, so equal literals written twice are one value.
std::vector<int> LeafParts(int id, int assignments, const FormulaSymbols& symbols)
{
    double value = 0.0;
    if (id >= Id::kFirstDecimal && id < Id::kFirstDecimal + symbols.DecimalCount()) {
        value = symbols.Decimal(id - Id::kFirstDecimal);
    } else if (id >= Id::kFirstInteger && id < Id::kFirstInteger + symbols.IntegerCount()) {
        value = symbols.Integer(id - Id::kFirstInteger);
    } else {
        // The assignment count separates reads of a variable before and after it is assigned.
        return {kLeafPart, id, assignments};
    }
    // The exact bits are compared, so integer 2 and decimal 2.0 share a key while 0.0 and -0.0 do
    // not.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return {kConstantPart, static_cast<int>(bits >> 32), static_cast<int>(bits & 0xFFFFFFFFu)};
}

} // namespace

SharedSubexpressions::SharedSubexpressions(const std::vector<int>& postfix, const FormulaSymbols& symbols)
    : m_slots(postfix.size(), -1)
{
    ValueKeys keys;
    std::unordered_map<int, int> assignments; // variable or output id -> times assigned so far
    struct Entry
    {
        int key;
        int leafId; // the operand id when the entry is an operand, else 0
    };
    std::vector<Entry> stack;
    std::vector<int> callKeys(postfix.size(), -1);
    std::unordered_map<int, int> occurrences;

    const auto pop = [&stack, &keys]() {
        if (stack.empty()) {
            // Missing operands all share one key instead of stopping the replay.
            return Entry{keys.Intern({kEmptyPart}), 0};
        }
        const Entry entry = stack.back();
        stack.pop_back();
        return entry;
    };

    for (std::size_t position = 0; position < postfix.size(); ++position) {
        const int id = postfix[position];
        if (id >= Id::kZeroOperand) {
            stack.push_back({keys.Intern(LeafParts(id, assignments[id], symbols)), id});
        } else if (IsExtFunctionId(id)) {
            // Limiting the count to the stack's depth keeps the resize below from going under
            // zero.
            const int count = std::min(std::max(ArgumentCountOf(id), 0), static_cast<int>(stack.size()));
            stack.resize(stack.size() - static_cast<std::size_t>(count));
            stack.push_back({keys.Unique(), 0});
        } else if (id == Id::kOutputAssign || id == Id::kVariableAssign) {
            // The target is the left operand and so comes off first; the assigned value follows,
            // and nothing is pushed back.
            const Entry target = pop();
            pop();
            if (target.leafId != 0) {
                ++assignments[target.leafId];
            }
        } else if (const BuiltinEntry* entry = FindBuiltin(id)) {
            std::vector<int> parts = {id};
            for (int argument = 0; argument < entry->argumentCount; ++argument) {
                // Operand order is part of the key, so A-B and B-A differ, and so do A+B and B+A.
                parts.push_back(pop().key);
            }
            const int key = keys.Intern(std::move(parts));
            callKeys[position] = key;
            ++occurrences[key];
            stack.push_back({key, 0});
        } else {
            // Later positions keep key -1 and get no slot, while repeats found before this step
            // still count.
            break; // the run stops at this step
        }
    }

    // Slots need a pass of their own because the first occurrence must have one too, and a repeat
    // is known only after counting. A key at positions 3 and 9 gives both the same slot.
    std::unordered_map<int, int> slotOfKey;
    for (std::size_t position = 0; position < postfix.size(); ++position) {
        const int key = callKeys[position];
        if (key < 0 || occurrences[key] < 2) {
            continue;
        }
        const auto [found, added] = slotOfKey.emplace(key, m_slotCount);
        if (added) {
            ++m_slotCount;
        }
        m_slots[position] = found->second;
    }
}

} // namespace pxr9::formula
