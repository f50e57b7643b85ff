#pragma once
// The syntax checks of one tokenised statement: bracket pairs, operands and operators in turn,
// and function calls with their argument counts.

#include "formula/FormulaSymbols.h"

#include <vector>

namespace pxr9::formula {

class StatementChecker
{
public:
    explicit StatementChecker(const std::vector<FormulaToken>& tokens) : m_tokens(tokens) {}

    // True when the statement passes; otherwise the error's text id and the text position of the
    // token at fault are stored.
    [[nodiscard]] bool Check();

    [[nodiscard]] int ErrorText() const { return m_errorText; }
    [[nodiscard]] int ErrorPosition() const { return m_errorPosition; }

private:
    bool CheckBrackets();
    bool CheckOperands();
    bool ScanOperands(std::size_t first, int startDepth);
    bool CheckFunctions();
    // -1 (with the error stored) when an argument is empty.
    [[nodiscard]] int CountArguments(std::size_t openBracket);
    bool Fail(int textId, std::size_t tokenIndex);

    const std::vector<FormulaToken>& m_tokens;
    int m_errorText = 0;
    int m_errorPosition = -1;
};

} // namespace pxr9::formula
