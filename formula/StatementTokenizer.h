#pragma once
// The tokeniser of one statement: turns its characters into token ids, declaring output lines and
// local variables and storing constants, texts, references and custom colours in the formula's
// tables as it meets them.

#include "formula/FormulaSymbols.h"

#include <string_view>
#include <vector>

namespace pxr9::formula {

class StatementTokenizer
{
public:
    // Tokens per statement; one more is refused.
    static constexpr int kMaxTokens = 2000;
    // Characters of one number literal; a longer one is refused.
    static constexpr int kMaxNumberLength = 19;
    // Characters of a declared name; a longer one is refused.
    static constexpr int kMaxDeclaredNameLength = 36;

    explicit StatementTokenizer(FormulaSymbols& symbols) : m_symbols(symbols) {}

    // Appends the statement's tokens (positions are statementStart + index). Returns -1, or the
    // index within the statement of the character at fault, with the error's text id in errorText.
    int Tokenize(std::wstring_view statement, int statementStart, std::vector<FormulaToken>& tokens, int& errorText);

private:
    struct Cursor;

    int ReadNumber(Cursor& cursor);
    int ReadName(Cursor& cursor);
    int ReadOperator(Cursor& cursor);
    int ReadSign(Cursor& cursor);
    int ReadQuoted(Cursor& cursor, wchar_t closing);
    int CheckAssignmentTarget(Cursor& cursor, int firstId, int count);
    int Emit(Cursor& cursor, int id, int index);

    FormulaSymbols& m_symbols;
};

} // namespace pxr9::formula
