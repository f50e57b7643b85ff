#include "marketdata/FormulaLists.h"

#include <algorithm>

namespace pxr9::marketdata {

const IFormulaDefinition* FormulaLists::FindByName(const List& list, const CString& name)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&name](const auto& formula) { return formula->GetName() == name; });
    return found == list.end() ? nullptr : found->get();
}

void FormulaLists::ReplaceByName(List& list, std::unique_ptr<IFormulaDefinition> formula)
{
    const CString name = formula->GetName();
    list.remove_if([&name](const auto& existing) { return existing->GetName() == name; });
    list.push_back(std::move(formula));
}

const IFormulaDefinition* FormulaLists::GetFormula(const CString& name) const
{
    std::lock_guard lock(m_mutex);
    return FindByName(m_working, name);
}

void FormulaLists::AddFormula(std::unique_ptr<IFormulaDefinition> formula)
{
    if (!formula)
        return;
    std::lock_guard lock(m_mutex);
    ReplaceByName(m_working, std::move(formula));
}

void FormulaLists::AddOriginalFormula(std::unique_ptr<IFormulaDefinition> formula)
{
    if (!formula)
        return;
    std::lock_guard lock(m_mutex);
    ReplaceByName(m_asLoaded, std::move(formula));
}

bool FormulaLists::RemoveFormula(const IFormulaDefinition& formula)
{
    const CString name = formula.GetName();
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_working.begin(), m_working.end(),
                                    [&name](const auto& existing) { return existing->GetName() == name; });
    if (found == m_working.end())
        return false;
    m_working.erase(found);
    return true;
}

bool FormulaLists::IsFormulaNameUsed(const CString& name, const IFormulaDefinition& formula) const
{
    std::lock_guard lock(m_mutex);
    return FindByName(m_working, name) != nullptr && formula.GetName() != name;
}

const IFormulaDefinition* FormulaLists::GetFirstFlaggedFormula() const
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_working.begin(), m_working.end(), [](const auto& formula) {
        return formula->GetFirstFlag() != 0 && formula->GetSecondFlag() == 0;
    });
    return found == m_working.end() ? nullptr : found->get();
}

bool FormulaLists::SearchFormula(const CString& text, std::map<CString, FormulaSummary>& found) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& formula : m_working)
    {
        if (found.size() >= kMaxSearchResults)
            break;
        const CString name = formula->GetName();
        if (name.Find(text) >= 0)
            found.emplace(name, FormulaSummary{name, formula->GetDescription()});
    }
    return true;
}

const IFormulaDefinition* FormulaLists::GetOriginalFormula(const CString& name) const
{
    std::lock_guard lock(m_mutex);
    return FindByName(m_asLoaded, name);
}

std::vector<CString> FormulaLists::GetFormulaNames() const
{
    std::lock_guard lock(m_mutex);
    std::vector<CString> names;
    for (const auto& formula : m_working)
        names.push_back(formula->GetName());
    return names;
}

void FormulaLists::ClearWorking()
{
    std::lock_guard lock(m_mutex);
    m_working.clear();
}

} // namespace pxr9::marketdata
