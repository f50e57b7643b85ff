/*
 * Holds the library's two collaborators in memory, so that tests can set up their answers and
 * inspect the effects without a K-line store or a user interface. The store keeps the working and
 * the original definitions in separate lists, with one entry per name in each. The host answers
 * from public fields and records the texts it is given in the order of the calls.
 */
#pragma once
// Stand-ins for the K-line store's formula lists and for the application around the library.

#include "formula/FormulaLibrary.h"

#include <memory>
#include <vector>

namespace pxr9::formula::test {

// The K-line store's lists, as the library sees them.
class FakeStore final : public FormulaStore
{
public:
    void AddFormula(std::unique_ptr<CFormularContent> definition) override { Replace(working, std::move(definition)); }
    void AddOriginalFormula(std::unique_ptr<CFormularContent> definition) override
    {
        Replace(original, std::move(definition));
    }
    // The store keeps ownership: the pointer is valid until the definition is replaced or the
    // working list is cleared. An unknown name gives null.
    CFormularContent* GetFormula(const CString& name) override
    {
        for (const auto& definition : working) {
            if (definition->m_name == name) {
                return definition.get();
            }
        }
        return nullptr;
    }
    std::vector<CFormularContent*> GetWorkingFormulas() override
    {
        std::vector<CFormularContent*> list;
        for (const auto& definition : working) {
            list.push_back(definition.get());
        }
        return list;
    }
    void ClearWorking() override { working.clear(); }

    std::vector<std::unique_ptr<CFormularContent>> working;
    std::vector<std::unique_ptr<CFormularContent>> original;

private:
    static void Replace(std::vector<std::unique_ptr<CFormularContent>>& list, std::unique_ptr<CFormularContent> item)
    {
        // The old entry goes before the new one is appended, so a replaced name moves to the end:
        // adding MA to {MA, KDJ} gives {KDJ, MA}. The item is moved last because the comparison
        // still reads its name.
        std::erase_if(list, [&item](const auto& existing) { return existing->m_name == item->m_name; });
        list.push_back(std::move(item));
    }
};

class FakeHost final : public FormulaLibraryHost
{
public:
    CString GetUserName() override { return user; }
    int GetLanguageId() override { return language; }
    void ShowMessage(const CString& text) override { messages.push_back(text); }
    bool ConfirmReplace(const CString& question) override
    {
        questions.push_back(question);
        return replaceAnswer;
    }
    OverwriteChoice AskOverwrite(const CString& name) override
    {
        asked.push_back(name);
        // The name is recorded first, so question n gets choices[n - 1]. A list that is not empty
        // must therefore hold an answer for each question.
        return choices.empty() ? OverwriteChoice::Overwrite : choices[asked.size() - 1];
    }
    void WriteDebugText(const CString& text) override { debugTexts.push_back(text); }
    std::vector<int> StoredPeriodOrder() override { return periodOrder; }

    CString user = L"8001234";
    int language = 0;
    bool replaceAnswer = true;
    std::vector<OverwriteChoice> choices;
    std::vector<CString> messages;
    std::vector<CString> questions;
    std::vector<CString> asked;
    std::vector<CString> debugTexts;
    std::vector<int> periodOrder;
};

} // namespace pxr9::formula::test
