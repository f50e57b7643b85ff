/*
 * Keeps two lists of owned formula definitions and finds, replaces or removes them by exact name.
 * Each public method locks the mutex, then uses the static helpers or walks a list directly; the
 * mutex is not recursive, so a public method must not call another while holding it. Look-ups hand
 * out raw pointers that outlive the lock: they end when that definition is replaced, removed or
 * cleared.
 */
#include "marketdata/FormulaLists.h"

#include <algorithm>

namespace pxr9::marketdata {

CFormularContent* FormulaLists::FindByName(const List& list, const CString& name)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&name](const auto& formula) { return formula->m_name == name; });
    return found == list.end() ? nullptr : found->get();
}

// The new definition goes to the end, not into the old one's place: replacing A in A, B, C gives
// B, C, A. List order decides which definition GetFirstFlaggedFormula finds. The replaced objects
// are destroyed here, so pointers to them become invalid.
void FormulaLists::ReplaceByName(List& list, std::unique_ptr<CFormularContent> formula)
{
    const CString name = formula->m_name;
    list.remove_if([&name](const auto& existing) { return existing->m_name == name; });
    list.push_back(std::move(formula));
}

CFormularContent* FormulaLists::GetFormula(const CString& name)
{
    std::lock_guard lock(m_mutex);
    return FindByName(m_working, name);
}

std::vector<CFormularContent*> FormulaLists::GetWorkingFormulas()
{
    std::lock_guard lock(m_mutex);
    std::vector<CFormularContent*> working;
    for (const auto& formula : m_working)
        working.push_back(formula.get());
    return working;
}

void FormulaLists::AddFormula(std::unique_ptr<CFormularContent> formula)
{
    if (!formula)
        return;
    std::lock_guard lock(m_mutex);
    ReplaceByName(m_working, std::move(formula));
}

void FormulaLists::AddOriginalFormula(std::unique_ptr<CFormularContent> formula)
{
    if (!formula)
        return;
    std::lock_guard lock(m_mutex);
    ReplaceByName(m_asLoaded, std::move(formula));
}

// Matches by name, not by address, so a copy will do as argument. When the argument is the stored
// definition itself, the caller's reference dangles after the erase.
bool FormulaLists::RemoveFormula(const CFormularContent& formula)
{
    const CString name = formula.m_name;
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_working.begin(), m_working.end(),
                                    [&name](const auto& existing) { return existing->m_name == name; });
    if (found == m_working.end())
        return false;
    m_working.erase(found);
    return true;
}

bool FormulaLists::IsFormulaNameUsed(const CString& name, const CFormularContent& formula) const
{
    std::lock_guard lock(m_mutex);
    // A definition may keep its own name: asking about its current name gives false even though
    // the list holds it.
    return FindByName(m_working, name) != nullptr && formula.m_name != name;
}

const CFormularContent* FormulaLists::GetFirstFlaggedFormula() const
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_working.begin(), m_working.end(), [](const auto& formula) {
        return formula->m_fixed.common != 0 && formula->m_fixed.mainChart == 0;
    });
    return found == m_working.end() ? nullptr : found->get();
}

bool FormulaLists::SearchFormula(const CString& text, std::map<CString, FormulaSummary>& found) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& formula : m_working) {
        // `found` is not cleared first, so entries the caller left in it count towards the limit,
        // and a name already present keeps its old summary.
        if (found.size() >= kMaxSearchResults)
            break;
        if (formula->m_name.Find(text) >= 0)
            found.emplace(formula->m_name, FormulaSummary{formula->m_name, formula->m_description});
    }
    return true;
}

const CFormularContent* FormulaLists::GetOriginalFormula(const CString& name) const
{
    std::lock_guard lock(m_mutex);
    return FindByName(m_asLoaded, name);
}

std::vector<const CFormularContent*> FormulaLists::GetOriginalFormulas() const
{
    std::lock_guard lock(m_mutex);
    std::vector<const CFormularContent*> formulas;
    formulas.reserve(m_asLoaded.size());
    for (const auto& formula : m_asLoaded)
        formulas.push_back(formula.get());
    return formulas;
}

std::vector<CString> FormulaLists::GetFormulaNames() const
{
    std::lock_guard lock(m_mutex);
    std::vector<CString> names;
    for (const auto& formula : m_working)
        names.push_back(formula->m_name);
    return names;
}

void FormulaLists::ClearWorking()
{
    std::lock_guard lock(m_mutex);
    // The as-loaded copies are not touched.
    m_working.clear();
}

} // namespace pxr9::marketdata
