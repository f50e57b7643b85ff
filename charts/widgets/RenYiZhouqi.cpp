/*
 * Builds a small modal dialog whose controls are created in code and whose choices all come from
 * one table of units. Picking a unit resets the spin range and the default count; pressing OK
 * parses the edit, checks it against the same table row and writes the result to the
 * configuration. The visible OK button is a picture button that reports through a private message,
 * while a hidden standard button marks its place. The combo box must list the units in the table's
 * order, because its selection index is the table index.
 */
#include "charts/widgets/RenYiZhouqi.h"

#include "charts/widgets/ChartDialogColours.h"
#include "charts/widgets/DialogUnits.h"
#include "charts/widgets/MinuteType.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"
#include "ui/ThemeSlots.h"

#include <cwchar>

namespace {

using pxr9::widgets::ChartDialogBackground;
using pxr9::widgets::ChartDialogText;
using pxr9::widgets::DialogUnitsRect;

constexpr UINT kCaptionText = 19716;
constexpr UINT kLabelText = 19720;
constexpr UINT kOkText = 9230;
constexpr UINT kHiddenOkText = 25260;
// The refusals of a count that is not a whole number, or lies outside the unit's range (%d to %d).
constexpr UINT kNotANumberText = 90650;
constexpr UINT kOutOfRangeText = 90651;
constexpr UINT kLightOkImage = 640;
constexpr UINT kDarkOkImage = 645;
// The closed combo box is as tall as the edit; the template's height includes its drop-down list.
constexpr int kComboHeight = 14;

// A unit of the combo box: its text, count range, default count, K-line period and the slot of
// the configuration's custom counts (minutes, days, hours) it writes.
struct PeriodUnit
{
    UINT text;
    int maximum;
    int defaultCount;
    int klineType;
    std::size_t countSlot;
};

// The rows stand in combo box order, which is not the order of the configuration's slots: hours
// are row 1 but slot 2, days row 2 but slot 1. Moving a row changes what index 0 and 1 mean in
// UnitAt.
constexpr PeriodUnit kUnits[] = {
    {19724, 60, 10, pxr9::widgets::kCustomMinutes, 0},
    {18580, 4, 2, pxr9::widgets::kCustomHours, 2},
    {19728, 120, 5, pxr9::widgets::kCustomDays, 1},
};

// Every index other than 0 and 1 gives the days row, so the -1 of a combo box without a selection
// never indexes outside the table.
const PeriodUnit& UnitAt(int index)
{
    return index == 0 ? kUnits[0] : index == 1 ? kUnits[1] : kUnits[2];
}

} // namespace

// The template has to be set here, before DoModal creates the window from it. It carries only size
// and caption; OnInitDialog adds the controls.
CRenYiZhouqi::CRenYiZhouqi(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate layout;
    layout.size = CSize(pxr9::widgets::DialogUnitsX(226), pxr9::widgets::DialogUnitsY(50));
    layout.caption = LoadLangText(kCaptionText);
    SetDialogTemplate(layout);
    m_font.CreateFont(13, 0, 0, 0, 400, FALSE, FALSE, FALSE, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, 2, 0x20,
                      L"宋体");
}

BOOL CRenYiZhouqi::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // Created without WS_VISIBLE: it serves as the place marker that OnSize reads to position the
    // picture button.
    m_templateOk.Create(LoadLangText(kHiddenOkText), WS_CHILD | BS_DEFPUSHBUTTON, DialogUnitsRect(166, 23, 50, 14),
                        this, IDOK);
    // The label is as tall as the edit beside it and reaches it, so no CJK glyph of the font is cut.
    m_label.Create(LoadLangText(kLabelText), WS_CHILD | WS_VISIBLE, DialogUnitsRect(9, 24, 46, 11), this, kLabelId);
    // ES_NUMBER blocks typed letters only; pasted text can still hold anything, which is why
    // SaveCount parses the whole text again.
    m_countEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, DialogUnitsRect(56, 23, 34, 12),
                       this, kCountEditId);
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                  DialogUnitsRect(90, 23, 16, 13), this, kSpinId);
    m_unitCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                       DialogUnitsRect(103, 23, 50, kComboHeight), this, kUnitComboId);
    for (CWnd* control :
         {static_cast<CWnd*>(&m_label), static_cast<CWnd*>(&m_countEdit), static_cast<CWnd*>(&m_unitCombo)}) {
        control->SetFont(&m_font);
    }
    // As the buddy, the edit shows the spin's position (UDS_SETBUDDYINT) and has the arrows set
    // against its right edge (UDS_ALIGNRIGHT).
    m_spin.SetBuddy(&m_countEdit);
    // SetCurSel below sends no CBN_SELCHANGE, so OnUnitChange does not run for the first unit; its
    // range 1 to 60 and its count 10 are set by hand here.
    m_spin.SetRange32(1, UnitAt(0).maximum);
    m_nCount = UnitAt(0).defaultCount;
    m_unitCombo.ResetContent();
    for (const PeriodUnit& unit : kUnits) {
        m_unitCombo.AddString(LoadLangText(unit.text));
    }
    m_unitCombo.SetCurSel(0);

    m_background.CreateSolidBrush(ChartDialogBackground());
    m_okButton.Create(LoadLangText(kOkText), CRect(), this, IDOK, kOkClickedMessage);
    const bool light = CUserUsageHabit::GetInstance()->GetTheme() == 1;
    m_okButton.SetImageResource(light ? kLightOkImage : kDarkOkImage, 3);
    // The button keeps a pointer to the dialog's font, so m_font must live as long as the button
    // paints.
    m_okButton.m_pFont = &m_font;
    m_okButton.m_crBk = ChartDialogBackground();
    // The caption sits on the button's own picture (dark or light by the theme), in the dialog's text colour.
    m_okButton.m_crText = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kDialogText);
    m_templateOk.ShowWindow(SW_HIDE);
    SetWindowText(LoadLangText(kCaptionText));
    // Posted, so OnSize runs once more after both OK buttons exist and lays the picture button,
    // created with an empty rectangle, over the hidden one.
    PostMessage(WM_SIZE);
    ShowCount();
    return result;
}

// Edit and spin are set together; otherwise the next arrow click would count on from the spin's
// old position.
void CRenYiZhouqi::ShowCount()
{
    CString text;
    text.Format(L"%d", m_nCount);
    m_countEdit.SetWindowText(text);
    m_spin.SetPos32(m_nCount);
}

void CRenYiZhouqi::OnUnitChange()
{
    const PeriodUnit& unit = UnitAt(m_unitCombo.GetCurSel());
    // The range must change before ShowCount sets the position, since the spin cuts a position to
    // its range. Going from hours to days, the default 5 would become 4 under the old range 1 to
    // 4.
    m_spin.SetRange32(1, unit.maximum);
    m_nCount = unit.defaultCount;
    ShowCount();
}

// Leaves m_nCount untouched on a refusal and puts the focus back in the edit.
bool CRenYiZhouqi::SaveCount()
{
    CString text;
    m_countEdit.GetWindowText(text);
    text.Trim();
    wchar_t* end = nullptr;
    const long value = text.IsEmpty() ? 0 : std::wcstol(text.GetString(), &end, 10);
    // The parse must use up the whole text: "12a" stops at the 'a' and is refused as no number,
    // while "-5" parses and is refused below as out of range.
    const bool number = !text.IsEmpty() && end != nullptr && *end == L'\0';
    if (!number) {
        pxr9::ui::ShowMessageDlg(LoadLangText(kNotANumberText), MB_OK | MB_ICONWARNING, GetSafeHwnd());
        m_countEdit.SetFocus();
        return false;
    }
    const int selected = m_unitCombo.GetCurSel();
    if (selected >= 0) {
        const int maximum = UnitAt(selected).maximum;
        // Both ends are allowed: 60 minutes pass, 0 and 61 do not. A number too long for a long
        // comes back from wcstol as its largest value and fails here too.
        if (value < 1 || value > maximum) {
            CString message;
            message.Format(LoadLangText(kOutOfRangeText).GetString(), 1, maximum);
            pxr9::ui::ShowMessageDlg(message, MB_OK | MB_ICONWARNING, GetSafeHwnd());
            m_countEdit.SetFocus();
            return false;
        }
    }
    m_nCount = static_cast<int>(value);
    return true;
}

void CRenYiZhouqi::OnOK()
{
    // Returning before the base call keeps the dialog open. SaveCount has to come first, as the
    // configuration is given the m_nCount it sets.
    if (!SaveCount()) {
        return;
    }
    const PeriodUnit& unit = UnitAt(m_unitCombo.GetCurSel());
    m_nKLineType = unit.klineType;
    // With "3" and hours chosen, slot 2 receives 3 and the caller reads the hours period from
    // GetKLineType.
    CConfig::GetInstance()->SetCustomPeriodCount(unit.countSlot, m_nCount);
    CDialog::OnOK();
}

BOOL CRenYiZhouqi::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kUnitComboId && HIWORD(wParam) == CBN_SELCHANGE) {
        OnUnitChange();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CRenYiZhouqi::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The picture button reports its click with this message rather than a WM_COMMAND, so it is
    // led to OnOK here.
    if (message == kOkClickedMessage) {
        OnOK();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CRenYiZhouqi::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the window is being created, before either button has a handle.
    if (m_okButton.GetSafeHwnd() != nullptr && m_templateOk.GetSafeHwnd() != nullptr) {
        CRect place;
        m_templateOk.GetWindowRect(&place);
        // GetWindowRect gives screen coordinates, but MoveWindow expects a child's place in the
        // parent's client area.
        ScreenToClient(&place);
        m_okButton.MoveWindow(&place);
    }
}

void CRenYiZhouqi::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ChartDialogBackground());
}

HBRUSH CRenYiZhouqi::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The label is painted with the dialog's own brush. The brush stays owned by m_background, so
    // the caller must not delete it; before OnInitDialog creates it, the base class answers.
    if (nCtlColor == CTLCOLOR_STATIC && m_background.GetSafeHandle() != nullptr) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(ChartDialogText());
        pDC->SetBkColor(ChartDialogBackground());
        return m_background;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
