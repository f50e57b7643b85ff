/*
 * Builds and runs a dialog that picks one function from a tree filled from the function help
 * table. Each tree item stores the index of its table record, so a selection change can look up
 * the help text directly, without a search by title. The same handler keeps m_strSelection and the
 * state of the OK button in step with the tree. A caller should use m_strSelection only after the
 * dialog has ended with IDOK, because it follows the selection all along.
 */
#include "formulaui/DialogEDITZBGSHS.h"

#include "ui/ShellServices.h"
#include "formulaui/FunctionHelpTable.h"
#include "ui/LangPublic.h"

using namespace pxr9::formulaui;

namespace {

constexpr UINT kAllFunctionsText = 19572;
constexpr UINT kCaptionText = 16088;
constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kNothingChosenText = 18704;

constexpr int kClientWidth = 470;
constexpr int kClientHeight = 410;
constexpr int kMargin = 10;
constexpr int kTreeWidth = 220;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 10;

} // namespace

// The skin buttons are created with these two messages, which are routed here to the usual OK and
// Cancel handlers.
CDialogEDITZBGSHS::CDialogEDITZBGSHS(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kClientHeight), parent)
{
    MapMessage(WM_FORMULA_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_FORMULA_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
}

BOOL CDialogEDITZBGSHS::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    // Has to come before FillTree, which reads the table's records.
    FunctionHelpTable::Instance().Refresh();
    // The buttons start at 410 - 10 - 24 = 376, so the tree and the help box above them end at
    // 366.
    const int buttonTop = kClientHeight - kMargin - kButtonHeight;
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_SHOWSELALWAYS,
                  CRect(kMargin, kMargin, kMargin + kTreeWidth, buttonTop - kMargin), this, kTreeId);
    m_tree.SetFont(&m_font);
    // The help box takes the width that the tree leaves, from 240 to 460, so the two are equally
    // wide.
    m_help.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                  CRect(2 * kMargin + kTreeWidth, kMargin, kClientWidth - kMargin, buttonTop - kMargin), this, kHelpId);
    m_help.SetFont(&m_font);
    // The buttons are placed from the right edge: Cancel starts at 470 - 10 - 72 = 388 and OK at
    // 388 - 10 - 72 = 306.
    const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
    const int okLeft = cancelLeft - kButtonGap - kButtonWidth;
    CreateSkinButton(m_ok, kOkText, CRect(okLeft, buttonTop, okLeft + kButtonWidth, buttonTop + kButtonHeight), IDOK,
                     WM_FORMULA_OK);
    CreateSkinButton(m_cancel, kCancelText,
                     CRect(cancelLeft, buttonTop, cancelLeft + kButtonWidth, buttonTop + kButtonHeight), IDCANCEL,
                     WM_FORMULA_CANCEL);
    // Done before the tree is filled, so that a selection change raised during the filling is not
    // undone here.
    m_ok.EnableWindow(FALSE);
    FillTree();
    SetWindowText(LoadLangText(kCaptionText));
    return TRUE;
}

// Goes through the table twice: once for the full list under one root and once for the categories.
// A function therefore appears twice, and both items carry the same record index.
void CDialogEDITZBGSHS::FillTree()
{
    const FunctionHelpTable& table = FunctionHelpTable::Instance();
    // The table must begin with a header record; otherwise the tree stays empty.
    if (!table.At(0).header) {
        return;
    }
    using pxr9::ui::kTreeFunctionImage;
    using pxr9::ui::kTreeGroupImage;
    m_tree.SetImageList(pxr9::ui::GetTreeImageList(), TVSIL_NORMAL);
    const HTREEITEM all = m_tree.InsertItem(LoadLangText(kAllFunctionsText), kTreeGroupImage, kTreeGroupImage);
    // Group items carry index 0, the leading header record, so selecting a group shows that
    // record's help.
    m_tree.SetItemData(all, 0);
    for (int index = 0; index < FunctionHelpTable::kShownRecords; ++index) {
        if (!table.At(index).header) {
            const HTREEITEM item =
                m_tree.InsertItem(table.At(index).title, kTreeFunctionImage, kTreeFunctionImage, all);
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(index));
        }
    }
    // Sorts only the full list; the categories keep the table's order. The index stored in each
    // item moves with it, so sorting does not break the link to the help text.
    m_tree.SortChildren(all);
    // Holds the latest header seen. The records header, f1, f2, header, f3 give one category with
    // f1 and f2 and a second one with f3.
    HTREEITEM category = nullptr;
    for (int index = 0; index < FunctionHelpTable::kShownRecords; ++index) {
        const FunctionHelpTable::Record& record = table.At(index);
        if (record.header) {
            category = m_tree.InsertItem(record.title, kTreeGroupImage, kTreeGroupImage);
            m_tree.SetItemData(category, 0);
        } else if (category != nullptr) {
            const HTREEITEM item = m_tree.InsertItem(record.title, kTreeFunctionImage, kTreeFunctionImage, category);
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(index));
        }
    }
}

void CDialogEDITZBGSHS::OnSelectionChanged()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    // Only function items have a parent; the full list's root and the categories are at the top
    // level.
    const bool function = selected != nullptr && m_tree.GetParentItem(selected) != nullptr;
    m_ok.EnableWindow(function ? TRUE : FALSE);
    // This also takes the title of a group, but OK is disabled then.
    m_strSelection = selected != nullptr ? m_tree.GetItemText(selected) : CString();
    const DWORD_PTR record = selected != nullptr ? m_tree.GetItemData(selected) : 0;
    // The index is unsigned, so this one comparison keeps out everything beyond the shown records
    // before it is cast to int.
    if (record < static_cast<DWORD_PTR>(FunctionHelpTable::kShownRecords)) {
        m_help.SetWindowText(FunctionHelpTable::Instance().At(static_cast<int>(record)).help);
    }
}

BOOL CDialogEDITZBGSHS::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId) {
        if (header->code == TVN_SELCHANGED) {
            OnSelectionChanged();
            return TRUE;
        }
        // A double click or Enter in the tree acts like OK, but only while the button is enabled,
        // that is, on a function. On a group the notification goes on to the base class.
        if ((header->code == NM_DBLCLK || header->code == NM_RETURN) && m_ok.IsWindowEnabled()) {
            OnOK();
            return TRUE;
        }
    }
    return CFormulaSkinDialog::OnNotify(wParam, lParam, pResult);
}

void CDialogEDITZBGSHS::OnOK()
{
    // With no selection the dialog tells the user and stays open, so IDOK is never returned with
    // an empty m_strSelection.
    if (m_strSelection.IsEmpty()) {
        TellLangText(kNothingChosenText);
        return;
    }
    EndDialog(IDOK);
}
