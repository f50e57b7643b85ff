#pragma once
// The formula definitions the K-line store keeps for the charts: the working list (the definitions
// in use, owned) and the as-loaded list (copies as read from the formula file). A definition is
// identified by its exact name. The formula library reads and writes the set through the
// FormulaStore interface. Thread-safe; definitions are replaced on the UI thread only, so a
// definition found by GetFormula stays valid while the UI thread computes with it.

#include "formula/FormulaLibrary.h"
#include "formula/FormularContent.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pxr9::marketdata {

struct FormulaSummary
{
    CString name;
    CString description;
};

class FormulaLists final : public pxr9::formula::FormulaStore
{
public:
    static constexpr std::size_t kMaxSearchResults = 50;

    // Replaces every working definition of the same name (null is ignored).
    void AddFormula(std::unique_ptr<CFormularContent> formula) override;
    void AddOriginalFormula(std::unique_ptr<CFormularContent> formula) override;
    [[nodiscard]] CFormularContent* GetFormula(const CString& name) override;
    [[nodiscard]] std::vector<CFormularContent*> GetWorkingFormulas() override;

    // Deletes the first working definition with the definition's name; true when one was found.
    bool RemoveFormula(const CFormularContent& formula);
    // True when a working definition has that name and the given definition has another name.
    [[nodiscard]] bool IsFormulaNameUsed(const CString& name, const CFormularContent& formula) const;
    // The first working definition that is shown on charts and is not a main-chart formula.
    [[nodiscard]] const CFormularContent* GetFirstFlaggedFormula() const;
    // Name and description of the working definitions whose name contains the text (at most 50).
    bool SearchFormula(const CString& text, std::map<CString, FormulaSummary>& found) const;
    [[nodiscard]] const CFormularContent* GetOriginalFormula(const CString& name) const;
    // The as-loaded definitions, in list order.
    [[nodiscard]] std::vector<const CFormularContent*> GetOriginalFormulas() const;
    // The working definitions' names, in list order.
    [[nodiscard]] std::vector<CString> GetFormulaNames() const;
    void ClearWorking() override;

private:
    using List = std::list<std::unique_ptr<CFormularContent>>;
    static void ReplaceByName(List& list, std::unique_ptr<CFormularContent> formula);
    [[nodiscard]] static CFormularContent* FindByName(const List& list, const CString& name);

    mutable std::mutex m_mutex;
    List m_working;
    List m_asLoaded;
};

} // namespace pxr9::marketdata
