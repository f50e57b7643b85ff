/*
 * Turns a formula text into one postfix list plus a style per output statement. Compile cuts the
 * comment-free text at semicolons and passes the pieces in order to CompileStatement, which
 * tokenises, optionally records tokens, takes out style words, checks the rest and appends its
 * postfix form. The statements share m_symbols, through which names, parameters and custom colours
 * are looked up. Errors are kept as a text id and a position, and a failing statement ends the
 * loop. Positions count characters of the whole text, so the steps before tokenising keep its
 * length unchanged.
 */
#include "formula/FormulaCompiler.h"

#include "formula/FormulaTexts.h"
#include "formula/FormulaTokenId.h"
#include "formula/PostfixConverter.h"
#include "formula/StatementChecker.h"
#include "formula/StatementTokenizer.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace pxr9::formula {

namespace Id = FormulaTokenId;

namespace {

// Colours of the colour words, as 0x00BBGGRR.
constexpr int kWordColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x0064FF,
                                0xFF00FF, 0x000000, 0xFFFFFF, 0xFF00FF, 0xFFFF00};

constexpr int kBuyCaseKind = 107;
constexpr int kSellCaseKind = 108;

// Output names that would clash with the period words of the language.
constexpr std::wstring_view kPeriodWords[] = {L"hsdata", L"min1", L"min5", L"min15", L"min30",
                                              L"min60",  L"day",  L"week", L"month", L"year"};

bool IsStyleWord(int id)
{
    return id >= Id::kFirstStyleWord && id <= Id::kLastStyleWord;
}

bool IsDistributionFunction(int id)
{
    return id == Id::kDeployRef || id == Id::kDeploySum || id == Id::kDeployWin;
}

// Expects lower-case digits: 'a' is 97, less 87 gives 10. Characters outside 0-9 and a-f yield
// values outside 0 to 15, which CustomColourValue folds back into a byte.
int HexDigitValue(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') ? ch - L'0' : static_cast<int>(ch) - 87;
}

} // namespace

FormulaCompiler::FormulaCompiler(const CString& text, int barCount, CString unnamedOutputName)
    : m_text(BlankComments(text)), m_barCount(barCount), m_unnamedOutputName(std::move(unnamedOutputName))
{
}

// Writes one space per comment character, so the length stays the same and error positions still
// fit the text as typed. Comments do not nest: in "{a{b}c}" the first "}" ends the comment and
// "c}" stays.
CString FormulaCompiler::BlankComments(const CString& text)
{
    std::wstring blanked = text.Str();
    std::size_t open = blanked.find(L'{');
    while (open != std::wstring::npos) {
        const std::size_t close = blanked.find(L'}', open + 1);
        if (close == std::wstring::npos) {
            break;
        }
        std::fill(blanked.begin() + static_cast<std::ptrdiff_t>(open),
                  blanked.begin() + static_cast<std::ptrdiff_t>(close) + 1, L' ');
        open = blanked.find(L'{', close + 1);
    }
    return CString(std::move(blanked));
}

// Changes characters one for one, so positions stay valid. Codes above 0x7F go through towlower
// and therefore depend on the C locale in force.
CString FormulaCompiler::LowerCased(const CString& text)
{
    std::wstring lower = text.Str();
    for (wchar_t& ch : lower) {
        if (ch >= L'A' && ch <= L'Z') {
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
        } else if (ch > 0x7F) {
            ch = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(ch)));
        }
    }
    return CString(std::move(lower));
}

void FormulaCompiler::SetError(int textId, int position)
{
    m_errorText = textId;
    m_errorPosition = position;
}

// Does nothing when there are no bars; HasCompiled() then stays false, which tells this case from
// a compiled text.
void FormulaCompiler::Compile()
{
    if (m_barCount <= 0) {
        return;
    }
    m_compiled = true;
    m_postfix.clear();
    m_tokenMarks.clear();
    m_errorPosition = -1;
    m_statementCount = 0;

    const std::wstring_view text = m_text.Str();
    std::size_t statementStart = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const bool semicolon = text[index] == L';';
        // A statement ends at a semicolon or at the last character. For "a;b" the first has length
        // 1 - 0 = 1 and the second, without a semicolon, 2 - 2 + 1 = 1.
        if (!semicolon && index + 1 < text.size()) {
            continue;
        }
        // A semicolon directly at the start of a statement, as in ";;", is a syntax error. A final
        // semicolon is fine, since the loop ends before another statement begins.
        if (semicolon && index == statementStart) {
            SetError(FormulaText::kSyntax, static_cast<int>(index));
            break;
        }
        const std::size_t length = index - statementStart + (semicolon ? 0 : 1);
        if (!CompileStatement(text.substr(statementStart, length), static_cast<int>(statementStart))) {
            break;
        }
        statementStart = index + 1;
    }
    // Waits until the loop is over because it looks at the names of all outputs declared by then.
    // It also runs after a failed statement, and a match replaces that statement's error.
    CheckPeriodWordOutputs();
}

// The tokenizer is new for each call but works on the shared m_symbols. A fault sets just the
// error text here; the result counts from the start of the statement, so CompileStatement adds
// statementStart to get a text position.
int FormulaCompiler::ParseStatement(std::wstring_view statement, int statementStart, std::vector<FormulaToken>& tokens)
{
    StatementTokenizer tokenizer(m_symbols);
    int errorText = 0;
    const int result = tokenizer.Tokenize(statement, statementStart, tokens, errorText);
    if (result >= 0) {
        m_errorText = errorText;
    }
    return result;
}

bool FormulaCompiler::CompileStatement(std::wstring_view statement, int statementStart)
{
    std::vector<FormulaToken> tokens;
    const int fault = ParseStatement(statement, statementStart, tokens);
    if (fault >= 0) {
        m_errorPosition = statementStart + fault;
        return false;
    }
    // A piece without tokens is no error and uses up no statement number.
    if (tokens.empty()) {
        return true;
    }
    // Has to happen before ApplyStyleStep, which removes the style words and may insert tokens
    // that are not in the text.
    if (m_recordTokens) {
        RecordTokens(tokens);
    }
    if (!ApplyStyleStep(tokens)) {
        return false;
    }
    StatementChecker checker(tokens);
    if (!checker.Check()) {
        SetError(checker.ErrorText(), checker.ErrorPosition());
        return false;
    }
    const std::vector<int> postfix = PostfixConverter(tokens).Convert();
    // The limit holds for the whole formula: with 1990 tokens stored, 10 more fit and 11 do not.
    // Testing before the insert leaves m_postfix unchanged on failure.
    if (m_postfix.size() + postfix.size() > static_cast<std::size_t>(kMaxPostfixTokens)) {
        SetError(FormulaText::kSyntax, statementStart);
        return false;
    }
    m_postfix.insert(m_postfix.end(), postfix.begin(), postfix.end());
    return true;
}

// Derives the kind from the range the token id falls in; ids that match no range stay known names.
void FormulaCompiler::RecordTokens(const std::vector<FormulaToken>& tokens)
{
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const int id = tokens[index].id;
        int kind = FormulaTokenMark::kKnownName;
        if ((id >= Id::kFirstOperator && id <= Id::kDivideNegated) ||
            (id >= Id::kOpenBracket && id <= Id::kZeroOperand)) {
            kind = FormulaTokenMark::kOperator;
        } else if (id >= Id::kFirstText && id < Id::kFirstTemporary) {
            kind = FormulaTokenMark::kTextOrReference;
        } else if (id >= Id::kFirstReference && id <= Id::kLastReference) {
            kind = FormulaTokenMark::kTextOrReference;
        } else if (id >= Id::kFirstInteger && id < Id::kFirstText) {
            kind = FormulaTokenMark::kNumber;
        } else if (id >= Id::kFirstDecimal && id < Id::kFirstInteger) {
            // Parameters take the first decimal slots. With 2 parameters, kFirstDecimal + 0 and +
            // 1 are known names and + 2 is a number.
            kind = id - Id::kFirstDecimal < m_symbols.ParamCount() ? FormulaTokenMark::kKnownName
                                                                   : FormulaTokenMark::kNumber;
        } else if (id >= Id::kFirstVariable && id < Id::kFirstDecimal && index == 0 && tokens.size() > 1 &&
                   (tokens[1].id == Id::kOutputAssign || tokens[1].id == Id::kVariableAssign)) {
            kind = FormulaTokenMark::kDeclaredName;
        }
        m_tokenMarks.push_back({kind, tokens[index].position});
    }
}

// Sets the distribution flag, gives an unnamed statement its output line, and moves the style
// words (each with the "," before it) out of the tokens into the statement's style. Style words
// of a variable statement are dropped.
bool FormulaCompiler::ApplyStyleStep(std::vector<FormulaToken>& tokens)
{
    // A statement without an assignment yields end(), so the search below covers all of its
    // tokens.
    const auto firstAssignment = std::find_if(tokens.begin(), tokens.end(), [](const FormulaToken& token) {
        return token.id == Id::kOutputAssign || token.id == Id::kVariableAssign;
    });
    if (std::any_of(tokens.begin(), firstAssignment,
                    [](const FormulaToken& token) { return IsDistributionFunction(token.id); })) {
        m_distribution = true;
    }
    const bool variableStatement = firstAssignment != tokens.end() && firstAssignment->id == Id::kVariableAssign;
    StatementStyle* style = nullptr;
    if (!variableStatement) {
        // Numbers output statements from 0, passing over variable statements, and is also the
        // index into m_styles. Hence 63 is the last valid value.
        const int statement = m_statementCount;
        if (statement >= kMaxStatements) {
            SetError(FormulaText::kTooManyOutputs, tokens.front().position);
            return false;
        }
        ++m_statementCount;
        if (firstAssignment == tokens.end()) {
            const int output = m_symbols.DeclareOutput(CString());
            if (output == 0) {
                SetError(FormulaText::kTooManyOutputs, tokens.front().position);
                return false;
            }
            CString name = m_unnamedOutputName;
            if (name.IsEmpty()) {
                // The third output statement has number 2 and gets the name "l2".
                name.Format(L"l%d", statement);
            }
            m_symbols.SetOutputName(output - Id::kFirstOutput, name);
            const int position = tokens.front().position;
            // Makes the statement look like a named one to the checker and the converter. Both
            // tokens borrow the position of the first real token, so an error on them points into
            // the text. The insert invalidates firstAssignment, which must not be used from here
            // on.
            tokens.insert(tokens.begin(), {{output, position}, {Id::kOutputAssign, position}});
        }
        style = &m_styles[static_cast<std::size_t>(statement)];
        style->drawKind = 0;
    }
    std::vector<FormulaToken> kept;
    kept.reserve(tokens.size());
    for (const FormulaToken& token : tokens) {
        if (!IsStyleWord(token.id)) {
            kept.push_back(token);
            continue;
        }
        // Drops the comma that led to the style word. From "x , S1 , S2" just "x" is left, while
        // commas between function arguments stay because no style word follows them.
        if (!kept.empty() && kept.back().id == Id::kComma) {
            kept.pop_back();
        }
        if (style) {
            ApplyStyleWord(token.id, *style);
        }
    }
    tokens = std::move(kept);
    return true;
}

// Words are applied in text order, so a later colour or draw kind replaces an earlier one. The two
// case words are tested first because their kinds lie outside the plain id arithmetic, in which id
// 9010 gives kind 1.
void FormulaCompiler::ApplyStyleWord(int id, StatementStyle& style) const
{
    if (id >= Id::kFirstDrawKindWord && id <= Id::kLastDrawKindWord) {
        style.drawKind = id == Id::kBuyCase ? kBuyCaseKind : id == Id::kSellCase ? kSellCaseKind : id - 9009;
    } else if (id >= Id::kFirstColourWord && id <= Id::kLastColourWord) {
        style.colour = kWordColours[id - Id::kFirstColourWord];
    } else if (id >= Id::kFirstCustomColour && id < Id::kFirstCustomColour + m_symbols.CustomColourCount()) {
        style.colour = CustomColourValue(id - Id::kFirstCustomColour);
    } else if (id >= Id::kFirstLineThick && id <= Id::kLastLineThick) {
        style.lineStyle = id - Id::kFirstLineThick + 1;
    } else if (id == Id::kLineDot) {
        // Added to the thickness already set: thickness 3 and then the dotted word give 103.
        style.lineStyle += kDottedLineMark;
    }
}

// Six characters read as the hexadecimal pairs BB GG RR, each pair kept modulo 256.
int FormulaCompiler::CustomColourValue(int index) const
{
    const CString& digits = m_symbols.CustomColour(index);
    int colour = 0;
    for (int pair = 0; pair < 3; ++pair) {
        // "64" gives 6 * 16 + 4 = 100. Other characters can leave the byte range: "zz" gives 35 *
        // 16 + 35 = 595, kept as 83. The second + 256 step turns negative remainders positive, and
        // long long keeps wide characters from overflowing.
        const long long value =
            static_cast<long long>(HexDigitValue(digits[pair * 2])) * 16 + HexDigitValue(digits[pair * 2 + 1]);
        colour = (colour << 8) | static_cast<int>(((value % 256) + 256) % 256);
    }
    return colour;
}

void FormulaCompiler::CheckPeriodWordOutputs()
{
    for (int output = 0; output < m_symbols.OutputCount(); ++output) {
        const std::wstring_view name = m_symbols.OutputName(output).Str();
        if (std::find(std::begin(kPeriodWords), std::end(kPeriodWords), name) != std::end(kPeriodWords)) {
            // The symbols are searched by name alone, so the error is reported at position 0 and
            // not at the declaration.
            SetError(FormulaText::kPeriodWordOutput, 0);
            return;
        }
    }
}

} // namespace pxr9::formula
