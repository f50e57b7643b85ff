#pragma once
// The compiler of one formula text: splits it into statements, tokenises each, applies the style
// words to its output line, checks it and appends its postfix tokens to the formula's one postfix
// list. The first error stops compilation; its position is a character index into the text and
// its text id names the language text shown to the user.

#include "formula/FormulaSymbols.h"
#include "platform/core/CString.h"

#include <array>
#include <string_view>
#include <vector>

namespace pxr9::formula {

// Drawing attributes of one output statement, from its style words.
// One token of the compiled text as the formula editor colours it: its kind and where it starts.
struct FormulaTokenMark
{
    enum Kind
    {
        kNumber = 0,       // numeric constant
        kOperator = 1,     // operator or separator
        kDeclaredName = 2, // output or variable the statement declares
        kKnownName = 3,    // function, style word, data, parameter or earlier variable
        kTextOrReference = 4,
    };
    int kind;
    int position;
};

struct StatementStyle
{
    int drawKind = 0;  // 0 plain line; 1 .. 8 from the draw-kind words; 107, 108 buy/sell case
    int colour = -1;   // 0x00BBGGRR; -1 = the chart's own colour
    int lineStyle = 1; // 1 .. 7 thickness, plus 100 when dotted
};

class FormulaCompiler
{
public:
    static constexpr int kMaxPostfixTokens = 2000;
    static constexpr int kMaxStatements = 64;

    // text: the formula text (already lower-cased); comments are blanked here. unnamedOutputName:
    // the name given to outputs of unnamed statements ("l" + statement number when empty).
    FormulaCompiler(const CString& text, int barCount, CString unnamedOutputName);

    [[nodiscard]] FormulaSymbols& Symbols() { return m_symbols; }
    [[nodiscard]] const FormulaSymbols& Symbols() const { return m_symbols; }

    void Compile();
    // With recording on, Compile lists every token of the statements it reads, in text order.
    void SetTokenRecording(bool record) { m_recordTokens = record; }
    [[nodiscard]] const std::vector<FormulaTokenMark>& TokenMarks() const { return m_tokenMarks; }
    // Tokenises one statement into tokens; -1, or the index of the offending character.
    int ParseStatement(std::wstring_view statement, int statementStart, std::vector<FormulaToken>& tokens);

    [[nodiscard]] bool HasCompiled() const { return m_compiled; }
    [[nodiscard]] int ErrorPosition() const { return m_errorPosition; }
    [[nodiscard]] int ErrorTextId() const { return m_errorText; }
    [[nodiscard]] bool DistributionFlag() const { return m_distribution; }
    [[nodiscard]] const std::vector<int>& Postfix() const { return m_postfix; }
    [[nodiscard]] const StatementStyle& Style(int statement) const
    {
        return m_styles[static_cast<std::size_t>(statement)];
    }

    // Replaces every comment "{...}" by spaces; a "{" without a later "}" stays.
    [[nodiscard]] static CString BlankComments(const CString& text);
    // The text in lower case, as formulas are compiled; ASCII letters take the short way.
    [[nodiscard]] static CString LowerCased(const CString& text);

private:
    bool CompileStatement(std::wstring_view statement, int statementStart);
    bool ApplyStyleStep(std::vector<FormulaToken>& tokens);
    void ApplyStyleWord(int id, StatementStyle& style) const;
    [[nodiscard]] int CustomColourValue(int index) const;
    void CheckPeriodWordOutputs();
    void SetError(int textId, int position);
    void RecordTokens(const std::vector<FormulaToken>& tokens);

    CString m_text;
    int m_barCount;
    CString m_unnamedOutputName;
    FormulaSymbols m_symbols;
    std::array<StatementStyle, kMaxStatements> m_styles{};
    std::vector<int> m_postfix;
    int m_statementCount = 0;
    int m_errorPosition = -1;
    int m_errorText = 0;
    bool m_distribution = false;
    bool m_compiled = false;
    bool m_recordTokens = false;
    std::vector<FormulaTokenMark> m_tokenMarks;
};

} // namespace pxr9::formula
