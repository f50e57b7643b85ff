#pragma once
// CKlineDlgEditScreenStock: the formula editor. The user writes a new indicator formula or changes
// an existing one of the K-line store's working list: name, password, description, common mark,
// main- or sub-chart, up to eight parameters (a grid of four rows with two pages), up to seven
// horizontal lines, notes and the formula text, which is coloured by token kind as it is typed.
// The test button compiles the text with the formula engine and reports the first fault in the
// status line; OK checks everything, stores one definition, adds a new one to the working list
// and tells the windows registered with the configuration that the indicators changed.
//
// Use: construct, set m_strEditName (empty for a new formula), for a new formula m_strKind, the
// common sub-chart count and the period key (-1), DoModal. After IDOK Formula() names the saved
// definition and m_nCommonSubCount holds the updated count. Modal, UI thread.

#include "formulaui/FloatEdit.h"
#include "formulaui/FormulaEditorSave.h"
#include "formulaui/FormulaSkinDialog.h"
#include "formulaui/RichEditFormular.h"
#include "platform/gui/Button.h"
#include "platform/gui/Static.h"
#include "ui/TabCtlBarEx.h"

#include <array>

class CKlineDlgEditScreenStock : public pxr9::formulaui::CFormulaSkinDialog
{
public:
    static constexpr UINT kTemplateId = 141;
    static constexpr UINT kNameId = 917;
    static constexpr UINT kPasswordCheckId = 877;
    static constexpr UINT kPasswordId = 875;
    static constexpr UINT kDescriptionId = 1106;
    static constexpr UINT kKindId = 1000;
    static constexpr UINT kCommonId = 1086;
    static constexpr UINT kMainChartId = 973;
    static constexpr UINT kSubChartId = 974;
    static constexpr UINT kLevelsId = 990;
    static constexpr UINT kStatusId = 870;
    static constexpr UINT kFormulaBoxId = 922;
    static constexpr UINT kTabBarId = 1226;
    // The grid's cells, row by row: name, maximum, minimum, default.
    static constexpr std::array<std::array<UINT, 4>, 4> kCellIds{{
        {915, 1024, 956, 944},
        {983, 960, 1028, 940},
        {980, 968, 951, 938},
        {971, 963, 947, 1034},
    }};
    // The skinned buttons: control ids and the messages they post.
    static constexpr UINT kInsertFunctionId = 4;
    static constexpr UINT kTestId = 1126;
    static constexpr UINT kOtherFormulaId = 999;
    static constexpr UINT kParamNotesId = 1127;
    static constexpr UINT kInsertColourId = 3;
    static constexpr UINT kExplanationId = 879;
    // Opens the usable-periods dialog; its click comes as the command BN_CLICKED. The indicator
    // editor's layout hides it.
    static constexpr UINT kUsablePeriodsId = 1132;
    // Shows the edited definition again as it is stored, dropping what was typed (BN_CLICKED);
    // disabled for a new formula.
    static constexpr UINT kRestoreDefaultsId = 927;
    static constexpr UINT WM_EDITOR_TAB = WM_USER + 100;
    static constexpr UINT WM_EDITOR_INSERT_FUNCTION = WM_USER + 113;
    static constexpr UINT WM_EDITOR_TEST = WM_USER + 114;
    static constexpr UINT WM_EDITOR_OTHER_FORMULA = WM_USER + 115;
    static constexpr UINT WM_EDITOR_PARAM_NOTES = WM_USER + 116;
    static constexpr UINT WM_EDITOR_INSERT_COLOUR = WM_USER + 117;
    static constexpr UINT WM_EDITOR_EXPLANATION = WM_USER + 118;

    explicit CKlineDlgEditScreenStock(CWnd* parent = nullptr);
    ~CKlineDlgEditScreenStock() override;

    // Set by the caller before DoModal.
    CString m_strEditName;          // empty: a new formula
    CString m_strKind;              // the group of a new formula
    int m_nCommonSubCount = 0;      // in and out
    int m_nPeriodKey = -1;          // -1: the grid edits the defaults
    bool m_bCommonTabShown = false; // a new formula is common (the manager shows its common tab)

    [[nodiscard]] CFormularContent* Formula() const { return m_pFormula; }
    [[nodiscard]] int Mode() const { return m_nMode; }
    [[nodiscard]] int GridPage() const { return m_nGridPage; }
    [[nodiscard]] const pxr9::formulaui::FormulaTestResult& LastTest() const { return m_lastTest; }
    [[nodiscard]] CString StatusText() const { return m_strStatus; }
    [[nodiscard]] CEdit& NameBox() { return m_name; }
    [[nodiscard]] CButton& PasswordCheck() { return m_passwordCheck; }
    [[nodiscard]] CEdit& PasswordBox() { return m_password; }
    [[nodiscard]] CEdit& DescriptionBox() { return m_description; }
    [[nodiscard]] CEdit& KindBox() { return m_kind; }
    [[nodiscard]] CButton& CommonCheck() { return m_common; }
    [[nodiscard]] CButton& MainChartRadio() { return m_mainChart; }
    [[nodiscard]] CButton& SubChartRadio() { return m_subChart; }
    [[nodiscard]] CEdit& LevelsBox() { return m_levels; }
    [[nodiscard]] CStatic& StatusLabel() { return m_status; }
    [[nodiscard]] CRichEditFormular& FormulaBox() { return m_formulaBox; }
    [[nodiscard]] CTabCtlBarEx& TabBar() { return m_tabBar; }
    [[nodiscard]] CEdit& Cell(int row, int column);
    [[nodiscard]] CPngButtonEx& SkinButton(UINT id);

    BOOL OnInitDialog() override;
    // The colouring pass over the formula box (run on every change of its text).
    void ColourFormulaText();

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;

    // Captions of the buttons and labels; the indicator editor replaces them by language texts.
    virtual void SetCaptions() {}
    [[nodiscard]] virtual CString PageCaption(int page) const { return page == 0 ? L"1-4" : L"5-8"; }

private:
    void CreateControls();
    // Fills the controls from the definition (or empty for a new formula) and colours the text.
    void Open();
    void LoadFormula();
    void RestoreDefaults();
    void FillGrid(int page);
    void SaveGrid(int page);
    void SwitchGridPage(int page);
    [[nodiscard]] pxr9::formulaui::FormulaEditorInput ReadControls();
    void RunTest();
    void ReportTest();
    void FocusFault(const pxr9::formulaui::FormulaTestResult& fault);
    [[nodiscard]] bool ConfirmSave(const pxr9::formulaui::FormulaEditorInput& input);
    void InsertFunction();
    void InsertColour();
    void EditNotes(CString& text, int caption);
    void ChooseUsablePeriods();
    void LayOutFormulaBox();

    int m_nMode = pxr9::formulaui::kIndicatorFormulaMode;
    CFormularContent* m_pFormula = nullptr;
    int m_nGridPage = 0;
    pxr9::formulaui::FormulaParamTable m_params;
    std::array<std::uint8_t, 16> m_usablePeriods{};
    CString m_strParamNotes;
    CString m_strExplanation;
    CString m_strHorizon;
    CString m_strStatus;
    pxr9::formulaui::FormulaTestResult m_lastTest;
    bool m_bOldCommon = false;
    bool m_bOldMainChart = false;
    bool m_bColouring = false; // the formula box's changes run the colouring pass

    CEdit m_name;
    CButton m_passwordCheck;
    CEdit m_password;
    CEdit m_description;
    CEdit m_kind;
    CButton m_common;
    CButton m_mainChart;
    CButton m_subChart;
    CEdit m_levels;
    CStatic m_status;
    std::array<CEdit, 4> m_nameCells;
    std::array<std::array<CFloatEdit, 3>, 4> m_numberCells; // maximum, minimum, default
    std::array<CStatic, 8> m_labels;
    CRichEditFormular m_formulaBox;
    CTabCtlBarEx m_tabBar;
    std::array<CPngButtonEx, 10> m_buttons;
    CBrush m_statusBrush;
};
