/*
 * Lets the user tick formulas in a tree, shows the texts of the selected one and hands the ticked
 * ones to the tree's own export. A tree item's data tells the two kinds of row apart: zero is a
 * group, anything else leads to a formula. The string members sit between controls and logic:
 * ReadControls copies what was typed into them and ShowTexts writes them back to the boxes, so
 * typed input must be read before it is shown again. OnNotify drives the selection and group-tick
 * handling, and OnOK reads the controls once more before exporting.
 */
#include "formulaui/ExportFormular.h"

#include "formula/FormularContent.h"
#include "platform/gui/Cursor.h"
#include "ui/LangPublic.h"

namespace {

constexpr UINT kCaptionText = 19916;
constexpr UINT kSetPasswordText = 19904;
constexpr UINT kFullEncryptionText = 19908;
constexpr UINT kExportText = 9230;
constexpr UINT kCloseText = 9234;
constexpr UINT kNothingTickedText = 19600;

// Template 214 is 282 × 228 dialog units; at the dialog font's units this is the client area.
constexpr int kClientWidth = 564;
constexpr int kClientHeight = 430;
constexpr int kMargin = 10;
constexpr int kRow = 22;
constexpr int kTreeWidth = 250;
// The right column starts at 10 + 250 + 10 = 270 and is 564 - 270 - 10 = 284 wide.
constexpr int kRightLeft = kMargin + kTreeWidth + 10;
constexpr int kRightWidth = kClientWidth - kRightLeft - kMargin;
// Leaves room for two option rows of 22 pixels with 6 below each: 10 + 2 * 28 = 66.
constexpr int kTreeTop = kMargin + 2 * (kRow + 6);
constexpr int kButtonWidth = 80;
constexpr int kButtonTop = kClientHeight - kMargin - kRow;
// The buttons start at 430 - 10 - 22 = 398, so the tree and the text box beside it end at 388.
constexpr int kTreeBottom = kButtonTop - 10;

} // namespace

CExportFormular::CExportFormular(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kClientHeight), parent)
{
    MapMessage(pxr9::formulaui::WM_FORMULA_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(pxr9::formulaui::WM_FORMULA_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
}

// The tree must exist before FillTree runs. Scrolling to the root afterwards makes the dialog open
// at the top of the tree. Returning TRUE leaves the initial focus to the dialog manager.
BOOL CExportFormular::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    SetWindowText(LoadLangText(kCaptionText));
    CreateControls();
    m_tree.FillTree(0, TRUE, 0);
    m_tree.EnsureVisible(m_tree.GetRootItem());
    return TRUE;
}

void CExportFormular::CreateControls()
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_setPassword.Create(L"", child | WS_TABSTOP | BS_AUTOCHECKBOX,
                         CRect(kMargin, kMargin, kMargin + 16, kMargin + kRow), this, kSetPasswordId);
    m_setPasswordLabel.Create(LoadLangText(kSetPasswordText), child | SS_LEFT | SS_CENTERIMAGE,
                              CRect(kMargin + 20, kMargin, kMargin + 260, kMargin + kRow), this, kSetPasswordLabelId);
    m_passwordBox.Create(child | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL,
                         CRect(kMargin + 264, kMargin, kClientWidth - kMargin, kMargin + kRow), this, kPasswordId);
    const int secondRow = kMargin + kRow + 6;
    m_fullEncryption.Create(L"", child | WS_TABSTOP | BS_AUTOCHECKBOX,
                            CRect(kMargin, secondRow, kMargin + 16, secondRow + kRow), this, kFullEncryptionId);
    m_fullEncryptionLabel.Create(LoadLangText(kFullEncryptionText), child | SS_LEFT | SS_CENTERIMAGE,
                                 CRect(kMargin + 20, secondRow, kMargin + 260, secondRow + kRow), this,
                                 kFullEncryptionLabelId);
    // TVS_CHECKBOXES gives each row the state icon that OnTreeClick tests for, and
    // TVS_SHOWSELALWAYS keeps visible which formula the boxes on the right describe.
    m_tree.Create(child | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                      TVS_CHECKBOXES,
                  CRect(kMargin, kTreeTop, kMargin + kTreeWidth, kTreeBottom), this, kTreeId);
    m_descriptionBox.Create(child | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL,
                            CRect(kRightLeft, kTreeTop, kRightLeft + kRightWidth, kTreeTop + kRow), this,
                            kDescriptionId);
    // The 20 stands for the two 10-pixel gaps between the three boxes: (388 - 66 - 22 - 20) / 2 =
    // 140. The explanation then runs from 98 to 238 and the text from 248 to 388, level with the
    // tree's bottom.
    const int boxHeight = (kTreeBottom - kTreeTop - kRow - 20) / 2;
    const int explanationTop = kTreeTop + kRow + 10;
    m_explanationBox.Create(child | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                            CRect(kRightLeft, explanationTop, kRightLeft + kRightWidth, explanationTop + boxHeight),
                            this, kExplanationId);
    const int textTop = explanationTop + boxHeight + 10;
    m_textBox.Create(child | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                     CRect(kRightLeft, textTop, kRightLeft + kRightWidth, kTreeBottom), this, kTextId);
    // The two checkboxes are left out: their captions are empty, and their wording stands in the
    // label controls, which are in the list.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_setPasswordLabel, &m_passwordBox, &m_fullEncryptionLabel,
                                                      &m_tree, &m_descriptionBox, &m_explanationBox, &m_textBox}) {
        control->SetFont(&m_font);
    }
    const int closeLeft = kClientWidth - kMargin - kButtonWidth;
    CreateSkinButton(m_export, kExportText,
                     CRect(closeLeft - 10 - kButtonWidth, kButtonTop, closeLeft - 10, kButtonTop + kRow), IDOK,
                     pxr9::formulaui::WM_FORMULA_OK);
    CreateSkinButton(m_close, kCloseText, CRect(closeLeft, kButtonTop, closeLeft + kButtonWidth, kButtonTop + kRow),
                     IDCANCEL, pxr9::formulaui::WM_FORMULA_CANCEL);
}

// Overwrites the password box too, so m_strPassword must already hold what the user typed, or the
// typing is lost.
void CExportFormular::ShowTexts()
{
    m_passwordBox.SetWindowText(m_strPassword);
    m_descriptionBox.SetWindowText(m_strDescription);
    m_explanationBox.SetWindowText(m_strExplanation);
    m_textBox.SetWindowText(m_strText);
}

// With no selection the boxes stay as they are. A group empties all four, the password included.
void CExportFormular::ShowSelected()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr) {
        return;
    }
    const DWORD_PTR data = m_tree.GetItemData(selected);
    if (data == 0) {
        m_strPassword.Empty();
        m_strDescription.Empty();
        m_strExplanation.Empty();
        m_strText.Empty();
    } else {
        // Picks up the typed password before ShowTexts writes it back: after typing "abc",
        // selecting a formula leaves "abc" in the box.
        ReadControls();
        // Non-zero item data must lead to a live formula, since the pointer is used without a
        // check.
        const CFormularContent* formula = CKlineTreeCtl::FormulaOf(data);
        m_strDescription = formula->m_description;
        m_strExplanation = formula->m_explanation;
        m_strText = formula->GetExportText();
    }
    ShowTexts();
}

// Makes a click on a group's checkbox carry over to the rows below it. The click notification
// brings no position, so the cursor is read and converted to tree coordinates for the hit test.
void CExportFormular::OnTreeClick()
{
    CPoint point;
    GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = m_tree.HitTest(point, &flags);
    // Clicks beside the checkbox are ignored, as are those on a formula's own box, which has
    // nothing below it to change.
    if (item == nullptr || (flags & TVHT_ONITEMSTATEICON) == 0 || m_tree.GetItemData(item) != 0) {
        return;
    }
    // The click comes before the tree changes the group's own box: tick below when it was clear.
    m_tree.CheckChildren(item, m_tree.GetCheck(item) ? FALSE : TRUE);
}

// The password is read whether or not its checkbox is ticked; m_nSetPassword goes to the export
// beside it to say if it applies.
void CExportFormular::ReadControls()
{
    m_passwordBox.GetWindowText(m_strPassword);
    m_nSetPassword = m_setPassword.GetCheck() == BST_CHECKED ? 1 : 0;
    m_nFullEncryption = m_fullEncryption.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CExportFormular::OnOK()
{
    ReadControls();
    // A false answer keeps the dialog open with its ticks and password, so the user can correct
    // the choice and try again.
    if (!m_tree.ExportCheckedFormulas(m_nSetPassword, m_strPassword)) {
        pxr9::formulaui::TellLangText(kNothingTickedText);
        return;
    }
    EndDialog(IDOK);
}

BOOL CExportFormular::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId) {
        // Sent after the selection has moved, so ShowSelected finds the new item through
        // GetSelectedItem.
        if (header->code == TVN_SELCHANGED) {
            ShowSelected();
            return TRUE;
        }
        if (header->code == NM_CLICK) {
            OnTreeClick();
            return TRUE;
        }
    }
    return CFormulaSkinDialog::OnNotify(wParam, lParam, pResult);
}
