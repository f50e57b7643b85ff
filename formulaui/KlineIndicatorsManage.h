#pragma once
// CKlineIndicatorsManage: the formula manager. A tab bar chooses the view of the formula tree
// (by group, all, common, the trader's own); buttons mark formulas common, create, modify and
// delete them, import a formula file and open the export dialog; a read-only box shows the
// selected formula's notes. The same dialog adds a common indicator (mode text 16396) or removes
// one (16408), with one view and fewer buttons. Changes act on the K-line store's working list at
// once; the formula file is not saved here. Modal, UI thread.

#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/KlineTreeCtl.h"
#include "platform/gui/Edit.h"
#include "ui/TabCtlBarEx.h"

class CKlineIndicatorsManage final : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 146;
    static constexpr UINT kTabBarId = 1226;
    static constexpr UINT kTreeId = 1001;
    static constexpr UINT kNotesId = 994;
    static constexpr UINT kCommonId = 4;
    static constexpr UINT kModifyId = 1126;
    static constexpr UINT kNewId = 999;
    static constexpr UINT kDeleteId = 1127;
    static constexpr UINT kImportId = 3;
    static constexpr UINT kExportId = 879;
    static constexpr UINT WM_TAB_CHANGED = WM_USER + 100;
    static constexpr UINT WM_MANAGE_COMMON = WM_USER + 113;
    static constexpr UINT WM_MANAGE_MODIFY = WM_USER + 114;
    static constexpr UINT WM_MANAGE_NEW = WM_USER + 115;
    static constexpr UINT WM_MANAGE_DELETE = WM_USER + 116;
    static constexpr UINT WM_MANAGE_IMPORT = WM_USER + 117;
    static constexpr UINT WM_MANAGE_EXPORT = WM_USER + 118;
    // The mode texts.
    static constexpr UINT kManagerMode = 13286;
    static constexpr UINT kAddCommonMode = 16396;
    static constexpr UINT kRemoveCommonMode = 16408;

    explicit CKlineIndicatorsManage(CWnd* parent = nullptr);

    // Selects the mode by its language text id before DoModal.
    void SetMode(UINT modeText);

    [[nodiscard]] CKlineTreeCtl& Tree() { return m_tree; }
    [[nodiscard]] CTabCtlBarEx& TabBar() { return m_tabBar; }
    [[nodiscard]] CEdit& NotesBox() { return m_notesBox; }
    [[nodiscard]] CPngButtonEx& Button(UINT id);
    [[nodiscard]] const CString& Notes() const { return m_strNotes; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void CreateControls();
    void ApplyMode();
    void OnSelectionChanged();
    void OnTabChanged(int index);
    void ToggleCommon();
    void AddCommon();
    void DeleteOrRemoveCommon();
    void RemoveCommon();
    void Import();
    void Export();
    // Marks the selected formula common or not and updates its item and the notices.
    void SetCommon(HTREEITEM item, CFormularContent& formula, bool common);
    void EnableFormulaButtons(bool formulaSelected, bool modifiable);
    [[nodiscard]] bool IsFullManager() const { return m_nMode == kManagerMode; }

    CTabCtlBarEx m_tabBar;
    CPngButtonEx m_common;
    CPngButtonEx m_modify;
    CPngButtonEx m_new;
    CPngButtonEx m_delete;
    CPngButtonEx m_import;
    CPngButtonEx m_export;
    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
    CKlineTreeCtl m_tree;
    CEdit m_notesBox;
    CString m_strDescription;
    CString m_strNotes;
    UINT m_nMode = kManagerMode;
    int m_nViewMarker = -1;
    CFormularContent* m_pSelected = nullptr;
    int m_nTrackSelection = 1;
};
