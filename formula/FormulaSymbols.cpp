/*
 * Collects the constants and names of one formula and gives each a token id. The Add and Declare
 * methods all go through Append, which enforces the table limits. Names of parameters, variables
 * and outputs also enter one shared map, where FindLocal looks them up.
 */
#include "formula/FormulaSymbols.h"

#include "formula/FormulaTokenId.h"
#include "formula/FormulaVocabulary.h"

namespace pxr9::formula {
namespace {

template <class T>
int Append(std::vector<T>& table, const T& value, int limit, int firstId)
{
    if (static_cast<int>(table.size()) >= limit) {
        return 0;
    }
    table.push_back(value);
    // The size already counts the new entry, so the third one gets firstId + 2.
    return firstId + static_cast<int>(table.size()) - 1;
}

} // namespace

FormulaSymbols::ParamResult FormulaSymbols::AddParam(const CString& name, float value)
{
    if (m_paramCount >= kMaxParams) {
        return ParamResult::TooMany;
    }
    if (FindKeyword(name.Str()) != 0 || FindLocal(name.Str()) != 0) {
        return ParamResult::NameInUse;
    }
    // The name is checked before this, so a refused one takes no slot of the table shared with
    // decimal constants.
    const int id = Append(m_decimals, value, kMaxDecimals, FormulaTokenId::kFirstDecimal);
    if (id == 0) {
        return ParamResult::TooMany;
    }
    ++m_paramCount;
    m_localIds.emplace(name.Str(), id);
    return ParamResult::Added;
}

int FormulaSymbols::AddDecimal(float value)
{
    return Append(m_decimals, value, kMaxDecimals, FormulaTokenId::kFirstDecimal);
}

int FormulaSymbols::AddInteger(std::int32_t value)
{
    return Append(m_integers, value, kMaxIntegers, FormulaTokenId::kFirstInteger);
}

int FormulaSymbols::AddText(const CString& text)
{
    return Append(m_texts, text, kMaxTexts, FormulaTokenId::kFirstText);
}

int FormulaSymbols::AddReference(const CString& reference)
{
    return Append(m_references, reference, kMaxReferences, FormulaTokenId::kFirstReference);
}

int FormulaSymbols::AddCustomColour(const CString& sixCharacters)
{
    return Append(m_customColours, sixCharacters, kMaxCustomColours, FormulaTokenId::kFirstCustomColour);
}

int FormulaSymbols::DeclareVariable(const CString& name)
{
    const int id = Append(m_variableNames, name, kMaxVariables, FormulaTokenId::kFirstVariable);
    if (id != 0) {
        // emplace keeps an existing entry, so a name declared twice would still resolve to its
        // first id.
        m_localIds.emplace(name.Str(), id);
    }
    return id;
}

int FormulaSymbols::DeclareOutput(const CString& name)
{
    const int id = Append(m_outputNames, name, kMaxOutputs, FormulaTokenId::kFirstOutput);
    // An unnamed output gets an id but stays out of the map, so FindLocal cannot find it.
    if (id != 0 && !name.IsEmpty()) {
        m_localIds.emplace(name.Str(), id);
    }
    return id;
}

int FormulaSymbols::FindLocal(const std::wstring& name) const
{
    const auto found = m_localIds.find(name);
    return found == m_localIds.end() ? 0 : found->second;
}

} // namespace pxr9::formula
