#pragma once
// The vocabulary of the formula language, shared by every compilation of the process: the name
// table (keyword -> token id, matched exactly against the lower-cased text), the argument count of
// every function, and the character classes of the tokeniser. Built once on first use and never
// changed, except that RegisterExtFunctions enters the extension "sin2".

#include <string_view>

namespace pxr9::formula {

enum class CharClass
{
    Brace = 1,       // "{", "}": comment brackets
    Separator = 2,   // space, tab, carriage return, line feed
    Number = 3,      // "0" .. "9", "."
    Name = 4,        // letters, "_", "#", "$", "@" and every character not listed elsewhere
    Operator = 5,    // + - * / > < = ! : ( ) ,
    DoubleQuote = 6, // formula reference delimiter
    SingleQuote = 7, // text delimiter
};

[[nodiscard]] CharClass ClassOfCharacter(wchar_t ch);

// The id of a keyword, or 0 when the name is not in the table.
[[nodiscard]] int FindKeyword(std::wstring_view name);

// The argument count of a function id (built-in or extended), or -1 for any other id.
[[nodiscard]] int ArgumentCountOf(int id);

[[nodiscard]] bool IsFunctionId(int id);
[[nodiscard]] bool IsExtFunctionId(int id);

} // namespace pxr9::formula

// Enters the extension "sin2" (id 8466, one argument) into the vocabulary; repeating it changes
// nothing. Called after every construction of a computing evaluator.
void RegisterExtFunctions();
