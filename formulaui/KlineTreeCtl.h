#pragma once
// CKlineTreeCtl: the formula tree. It fills itself from the K-line store's working formula list
// (by group, or flat: all, common, the trader's own) and carries out new, modify, delete and
// export on the selected or ticked formulas. Item data: 0 for a group node, else the address of
// the formula definition the item shows. It keeps the number of common sub-chart indicators over
// all formulas up to date. UI thread only.

#include "formulaui/KlineColorTreeCtrl.h"

#include <vector>

class CFormularContent;

class CKlineTreeCtl final : public CKlineColorTreeCtrl
{
public:
    // What GetSelectedFormula finds.
    struct Selection
    {
        int viewMarker = 0;
        int nodeKind = -1; // 0 a group node, -1 otherwise
        CFormularContent* formula = nullptr;
    };

    // Fills the tree for the category key (the formula tree uses 0, the groups); expand opens
    // every group node.
    void FillTree(int key, BOOL expand, int view);
    // Deletes every item, fills again for each key filled so far and selects the first root item.
    void RefreshTree(int view);
    [[nodiscard]] Selection GetSelectedFormula() const;

    bool NewFormula();
    bool ModifyFormula();
    // 1 deleted, 2 refused as built-in, 0 otherwise. Null: the selection, asking first.
    int DeleteFormula(HTREEITEM hItem);
    // Writes the ticked formulas to a file the user chooses; false when none is ticked.
    bool ExportCheckedFormulas(int setPassword, const CString& password);
    // Opens the editor; the resulting definition on OK, else null.
    CFormularContent* EditFormula(CFormularContent* formula, const CString& name, const CString& defaultGroup);

    // The item's text, colour and data for the formula in the format of the view filled last.
    void ShowFormula(HTREEITEM hItem, CFormularContent& formula);
    // Ticks or unticks every item below the item.
    void CheckChildren(HTREEITEM hItem, BOOL check);

    [[nodiscard]] int CommonSubCharts() const { return m_nCommonSubCharts; }
    void AdjustCommonSubCharts(int delta) { m_nCommonSubCharts += delta; }
    [[nodiscard]] int View() const { return m_nView; }
    [[nodiscard]] static CFormularContent* FormulaOf(DWORD_PTR data);

private:
    HTREEITEM InsertFormula(CFormularContent& formula, const CString& text, HTREEITEM parent);
    void CollectChecked(HTREEITEM parent, std::vector<const CFormularContent*>& checked) const;

    std::vector<int> m_fillKeys;
    int m_nCommonSubCharts = 0;
    int m_nView = 0;
    LOGFONTW m_itemFont{};
};

namespace pxr9::formulaui {

// Adds a group name to that list (no duplicates, no empty names).
void AddFormulaGroupName(const CString& group);

} // namespace pxr9::formulaui
