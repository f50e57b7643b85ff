#pragma once
// The per-formula tables of one compilation: parameters and decimal constants (one shared table of
// floats), integer constants, texts, formula references, custom colours, and the names of local
// variables and output lines. Each entry's token id is its table's first id plus its index; every
// table has a fixed limit, and an add past it returns 0 so the compiler can refuse the formula.

#include "platform/core/CString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pxr9::formula {

// One token of a statement and the character index in the formula text it came from.
struct FormulaToken
{
    int id;
    int position;
};

class FormulaSymbols
{
public:
    static constexpr int kMaxParams = 8;
    static constexpr int kMaxDecimals = 299; // parameters and decimal constants together
    static constexpr int kMaxIntegers = 299;
    static constexpr int kMaxTexts = 20;
    static constexpr int kMaxReferences = 99;
    static constexpr int kMaxCustomColours = 81;
    static constexpr int kMaxVariables = 99;
    static constexpr int kMaxOutputs = 64;

    enum class ParamResult
    {
        Added = 0,
        TooMany = 1,
        NameInUse = 2,
    };
    ParamResult AddParam(const CString& name, float value);

    // Each returns the new entry's token id, or 0 when its table is full.
    [[nodiscard]] int AddDecimal(float value);
    [[nodiscard]] int AddInteger(std::int32_t value);
    [[nodiscard]] int AddText(const CString& text);
    [[nodiscard]] int AddReference(const CString& reference);
    [[nodiscard]] int AddCustomColour(const CString& sixCharacters);
    [[nodiscard]] int DeclareVariable(const CString& name);
    [[nodiscard]] int DeclareOutput(const CString& name);

    // The id of a parameter, variable or output of that name; 0 when none.
    [[nodiscard]] int FindLocal(const std::wstring& name) const;

    [[nodiscard]] int ParamCount() const { return m_paramCount; }
    [[nodiscard]] int VariableCount() const { return static_cast<int>(m_variableNames.size()); }
    [[nodiscard]] int OutputCount() const { return static_cast<int>(m_outputNames.size()); }
    [[nodiscard]] int TextCount() const { return static_cast<int>(m_texts.size()); }
    [[nodiscard]] int DecimalCount() const { return static_cast<int>(m_decimals.size()); }
    [[nodiscard]] int IntegerCount() const { return static_cast<int>(m_integers.size()); }
    [[nodiscard]] int CustomColourCount() const { return static_cast<int>(m_customColours.size()); }

    [[nodiscard]] float Decimal(int index) const { return m_decimals[static_cast<std::size_t>(index)]; }
    [[nodiscard]] std::int32_t Integer(int index) const { return m_integers[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const CString& Text(int index) const { return m_texts[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const CString& CustomColour(int index) const
    {
        return m_customColours[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] const CString& VariableName(int index) const
    {
        return m_variableNames[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] const CString& OutputName(int index) const { return m_outputNames[static_cast<std::size_t>(index)]; }
    // Renames an output made for an unnamed statement.
    void SetOutputName(int index, const CString& name) { m_outputNames[static_cast<std::size_t>(index)] = name; }

private:
    int m_paramCount = 0;
    std::vector<float> m_decimals;
    std::vector<std::int32_t> m_integers;
    std::vector<CString> m_texts;
    std::vector<CString> m_references;
    std::vector<CString> m_customColours;
    std::vector<CString> m_variableNames;
    std::vector<CString> m_outputNames;
    std::unordered_map<std::wstring, int> m_localIds; // parameters, variables and outputs by name
};

} // namespace pxr9::formula
