#pragma once
// Turns a checked statement into postfix order: operators and functions come after their operands,
// and the left operand (or first argument) is the first value the evaluator takes off its stack.
// The loosest-binding operator of a range is its root: ":" and ":=", then "or", "and",
// comparisons, "+" "-", "*" "/"; operators of one class group from the left; a call is one operand.

#include "formula/FormulaSymbols.h"

#include <vector>

namespace pxr9::formula {

class PostfixConverter
{
public:
    explicit PostfixConverter(const std::vector<FormulaToken>& tokens) : m_tokens(tokens) {}

    // The statement's postfix token ids.
    [[nodiscard]] std::vector<int> Convert();

private:
    void ConvertRange(int first, int last);
    void ConvertPart(int first, int last);
    void ConvertCall(int root, int last);
    [[nodiscard]] int FindRoot(int first, int last) const;
    [[nodiscard]] int MatchingBracket(int open, int last) const;

    const std::vector<FormulaToken>& m_tokens;
    std::vector<int> m_emitted; // in emission order; the postfix list is its reverse
};

} // namespace pxr9::formula
