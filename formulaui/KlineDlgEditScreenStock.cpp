/*
 * Lets the user write, test and save one formula. OnInitDialog creates the controls, sets
 * captions, loads through Open and lays out the formula box, each step needing the windows made
 * before it. All parameters live as text in m_params while the grid shows four at a time, so
 * SaveGrid has to run before m_params is read. ReadControls collects the form into one input,
 * which RunTest tests and OnOK stores after ConfirmSave agrees. m_pFormula is null for a new
 * formula and otherwise points to the object in the store.
 */
#include "formulaui/KlineDlgEditScreenStock.h"

#include "formulaui/DialogEDITZBGSHS.h"
#include "formulaui/DialogLOGGSSM.h"
#include "formulaui/FormulaColouring.h"
#include "formulaui/FunctionHelpTable.h"
#include "formulaui/KlineDlgCanUsedPeriod.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ShellColors.h"
#include "formula/FormulaLibrary.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/ColorDialog.h"
#include "ui/ShellServices.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"

#include <algorithm>

using namespace pxr9::formulaui;

namespace {

// Labels: control id and where it sits.
struct LabelPlace
{
    UINT id;
    CRect rect;
};

// The layout in pixels. The top rows hold the texts and flags, the grid with its page tabs sits at
// the left below them, the horizontal lines, status and buttons at its right, and the formula box
// takes the rest of the dialog.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 500;
constexpr int kRowHeight = 22;
constexpr int kButtonWidth = 132;
constexpr int kButtonHeight = 22;
constexpr int kGridLeft = 16;
constexpr int kGridTop = 152;
constexpr int kGridPitch = 26;
constexpr int kNameCellWidth = 74;
constexpr int kNumberCellWidth = 60;
constexpr int kCellGap = 4;
constexpr int kRightLeft = 320;
constexpr int kFormulaBoxGap = 12;
constexpr int kEdgeGap = 5;
constexpr CRect kGridFrame{10, 112, 310, 258};
// Inset by one pixel on three sides so that the tab bar does not cover the frame line drawn in
// OnPaint.
constexpr CRect kTabBarRect{11, 113, 309, 135};

// The check boxes and radio buttons carry their own captions.
const LabelPlace kLabels[] = {
    {1054, {12, 12, 84, 34}},     {1055, {12, 40, 84, 62}},
    {1056, {12, 68, 84, 90}},     {1057, {16, 136, 90, 150}},
    {1058, {94, 136, 154, 150}},  {1059, {158, 136, 218, 150}},
    {1060, {222, 136, 282, 150}}, {1061, {kRightLeft, 112, 590, 134}},
};

// Column 0 is the wider name cell; columns 1 to 3 start at 94, 158 and 222. The headings in
// kLabels use the same left edges as plain numbers, so a change of width here must be repeated
// there.
int CellLeft(int column)
{
    return column == 0 ? kGridLeft
                       : kGridLeft + kNameCellWidth + kCellGap + (column - 1) * (kNumberCellWidth + kCellGap);
}

// Row 3 runs from 152 + 3 * 26 = 230 to 252, inside the grid frame, which ends at 258.
CRect CellRect(int row, int column)
{
    const int top = kGridTop + row * kGridPitch;
    return CRect(CellLeft(column), top, CellLeft(column) + (column == 0 ? kNameCellWidth : kNumberCellWidth),
                 top + kRowHeight);
}

// Where each skinned button sits: two columns of buttons at the right of the grid, OK and cancel
// at the top right.
struct ButtonPlace
{
    UINT id;
    UINT message;
    UINT baseText;
    CRect rect;
};

// Column 1, row 2 gives left 320 + 138 = 458 and top 186 + 2 * 27 = 240.
CRect RightButton(int column, int row)
{
    const int left = kRightLeft + column * (kButtonWidth + 6);
    const int top = 186 + row * (kButtonHeight + 5);
    return CRect(left, top, left + kButtonWidth, top + kButtonHeight);
}

// An entry's index is also its index in m_buttons, for creation and for SkinButton alike, and the
// first entry doubles as the fallback for unknown ids. Entries with WM_COMMAND are handled in
// OnCommand, not by a mapped message.
const ButtonPlace kButtonPlaces[] = {
    {IDOK, WM_FORMULA_OK, 15960, {496, 10, 588, 34}},
    {IDCANCEL, WM_FORMULA_CANCEL, 16404, {496, 40, 588, 64}},
    {CKlineDlgEditScreenStock::kInsertFunctionId, CKlineDlgEditScreenStock::WM_EDITOR_INSERT_FUNCTION, 15996,
     RightButton(0, 0)},
    {CKlineDlgEditScreenStock::kTestId, CKlineDlgEditScreenStock::WM_EDITOR_TEST, 15992, RightButton(1, 0)},
    {CKlineDlgEditScreenStock::kOtherFormulaId, CKlineDlgEditScreenStock::WM_EDITOR_OTHER_FORMULA, 15984,
     RightButton(1, 2)},
    {CKlineDlgEditScreenStock::kParamNotesId, CKlineDlgEditScreenStock::WM_EDITOR_PARAM_NOTES, 15988,
     RightButton(0, 1)},
    {CKlineDlgEditScreenStock::kInsertColourId, CKlineDlgEditScreenStock::WM_EDITOR_INSERT_COLOUR, 16008,
     RightButton(0, 2)},
    {CKlineDlgEditScreenStock::kExplanationId, CKlineDlgEditScreenStock::WM_EDITOR_EXPLANATION, 16000,
     RightButton(1, 1)},
    // Below the others: the periods and charts the formula may be used on.
    {CKlineDlgEditScreenStock::kUsablePeriodsId, WM_COMMAND, 16084, RightButton(0, 3)},
    // Where the hidden other-formula button sits.
    {CKlineDlgEditScreenStock::kRestoreDefaultsId, WM_COMMAND, 16144, RightButton(1, 2)},
};

constexpr UINT kHorizonDefaultText = 19480;
constexpr UINT kTestPassedText = 19512;
constexpr UINT kParamCaptionText = 16080;
constexpr UINT kExplanationCaptionText = 16096;
constexpr UINT kNameRefused = 18648;
constexpr UINT kSaveAfterFailedTest = 18652;
constexpr UINT kNameUsedByOther = 18656;
constexpr UINT kChangeBuiltIn = 18660;
// Compared with the test result's text id in ConfirmSave, where this fault blocks saving outright.
constexpr UINT kFormulaTooLong = 32200;
constexpr UINT kNameExists = 18664;
constexpr COLORREF kPassedColour = RGB(255, 0, 0);
constexpr COLORREF kFaultColour = RGB(0, 0, 255);
constexpr int kCommonLockCount = 4;
constexpr int kLanguageCount = 3;

// The result is used as an array index in OnOK, so a language outside 0 to 2 is held to the
// nearest end: -1 gives 0 and 5 gives 2.
int LanguageIndex()
{
    return std::clamp(CLangPublic::GetInstance()->GetLanguage(), 0, kLanguageCount - 1);
}

CString TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// Asks or tells through the terminal's message dialog, with no owner window; true for the first
// button.
bool Message(const CString& text, UINT type)
{
    return pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(text, type));
}

} // namespace

CKlineDlgEditScreenStock::CKlineDlgEditScreenStock(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kClientHeight), parent),
      m_strHorizon(LoadLangText(kHorizonDefaultText))
{
    // A new formula starts with every period flag set; LoadFormula replaces the flags when a
    // stored one is opened.
    m_usablePeriods.fill(1);
    MapMessage(WM_FORMULA_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_FORMULA_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    // The tab bar sends this message with the chosen page in wParam, as set up through
    // m_nSelectMessage.
    MapMessage(WM_EDITOR_TAB, [this](WPARAM wParam, LPARAM) {
        SwitchGridPage(static_cast<int>(wParam));
        return LRESULT{0};
    });
    MapMessage(WM_EDITOR_INSERT_FUNCTION, [this](WPARAM, LPARAM) {
        InsertFunction();
        return LRESULT{0};
    });
    MapMessage(WM_EDITOR_TEST, [this](WPARAM, LPARAM) {
        RunTest();
        ReportTest();
        return LRESULT{0};
    });
    // The member goes in by reference, so accepting the notes changes it directly, but the formula
    // gets it only when OnOK stores the input.
    MapMessage(WM_EDITOR_PARAM_NOTES, [this](WPARAM, LPARAM) {
        EditNotes(m_strParamNotes, CDialogLOGGSSM::kParamNotesCaption);
        return LRESULT{0};
    });
    MapMessage(WM_EDITOR_INSERT_COLOUR, [this](WPARAM, LPARAM) {
        InsertColour();
        return LRESULT{0};
    });
    MapMessage(WM_EDITOR_EXPLANATION, [this](WPARAM, LPARAM) {
        EditNotes(m_strExplanation, CDialogLOGGSSM::kExplanationCaption);
        return LRESULT{0};
    });
}

CKlineDlgEditScreenStock::~CKlineDlgEditScreenStock() = default;

// Column 0 is the name and columns 1 to 3 are maximum, minimum and value, held in a separate array
// whose index is one lower. Neither argument is checked; both must lie in 0 to 3.
CEdit& CKlineDlgEditScreenStock::Cell(int row, int column)
{
    const auto r = static_cast<std::size_t>(row);
    if (column == 0) {
        return m_nameCells[r];
    }
    return m_numberCells[r][static_cast<std::size_t>(column - 1)];
}

// Returns the OK button for an id the table lacks, so callers must pass listed ids.
CPngButtonEx& CKlineDlgEditScreenStock::SkinButton(UINT id)
{
    for (std::size_t index = 0; index < std::size(kButtonPlaces); ++index) {
        if (kButtonPlaces[index].id == id) {
            return m_buttons[index];
        }
    }
    return m_buttons[0];
}

BOOL CKlineDlgEditScreenStock::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    FunctionHelpTable::Instance().Refresh();
    pxr9::ui::SetProgramIcon(*this);
    CreateControls();
    SetCaptions();
    Open();
    LayOutFormulaBox();
    // Tested after Open, because LoadFormula empties the name when the store has no such formula.
    // The dialog then behaves as for a new one and leaves focus to the dialog manager.
    if (!m_strEditName.IsEmpty()) {
        m_formulaBox.SetFocus();
        return FALSE;
    }
    return TRUE;
}

// The order of creation is also the Tab key order, so moving a block changes how the user steps
// through the form.
void CKlineDlgEditScreenStock::CreateControls()
{
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    for (std::size_t index = 0; index < std::size(kLabels); ++index) {
        m_labels[index].Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, kLabels[index].rect, this,
                               kLabels[index].id);
        m_labels[index].SetFont(&m_font);
    }
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    m_name.Create(editStyle, CRect(88, 12, 240, 12 + kRowHeight), this, kNameId);
    m_passwordCheck.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(250, 12, 350, 34), this,
                           kPasswordCheckId);
    m_password.Create(editStyle | ES_PASSWORD, CRect(354, 12, 488, 12 + kRowHeight), this, kPasswordId);
    m_description.Create(editStyle, CRect(88, 40, 488, 40 + kRowHeight), this, kDescriptionId);
    // Read-only: the category is shown from the formula or from m_strKind and cannot be typed.
    m_kind.Create(editStyle | ES_READONLY, CRect(88, 68, 240, 68 + kRowHeight), this, kKindId);
    m_common.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(250, 68, 350, 90), this,
                    kCommonId);
    // WS_GROUP on the first radio button and not on the second makes the two one group, so
    // checking one by click clears the other.
    m_mainChart.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, CRect(354, 68, 470, 90),
                       this, kMainChartId);
    m_subChart.Create(L"", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(474, 68, 590, 90), this, kSubChartId);
    for (CButton* box : {&m_passwordCheck, &m_common, &m_mainChart, &m_subChart}) {
        box->SetFont(&m_font);
    }
    for (CEdit* box : {&m_name, &m_password, &m_description, &m_kind}) {
        box->SetFont(&m_font);
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            CEdit& cell = Cell(row, column);
            cell.Create(editStyle, CellRect(row, column), this,
                        kCellIds[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            cell.SetFont(&m_font);
        }
    }
    m_levels.Create(editStyle, CRect(kRightLeft, 136, 588, 136 + kRowHeight), this, kLevelsId);
    m_levels.SetFont(&m_font);
    m_status.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(kRightLeft, 160, 588, 182), this,
                    kStatusId);
    m_status.SetFont(&m_font);
    // ES_WANTRETURN lets Enter start a new line in the formula where it would otherwise press the
    // default button. The rectangle is provisional; LayOutFormulaBox sets the real one.
    m_formulaBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN,
                        CRect(kEdgeGap, 300, kClientWidth - kEdgeGap, kClientHeight - kEdgeGap), this, kFormulaBoxId);
    m_formulaBox.SetFont(&m_font);
    // The token colours are made for a white box, in either theme.
    m_formulaBox.SetBoxColors(RGB(255, 255, 255), RGB(0, 0, 0));

    m_tabBar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, kTabBarRect, this, kTabBarId);
    m_tabBar.m_nSelectMessage = WM_EDITOR_TAB;
    m_tabBar.m_pNormalFont = &m_font;
    m_tabBar.m_pSelectedFont = &m_font;
    m_tabBar.m_crBackground = BackgroundColor();
    m_tabBar.m_crText = TextColor();
    m_tabBar.m_crSelectedText = pxr9::foundation::ShellColorOf(pxr9::foundation::ShellColor::LinkText, light);
    m_tabBar.m_crUnderline = pxr9::foundation::ShellColorOf(pxr9::foundation::ShellColor::LinkText, light);
    m_tabBar.m_crLine = pxr9::foundation::ShellColorOf(pxr9::foundation::ShellColor::DialogLine, light);
    m_tabBar.m_crSelectedFill = pxr9::foundation::ShellColorOf(pxr9::foundation::ShellColor::DialogTabSelected, light);
    // Tabs are added in page order, since the tab's index is used as the page number.
    m_tabBar.AddTab(PageCaption(0));
    m_tabBar.AddTab(PageCaption(1));

    for (std::size_t index = 0; index < std::size(kButtonPlaces); ++index) {
        const ButtonPlace& place = kButtonPlaces[index];
        CreateSkinButton(m_buttons[index], place.baseText, place.rect, place.id, place.message);
    }
    SkinButton(kOtherFormulaId).ShowWindow(SW_HIDE);
}

void CKlineDlgEditScreenStock::Open()
{
    LoadFormula();
    // The initial text is coloured once; from now on every change colours it again.
    m_bColouring = false;
    // With the flag down, change notices raised while colouring do not start another colouring
    // from OnCommand.
    ColourFormulaText();
    m_bColouring = true;
}

// Goes back to the formula as the store holds it, dropping what was typed since; it does not reset
// the stored formula.
void CKlineDlgEditScreenStock::RestoreDefaults()
{
    m_strHorizon.Empty();
    // The page must be 0 before Open: LoadFormula fills the grid with parameters 1-4, and the
    // colouring then saves the grid under m_nGridPage. With 1 left here, those four would
    // overwrite parameters 5-8.
    m_nGridPage = 0;
    m_tabBar.SetCurSel(0);
    Open();
}

void CKlineDlgEditScreenStock::LoadFormula()
{
    CKLineData& store = CData::GetInstance()->GetKLineData();
    // The store owns the formula; this pointer is borrowed, and null stands for a new formula
    // throughout the class.
    m_pFormula = m_strEditName.IsEmpty() ? nullptr : store.GetFormulas().GetFormula(m_strEditName);
    if (m_pFormula == nullptr) {
        // A new formula (or a name the working list does not hold, which opens as a new one).
        m_strEditName.Empty();
        m_strExplanation.Empty();
        m_kind.SetWindowText(m_strKind);
        m_subChart.SetCheck(BST_CHECKED);
        m_password.EnableWindow(FALSE);
        // A new formula has no stored state to go back to.
        SkinButton(kRestoreDefaultsId).EnableWindow(FALSE);
        if (m_bCommonTabShown) {
            m_common.SetCheck(BST_CHECKED);
            m_common.EnableWindow(FALSE);
        }
        FillGrid(0);
        return;
    }
    CFormularContent& formula = *m_pFormula;
    m_name.SetWindowText(m_strEditName);
    // The chart and common flags are remembered as loaded, because OnOK compares them with the new
    // ones to adjust the count of common sub-chart formulas.
    m_bOldMainChart = formula.m_fixed.mainChart != 0;
    m_mainChart.SetCheck(m_bOldMainChart ? BST_CHECKED : BST_UNCHECKED);
    m_subChart.SetCheck(m_bOldMainChart ? BST_UNCHECKED : BST_CHECKED);
    // Levels can be edited for sub-chart formulas; a main-chart formula shows them disabled.
    m_levels.EnableWindow(m_bOldMainChart ? FALSE : TRUE);
    // A built-in formula keeps its name and chart kind; its other fields stay open, and
    // ConfirmSave asks before changing it.
    if (formula.m_fixed.builtIn != 0) {
        m_mainChart.EnableWindow(FALSE);
        m_subChart.EnableWindow(FALSE);
        m_name.SetReadOnly(TRUE);
    }
    m_levels.SetWindowText(FormatLevels(formula));
    m_description.SetWindowText(formula.m_description);
    m_strExplanation = formula.m_explanation;
    const bool protectedFormula = formula.m_fixed.isProtected != 0;
    m_passwordCheck.SetCheck(protectedFormula ? BST_CHECKED : BST_UNCHECKED);
    m_password.SetWindowText(formula.m_password);
    m_password.EnableWindow(protectedFormula ? TRUE : FALSE);
    // Trims the text inside the stored formula itself, not a copy.
    formula.m_text.Trim();
    // A locked formula shows an empty box. OnOK returns early for it, so that emptiness is not
    // written back.
    m_formulaBox.SetWindowText(formula.IsLocked() ? CString() : formula.m_text);
    m_bOldCommon = formula.m_fixed.common != 0;
    m_common.SetCheck(m_bOldCommon ? BST_CHECKED : BST_UNCHECKED);
    // The tick is frozen only for a common sub-chart formula while at most four are counted: with
    // a count of 4 it cannot be removed, with 5 it can.
    m_common.EnableWindow(m_bOldCommon && m_nCommonSubCount <= kCommonLockCount && !m_bOldMainChart ? FALSE : TRUE);
    // A count larger than the parameter arrays is reset to 0 in the formula before the loop below
    // relies on it.
    if (formula.m_fixed.paramCount > CFormularContent::kMaxParams) {
        formula.m_fixed.paramCount = 0;
    }
    for (int index = 0; index < CFormularContent::kMaxParams; ++index) {
        FormulaParamTexts& param = m_params[static_cast<std::size_t>(index)];
        // Cleared even beyond the formula's count, so that reloading leaves no earlier text in
        // unused slots.
        param = {};
        if (index >= formula.ParamCount()) {
            continue;
        }
        param.name = formula.m_paramNames[static_cast<std::size_t>(index)];
        param.maximum = FormatParamCell(formula.m_fixed.maximum[index]);
        param.minimum = FormatParamCell(formula.m_fixed.minimum[index]);
        // A period key of -1 means the default values are edited; any other key picks the value of
        // that period.
        param.value = FormatParamCell(m_nPeriodKey == -1 ? formula.m_fixed.defaults[index]
                                                         : formula.GetParamValue(index, m_nPeriodKey));
    }
    FillGrid(0);
    std::copy(std::begin(formula.m_fixed.usablePeriods), std::end(formula.m_fixed.usablePeriods),
              m_usablePeriods.begin());
    m_strHorizon = formula.m_horizon;
    m_kind.SetWindowText(formula.m_category);
    m_strParamNotes = formula.m_annotation;
}

// Page 1, row 2 maps to slot 6, the seventh parameter. The cells' previous texts are lost, so save
// them first if they matter.
void CKlineDlgEditScreenStock::FillGrid(int page)
{
    for (int row = 0; row < 4; ++row) {
        const FormulaParamTexts& param = m_params[static_cast<std::size_t>(page * 4 + row)];
        Cell(row, 0).SetWindowText(param.name);
        Cell(row, 1).SetWindowText(param.maximum);
        Cell(row, 2).SetWindowText(param.minimum);
        Cell(row, 3).SetWindowText(param.value);
    }
}

// The page passed must be the one on display, or the texts land in the other four slots.
void CKlineDlgEditScreenStock::SaveGrid(int page)
{
    for (int row = 0; row < 4; ++row) {
        FormulaParamTexts& param = m_params[static_cast<std::size_t>(page * 4 + row)];
        param.name = TextOf(Cell(row, 0));
        param.maximum = TextOf(Cell(row, 1));
        param.minimum = TextOf(Cell(row, 2));
        param.value = TextOf(Cell(row, 3));
    }
}

void CKlineDlgEditScreenStock::SwitchGridPage(int page)
{
    // Choosing the page already shown does nothing, so a repeated message cannot refill the cells
    // over unsaved typing.
    if (page == m_nGridPage || page < 0 || page > 1) {
        return;
    }
    if (page == 1) {
        // The cells still show the first page here, so checking the grid checks the names of
        // parameters 1-4.
        for (int row = 0; row < 4; ++row) {
            if (TextOf(Cell(row, 0)).IsEmpty()) {
                // Parameters 5-8 follow four named ones.
                m_tabBar.SetCurSel(0);
                return;
            }
        }
    }
    // Saving comes before filling, as both use the same cells, and m_nGridPage changes last
    // because the save needs the old page.
    SaveGrid(m_nGridPage);
    FillGrid(page);
    m_nGridPage = page;
}

// Saves the visible page first, so the input includes cell edits not yet moved into m_params. The
// input is a snapshot: later changes to controls do not reach it.
FormulaEditorInput CKlineDlgEditScreenStock::ReadControls()
{
    SaveGrid(m_nGridPage);
    FormulaEditorInput input;
    input.mode = m_nMode;
    input.periodKey = m_nPeriodKey;
    input.languageIndex = LanguageIndex();
    input.name = TextOf(m_name);
    input.passwordOn = m_passwordCheck.GetCheck() == BST_CHECKED;
    input.password = TextOf(m_password);
    input.description = TextOf(m_description);
    input.explanation = m_strExplanation;
    input.paramNotes = m_strParamNotes;
    input.kind = TextOf(m_kind);
    input.horizon = m_strHorizon;
    input.common = m_common.GetCheck() == BST_CHECKED;
    input.mainChart = m_mainChart.GetCheck() == BST_CHECKED;
    input.levelsText = TextOf(m_levels);
    input.params = m_params;
    input.usablePeriods = m_usablePeriods;
    input.formulaText = TextOf(m_formulaBox);
    return input;
}

// Keeps the outcome in m_lastTest, which ReportTest, ConfirmSave and the status colour all read.
// The test works on a local input; of that, only the tidied levels text returns to a control.
void CKlineDlgEditScreenStock::RunTest()
{
    FormulaEditorInput input = ReadControls();
    m_lastTest = TestFormula(input.params, input.levelsText, input.formulaText, m_nMode);
    if (m_nMode == kIndicatorFormulaMode && TextOf(m_levels) != input.levelsText) {
        m_levels.SetWindowText(input.levelsText); // the box shows the text without blanks
    }
}

void CKlineDlgEditScreenStock::ReportTest()
{
    m_strStatus = m_lastTest.Passed() ? LoadLangText(kTestPassedText) : m_lastTest.text;
    m_status.SetWindowText(m_strStatus);
    // Repaints even if the text is unchanged, so that OnCtlColor applies the colour of the latest
    // result.
    m_status.Invalidate();
    FocusFault(m_lastTest);
}

void CKlineDlgEditScreenStock::FocusFault(const FormulaTestResult& fault)
{
    const int position = fault.position;
    if (fault.place == FormulaFaultPlace::Cell) {
        // The position packs parameter and column as two digits counted from 1: 73 gives parameter
        // 6 and column 2, which is the seventh parameter's minimum, on page 1 in row 2.
        const int param = position / 10 - 1;
        const int column = position % 10 - 1;
        // The grid shows the faulty parameter's page first (1-4 on the first, 5-8 on the second),
        // so that the focused cell holds that parameter and not its neighbour on the other page.
        const int page = param / 4;
        if (page != m_nGridPage) {
            m_tabBar.SetCurSel(page);
            SwitchGridPage(page);
        }
        // SwitchGridPage may refuse the second page when one of the first four names is empty, so
        // the page is checked again before a cell is focused.
        if (page == m_nGridPage) {
            CEdit& cell = Cell(param % 4, column);
            cell.SetFocus();
            cell.SetSel(0, -1);
            return;
        }
    }
    if (fault.place == FormulaFaultPlace::Levels && m_nMode == kIndicatorFormulaMode) {
        m_levels.SetFocus();
        // Positions in the levels text arrive shifted by a base value; subtracting it gives the
        // caret's character index, and equal ends select nothing.
        m_levels.SetSel(position - kLevelPositionBase, position - kLevelPositionBase);
        return;
    }
    m_formulaBox.SetFocus();
    // A negative position names no place in the text, so the box gets focus and the caret stays
    // put.
    if (position < 0) {
        return;
    }
    // The position is held to the current text length so the caret cannot land past the end.
    const int caret = std::min(position, TextOf(m_formulaBox).GetLength());
    m_formulaBox.SetSel(caret, caret);
    const int line = m_formulaBox.LineFromChar(caret);
    const int first = m_formulaBox.GetFirstVisibleLine();
    if (line < first) {
        m_formulaBox.LineScroll(line - first);
    } else if (line > first) {
        m_formulaBox.LineScroll(line - first - 1);
    }
}

// Checks run from the name, through the test, to conflicts in the store, and each failure leaves
// the dialog open. Nothing is stored here; true means OnOK may go ahead.
bool CKlineDlgEditScreenStock::ConfirmSave(const FormulaEditorInput& input)
{
    if (const UINT refused = CheckFormulaName(input.name); refused != 0) {
        Message(LoadLangText(refused), MB_OK | MB_ICONWARNING);
        m_name.SetFocus();
        return false;
    }
    // Tests again even if the user just did, so the result belongs to the text about to be saved.
    RunTest();
    ReportTest();
    // Checked before the save-anyway question, because this fault cannot be overridden.
    if (m_lastTest.textId == kFormulaTooLong) {
        Message(m_lastTest.text, MB_OK | MB_ICONWARNING); // a text of that size is never stored
        return false;
    }
    if (!m_lastTest.Passed() && !Message(LoadLangText(kSaveAfterFailedTest), MB_OKCANCEL | MB_ICONQUESTION)) {
        return false;
    }
    CKLineData& store = CData::GetInstance()->GetKLineData();
    if (m_pFormula != nullptr) {
        // The formula being edited is passed along so that keeping its own name does not count as
        // a clash.
        if (store.GetFormulas().IsFormulaNameUsed(input.name, *m_pFormula)) {
            Message(input.name + LoadLangText(kNameUsedByOther), MB_OK | MB_ICONWARNING);
            return false;
        }
        if (m_pFormula->m_fixed.builtIn != 0 && !Message(LoadLangText(kChangeBuiltIn), MB_YESNO | MB_ICONQUESTION)) {
            return false;
        }
        return true;
    }
    // A new formula has no name of its own yet, so any holder of the name is a clash.
    if (store.GetFormulas().GetFormula(input.name) != nullptr) {
        Message(input.name + LoadLangText(kNameExists), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void CKlineDlgEditScreenStock::OnOK()
{
    if (m_pFormula != nullptr && m_pFormula->IsLocked()) {
        return; // a formula stored encrypted is never rewritten here
    }
    FormulaEditorInput input = ReadControls();
    if (!ConfirmSave(input)) {
        return;
    }
    // The input was read before ConfirmSave ran the test, which may have rewritten the levels box,
    // so that one field is read again.
    input.levelsText = TextOf(m_levels); // as the test left it
    CKLineData& store = CData::GetInstance()->GetKLineData();
    if (m_pFormula == nullptr) {
        auto created = std::make_unique<CFormularContent>();
        created->m_fixed.builtIn = 0;
        created->m_categoryLang[static_cast<std::size_t>(input.languageIndex)] = input.kind;
        // The raw pointer is taken before the move, since the unique_ptr is empty once ownership
        // has passed to the store.
        m_pFormula = created.get();
        store.GetFormulas().AddFormula(std::move(created));
    }
    pxr9::formula::FormulaLibrary* library = store.GetFormulaLibrary();
    // The library may be absent; StoreFormula then gets null in place of the name lists.
    StoreFormula(*m_pFormula, input, library != nullptr ? &library->NameLists() : nullptr);
    // Takes the flags remembered by LoadFormula together with the new ones, so the count follows a
    // change in either.
    m_nCommonSubCount =
        AdjustCommonSubChartCount(m_nCommonSubCount, m_bOldCommon, m_bOldMainChart, input.common, input.mainChart);
    // Runs once the new fields are in place and before the registered windows are told to use
    // them.
    m_pFormula->CheckFormula();
    CConfig::GetInstance()->NotifyIndicatorsChanged();
    EndDialog(IDOK);
}

BOOL CKlineDlgEditScreenStock::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kFormulaBoxId && code == EN_CHANGE) {
        // The flag is down while the program itself colours or shows a refusal, which keeps such
        // changes from recursing.
        if (m_bColouring) {
            ColourFormulaText();
        }
        return TRUE;
    }
    if (id == kPasswordCheckId && code == BN_CLICKED) {
        m_password.EnableWindow(m_passwordCheck.GetCheck() == BST_CHECKED ? TRUE : FALSE);
        return TRUE;
    }
    // The radio buttons switch by themselves, so the click is simply consumed; the chosen chart is
    // read when the form is collected.
    if ((id == kMainChartId || id == kSubChartId) && code == BN_CLICKED) {
        return TRUE;
    }
    if (id == kUsablePeriodsId && code == BN_CLICKED) {
        ChooseUsablePeriods();
        return TRUE;
    }
    if (id == kRestoreDefaultsId && code == BN_CLICKED) {
        RestoreDefaults();
        return TRUE;
    }
    return CFormulaSkinDialog::OnCommand(wParam, lParam);
}

void CKlineDlgEditScreenStock::ColourFormulaText()
{
    // Colouring works with the parameters in m_params, so the names typed in the visible page are
    // saved first.
    SaveGrid(m_nGridPage);
    const ColouringOutcome outcome = ColourFormula(m_formulaBox, m_params);
    if (outcome == ColouringOutcome::ParamRefused) {
        m_bColouring = false; // the message is shown once per change, not again for its own text
        Message(LoadLangText(kParamRefusedForColouring), MB_OK | MB_ICONWARNING);
        m_bColouring = true;
    }
}

void CKlineDlgEditScreenStock::ChooseUsablePeriods()
{
    CKlineDlgCanUsedPeriod dialog(this);
    // A bare pointer carries no length, so this array and the period dialog must agree on the
    // number of flags. Cancelling leaves the flags unchanged.
    dialog.SetPeriodFlags(m_usablePeriods.data());
    if (dialog.DoModal() == IDOK) {
        dialog.GetPeriodFlags(m_usablePeriods.data());
    }
}

void CKlineDlgEditScreenStock::InsertFunction()
{
    CDialogEDITZBGSHS dialog(this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    m_formulaBox.SetFocus();
    const CString inserted = FunctionInsertText(dialog.m_strSelection);
    // Replacing the selection with an empty text would delete whatever is selected, so an empty
    // result is skipped.
    if (!inserted.IsEmpty()) {
        m_formulaBox.ReplaceSel(inserted);
    }
}

void CKlineDlgEditScreenStock::InsertColour()
{
    CColorDialog dialog(0, 0, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // The colour word takes the value as blue, green, red from the high to the low byte.
    CString word;
    // A COLORREF already has blue in the high byte and red in the low one, so pure red gives
    // ",COLOR0000FF". The mask drops the top byte to keep six digits.
    word.Format(L",COLOR%06X", static_cast<unsigned>(dialog.GetColor() & 0xFFFFFFu));
    m_formulaBox.SetFocus();
    m_formulaBox.ReplaceSel(word);
}

// Works on a copy inside the notes dialog; the caller's text changes only after OK.
void CKlineDlgEditScreenStock::EditNotes(CString& text, int caption)
{
    CDialogLOGGSSM notes(this);
    notes.m_strText = text;
    notes.m_bReadOnly = 0;
    notes.m_nCaption = caption;
    if (notes.DoModal() == IDOK) {
        text = notes.m_strText;
    }
}

HBRUSH CKlineDlgEditScreenStock::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The base runs first because it sets up the brush and colours; the status text colour is then
    // laid over its choice.
    HBRUSH brush = CFormulaSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == static_cast<int>(kStatusId)) {
        pDC->SetTextColor(StatusColour(m_lastTest.Passed(), CColorManager::GetInstance()->IsLightTheme()));
    }
    return brush;
}

void CKlineDlgEditScreenStock::OnPaint()
{
    // Constructing the paint context also validates the window; without it Windows would keep
    // sending WM_PAINT.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, BackgroundColor());
    const COLORREF frame = pxr9::foundation::ShellColorOf(pxr9::foundation::ShellColor::DialogLine,
                                                          CColorManager::GetInstance()->IsLightTheme());
    // Drawn after the background fill, which would otherwise cover the frame.
    dc.Draw3dRect(&kGridFrame, frame, frame);
}

void CKlineDlgEditScreenStock::OnSize(UINT nType, int cx, int cy)
{
    CFormulaSkinDialog::OnSize(nType, cx, cy);
    LayOutFormulaBox();
}

void CKlineDlgEditScreenStock::LayOutFormulaBox()
{
    // A size message can arrive while the dialog is still being built, before these windows exist.
    // OnInitDialog calls this again once they do.
    if (m_formulaBox.GetSafeHwnd() == nullptr || m_nameCells[3].GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    CRect lastRow;
    // The cell's rectangle comes in screen coordinates and must be converted before it is compared
    // with the frame.
    m_nameCells[3].GetWindowRect(&lastRow);
    ScreenToClient(&lastRow);
    const int top = std::max(lastRow.bottom + kFormulaBoxGap, kGridFrame.bottom + kFormulaBoxGap);
    // The box fills the client area below the grid, less the edge gaps; in a very short window its
    // height stops at 0 and does not turn negative.
    m_formulaBox.MoveWindow(client.left + kEdgeGap, top, client.Width() - 2 * kEdgeGap,
                            std::max(client.bottom - kEdgeGap - top, 0));
}
