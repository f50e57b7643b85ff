#pragma once
// CDlgZhibiaoSetting: chooses which formulas the indicator bar under a chart page offers. Two
// lists side by side, the formulas not chosen (sorted) and the chosen ones, with buttons that move
// formulas between them, a search box, and (for every formula) a return to the as-loaded flags.
// It works on copies and writes only the one flag back, by name, on OK. Modal, UI thread.

#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/ShownIndicatorsModel.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CDlgZhibiaoSetting final : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 735;
    static constexpr UINT kSearchLabelId = 736;
    static constexpr UINT kSearchEditId = 737;
    static constexpr UINT kSearchId = 738;
    static constexpr UINT kAllTitleId = 739;
    static constexpr UINT kShownTitleId = 740;
    static constexpr UINT kAllListId = 741;
    static constexpr UINT kShownListId = 742;
    static constexpr UINT kShowAllId = 743;
    static constexpr UINT kSetShownId = 744;
    static constexpr UINT kCancelShownId = 745;
    static constexpr UINT kCancelAllId = 746;
    static constexpr UINT kRestoreId = 747;
    static constexpr UINT WM_SETTING_SEARCH = WM_USER + 113;
    static constexpr UINT WM_SETTING_SHOW_ALL = WM_USER + 114;
    static constexpr UINT WM_SETTING_SET_SHOWN = WM_USER + 115;
    static constexpr UINT WM_SETTING_CANCEL_SHOWN = WM_USER + 116;
    static constexpr UINT WM_SETTING_CANCEL_ALL = WM_USER + 117;
    static constexpr UINT WM_SETTING_RESTORE = WM_USER + 118;

    explicit CDlgZhibiaoSetting(CWnd* parent = nullptr);

    // 0: the common indicators (every formula); 1: the trader's own formulas. Set before DoModal.
    int m_nMode = pxr9::formulaui::ShownIndicatorsModel::kCommonMode;

    [[nodiscard]] CListCtrl& AllList() { return m_allList; }
    [[nodiscard]] CListCtrl& ShownList() { return m_shownList; }
    [[nodiscard]] CEdit& SearchEdit() { return m_searchEdit; }
    [[nodiscard]] CPngButtonEx& RestoreButton() { return m_restore; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnPaint() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void CreateControls();
    void Fill();
    // Moves the selected items of `from` (only the first when `firstOnly`) to the other list and
    // selects the moved names there.
    void Move(CListCtrl& from, bool chosen, bool firstOnly);
    // Selects (only) the items of the list whose text begins with the name; the last is scrolled
    // into view. False when none does.
    static bool SelectByName(CListCtrl& list, const CString& name);
    void Search();
    void ShowAll();
    void CancelAll();
    void RestoreDefaults();
    void FocusFirstOfAll();

    pxr9::formulaui::ShownIndicatorsModel m_model;
    CStatic m_searchLabel;
    CEdit m_searchEdit;
    CStatic m_allTitle;
    CStatic m_shownTitle;
    CListCtrl m_allList;
    CListCtrl m_shownList;
    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
    CPngButtonEx m_search;
    CPngButtonEx m_showAll;
    CPngButtonEx m_setShown;
    CPngButtonEx m_cancelShown;
    CPngButtonEx m_cancelAll;
    CPngButtonEx m_restore;
};
