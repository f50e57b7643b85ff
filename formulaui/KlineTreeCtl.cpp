/*
 * Shows the working formulas as tree items and runs create, edit, delete and export on the
 * selected or ticked ones. An item's data is the raw address of its definition, so a definition
 * and its item have to go together. FillTree sets the view, the font and the common sub-chart
 * count that the later operations use, so it comes first. NewFormula and ModifyFormula both go
 * through EditFormula, which lends that count to the editor and takes it back, while DeleteFormula
 * lowers it itself.
 */
#include "formulaui/KlineTreeCtl.h"

#include "formula/FormulaLibrary.h"
#include "formula/FormularContent.h"
#include "formulaui/DialogGSGLMM.h"
#include "formulaui/FormulaEditorLauncher.h"
#include "formulaui/FormulaTreeItems.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/FileDialog.h"
#include "formulaui/FormulaSkinDialog.h"
#include "ui/ShellServices.h"
#include "ui/LangPublic.h"

#include <map>

using pxr9::formulaui::FormulaItemColor;
using pxr9::formulaui::FormulaItemText;
using pxr9::formulaui::ItemFormat;

namespace {

constexpr UINT kOtherGroupText = 18436;
constexpr UINT kNoGroupText = 19548;
constexpr UINT kBuiltInText = 18692;
constexpr UINT kKeepFourText = 18672;
constexpr UINT kAskDeleteText = 18696;
constexpr UINT kDeleteFailedText = 18700;
constexpr int kGroupImage = pxr9::ui::kTreeGroupImage;
constexpr int kFormulaImage = pxr9::ui::kTreeFormulaImage;
constexpr DWORD kFileDialogFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_CREATEPROMPT;

pxr9::marketdata::FormulaLists& Formulas()
{
    return CData::GetInstance()->GetKLineData().GetFormulas();
}

pxr9::formula::FormulaLibrary* Library()
{
    return CData::GetInstance()->GetKLineData().GetFormulaLibrary();
}

// The group names: the formula library's list, or while no library is set up (no user), a list
// of this process.
pxr9::formula::FormulaNameLists& NameLists()
{
    // Names added while there is no library stay in this fallback; nothing here copies them over
    // once a library exists.
    static pxr9::formula::FormulaNameLists withoutLibrary;
    pxr9::formula::FormulaLibrary* library = Library();
    return library != nullptr ? library->NameLists() : withoutLibrary;
}

} // namespace

namespace pxr9::formulaui {

void AddFormulaGroupName(const CString& group)
{
    NameLists().AddFormulaName(group, formula::FormulaNameLists::kCategoryList);
}

} // namespace pxr9::formulaui

CFormularContent* CKlineTreeCtl::FormulaOf(DWORD_PTR data)
{
    return reinterpret_cast<CFormularContent*>(data);
}

// The item borrows the formula by address, so the formula must outlive the item. TVI_LAST keeps
// the order of the calls, and the font is the one FillTree prepared.
HTREEITEM CKlineTreeCtl::InsertFormula(CFormularContent& formula, const CString& text, HTREEITEM parent)
{
    const HTREEITEM item = InsertItem(text, kFormulaImage, kFormulaImage, parent, TVI_LAST);
    SetItemFont(item, m_itemFont);
    SetItemColor(item, FormulaItemColor(formula));
    SetItemData(item, reinterpret_cast<DWORD_PTR>(&formula));
    return item;
}

void CKlineTreeCtl::FillTree(int key, BOOL expand, int view)
{
    m_nCommonSubCharts = 0;
    m_nView = view;
    // Remembered once per key, so that RefreshTree can repeat the fill without repeating a key.
    if (std::find(m_fillKeys.begin(), m_fillKeys.end(), key) == m_fillKeys.end()) {
        m_fillKeys.push_back(key);
    }
    // The map gives the items their name order. emplace keeps the first entry, so of two working
    // formulas with the same name the later one gets no item and is not counted.
    std::map<CString, CFormularContent*> byName;
    for (CFormularContent* formula : Formulas().GetWorkingFormulas()) {
        byName.emplace(formula->m_name, formula);
    }
    SetImageList(pxr9::ui::GetTreeImageList(), TVSIL_NORMAL);
    m_itemFont = LOGFONTW{};
    if (CFont* font = GetFont(); font != nullptr) {
        font->GetLogFont(&m_itemFont);
    }
    // The items use the tree's own font at normal weight, whatever weight the control's font has.
    m_itemFont.lfWeight = FW_NORMAL;

    pxr9::formula::FormulaNameLists& names = NameLists();
    constexpr int kGroups = pxr9::formula::FormulaNameLists::kCategoryList;
    // At least one group must exist before the nodes are built, because the fallback parent
    // further down is groupNodes.back(), which needs a non-empty vector.
    if (names.List(kGroups).empty()) {
        names.Append(LoadLangText(kOtherGroupText), kGroups);
    }
    if (view != static_cast<int>(pxr9::formulaui::FormulaView::Groups)) {
        for (const auto& [name, formula] : byName) {
            // Counted before the view filter, so the number covers formulas that this view hides
            // as well.
            m_nCommonSubCharts += pxr9::formulaui::IsCommonSubChart(*formula) ? 1 : 0;
            if (pxr9::formulaui::ViewShows(view, *formula)) {
                InsertFormula(*formula, FormulaItemText(*formula, ItemFormat::List), TVI_ROOT);
            }
        }
        // A flat view has no group nodes, so expand has no effect in it.
        return;
    }
    std::vector<std::pair<CString, HTREEITEM>> groupNodes;
    for (const CString& group : names.List(kGroups)) {
        const HTREEITEM node = InsertItem(group, kGroupImage, kGroupImage, TVI_ROOT, TVI_LAST);
        SetItemFont(node, m_itemFont);
        SetItemColor(node, pxr9::formulaui::kGroupNodeColor);
        // Zero marks a group node; selection, deletion and export tell groups from formulas by it.
        SetItemData(node, 0);
        groupNodes.emplace_back(group, node);
    }
    for (const auto& [name, formula] : byName) {
        if (formula->m_category.IsEmpty()) {
            // This writes into the working formula itself, not a copy, so merely showing the
            // groups gives an ungrouped formula its group.
            formula->m_category = LoadLangText(kOtherGroupText);
        }
        // A category that matches no group falls under the last node. With groups A, B and C, a
        // formula of category X is listed under C, and its category stays X.
        HTREEITEM parent = groupNodes.back().second;
        for (const auto& [group, node] : groupNodes) {
            if (group == formula->m_category) {
                parent = node;
                break;
            }
        }
        InsertFormula(*formula, FormulaItemText(*formula, ItemFormat::Group), parent);
        m_nCommonSubCharts += pxr9::formulaui::IsCommonSubChart(*formula) ? 1 : 0;
    }
    if (expand) {
        for (const auto& [group, node] : groupNodes) {
            Expand(node, TVE_EXPAND);
        }
    }
}

void CKlineTreeCtl::RefreshTree(int view)
{
    DeleteAllItems();
    // FillTree can append to m_fillKeys, so the loop walks a copy. The keys are already present
    // here, so the list does not grow.
    for (const int key : std::vector<int>(m_fillKeys)) {
        FillTree(key, FALSE, view);
    }
    SelectItem(GetRootItem());
}

// With nothing selected the defaults come back: no formula, node kind -1, marker 0. A group node
// gives kind 0 and no formula, even when the group is empty and so has no children.
CKlineTreeCtl::Selection CKlineTreeCtl::GetSelectedFormula() const
{
    Selection selection;
    const HTREEITEM selected = GetSelectedItem();
    if (selected == nullptr) {
        return selection;
    }
    const DWORD_PTR data = GetItemData(selected);
    selection.nodeKind = data == 0 ? 0 : -1;
    if (!ItemHasChildren(selected) && data > 0) {
        selection.formula = FormulaOf(data);
    }
    // The nearest ancestor marked with a view kind in [-99, -1], else the last data on the way up.
    for (HTREEITEM item = selected; item != nullptr; item = GetParentItem(item)) {
        const auto marker = static_cast<std::intptr_t>(GetItemData(item));
        selection.viewMarker = static_cast<int>(marker);
        if (marker >= -99 && marker <= -1) {
            break;
        }
    }
    return selection;
}

// Both ways out without a result, a refused password prompt and a cancelled editor, return null,
// so callers need one check. A null formula means a new one and skips the prompt.
CFormularContent* CKlineTreeCtl::EditFormula(CFormularContent* formula, const CString& name,
                                             const CString& defaultGroup)
{
    if (formula != nullptr && formula->m_fixed.isProtected == 1) {
        CDialogGSGLMM prompt(this);
        prompt.m_strExpected = formula->m_password;
        if (prompt.DoModal() != IDOK) {
            return nullptr;
        }
    }
    pxr9::formulaui::FormulaEditorRequest request;
    request.parent = GetParent();
    request.formula = formula;
    request.name = name;
    if (formula != nullptr) {
        request.group = formula->m_category;
    } else if (defaultGroup.CompareNoCase(LoadLangText(kNoGroupText)) != 0) {
        request.group = defaultGroup;
    }
    request.commonSubCharts = m_nCommonSubCharts;
    CFormularContent* result = pxr9::formulaui::RunFormulaEditor(request);
    // Read back whatever the result is, so the tree's count follows what the editor did to it.
    m_nCommonSubCharts = request.commonSubCharts;
    return result;
}

// The selection suggests the group: a selected formula lends its category, a selected group node
// its text, and anything else falls back to the "other" group.
bool CKlineTreeCtl::NewFormula()
{
    const Selection selection = GetSelectedFormula();
    const HTREEITEM selected = GetSelectedItem();
    CString group = LoadLangText(kOtherGroupText);
    if (selection.formula != nullptr) {
        group = selection.formula->m_category;
    } else if (selected != nullptr && selection.nodeKind == 0) {
        group = GetItemText(selected);
    }
    CFormularContent* created = EditFormula(nullptr, CString(), group);
    if (created == nullptr) {
        return false;
    }
    if (created->m_category.IsEmpty()) {
        created->m_category = LoadLangText(kOtherGroupText);
    }
    pxr9::formulaui::AddFormulaGroupName(created->m_category);
    // The item goes inside a selected group, or beside a selected formula that has a parent. In a
    // flat view a formula has no parent, so the new item lands at the root.
    HTREEITEM parent = TVI_ROOT;
    if (selected != nullptr && selection.nodeKind == 0) {
        parent = selected;
    } else if (selected != nullptr && selection.formula != nullptr && GetParentItem(selected) != nullptr) {
        parent = GetParentItem(selected);
    }
    // At the root the list format matches the items of the flat views; below a group the text is
    // name, space, description.
    const CString text = parent == TVI_ROOT ? FormulaItemText(*created, ItemFormat::List)
                                            : created->m_name + L" " + created->m_description;
    const HTREEITEM item = InsertFormula(*created, text, parent);
    if (parent != TVI_ROOT) {
        EnsureVisible(item);
    }
    return true;
}

// A formula with a non-empty m_lockText2 is refused before any prompt or editor opens.
bool CKlineTreeCtl::ModifyFormula()
{
    const Selection selection = GetSelectedFormula();
    if (selection.formula == nullptr || !selection.formula->m_lockText2.IsEmpty()) {
        return false;
    }
    CFormularContent* modified = EditFormula(selection.formula, selection.formula->m_name, CString());
    if (modified == nullptr) {
        return false;
    }
    pxr9::formulaui::AddFormulaGroupName(modified->m_category);
    // Asked for again because the editor may have rebuilt the tree, which makes an item handle
    // from before the call unusable.
    const HTREEITEM selected = GetSelectedItem();
    if (selected == nullptr) {
        return true; // the editor's own refresh emptied the tree
    }
    ShowFormula(selected, *modified);
    if (const HTREEITEM parent = GetParentItem(selected); parent != nullptr) {
        EnsureVisible(parent);
    }
    return true;
}

void CKlineTreeCtl::ShowFormula(HTREEITEM hItem, CFormularContent& formula)
{
    SetItemText(hItem, FormulaItemText(formula, pxr9::formulaui::FormatOfView(m_nView)));
    SetItemColor(hItem, FormulaItemColor(formula));
    // The address is stored again because the editor's result may be another object than the one
    // the item held.
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(&formula));
}

// The checks run from cheapest to final: built-in, then the common sub-chart rule, then the
// question, then the removal. An explicit item skips the question but not the first two refusals
// and their messages. A group node has data 0 and so returns 0.
int CKlineTreeCtl::DeleteFormula(HTREEITEM hItem)
{
    const bool interactive = hItem == nullptr;
    CFormularContent* formula = interactive ? GetSelectedFormula().formula : FormulaOf(GetItemData(hItem));
    if (formula == nullptr) {
        return 0;
    }
    if (formula->m_fixed.builtIn != 0) {
        pxr9::formulaui::TellLangText(kBuiltInText);
        return 2;
    }
    if (!pxr9::formulaui::MayDropCommonMark(*formula, m_nCommonSubCharts)) {
        pxr9::formulaui::TellLangText(kKeepFourText);
        return 0;
    }
    if (interactive &&
        !pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(LoadLangText(kAskDeleteText), MB_YESNO | MB_ICONQUESTION))) {
        return 0;
    }
    const HTREEITEM item = interactive ? GetSelectedItem() : hItem;
    // Taken now because the count is adjusted after the definition is gone.
    const bool commonSubChart = pxr9::formulaui::IsCommonSubChart(*formula);
    // Removing the definition destroys it: nothing reads it after this line.
    if (!Formulas().RemoveFormula(*formula)) {
        pxr9::formulaui::TellLangText(kDeleteFailedText);
        return 0;
    }
    // The item still holds the address of the destroyed definition, so it is dropped before the
    // listeners are told. A count of 5 becomes 4 if the formula was a common sub-chart.
    DeleteItem(item);
    m_nCommonSubCharts -= commonSubChart ? 1 : 0;
    CConfig::GetInstance()->NotifyIndicatorsChanged();
    return 1;
}

void CKlineTreeCtl::CheckChildren(HTREEITEM hItem, BOOL check)
{
    for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child)) {
        SetCheck(child, check);
        CheckChildren(child, check);
    }
}

// A group's own tick is ignored: its children are searched either way, and a leaf counts by its
// own tick. The test for data 0 keeps out a group that has no children.
void CKlineTreeCtl::CollectChecked(HTREEITEM parent, std::vector<const CFormularContent*>& checked) const
{
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
        if (ItemHasChildren(child)) {
            CollectChecked(child, checked);
        } else if (const DWORD_PTR data = GetItemData(child); data != 0 && GetCheck(child)) {
            checked.push_back(FormulaOf(data));
        }
    }
}

// True means that something was ticked, not that a file was written: cancelling the chooser or
// having no library also returns true.
bool CKlineTreeCtl::ExportCheckedFormulas(int setPassword, const CString& password)
{
    std::vector<const CFormularContent*> checked;
    for (HTREEITEM root = GetRootItem(); root != nullptr; root = GetNextSiblingItem(root)) {
        // Formulas are gathered from below group nodes. Items that stand at the root, as in the
        // flat views, carry an address and are passed over.
        if (GetItemData(root) == 0) {
            CollectChecked(root, checked);
        }
    }
    if (checked.empty()) {
        return false;
    }
    CFileDialog chooser(FALSE, nullptr, L"*.xj", kFileDialogFlags, L"*.xj||", this);
    chooser.m_initialDir = pxr9::formulaui::FormulaFileFolder();
    if (chooser.DoModal() == IDOK) {
        if (pxr9::formula::FormulaLibrary* library = Library(); library != nullptr) {
            library->ExportFormulas(pxr9::formulaui::ExportPathOf(chooser.GetPathName()), setPassword != 0, password,
                                    {checked, {}, {}});
        }
    }
    return true;
}
