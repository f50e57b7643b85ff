#pragma once
// What the formula manager tests share: a formula library over the K-line store whose messages go
// to the message-box presenter and whose overwrite question is the real overwrite dialog, a set
// of shipped and own formulas, and helpers that read the formula tree.

#include "FormulaDialogFixture.h"

#include "formula/FormulaLibrary.h"
#include "formula/FormulaTexts.h"
#include "formula/FormularContent.h"
#include "formulaui/DlgFormularFugai.h"
#include "formulaui/KlineTreeCtl.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/MessageBox.h"
#include "testsupport/TemporaryFolder.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <tuple>
#include <vector>

namespace pxr9::formulaui::testing {

// The application's side of the formula library, as the program answers it.
class DialogLibraryHost final : public formula::FormulaLibraryHost
{
public:
    CString GetUserName() override { return L"80001"; }
    int GetLanguageId() override { return CLangPublic::CurrentLanguage(); }
    void ShowMessage(const CString& text) override { AfxMessageBox(text, MB_OK); }
    bool ConfirmReplace(const CString& question) override { return AfxMessageBox(question, MB_YESNO) == IDYES; }
    formula::OverwriteChoice AskOverwrite(const CString& name) override
    {
        return AskFormulaOverwrite(CWnd::GetActiveWindow(), name);
    }
    void WriteDebugText(const CString&) override {}
    std::vector<int> StoredPeriodOrder() override { return {}; }
};

class FormulaManagerTest : public FormulaDialogTest
{
protected:
    FormulaManagerTest()
    {
        formula::SetLanguageTextSource([](int textId) { return LoadLangText(static_cast<UINT>(textId)); });
        Store().SetFormulaLibraryHost(&host);
        // Shipped: MA (main chart), MACD, KDJ, RSI, VOL, all common: four common sub-chart indicators.
        // The trader's own: MINE without a group, ODD of a group that is not listed.
        for (const auto& [name, group, common, mainChart, builtIn] :
             {std::tuple{L"MA", L"趋势", 1, 1, 1}, std::tuple{L"MACD", L"趋势", 1, 0, 1},
              std::tuple{L"KDJ", L"超买超卖", 1, 0, 1}, std::tuple{L"RSI", L"超买超卖", 1, 0, 1},
              std::tuple{L"VOL", L"成交量", 1, 0, 1}, std::tuple{L"MINE", L"", 0, 0, 0}}) {
            AddFormula(name, group, common, mainChart, builtIn);
        }
        Store().GetFormulaLibrary()->BuildFormulaGroupList();
        AddFormula(L"ODD", L"外来", 0, 0, 0);
    }
    ~FormulaManagerTest() override
    {
        Store().SetFormulaLibraryHost(nullptr);
        formula::SetLanguageTextSource(nullptr);
    }

    static CKLineData& Store() { return CData::GetInstance()->GetKLineData(); }
    static CFormularContent* Formula(const wchar_t* name) { return Store().GetFormulas().GetFormula(name); }

    static void AddFormula(const wchar_t* name, const wchar_t* group, int common, int mainChart, int builtIn)
    {
        auto formula = marketdata::testing::MakeFormula(name, L"X:CLOSE;");
        formula->m_category = group;
        formula->m_description = CString(name) + L" 说明";
        formula->m_explanation = CString(name) + L" 用法";
        formula->m_fixed.common = common;
        formula->m_fixed.mainChart = static_cast<std::uint8_t>(mainChart);
        formula->m_fixed.builtIn = builtIn;
        Store().GetFormulas().AddFormula(std::move(formula));
    }

    // The texts of the children of an item (TVI_ROOT: the root items).
    static std::vector<CString> Texts(const CTreeCtrl& tree, HTREEITEM parent = TVI_ROOT)
    {
        std::vector<CString> texts;
        for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
            texts.push_back(tree.GetItemText(item));
        }
        return texts;
    }
    // The names of the formulas among the children of an item.
    static std::vector<CString> Names(const CTreeCtrl& tree, HTREEITEM parent = TVI_ROOT)
    {
        std::vector<CString> names;
        for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
            if (const CFormularContent* formula = CKlineTreeCtl::FormulaOf(tree.GetItemData(item))) {
                names.push_back(formula->m_name);
            }
        }
        return names;
    }
    // The first item (depth first) whose formula has the name, or whose text is the name.
    static HTREEITEM Find(const CTreeCtrl& tree, const CString& name, HTREEITEM parent = TVI_ROOT)
    {
        for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
            const CFormularContent* formula = CKlineTreeCtl::FormulaOf(tree.GetItemData(item));
            if ((formula != nullptr && formula->m_name == name) ||
                (formula == nullptr && tree.GetItemText(item) == name)) {
                return item;
            }
            if (const HTREEITEM found = Find(tree, name, item); found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    // Questions are answered yes (or no); every box's text is kept.
    void AnswerQuestions(bool yes) { m_yes = yes; }
    [[nodiscard]] const std::vector<CString>& Messages() const { return m_messages; }

    DialogLibraryHost host;
    pxr9::core::testing::TemporaryFolder folder;

private:
    bool m_yes = true;
    std::vector<CString> m_messages;
    ::pxr9::testing::ScopedAnsweredMessages m_boxes{[this](const gui::MessageBoxRequest& request) {
        m_messages.push_back(request.text);
        if ((request.type & MB_YESNO) == MB_YESNO) {
            return m_yes ? IDYES : IDNO;
        }
        return IDOK;
    }};
};

} // namespace pxr9::formulaui::testing
