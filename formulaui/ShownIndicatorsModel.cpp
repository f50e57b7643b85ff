/*
 * Keeps private copies of the formulas so that a dialog can change one flag freely and apply it at
 * the end. Load or LoadDefaults fills the set, SetChosen, ChooseAll and ClearAll edit the copies,
 * and WriteBack carries the flag to the real formulas. m_all owns the copies and m_working points
 * into it, so both are rebuilt together.
 */
#include "formulaui/ShownIndicatorsModel.h"

#include <algorithm>

namespace pxr9::formulaui {

ShownIndicatorsModel::ShownIndicatorsModel(int mode) : m_mode(mode) {}

void ShownIndicatorsModel::Load(const std::vector<CFormularContent*>& formulas)
{
    m_all.clear();
    m_working.clear();
    for (const CFormularContent* formula : formulas) {
        if (formula == nullptr) {
            continue;
        }
        auto copy = std::make_unique<CFormularContent>();
        copy->Copy(formula);
        if (m_mode == kCommonMode || copy->m_fixed.builtIn == 0) {
            // The plain pointer stays valid after the move below, since moving a unique_ptr does
            // not move the object it owns.
            m_working.push_back(copy.get());
        }
        m_all.push_back(std::move(copy));
    }
}

void ShownIndicatorsModel::LoadDefaults(const std::vector<const CFormularContent*>& formulas)
{
    m_all.clear();
    m_working.clear();
    for (const CFormularContent* formula : formulas) {
        if (formula == nullptr) {
            continue;
        }
        auto copy = std::make_unique<CFormularContent>();
        copy->Copy(formula);
        // In the own mode both lists stay empty and WriteBack changes nothing, yet FindName still
        // searches the copies in m_all.
        if (m_mode == kCommonMode) {
            m_working.push_back(copy.get());
        }
        m_all.push_back(std::move(copy));
    }
}

std::int32_t& ShownIndicatorsModel::Flag(CFormularContent& formula) const
{
    return m_mode == kCommonMode ? formula.m_fixed.common : formula.m_fixed.shown;
}

bool ShownIndicatorsModel::Chosen(const CFormularContent& copy) const
{
    // Repeats the choice made in Flag for a const copy; the two must stay in step.
    return (m_mode == kCommonMode ? copy.m_fixed.common : copy.m_fixed.shown) != 0;
}

CString ShownIndicatorsModel::ItemText(const CFormularContent& formula)
{
    CString text;
    text.Format(L"%s(%s)%s", static_cast<LPCTSTR>(formula.m_name), static_cast<LPCTSTR>(formula.m_category),
                static_cast<LPCTSTR>(formula.m_description));
    return text;
}

// Undoes ItemText: "MA(Trend)average" gives "MA". This relies on names that contain no "("
// themselves.
CString ShownIndicatorsModel::NameOfItem(const CString& text)
{
    const int open = text.Find(L'(');
    return open < 0 ? CString() : text.Left(open);
}

std::vector<CString> ShownIndicatorsModel::NotChosenTexts() const
{
    std::vector<CString> texts;
    for (const CFormularContent* copy : m_working) {
        if (!Chosen(*copy)) {
            texts.push_back(ItemText(*copy));
        }
    }
    std::sort(texts.begin(), texts.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return texts;
}

std::vector<CString> ShownIndicatorsModel::ChosenTexts() const
{
    std::vector<CString> texts;
    for (const CFormularContent* copy : m_working) {
        if (Chosen(*copy)) {
            texts.push_back(ItemText(*copy));
        }
    }
    return texts;
}

// Matches case exactly, unlike FindName. Of several copies with one name the first is found, so it
// alone can be changed through SetChosen.
CFormularContent* ShownIndicatorsModel::FindCopy(const CString& name) const
{
    const auto found = std::find_if(m_working.begin(), m_working.end(),
                                    [&name](const CFormularContent* copy) { return copy->m_name == name; });
    return found == m_working.end() ? nullptr : *found;
}

CString ShownIndicatorsModel::SetChosen(const CString& itemText, bool chosen)
{
    const CString name = NameOfItem(itemText);
    CFormularContent* copy = name.IsEmpty() ? nullptr : FindCopy(name);
    if (copy == nullptr) {
        return {};
    }
    Flag(*copy) = chosen ? 1 : 0;
    return name;
}

bool ShownIndicatorsModel::ChooseAll()
{
    // The limit applies to the formulas still to be added, not to the total: with 31 not chosen
    // nothing changes, with 30 all become chosen.
    if (static_cast<int>(NotChosenTexts().size()) >= kShowAllLimit) {
        return false;
    }
    for (CFormularContent* copy : m_working) {
        Flag(*copy) = 1;
    }
    return true;
}

void ShownIndicatorsModel::ClearAll()
{
    for (CFormularContent* copy : m_working) {
        Flag(*copy) = 0;
    }
}

CString ShownIndicatorsModel::FindName(const CString& text) const
{
    const auto found = std::find_if(m_all.begin(), m_all.end(), [&text](const std::unique_ptr<CFormularContent>& copy) {
        return copy->m_name.CompareNoCase(text) == 0;
    });
    return found == m_all.end() ? CString() : (*found)->m_name;
}

void ShownIndicatorsModel::WriteBack(const std::vector<CFormularContent*>& formulas) const
{
    for (CFormularContent* formula : formulas) {
        if (formula == nullptr) {
            continue;
        }
        // Matching is by name because the copies keep no link to their originals. Originals that
        // share a name all receive the first copy's flag.
        if (CFormularContent* copy = FindCopy(formula->m_name)) {
            Flag(*formula) = Flag(*copy);
        }
    }
}

} // namespace pxr9::formulaui
