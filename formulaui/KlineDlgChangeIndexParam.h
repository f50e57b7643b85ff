#pragma once
// CKlineDlgChangeIndexParam: the indicator parameter dialog. It shows one row (name, number box,
// spin) per parameter of the named formula and stores the values for the chart that opened it:
// on a K-line chart in the period slot of the chart's period, or in all slots when the check box
// below the rows is set; on any other chart as the formula's default values. Every value is
// checked against the parameter's bounds before anything is stored; OK tells the windows
// registered with the configuration that the indicators changed. Modal, UI thread.
//
// The dialog keeps the formula's name, never the definition: the K-line store may replace its
// definitions while the dialog (or a question it asks) is open, so each step looks the formula up
// again and works on the definition the store holds then.

#include "formulaui/FloatEdit.h"
#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/IndicatorParamModel.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/Static.h"
#include "ui/MySkinCheckBox.h"

#include <array>
#include <memory>
#include <optional>

class CKlineDlgChangeIndexParam final : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 158;
    static constexpr UINT kRestoreId = 738;
    static constexpr UINT kAllPeriodsId = 2233;
    static constexpr UINT WM_PARAM_RESTORE = WM_USER + 113;
    static constexpr UINT WM_PARAM_ALL_PERIODS = WM_USER + 114;

    explicit CKlineDlgChangeIndexParam(CWnd* parent = nullptr);
    ~CKlineDlgChangeIndexParam() override;

    // The chart that opens the dialog: its mode (0 the K-line chart) and its period code.
    void SetChart(int chartMode, int klineType);

    // The formula to edit, set before DoModal.
    CString m_strFormulaName;

    [[nodiscard]] CFloatEdit& ValueEdit(int index) { return m_edits[static_cast<std::size_t>(index)]; }
    [[nodiscard]] CSpinButtonCtrl& Spin(int index) { return m_spins[static_cast<std::size_t>(index)]; }
    [[nodiscard]] CStatic& Label(int index) { return m_labels[static_cast<std::size_t>(index)]; }
    [[nodiscard]] CMySkinCheckBox& AllPeriodsBox() { return m_allPeriodsBox; }
    [[nodiscard]] bool IsAllPeriods() const { return m_bAllPeriods != 0; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Finds the formula and fills the rows; false when the formula has no parameters.
    bool LoadParams();
    // The parameters of the formula the store holds now, of the rows shown; none when the store
    // has no formula of that name any more.
    [[nodiscard]] std::optional<pxr9::formulaui::IndicatorParamModel> CurrentModel() const;
    // The rows of the model the dialog shows (fewer when the formula now has fewer parameters).
    [[nodiscard]] int RowCount(const pxr9::formulaui::IndicatorParamModel& model) const;
    void PlaceRows(int count);
    [[nodiscard]] CString Title() const;
    // The value of box `index` resolved against its bounds, asking the user on a value outside
    // them; none when the user goes back to the box.
    [[nodiscard]] std::optional<float> ResolveValue(int index);
    void FocusValue(int index);
    void RestoreDefaults();

    int m_nShownRows = 0;          // the parameter rows filled at the start
    bool m_bEditsDefaults = false; // the rows edit the default values (not a K-line period's)
    int m_nChartMode = 0;
    int m_nKLineType = 0;
    int m_bAllPeriods = 0;
    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
    CPngButtonEx m_restore;
    std::array<CStatic, CFormularContent::kMaxParams> m_labels;
    std::array<CFloatEdit, CFormularContent::kMaxParams> m_edits;
    std::array<CSpinButtonCtrl, CFormularContent::kMaxParams> m_spins;
    CMySkinCheckBox m_allPeriodsBox;
    CImageList m_checkImages;
};
