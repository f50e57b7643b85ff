/*
 * Runs a modal form whose rows come from whatever formula the K-line store holds under the given
 * name. OnInitDialog creates every control hidden, LoadParams fills and shows the rows the formula
 * needs, and PlaceRows fits the window height to them. The row count fixed by LoadParams bounds
 * the later loops, and zero turns OK and restore into no-ops. OnOK passes each box through
 * ResolveValue first and then writes through a freshly built model, because message dialogs in
 * between can outlast a definition.
 */
#include "formulaui/KlineDlgChangeIndexParam.h"

#include "formulaui/FloatEditRules.h"
#include "ui/LangPublic.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "ui/ShellServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace pxr9::formulaui;

namespace {

struct ParamRowIds
{
    UINT label;
    UINT edit;
    UINT spin;
};

// Entry n serves parameter n. The ids follow no sequence, so a control's id has to be looked up
// here and cannot be computed from the row.
constexpr std::array<ParamRowIds, CFormularContent::kMaxParams> kRowIds{{
    {1133, 995, 1079},
    {1134, 989, 1080},
    {979, 987, 965},
    {970, 982, 967},
    {860, 1015, 898},
    {1135, 976, 897},
    {946, 972, 955},
    {943, 953, 950},
}};

constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kRestoreText = 16144;
constexpr UINT kAllPeriodsFirstText = 11012; // the check box's text until it is placed
constexpr UINT kAllPeriodsText = 26340;
constexpr UINT kNoParamsText = 18636;
constexpr UINT kTitleText = 18792;
constexpr UINT kOutOfRangeHead = 18856;
constexpr UINT kOutOfRangeTail = 18864;
constexpr UINT kNotANumberText = 31500;
constexpr UINT kDarkCheckImages = 635;
constexpr UINT kLightCheckImages = 636;
// Posted by the dialog to itself when there is nothing to edit. It must differ from the WM_USER
// messages in the header, as handlers are mapped by number.
constexpr UINT WM_PARAM_NOTHING_TO_EDIT = WM_USER + 115;

// The layout in pixels: the rows at the left, the buttons stacked at the right.
constexpr int kClientWidth = 300;
constexpr int kInitialHeight = 240;
constexpr int kMargin = 14;
constexpr int kRowTop = 16;
constexpr int kRowPitch = 28;
constexpr int kRowHeight = 20;
constexpr int kLabelWidth = 96;
// With these sizes the box spans 114 to 188 and its spin 188 to 204, which stays left of the
// buttons at 220.
constexpr int kEditLeft = kMargin + kLabelWidth + 4;
constexpr int kEditWidth = 74;
constexpr int kSpinWidth = 16;
constexpr int kButtonLeft = 220;
constexpr int kButtonWidth = 66;
constexpr int kButtonHeight = 24;
constexpr int kButtonPitch = 32;
constexpr int kBelowAnchor = 26;
constexpr int kCheckBoxHeight = 15;
constexpr int kCheckBoxLeft = 10;
constexpr int kCheckBoxRise = 5;
constexpr int kCheckBoxExtra = 25;

// Position counts from 0 at the top: position 2 gives top 16 + 2 * 32 = 80 and bottom 104.
CRect ButtonRect(int position)
{
    const int top = kRowTop + position * kButtonPitch;
    return CRect(kButtonLeft, top, kButtonLeft + kButtonWidth, top + kButtonHeight);
}

CRect RowRect(int row, int left, int width)
{
    const int top = kRowTop + row * kRowPitch;
    return CRect(left, top, left + width, top + kRowHeight);
}

// The spin's range: the bounds truncated to integers, held to what an int holds.
int SpinBound(float bound)
{
    // The limits are doubles because a float cannot hold 2147483647 exactly; it would round up to
    // 2147483648, which no longer fits an int.
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // Truncation goes towards zero, so 2.7 gives 2 and -2.7 gives -2. Clamping comes before the
    // cast, since casting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(bound)), kLowest, kHighest));
}

} // namespace

CKlineDlgChangeIndexParam::CKlineDlgChangeIndexParam(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kInitialHeight), parent)
{
    MapMessage(WM_FORMULA_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_FORMULA_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    MapMessage(WM_PARAM_RESTORE, [this](WPARAM, LPARAM) {
        RestoreDefaults();
        return LRESULT{0};
    });
    // The flag is kept here and flipped on each message from the check box; OnOK and
    // RestoreDefaults read the flag, not the control.
    MapMessage(WM_PARAM_ALL_PERIODS, [this](WPARAM, LPARAM) {
        m_bAllPeriods = m_bAllPeriods ? 0 : 1;
        return LRESULT{0};
    });
    // Ends with 0, which a caller can tell apart from both IDOK and IDCANCEL.
    MapMessage(WM_PARAM_NOTHING_TO_EDIT, [this](WPARAM, LPARAM) {
        EndDialog(0);
        return LRESULT{0};
    });
}

CKlineDlgChangeIndexParam::~CKlineDlgChangeIndexParam() = default;

// Call it before DoModal: the rows, their height and the title are worked out once in
// OnInitDialog, while CurrentModel reads these two fields again at each step.
void CKlineDlgChangeIndexParam::SetChart(int chartMode, int klineType)
{
    m_nChartMode = chartMode;
    m_nKLineType = klineType;
}

BOOL CKlineDlgChangeIndexParam::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    CreateSkinButton(m_ok, kOkText, ButtonRect(0), IDOK, WM_FORMULA_OK);
    CreateSkinButton(m_cancel, kCancelText, ButtonRect(1), IDCANCEL, WM_FORMULA_CANCEL);
    CreateSkinButton(m_restore, kRestoreText, ButtonRect(2), kRestoreId, WM_PARAM_RESTORE);

    const bool light = CColorManager::GetInstance()->IsLightTheme();
    m_checkImages.Create(light ? kLightCheckImages : kDarkCheckImages, 14, 2, RGB(255, 0, 255));
    // Created with an empty rectangle; PlaceRows gives it its place and final text when it
    // applies.
    m_allPeriodsBox.Create(LoadLangText(kAllPeriodsFirstText), CRect(0, 0, 0, 0), this, kAllPeriodsId,
                           WM_PARAM_ALL_PERIODS, TRUE);
    m_allPeriodsBox.m_crBk = BackgroundColor();
    m_allPeriodsBox.m_crText = TextColor();
    // The box receives pointers to the dialog's own font and image list, so both must stay alive
    // while it can paint.
    m_allPeriodsBox.m_pFont = &m_font;
    m_allPeriodsBox.m_pImageList = &m_checkImages;
    m_allPeriodsBox.ShowWindow(SW_HIDE);

    for (std::size_t row = 0; row < kRowIds.size(); ++row) {
        const int index = static_cast<int>(row);
        m_labels[row].Create(L"", WS_CHILD | SS_LEFT | SS_CENTERIMAGE, RowRect(index, kMargin, kLabelWidth), this,
                             kRowIds[row].label);
        m_labels[row].SetFont(&m_font);
        m_edits[row].Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, RowRect(index, kEditLeft, kEditWidth),
                            this, kRowIds[row].edit);
        m_edits[row].SetFont(&m_font);
        // UDS_SETBUDDYINT makes the arrows write whole numbers into the box, and UDS_NOTHOUSANDS
        // keeps separators out of the text that ParseFloatText reads later.
        m_spins[row].Create(WS_CHILD | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                            RowRect(index, kEditLeft + kEditWidth, kSpinWidth), this, kRowIds[row].spin);
        // The edit has to exist before it can become the buddy, hence the order of creation within
        // a row.
        m_spins[row].SetBuddy(&m_edits[row]);
        // Rows are shown per parameter; hidden ones stay hidden when the dialog is shown.
        m_labels[row].ShowWindow(SW_HIDE);
        m_edits[row].ShowWindow(SW_HIDE);
        m_spins[row].ShowWindow(SW_HIDE);
    }

    if (!LoadParams()) {
        // The dialog has nothing to edit: it ends once its loop runs.
        PostMessage(WM_PARAM_NOTHING_TO_EDIT, 0, 0);
        return TRUE;
    }
    SetWindowText(Title());
    if (m_nShownRows > 0) {
        // Returning FALSE tells the dialog manager that focus is already set; TRUE would let it
        // move the focus to its own choice.
        FocusValue(0);
        return FALSE;
    }
    return TRUE;
}

// An unknown name still returns true, with an empty form left open; false is kept for a formula
// that exists but has no parameters, after the user has been told.
bool CKlineDlgChangeIndexParam::LoadParams()
{
    CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(m_strFormulaName);
    if (formula == nullptr) {
        PlaceRows(0);
        return true; // the form stays empty; OK does nothing
    }
    if (formula->ParamCount() == 0) {
        pxr9::ui::ShowMessageDlg(m_strFormulaName + LoadLangText(kNoParamsText), MB_OK);
        return false;
    }
    // The model serves this filling alone. What outlives it is the row count and the kind of
    // values edited, and PlaceRows below depends on the latter being set.
    const IndicatorParamModel model(*formula, m_nChartMode, m_nKLineType);
    m_nShownRows = model.Count();
    m_bEditsDefaults = model.EditsDefaults();
    for (int index = 0; index < m_nShownRows; ++index) {
        const auto row = static_cast<std::size_t>(index);
        m_labels[row].SetWindowText(model.Name(index));
        // The range limits the arrows, not typing; typed values are checked in ResolveValue. The
        // 32-bit call is needed for bounds beyond 16 bits.
        m_spins[row].SetRange32(SpinBound(model.Minimum(index)), SpinBound(model.Maximum(index)));
        m_edits[row].SetWindowText(FormatParamValue(model.ShownValue(index)));
        m_labels[row].ShowWindow(SW_SHOW);
        m_edits[row].ShowWindow(SW_SHOW);
        m_spins[row].ShowWindow(SW_SHOW);
    }
    PlaceRows(m_nShownRows);
    return true;
}

// Builds the model in place on the definition found now. Callers use it within one step and ask
// again after any message dialog.
std::optional<IndicatorParamModel> CKlineDlgChangeIndexParam::CurrentModel() const
{
    if (m_nShownRows == 0)
        return std::nullopt;
    CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(m_strFormulaName);
    if (formula == nullptr)
        return std::nullopt;
    return std::optional<IndicatorParamModel>(std::in_place, *formula, m_nChartMode, m_nKLineType);
}

// Keeps an index valid for both the boxes and the model: with 4 rows shown, a definition of 2
// parameters gives 2 and one of 6 gives 4.
int CKlineDlgChangeIndexParam::RowCount(const IndicatorParamModel& model) const
{
    return std::min(m_nShownRows, model.Count());
}

// For 4 rows with the check box, row 3 ends at 120, plus 26 is 146; the box starts at 141 and the
// client height becomes 171.
void CKlineDlgChangeIndexParam::PlaceRows(int count)
{
    // Three rows and more reach below the buttons; fewer leave the restore button lowest.
    int bottom = count >= 3 ? RowRect(count - 1, kMargin, kLabelWidth).bottom : ButtonRect(2).bottom;
    bottom += kBelowAnchor;
    // Default values have no period slots, so the check box and its extra height are left out for
    // them.
    if (count > 0 && !m_bEditsDefaults) {
        m_allPeriodsBox.SetWindowText(LoadLangText(kAllPeriodsText));
        m_allPeriodsBox.MoveWindow(kCheckBoxLeft, bottom - kCheckBoxRise, kClientWidth - kCheckBoxLeft,
                                   kCheckBoxHeight);
        m_allPeriodsBox.ShowWindow(SW_SHOW);
        bottom += kCheckBoxExtra;
    }
    SetClientHeight(bottom);
}

CString CKlineDlgChangeIndexParam::Title() const
{
    const UINT periodText = m_nChartMode != 0 ? kOtherPeriodText : PeriodTitleText(m_nKLineType);
    return m_strFormulaName + LoadLangText(kTitleText) + L"(" + LoadLangText(periodText) + L")";
}

void CKlineDlgChangeIndexParam::FocusValue(int index)
{
    CFloatEdit& edit = ValueEdit(index);
    edit.SetFocus();
    edit.SetSel(0, -1);
}

std::optional<float> CKlineDlgChangeIndexParam::ResolveValue(int index)
{
    CString text;
    ValueEdit(index).GetWindowText(text);
    const std::optional<float> typed = ParseFloatText(text);
    if (!typed) {
        CString message;
        // The loaded text is itself the format string and takes the row number, counted from 1 for
        // the user.
        message.Format(LoadLangText(kNotANumberText), index + 1);
        pxr9::ui::ShowMessageDlg(message, MB_OK | MB_ICONWARNING);
        FocusValue(index);
        return std::nullopt;
    }
    const std::optional<IndicatorParamModel> model = CurrentModel();
    // Without a formula or a matching parameter there are no bounds to apply, so the typed number
    // passes unchanged; OnOK looks the formula up again before storing.
    if (!model || index >= RowCount(*model) || model->CheckRange(index, *typed) == ParamRange::Inside) {
        return typed;
    }
    // Worked out before the question is asked, because the definition behind the model may be
    // replaced while that dialog is open.
    const float clamped = model->Clamp(index, *typed);
    CString question;
    question.Format(L"%s%d%s", static_cast<LPCTSTR>(LoadLangText(kOutOfRangeHead)), index + 1,
                    static_cast<LPCTSTR>(LoadLangText(kOutOfRangeTail)));
    // Accepting returns to the box for another try; any other answer carries on with the clamped
    // value.
    if (pxr9::ui::Accepted(pxr9::ui::ShowMessageDlg(question, MB_YESNO | MB_ICONQUESTION))) {
        FocusValue(index);
        return std::nullopt;
    }
    return clamped;
}

void CKlineDlgChangeIndexParam::OnOK()
{
    if (m_nShownRows == 0) {
        return; // no formula of that name: nothing to store
    }
    // Every value is settled before any is stored, so going back to a box (or cancelling then)
    // leaves the formula as it was.
    std::array<float, CFormularContent::kMaxParams> values{};
    for (int index = 0; index < m_nShownRows; ++index) {
        const std::optional<float> value = ResolveValue(index);
        if (!value) {
            return;
        }
        values[static_cast<std::size_t>(index)] = *value;
    }
    // The questions above may have let the store replace the formula: the values go into the one
    // it holds now (the model keeps each within that definition's bounds).
    if (std::optional<IndicatorParamModel> model = CurrentModel(); model) {
        for (int index = 0; index < RowCount(*model); ++index) {
            model->Store(index, values[static_cast<std::size_t>(index)], m_bAllPeriods != 0);
        }
        // Sent once, after the last value is stored, so listeners do not see a half-updated
        // formula. It is skipped when the formula has gone, though the dialog still closes with
        // IDOK.
        CConfig::GetInstance()->NotifyIndicatorsChanged();
    }
    EndDialog(IDOK);
}

// Refills the boxes from the formula's defaults; those texts reach the formula only through OnOK.
// With the all-periods flag set on a K-line chart, the model's fill of all periods runs at once,
// without waiting for OK.
void CKlineDlgChangeIndexParam::RestoreDefaults()
{
    std::optional<IndicatorParamModel> model = CurrentModel();
    if (!model) {
        return;
    }
    if (!model->EditsDefaults() && m_bAllPeriods != 0) {
        model->FillDefaultsInAllPeriods();
    }
    for (int index = 0; index < RowCount(*model); ++index) {
        ValueEdit(index).SetWindowText(FormatParamValue(model->Formula().m_fixed.defaults[index]));
    }
    CConfig::GetInstance()->NotifyIndicatorsChanged();
}

BOOL CKlineDlgChangeIndexParam::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_SETFOCUS) {
        if (CWnd* edit = GetDlgItem(LOWORD(wParam)); edit != nullptr) {
            // The cast confirms that the control is an edit, since another kind of control may use
            // the same notification number with a different meaning.
            if (auto* box = dynamic_cast<CEdit*>(edit); box != nullptr) {
                box->SetSel(0, -1); // entering a box selects its whole text
            }
        }
        return TRUE;
    }
    return CFormulaSkinDialog::OnCommand(wParam, lParam);
}
