/*
 * Splits one statement into token ids in a single pass from left to right. Tokenize picks a reader
 * by the class of the current character, and the reader moves the shared cursor past what it used.
 * A reader returns kOk or the index at fault, which ends the pass at once; tokens already appended
 * stay in the vector. The previous token matters twice: it decides whether a plus or minus is a
 * sign, and whether a colon has something to assign to. Names are looked up before they may
 * declare anything, so a declaration has to be read before its uses.
 */
#include "formula/StatementTokenizer.h"

#include "formula/FormulaMath.h"
#include "formula/FormulaTexts.h"
#include "formula/FormulaTokenId.h"
#include "formula/FormulaVocabulary.h"

#include <charconv>
#include <string>

namespace pxr9::formula {

namespace Id = FormulaTokenId;

// The statement being read, the read position and where the tokens go.
struct StatementTokenizer::Cursor
{
    std::wstring_view text;
    // Added to an index only in Emit: token positions include it, while the index returned on an
    // error does not.
    int start;
    int index = 0;
    std::vector<FormulaToken>& tokens;
    int& errorText;
    std::size_t firstToken; // tokens of earlier statements stay untouched

    [[nodiscard]] int Length() const { return static_cast<int>(text.size()); }
    [[nodiscard]] bool AtStatementStart() const { return tokens.size() == firstToken; }
    // The 0 at a statement's start keeps the last token of an earlier statement from being taken
    // for a left operand or an assignment target.
    [[nodiscard]] int PreviousId() const { return AtStatementStart() ? 0 : tokens.back().id; }
    // Returns the index it was given, so that a reader can store the text id and leave in one
    // return statement.
    int Fail(int textId, int at)
    {
        errorText = textId;
        return at;
    }
};

namespace {

// No index is negative, so one int can carry either success or the place of the error.
constexpr int kOk = -1;

// Works on a narrow copy because from_chars takes char; it ignores the locale, so the decimal
// point is a full stop everywhere. The cast keeps one byte per character and relies on the caller
// passing number characters only. The value stays 0.0 when nothing can be read.
double ParseNumber(std::wstring_view digits)
{
    std::string narrow;
    narrow.reserve(digits.size());
    for (const wchar_t ch : digits) {
        narrow.push_back(static_cast<char>(ch));
    }
    double value = 0.0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

// A range test: the ids from kFirstOperator to kLastComparison must stay consecutive, with no
// other operator placed among them.
bool IsComparisonOrAssignment(int id)
{
    return id >= Id::kFirstOperator && id <= Id::kLastComparison;
}

} // namespace

int StatementTokenizer::Tokenize(std::wstring_view statement, int statementStart, std::vector<FormulaToken>& tokens,
                                 int& errorText)
{
    Cursor cursor{statement, statementStart, 0, tokens, errorText, tokens.size()};
    // The loop ends because a reader that returns kOk has moved the index by at least one
    // character; a new reader must do the same.
    while (cursor.index < cursor.Length()) {
        const wchar_t ch = statement[static_cast<std::size_t>(cursor.index)];
        int result = kOk;
        switch (ClassOfCharacter(ch)) {
        case CharClass::Separator:
            ++cursor.index;
            break;
        case CharClass::Number:
            result = ReadNumber(cursor);
            break;
        case CharClass::Name:
            result = ReadName(cursor);
            break;
        case CharClass::Operator:
            result = (ch == L'+' || ch == L'-') ? ReadSign(cursor) : ReadOperator(cursor);
            break;
        case CharClass::DoubleQuote:
            result = ReadQuoted(cursor, L'"');
            break;
        case CharClass::SingleQuote:
            result = ReadQuoted(cursor, L'\'');
            break;
        // Braces are refused here and inside quotes alike, so a statement has to arrive with none
        // left in it.
        case CharClass::Brace:
            result = cursor.Fail(FormulaText::kSyntax, cursor.index);
            break;
        }
        if (result != kOk) {
            return result;
        }
    }
    return kOk;
}

int StatementTokenizer::Emit(Cursor& cursor, int id, int index)
{
    // Counted from firstToken, so earlier statements use up none of the limit. With 1999 tokens
    // one more fits; with 2000 the next is refused at its own index.
    if (static_cast<int>(cursor.tokens.size() - cursor.firstToken) >= kMaxTokens) {
        return cursor.Fail(FormulaText::kSyntax, index);
    }
    cursor.tokens.push_back({id, cursor.start + index});
    return kOk;
}

int StatementTokenizer::ReadNumber(Cursor& cursor)
{
    const int first = cursor.index;
    while (cursor.index < cursor.Length() &&
           ClassOfCharacter(cursor.text[static_cast<std::size_t>(cursor.index)]) == CharClass::Number) {
        ++cursor.index;
    }
    if (cursor.index - first > kMaxNumberLength) {
        return cursor.Fail(FormulaText::kSyntax, first);
    }
    const std::wstring_view digits =
        cursor.text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(cursor.index - first));
    const double value = ParseNumber(digits);
    // The point alone chooses the table: "2.0" is stored as a decimal in float precision, "2" as
    // an integer. An id of 0 from either table means the constant was not stored, and the error
    // points at the first digit because the cursor is already past the number.
    if (digits.find(L'.') != std::wstring_view::npos) {
        const int id = m_symbols.AddDecimal(static_cast<float>(value));
        return id == 0 ? cursor.Fail(FormulaText::kTooManyDecimals, first) : Emit(cursor, id, first);
    }
    // Integers are parsed as double too, since a literal of up to 19 digits can be far larger than
    // an int.
    const int id = m_symbols.AddInteger(detail::TruncateToInt32(value));
    return id == 0 ? cursor.Fail(FormulaText::kTooManyIntegers, first) : Emit(cursor, id, first);
}

// Tries the name in a fixed order: keyword, local symbol, new declaration, custom colour, and last
// the unknown-name error. Digits may follow the first character, so "ma5" is read as one name.
int StatementTokenizer::ReadName(Cursor& cursor)
{
    const int first = cursor.index;
    while (cursor.index < cursor.Length()) {
        const CharClass cls = ClassOfCharacter(cursor.text[static_cast<std::size_t>(cursor.index)]);
        if (cls != CharClass::Number && cls != CharClass::Name) {
            break;
        }
        ++cursor.index;
    }
    const std::wstring name(
        cursor.text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(cursor.index - first)));
    // Looks past separators for a colon without moving cursor.index, so the main loop still reads
    // those separators and then the colon itself.
    int next = cursor.index;
    while (next < cursor.Length() &&
           ClassOfCharacter(cursor.text[static_cast<std::size_t>(next)]) == CharClass::Separator) {
        ++next;
    }
    const bool colonFollows = next < cursor.Length() && cursor.text[static_cast<std::size_t>(next)] == L':';
    // Only the first name of a statement can declare; later on, an unknown name before a colon
    // gets no such chance.
    const bool declares = cursor.AtStatementStart() && colonFollows;

    // Keywords come first, so a local symbol can't take over a keyword's name.
    int id = FindKeyword(name);
    if (id == 0) {
        id = m_symbols.FindLocal(name);
    }
    if (id != 0) {
        // Ids below kFirstVariable are emitted even when a colon follows; the colon's reader then
        // judges them through CheckAssignmentTarget.
        if (declares && id >= Id::kFirstVariable) {
            return cursor.Fail(FormulaText::kDeclaredTwice, first);
        }
        return Emit(cursor, id, first);
    }
    if (declares) {
        if (static_cast<int>(name.size()) > kMaxDeclaredNameLength) {
            return cursor.Fail(FormulaText::kNameTooLong, first);
        }
        // In "x:" the colon is at index 1 of length 2. Without this check the look at next + 1
        // below would read past the end of the text.
        if (next == cursor.Length() - 1) {
            return cursor.Fail(FormulaText::kColonAtEnd, next);
        }
        // "x:=c" declares a variable and "x:c" an output line; the equals sign must touch the
        // colon. The colon is not consumed here: ReadOperator meets it next and finds the new id
        // as the previous token.
        if (cursor.text[static_cast<std::size_t>(next) + 1] == L'=') {
            id = m_symbols.DeclareVariable(CString(name));
            return id == 0 ? cursor.Fail(FormulaText::kTooManyVariables, first) : Emit(cursor, id, first);
        }
        id = m_symbols.DeclareOutput(CString(name));
        return id == 0 ? cursor.Fail(FormulaText::kTooManyOutputs, first) : Emit(cursor, id, first);
    }
    constexpr std::wstring_view kColourPrefix = L"color";
    constexpr std::size_t kCustomColourLength = 11;
    // The prefix has five characters, so exactly six remain, and only those go to the table:
    // "color0080FF" passes on "0080FF".
    if (name.size() == kCustomColourLength && name.starts_with(kColourPrefix)) {
        id = m_symbols.AddCustomColour(CString(name.substr(kColourPrefix.size())));
        return id == 0 ? cursor.Fail(FormulaText::kSyntax, first) : Emit(cursor, id, first);
    }
    return cursor.Fail(FormulaText::kUnknownName, first);
}

// An assignment operator needs a declared target of its kind right before it.
int StatementTokenizer::CheckAssignmentTarget(Cursor& cursor, int firstId, int count)
{
    // Runs before the operator is emitted, so the last token is still the word to its left. The
    // count is the number declared so far, including a name ReadName has just added: with two
    // variables, firstId and firstId + 1 are accepted.
    const int previous = cursor.PreviousId();
    if (previous >= firstId && previous < firstId + count) {
        return kOk;
    }
    if (previous >= Id::kFirstBuiltinWord && previous <= Id::kLastBuiltinWord) {
        return cursor.Fail(FormulaText::kAssignToBuiltin, cursor.index);
    }
    return cursor.Fail(FormulaText::kAssignWithoutTarget, cursor.index);
}

int StatementTokenizer::ReadOperator(Cursor& cursor)
{
    const int at = cursor.index;
    const wchar_t ch = cursor.text[static_cast<std::size_t>(at)];
    // These five characters can begin a two-character operator, so they need a look at the next
    // one; the others are complete by themselves.
    const bool mayPair = ch == L'!' || ch == L':' || ch == L'<' || ch == L'=' || ch == L'>';
    if (!mayPair) {
        ++cursor.index;
        return Emit(cursor, FindKeyword(std::wstring_view(&ch, 1)), at);
    }
    // An operator such as the one in "c>" has no right operand, and stopping here also keeps the
    // read of at + 1 inside the text.
    if (at == cursor.Length() - 1) {
        return cursor.Fail(FormulaText::kOperatorAtEnd, at);
    }
    const wchar_t next = cursor.text[static_cast<std::size_t>(at) + 1];
    if (next == L'=') {
        if (ch == L'=') {
            return cursor.Fail(FormulaText::kInvalidOperatorPair, at);
        }
        // The target is checked before the cursor moves, so an error still points at the colon.
        if (ch == L':') {
            const int check = CheckAssignmentTarget(cursor, Id::kFirstVariable, m_symbols.VariableCount());
            if (check != kOk) {
                return check;
            }
        }
        cursor.index += 2;
        return Emit(cursor, FindKeyword(cursor.text.substr(static_cast<std::size_t>(at), 2)), at);
    }
    if (next == L'<' || next == L'>') {
        // "<>" and "><" give the same token. Other pairs ending in an angle bracket, such as "=>"
        // or "<<", are refused.
        if ((ch == L'<' && next == L'>') || (ch == L'>' && next == L'<')) {
            cursor.index += 2;
            return Emit(cursor, Id::kNotEqual, at);
        }
        return cursor.Fail(FormulaText::kInvalidOperatorPair, at);
    }
    if (ch == L'!') {
        return cursor.Fail(FormulaText::kOperatorAtEnd, at);
    }
    // A colon without "=" assigns to an output line, so the ids accepted before it are the
    // outputs, not the variables.
    if (ch == L':') {
        const int check = CheckAssignmentTarget(cursor, Id::kFirstOutput, m_symbols.OutputCount());
        if (check != kOk) {
            return check;
        }
    }
    ++cursor.index;
    return Emit(cursor, FindKeyword(std::wstring_view(&ch, 1)), at);
}

// "+" and "-": a sign at the start, after "(", "," or an operator of classes 1 to 4 gets a zero
// operand before it; "-" right after "*" or "/" turns that operator into "*-" or "/-".
int StatementTokenizer::ReadSign(Cursor& cursor)
{
    const int at = cursor.index;
    const bool minus = cursor.text[static_cast<std::size_t>(at)] == L'-';
    const int sign = minus ? Id::kMinus : Id::kPlus;
    ++cursor.index;
    const int previous = cursor.PreviousId();
    if (cursor.AtStatementStart() || previous == Id::kOpenBracket || previous == Id::kComma ||
        IsComparisonOrAssignment(previous)) {
        // "x:-c" becomes x, colon, zero, minus, c, so the minus always has a left operand. Both
        // tokens take the position of the sign, the only character there is to point at.
        const int result = Emit(cursor, Id::kZeroOperand, at);
        return result != kOk ? result : Emit(cursor, sign, at);
    }
    // A zero operand here would turn c*-2 into c*0-2. Instead the operator already emitted is
    // changed in place, and the minus gets no token of its own.
    if (minus && previous == Id::kMultiply) {
        cursor.tokens.back().id = Id::kMultiplyNegated;
        return kOk;
    }
    if (minus && previous == Id::kDivide) {
        cursor.tokens.back().id = Id::kDivideNegated;
        return kOk;
    }
    return Emit(cursor, sign, at);
}

// A formula reference ("...") or a text ('...'): characters up to the closing quote, the other
// quote dropped, braces refused.
int StatementTokenizer::ReadQuoted(Cursor& cursor, wchar_t closing)
{
    const int at = cursor.index;
    const bool isText = closing == L'\'';
    CString content;
    ++cursor.index;
    while (cursor.index < cursor.Length()) {
        const wchar_t ch = cursor.text[static_cast<std::size_t>(cursor.index)];
        if (ch == closing) {
            ++cursor.index;
            const int id = isText ? m_symbols.AddText(content) : m_symbols.AddReference(content);
            return id == 0 ? cursor.Fail(FormulaText::kSyntax, at) : Emit(cursor, id, at);
        }
        const CharClass cls = ClassOfCharacter(ch);
        if (cls == CharClass::Brace) {
            return cursor.Fail(FormulaText::kSyntax, cursor.index);
        }
        // The closing quote was handled above, so a quote seen here is the other kind: 'a"b' is
        // stored as ab.
        if (cls != CharClass::DoubleQuote && cls != CharClass::SingleQuote) {
            content += ch;
        }
        ++cursor.index;
    }
    // Reports the opening quote, not the end of the text where the search gave up.
    return cursor.Fail(isText ? FormulaText::kUnclosedText : FormulaText::kUnclosedReference, at);
}

} // namespace pxr9::formula
