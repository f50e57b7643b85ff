/*
 * Checks what was typed into the formula editor and converts parameter values and horizontal lines
 * between stored numbers and shown text. TestFormula drives the checks: it takes the grid first,
 * then the lines, then the formula text, and compiles only when the first two found nothing. A
 * fault travels as a FormulaTestResult whose place and position tell the editor where to point.
 * The name rules answer a text id instead, 0 meaning accepted. Nothing is kept between calls.
 */
#include "formulaui/FormulaEditorRules.h"

#include "formula/FormulaCompiler.h"
#include "formula/FormularCompute.h"
#include "formula/KLineBar.h"
#include "ui/LangPublic.h"

#include <bit>
#include <cwchar>
#include <string_view>

namespace pxr9::formulaui {

namespace {

constexpr UINT kParamNameEmpty = 18564;
constexpr UINT kParamNameFirstChar = 19556;
constexpr UINT kParamNameOtherChar = 19560;
constexpr UINT kParamValueEmpty = 19484;
constexpr UINT kParamValueNotNumber = 19488;
constexpr UINT kParamDefaultOutOfRange = 19492;
constexpr UINT kLevelBadChar = 19496;
constexpr UINT kLevelTooMany = 19500;
constexpr UINT kTooManyParams = 19504;
constexpr UINT kParamNameInUse = 19508;
constexpr UINT kNoIndicatorOutput = 19524;
constexpr UINT kTooManyIndicatorOutputs = 19528;
constexpr UINT kNoConditionOutput = 19516;
constexpr UINT kTooManyConditionOutputs = 19520;
constexpr UINT kEmptyFormula = 19564;
constexpr UINT kFormulaTooLong = 32200;
constexpr UINT kFormulaNameRefused = 18648;
constexpr UINT kFormulaNameTooLong = 18812;
constexpr UINT kFormulaNameNotPlain = 32201;

constexpr int kMaxFormulaNameLength = 10;
constexpr int kMaxIndicatorOutputs = 64;
constexpr float kNoValue = -1000.0F;
constexpr int kFirstCellCode = 11;

FormulaTestResult Fault(FormulaFaultPlace place, int position, UINT textId)
{
    return {place, position, textId, LoadLangText(textId)};
}

FormulaTestResult CellFault(int position, UINT textId)
{
    return Fault(FormulaFaultPlace::Cell, position, textId);
}

FormulaTestResult TextFault(int position, UINT textId)
{
    return Fault(FormulaFaultPlace::Text, position, textId);
}

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t';
}

bool IsNameLetter(wchar_t ch)
{
    // Codes above 127 count as letters, so a Chinese name passes.
    return (ch >= L'A' && ch <= L'z') || ch > 127;
}

float ToFloat(const CString& text)
{
    return std::wcstof(text.GetString(), nullptr);
}

int CellCode(int paramIndex, int column)
{
    // The default (column 3) of the third parameter (index 2) gives 11 + 20 + 3 = 34: tens for the
    // parameter, units for the column.
    return kFirstCellCode + 10 * paramIndex + column;
}

FormulaTestResult CheckParams(const FormulaParamTable& params)
{
    for (int index = 0; index < CFormularContent::kMaxParams; ++index) {
        const FormulaParamTexts& param = params[static_cast<std::size_t>(index)];
        // The first row without maximum, minimum and default ends the check, even if it has a
        // name; the rows below it are not looked at.
        if (param.maximum.IsEmpty() && param.minimum.IsEmpty() && param.value.IsEmpty()) {
            break;
        }
        if (param.name.IsEmpty()) {
            return CellFault(CellCode(index, 0), kParamNameEmpty);
        }
        if (const UINT rule = CheckParamName(param.name); rule != 0) {
            return CellFault(CellCode(index, 0), rule);
        }
        const CString* values[] = {&param.maximum, &param.minimum, &param.value};
        for (int column = 1; column <= 3; ++column) {
            const CString& text = *values[column - 1];
            if (text.IsEmpty()) {
                return CellFault(CellCode(index, column), kParamValueEmpty);
            }
            // Letters are refused here, so an exponent, "inf" or "nan" does not reach ToFloat.
            if (text.Str().find_first_not_of(L"+-.0123456789") != std::wstring::npos) {
                return CellFault(CellCode(index, column), kParamValueNotNumber);
            }
        }
        const float maximum = ToFloat(param.maximum);
        const float minimum = ToFloat(param.minimum);
        const float value = ToFloat(param.value);
        // A minimum above the maximum fails for any default: with 20 as minimum and 10 as maximum,
        // 15 is refused because 20 <= 15 is false.
        if (!(minimum <= value && value <= maximum)) {
            return CellFault(CellCode(index, 3), kParamDefaultOutOfRange);
        }
    }
    return {};
}

bool IsLineBreakAt(std::wstring_view text, std::size_t index)
{
    // A CR counts only together with its LF; a lone CR is no separator, and CheckLevels reports it
    // as a bad character.
    return text[index] == L'\n' || (text[index] == L'\r' && index + 1 < text.size() && text[index + 1] == L'\n');
}

FormulaTestResult CheckLevels(const CString& levels)
{
    const std::wstring_view text = levels.Str();
    int values = 0;
    bool inValue = false;
    // The loop runs one step past the last character so that a final value without ";" is counted
    // as well.
    for (std::size_t index = 0; index <= text.size(); ++index) {
        const bool atEnd = index == text.size();
        const bool separator = !atEnd && (text[index] == L';' || IsLineBreakAt(text, index));
        if (!atEnd && !separator && std::wstring_view(L"0123456789-.").find(text[index]) == std::wstring_view::npos) {
            return Fault(FormulaFaultPlace::Levels, kLevelPositionBase + static_cast<int>(index), kLevelBadChar);
        }
        if (atEnd || separator) {
            // Only a separator that ends a value counts, so ";;" adds nothing. In
            // "1;2;3;4;5;6;7;8" the eighth value ends at index 15, and the fault lies at 1015,
            // behind the value rather than on it.
            if (inValue && ++values > static_cast<int>(FormulaLevels{}.size())) {
                return Fault(FormulaFaultPlace::Levels, kLevelPositionBase + static_cast<int>(index), kLevelTooMany);
            }
            inValue = false;
            if (!atEnd && text[index] == L'\r') {
                ++index; // the LF of the pair
            }
        } else {
            inValue = true;
        }
    }
    return {};
}

CString PreparedText(const CString& formulaText)
{
    CString prepared = formulaText;
    // One closing ";" at most is dropped. As only the end is cut, the remaining characters keep
    // the positions they have in the box.
    if (!prepared.IsEmpty() && prepared[prepared.GetLength() - 1] == L';') {
        prepared = prepared.Left(prepared.GetLength() - 1);
    }
    return formula::FormulaCompiler::LowerCased(prepared);
}

// Where a condition formula's second output statement ends the one before it; -1 when it has one.
int SecondConditionOutput(const CString& prepared)
{
    std::wstring text = prepared.Str();
    // Trailing separators are stripped and a single ";" put back, so the last statement has
    // exactly one end and a closing ";" does not count as a further statement.
    while (!text.empty() && std::wstring_view(L" \t\r\n;").find(text.back()) != std::wstring_view::npos) {
        text.pop_back();
    }
    text += L';';
    int outputs = 0;
    int previousEnd = -1;
    bool intermediate = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == L':' && index + 1 < text.size() && text[index + 1] == L'=') {
            intermediate = true;
        } else if (text[index] == L';') {
            // A statement with ":=" is intermediate and not counted. In "a:=1;b:c;d:e" the ends
            // are 4, 8 and, with the added ";", 12; the second output is found at 12, and the
            // answer is 8, the end of the statement before it.
            if (!intermediate && ++outputs == 2) {
                return previousEnd;
            }
            previousEnd = static_cast<int>(index);
            intermediate = false;
        }
    }
    return -1;
}

FormulaTestResult CheckOutputCount(const CFormularComputeParent& compiler, const CString& prepared, int mode)
{
    // The count is the compiler's, so this must run after a compile without error.
    const int outputs = compiler.GetDeclaredOutputCount();
    const int end = prepared.GetLength();
    if (mode == kIndicatorFormulaMode) {
        if (outputs == 0) {
            return TextFault(end, kNoIndicatorOutput);
        }
        return outputs > kMaxIndicatorOutputs ? TextFault(end, kTooManyIndicatorOutputs) : FormulaTestResult{};
    }
    if (outputs == 0) {
        return TextFault(end, kNoConditionOutput);
    }
    // The text is scanned only when the compiler counts more than one output, and the fault needs
    // both: if the scan finds no second output statement, the formula passes.
    const int second = outputs > 1 ? SecondConditionOutput(prepared) : -1;
    return second >= 0 ? TextFault(second, kTooManyConditionOutputs) : FormulaTestResult{};
}

} // namespace

CString WithoutBlanks(const CString& text)
{
    std::wstring kept;
    kept.reserve(text.Str().size());
    for (const wchar_t ch : text.Str()) {
        if (!IsBlank(ch)) {
            kept += ch;
        }
    }
    return CString(std::move(kept));
}

UINT CheckParamName(const CString& name)
{
    // The name is judged without its blanks, so "m a" is tested as "ma"; TestFormula removes them
    // likewise before it declares the parameter.
    const std::wstring text = WithoutBlanks(name).Str();
    // The underscore lies within the letter range, so it has to be excluded by name here; later in
    // the name it may stand.
    if (text.empty() || !IsNameLetter(text.front()) || text.front() == L'_') {
        return kParamNameFirstChar;
    }
    for (std::size_t index = 1; index < text.size(); ++index) {
        const wchar_t ch = text[index];
        if (!(IsNameLetter(ch) || (ch >= L'0' && ch <= L'9'))) {
            return kParamNameOtherChar;
        }
    }
    return 0;
}

UINT CheckFormulaName(const CString& typed)
{
    const CString name = WithoutBlanks(typed);
    // The reserved names are compared without blanks but with letter case, so "STOCK FILTER" is
    // refused too.
    if (name.IsEmpty() || name == L"STOCKMODEKLINE" || name == L"STOCKFILTER") {
        return kFormulaNameRefused;
    }
    // Length and characters are judged on the name as typed: blanks count towards the ten, a space
    // passes and a tab is refused as a control character.
    if (typed.GetLength() > kMaxFormulaNameLength) {
        return kFormulaNameTooLong;
    }
    // A name is shown in menus and tabs and written into the library file: no path separators and
    // no control characters.
    for (const wchar_t ch : typed.Str()) {
        if (ch == L'/' || ch == L'\\' || ch < 0x20 || ch == 0x7F) {
            return kFormulaNameNotPlain;
        }
    }
    return 0;
}

int DeclaredParamCount(const FormulaParamTable& params)
{
    int count = 0;
    // Counting stops at the first gap: with rows 1 and 3 filled and row 2 empty the answer is 1.
    while (count < CFormularContent::kMaxParams && !params[static_cast<std::size_t>(count)].name.IsEmpty() &&
           !params[static_cast<std::size_t>(count)].value.IsEmpty()) {
        ++count;
    }
    return count;
}

CString FormatParamCell(float value)
{
    if (value == kNoValue) {
        return CString();
    }
    CString text;
    text.Format(L"%.4f", static_cast<double>(value));
    // Zeros go before the point: 20.0000 becomes "20." and then "20". The point stops the first
    // trim, so the zero of 20 itself stays.
    text.TrimRight(L'0');
    text.TrimRight(L'.');
    return text;
}

CString FormatLevels(const CFormularContent& formula)
{
    CString text;
    for (const float level : formula.m_fixed.levels) {
        // The first level below -1e20 ends the list; slots behind it are not shown, whatever they
        // hold.
        if (level < -1e20F) {
            break;
        }
        CString value;
        // Two decimals are kept, so a level of 33.333 is shown as "33.33;" and parsed back as
        // 33.33.
        value.Format(L"%.2f;", static_cast<double>(level));
        text += value;
    }
    return text;
}

FormulaLevels ParseLevels(const CString& levels)
{
    FormulaLevels parsed;
    // Slots that get no value keep this exact bit pattern.
    parsed.fill(std::bit_cast<float>(CFormularContent::kEmptyLevelBits));
    const std::wstring_view text = levels.Str();
    std::size_t slot = 0;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= text.size() && slot < parsed.size(); ++index) {
        const bool atEnd = index == text.size();
        if (!atEnd && text[index] != L';' && !IsLineBreakAt(text, index)) {
            continue;
        }
        const std::wstring value(text.substr(start, index - start));
        // Empty pieces take no slot, so the values close up: "20;;80" fills slots 0 and 1.
        if (!value.empty()) {
            parsed[slot++] = std::wcstof(value.c_str(), nullptr);
        }
        start = index + 1;
        if (!atEnd && text[index] == L'\r') {
            // The next value starts behind the LF: in "20\r\n80" the CR is at 2 and the LF at 3,
            // so start becomes 4.
            start = ++index + 1;
        }
    }
    return parsed;
}

FormulaTestResult TestFormula(const FormulaParamTable& params, CString& levelsText, const CString& formulaText,
                              int mode)
{
    FormulaTestResult result = CheckParams(params);
    if (mode == kIndicatorFormulaMode) {
        // The text is changed before the check because fault positions count characters of the
        // text without blanks, which the caller gets back.
        levelsText = WithoutBlanks(levelsText);
        if (FormulaTestResult levels = CheckLevels(levelsText); !levels.Passed()) {
            // A fault in the lines replaces one found in the grid; either is only held for now,
            // and an empty or overlong formula text is reported ahead of both.
            result = std::move(levels);
        }
    }
    if (formulaText.Str().find_first_not_of(L" \t\r\n") == std::wstring::npos) {
        return TextFault(0, kEmptyFormula);
    }
    if (formulaText.GetLength() > kMaxFormulaTextLength) {
        return TextFault(kMaxFormulaTextLength, kFormulaTooLong);
    }
    const CString prepared = PreparedText(formulaText);
    const KLineBar bar{};
    CFormularComputeParent compiler(&bar, prepared);
    for (const FormulaParamTexts& param : params) {
        if (param.name.IsEmpty() || param.value.IsEmpty()) {
            continue;
        }
        // The formula text was lower-cased, so the name must be as well to match it.
        const int declared = compiler.AddParam(WithoutBlanks(param.name).MakeLower(), ToFloat(param.value));
        if (declared == 1 || declared == 2) {
            // The engine's refusal wins over a held fault, and it points at the first name cell
            // whichever parameter was refused.
            return CellFault(kFirstCellCode, declared == 1 ? kTooManyParams : kParamNameInUse);
        }
        if (!result.Passed()) {
            return result; // a grid or line fault: the text is not compiled
        }
    }
    // Reached with a held fault when no parameter was declared; otherwise the loop has returned it
    // after the first one.
    if (!result.Passed()) {
        return result;
    }
    compiler.Compile();
    if (compiler.GetErrorPosition() != -1) {
        // The compiler brings its own wording, hence text id 0.
        return {FormulaFaultPlace::Text, compiler.GetErrorPosition(), 0, compiler.GetErrorText()};
    }
    return CheckOutputCount(compiler, prepared, mode);
}

} // namespace pxr9::formulaui
