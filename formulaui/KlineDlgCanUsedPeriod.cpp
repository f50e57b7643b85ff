/*
 * Lets the user tick the charts and periods a formula may be used on. The choice travels from the
 * caller's bytes into m_checks, from there into the boxes when the dialog opens, and back into
 * m_checks only when OK is accepted. SetPeriodFlags therefore has to come before DoModal, and
 * after a cancel m_checks still holds what was put in.
 */
#include "formulaui/KlineDlgCanUsedPeriod.h"

#include "formulaui/FormulaSkinDialog.h"
#include "ui/LangPublic.h"

namespace {

constexpr UINT kCaptionText = 16084;
constexpr UINT kNoneChosenText = 18632;
constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;

// The check boxes' texts, in the order of the usable-period bytes: one text id after the other.
constexpr UINT kFirstBoxText = 96311;

constexpr CSize kClientSize(300, 200);
constexpr int kMargin = 14;
constexpr int kColumnWidth = 90;
constexpr int kRowHeight = 24;
constexpr int kColumns = 3;
constexpr int kButtonWidth = 72;

CRect BoxRect(int index)
{
    // Boxes fill the rows from left to right: index 4 is column 1 of row 1, so left is 14 + 90 =
    // 104 and top is 14 + 24 = 38. The 4 taken off below leaves a gap between neighbours.
    const int left = kMargin + (index % kColumns) * kColumnWidth;
    const int top = kMargin + (index / kColumns) * kRowHeight;
    return {left, top, left + kColumnWidth - 4, top + kRowHeight - 4};
}

} // namespace

CKlineDlgCanUsedPeriod::CKlineDlgCanUsedPeriod(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kClientSize;
    SetDialogTemplate(dialogTemplate);
}

void CKlineDlgCanUsedPeriod::SetPeriodFlags(const std::uint8_t* flags)
{
    // No length is passed, so the caller's array must hold at least kPeriodCount bytes.
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        m_checks[i] = flags[i];
    }
}

void CKlineDlgCanUsedPeriod::GetPeriodFlags(std::uint8_t* flags) const
{
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        // After an accepted OK each byte is 0 or 1; before that, the byte taken in comes back
        // unchanged.
        flags[i] = static_cast<std::uint8_t>(m_checks[i] & 0xFF);
    }
}

BOOL CKlineDlgCanUsedPeriod::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangText(kCaptionText));
    for (int i = 0; i < kPeriodCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // The text ids follow one another, so slot 13 reads 96311 + 13 = 96324, while the control
        // ids come from a table.
        m_boxes[slot].Create(LoadLangText(kFirstBoxText + static_cast<UINT>(slot)),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, BoxRect(i), this, kCheckIds[slot]);
        m_boxes[slot].SetCheck(m_checks[slot] != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    // The buttons are placed from the bottom right corner: top is 200 - 14 - 24 = 162, Cancel
    // starts at 214 and OK at 132.
    const int buttonTop = kClientSize.cy - kMargin - kRowHeight;
    const int cancelLeft = kClientSize.cx - kMargin - kButtonWidth;
    const int okLeft = cancelLeft - 10 - kButtonWidth;
    m_ok.Create(LoadLangText(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                CRect(okLeft, buttonTop, okLeft + kButtonWidth, buttonTop + kRowHeight), this, IDOK);
    m_cancel.Create(LoadLangText(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    CRect(cancelLeft, buttonTop, cancelLeft + kButtonWidth, buttonTop + kRowHeight), this, IDCANCEL);
    return TRUE;
}

void CKlineDlgCanUsedPeriod::OnOK()
{
    bool any = false;
    // The boxes are read into a local array first, so a refused OK leaves m_checks as it was.
    std::array<BOOL, kPeriodCount> read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        read[i] = m_boxes[i].GetCheck() == BST_CHECKED ? TRUE : FALSE;
        any = any || read[i] != FALSE;
    }
    if (!any) {
        pxr9::formulaui::TellLangText(kNoneChosenText);
        // Returning without EndDialog keeps the dialog open for another try.
        return;
    }
    m_checks = read;
    EndDialog(IDOK);
}
