/*
 * Runs a tree-based dialog for managing indicator formulas in three modes: the full manager, a
 * chooser that marks formulas as common, and one that takes the mark away. The constructor maps
 * button messages and commands to the same actions, and OnInitDialog then builds the controls and
 * lets ApplyMode arrange them for the mode. The actions work on the tree's current selection, and
 * OnSelectionChanged carries that selection over to the buttons and the notes box. Changes of the
 * common mark go through SetCommon, which keeps the mark, the sub-chart count, the registered
 * listeners and the tree row in step.
 */
#include "formulaui/KlineIndicatorsManage.h"

#include "formula/FormulaLibrary.h"
#include "formula/FormularContent.h"
#include "formulaui/ExportFormular.h"
#include "formulaui/FormulaTreeItems.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/VirtualKeys.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"

#include <array>

using pxr9::formulaui::FormulaItemText;
using pxr9::formulaui::FormulaManagerLastTab;
using pxr9::formulaui::FormulaView;
using pxr9::formulaui::ItemFormat;

namespace {

constexpr UINT kOkText = 15960;
constexpr UINT kCancelText = 16404;
constexpr UINT kMarkCommonText = 15996;
constexpr UINT kUnmarkCommonText = 18800;
constexpr UINT kModifyText = 15988;
constexpr UINT kNewText = 15984;
constexpr UINT kDeleteText = 15992;
constexpr UINT kImportText = 16008;
constexpr UINT kExportText = 16000;
constexpr UINT kAddText = 16400;
constexpr UINT kRemoveText = 15916;
// The order matters: the full manager adds these as tabs 0 to 3, while ApplyMode picks index 1 for
// the add mode and index 2 for the remove mode.
constexpr std::array<UINT, 4> kTabTexts{15968, 15972, 15976, 15980};
constexpr UINT kKeepFourText = 18672;
constexpr UINT kNothingSelectedText = 18676;
constexpr UINT kAlreadyCommonText = 18680;
constexpr UINT kNotAFormulaText = 18684;
constexpr DWORD kFileDialogFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_CREATEPROMPT;

// Layout of the client area: the tab bar and the tree on the left above the notes box, the
// buttons in a column on the right.
constexpr int kMargin = 10;
constexpr int kTreeWidth = 380;
constexpr int kTabHeight = 24;
constexpr int kTreeTop = kMargin + kTabHeight + 4;
constexpr int kTreeBottom = 330;
constexpr int kNotesHeight = 80;
constexpr int kNotesTop = kTreeBottom + 8;
// With a margin of 10 and a tree 380 wide, the button column starts at 402 and the client area is
// 402 + 120 + 10 = 532 wide.
constexpr int kButtonLeft = kMargin + kTreeWidth + 12;
constexpr int kButtonWidth = 120; // room for the longest caption of every language ("Unmark Common")
constexpr int kButtonHeight = 24;
constexpr int kButtonStep = 34;
constexpr int kClientWidth = kButtonLeft + kButtonWidth + kMargin;
// The notes start at 330 + 8 = 338, so the full height is 338 + 80 + 10 = 428. ApplyMode cuts the
// window down from this value in the smaller modes.
constexpr int kClientHeight = kNotesTop + kNotesHeight + kMargin;
// The distance by which cancel sits below the button put where "new" was in the smaller modes.
constexpr int kCancelBelow = 50;

// The buttons' rows from the top of the tree: common, modify, new, delete, import, export; OK and
// cancel at the foot.
CRect ButtonRect(int row)
{
    // The first row is level with the tree at 10 + 24 + 4 = 38; row 2, for example, has its top at
    // 38 + 2 * 34 = 106.
    const int top = kTreeTop + row * kButtonStep;
    return {kButtonLeft, top, kButtonLeft + kButtonWidth, top + kButtonHeight};
}

// Rows count upwards from the bottom margin: row 0 spans 394 to 418 and row 1 spans 360 to 384.
CRect FootButtonRect(int fromBottom)
{
    const int bottom = kClientHeight - kMargin - fromBottom * kButtonStep;
    return {kButtonLeft, bottom - kButtonHeight, kButtonLeft + kButtonWidth, bottom};
}

} // namespace

CKlineIndicatorsManage::CKlineIndicatorsManage(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kClientHeight), parent)
{
    // Wraps an action without arguments as a message handler that returns 0. The action is
    // captured by copy because the handler outlives this constructor.
    const auto onMessage = [this](UINT message, auto action) {
        MapMessage(message, [action](WPARAM, LPARAM) {
            action();
            return LRESULT{0};
        });
    };
    onMessage(pxr9::formulaui::WM_FORMULA_OK, [this] { OnOK(); });
    onMessage(pxr9::formulaui::WM_FORMULA_CANCEL, [this] { OnCancel(); });
    onMessage(WM_MANAGE_COMMON, [this] { ToggleCommon(); });
    onMessage(WM_MANAGE_MODIFY, [this] { m_tree.ModifyFormula(); });
    onMessage(WM_MANAGE_NEW, [this] { m_tree.NewFormula(); });
    onMessage(WM_MANAGE_DELETE, [this] { DeleteOrRemoveCommon(); });
    onMessage(WM_MANAGE_IMPORT, [this] { Import(); });
    onMessage(WM_MANAGE_EXPORT, [this] { Export(); });
    MapMessage(WM_TAB_CHANGED, [this](WPARAM, LPARAM) {
        OnTabChanged(m_tabBar.GetCurSel());
        return LRESULT{0};
    });
    // The same actions by command (modify only with a formula selected).
    MapCommand(kCommonId, [this] { ToggleCommon(); });
    MapCommand(kModifyId, [this] {
        if (m_tree.GetSelectedFormula().formula != nullptr) {
            m_tree.ModifyFormula();
        }
    });
    MapCommand(kNewId, [this] { m_tree.NewFormula(); });
    MapCommand(kDeleteId, [this] { DeleteOrRemoveCommon(); });
    MapCommand(kImportId, [this] { Import(); });
    MapCommand(kExportId, [this] { Export(); });
}

void CKlineIndicatorsManage::SetMode(UINT modeText)
{
    // The mode value doubles as the language text id of the window title. Any value other than the
    // two common modes falls back to the full manager. Set it before the dialog opens, since the
    // layout is arranged only once, in OnInitDialog.
    m_nMode = modeText == kAddCommonMode || modeText == kRemoveCommonMode ? modeText : kManagerMode;
}

CPngButtonEx& CKlineIndicatorsManage::Button(UINT id)
{
    switch (id) {
    case kCommonId:
        return m_common;
    case kModifyId:
        return m_modify;
    case kNewId:
        return m_new;
    case kDeleteId:
        return m_delete;
    case kImportId:
        return m_import;
    case kExportId:
        return m_export;
    case IDOK:
        return m_ok;
    // IDCANCEL has no case of its own, so an unknown id also yields the cancel button.
    default:
        return m_cancel;
    }
}

BOOL CKlineIndicatorsManage::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    SetWindowText(LoadLangText(m_nMode));
    // The controls must exist before ApplyMode adds tabs, fills the tree and moves buttons.
    CreateControls();
    ApplyMode();
    // The tabs report the user's choices from here on; the first tab is filled already.
    m_tabBar.m_nSelectMessage = WM_TAB_CHANGED;
    m_tree.SelectItem(m_tree.GetRootItem());
    // Called directly so that the buttons and notes are also set when the tree is empty and no
    // selection notice arrives.
    OnSelectionChanged();
    return TRUE;
}

// Creates the full set of controls whatever the mode; ApplyMode afterwards hides or moves what a
// smaller mode does not need.
void CKlineIndicatorsManage::CreateControls()
{
    const CColorManager* colors = CColorManager::GetInstance();
    m_tabBar.m_pNormalFont = &m_font;
    m_tabBar.m_pSelectedFont = &m_font;
    m_tabBar.m_crSelectedText = colors->GetColor(pxr9::ui::theme::kCurrentTabText);
    m_tabBar.m_crText = colors->GetColor(pxr9::ui::theme::kTabText);
    m_tabBar.m_crUnderline = colors->GetColor(pxr9::ui::theme::kCurrentTabUnderline);
    m_tabBar.m_crSelectedFill = colors->GetColor(pxr9::ui::theme::kCurrentPageBackground);
    m_tabBar.m_crBackground = colors->GetColor(pxr9::ui::theme::kPageStripBackground);
    m_tabBar.m_crLine = colors->GetColor(pxr9::ui::theme::kSeparator);
    m_tabBar.m_nTabHeight = kTabHeight;
    m_tabBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                    CRect(kMargin, kMargin, kMargin + kTreeWidth, kMargin + kTabHeight), this, kTabBarId);

    // TVS_SHOWSELALWAYS keeps the selected formula visible when the focus moves to a button that
    // acts on it. The control id is what OnNotify uses to recognise the tree's notices.
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_SHOWSELALWAYS,
                  CRect(kMargin, kTreeTop, kMargin + kTreeWidth, kTreeBottom), this, kTreeId);
    m_tree.SetFont(&m_font);
    m_notesBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                      CRect(kMargin, kNotesTop, kMargin + kTreeWidth, kNotesTop + kNotesHeight), this, kNotesId);
    m_notesBox.SetFont(&m_font);

    // Each button gets both a control id, used by Button and the command map, and the message that
    // the constructor mapped to its action.
    CreateSkinButton(m_common, kMarkCommonText, ButtonRect(0), kCommonId, WM_MANAGE_COMMON);
    CreateSkinButton(m_modify, kModifyText, ButtonRect(1), kModifyId, WM_MANAGE_MODIFY);
    CreateSkinButton(m_new, kNewText, ButtonRect(2), kNewId, WM_MANAGE_NEW);
    CreateSkinButton(m_delete, kDeleteText, ButtonRect(3), kDeleteId, WM_MANAGE_DELETE);
    CreateSkinButton(m_import, kImportText, ButtonRect(4), kImportId, WM_MANAGE_IMPORT);
    CreateSkinButton(m_export, kExportText, ButtonRect(5), kExportId, WM_MANAGE_EXPORT);
    CreateSkinButton(m_ok, kOkText, FootButtonRect(1), IDOK, pxr9::formulaui::WM_FORMULA_OK);
    CreateSkinButton(m_cancel, kCancelText, FootButtonRect(0), IDCANCEL, pxr9::formulaui::WM_FORMULA_CANCEL);
}

// The full manager gets four tabs and keeps the layout from CreateControls. The smaller modes get
// a single tab, one action button and cancel in a shorter window.
void CKlineIndicatorsManage::ApplyMode()
{

    const auto hide = [](std::initializer_list<CPngButtonEx*> buttons) {
        for (CPngButtonEx* button : buttons) {
            button->ShowWindow(SW_HIDE);
        }
    };
    if (IsFullManager()) {
        for (const UINT text : kTabTexts) {
            m_tabBar.AddTab(LoadLangText(text));
        }
        m_tabBar.SetCurSel(0);
        // The opening tab reports no change: record it, so that import and the editor go by the
        // tab shown now and not by the one a closed manager was left on.
        FormulaManagerLastTab = m_tabBar.GetCurSel();
        m_tree.FillTree(0, FALSE, static_cast<int>(FormulaView::Groups));
        // Only a starting state: OnSelectionChanged later sets delete and modify by the selected
        // row, while new and export are not touched there.
        for (CPngButtonEx* button : {&m_delete, &m_modify, &m_new, &m_export}) {
            button->EnableWindow(TRUE);
        }
        return;
    }
    const bool adding = m_nMode == kAddCommonMode;
    m_tabBar.AddTab(LoadLangText(kTabTexts[adding ? 1 : 2]));
    m_tabBar.SetCurSel(0);
    m_tree.FillTree(0, FALSE, static_cast<int>(adding ? FormulaView::All : FormulaView::Common));
    // The add mode reuses the OK button, which OnOK turns into AddCommon; the remove mode reuses
    // delete, which DeleteOrRemoveCommon turns into RemoveCommon. The reused button must therefore
    // stay out of the hide list of its mode.
    CPngButtonEx& moved = adding ? m_ok : m_delete;
    if (adding) {
        hide({&m_new, &m_delete, &m_modify, &m_import, &m_export, &m_common});
    } else {
        hide({&m_new, &m_modify, &m_import, &m_export, &m_common});
    }
    // The action button takes the place of the hidden "new" button, with its top at 106, and
    // cancel follows 50 lower at 156.
    const CRect place = ButtonRect(2);
    moved.MoveWindow(&place);
    moved.SetText(LoadLangText(adding ? kAddText : kRemoveText));
    CRect cancelPlace = place;
    cancelPlace.OffsetRect(0, kCancelBelow);
    m_cancel.MoveWindow(&cancelPlace);
    m_cancel.SetText(LoadLangText(kCancelText));
    // The notes box (and the unused OK button) fall outside the shorter window.
    SetClientHeight(kClientHeight - kNotesHeight - 12);
}

void CKlineIndicatorsManage::EnableFormulaButtons(bool formulaSelected, bool modifiable)
{
    m_delete.EnableWindow(formulaSelected ? TRUE : FALSE);
    m_common.EnableWindow(formulaSelected ? TRUE : FALSE);
    m_modify.EnableWindow(formulaSelected && modifiable ? TRUE : FALSE);
}

void CKlineIndicatorsManage::OnSelectionChanged()
{
    // Import sets the flag to 0 while it may rebuild the tree, so passing selections do not reach
    // the buttons or the notes.
    if (m_nTrackSelection != 1) {
        return;
    }
    const CKlineTreeCtl::Selection selection = m_tree.GetSelectedFormula();
    m_nViewMarker = selection.viewMarker;
    m_pSelected = selection.formula;
    // A row counts as a formula only with node kind -1 and a formula behind it; for other rows
    // delete, common and modify are disabled. A formula with a non-empty m_lockText2 can be
    // deleted or marked but not modified.
    if (m_tree.GetSelectedItem() != nullptr && selection.nodeKind == -1 && m_pSelected != nullptr) {
        EnableFormulaButtons(true, m_pSelected->m_lockText2.IsEmpty());
    } else {
        EnableFormulaButtons(false, false);
    }
    // The caption names what the next click will do, not the present state.
    m_common.SetText(LoadLangText(m_pSelected != nullptr && pxr9::formulaui::IsCommon(*m_pSelected) ? kUnmarkCommonText
                                                                                                    : kMarkCommonText));
    m_strDescription = m_pSelected != nullptr ? m_pSelected->m_description : CString();
    m_strNotes = m_pSelected != nullptr ? m_pSelected->m_explanation : CString();
    m_notesBox.SetWindowText(m_strNotes);
}

void CKlineIndicatorsManage::OnTabChanged(int index)
{
    // Recorded because Import refreshes the tree by this index in the full manager.
    FormulaManagerLastTab = index;
    if (index >= 0 && IsFullManager()) {
        m_tree.RefreshTree(index);
    }
    // An empty tree has no row whose selection could replace the old notes, so they are cleared
    // here.
    if (m_tree.GetCount() == 0) {
        m_strNotes.Empty();
        m_notesBox.SetWindowText(m_strNotes);
    }
    if (m_tree.GetSelectedItem() == nullptr) {
        EnableFormulaButtons(false, false);
    }
}

// Callers must check the present mark first: the count is changed without testing whether the mark
// really changes, so setting it twice would count a sub-chart formula twice. Pass a null item when
// the row has already been removed from the tree.
void CKlineIndicatorsManage::SetCommon(HTREEITEM item, CFormularContent& formula, bool common)
{
    formula.m_fixed.common = common ? 1 : 0;
    // Only sub-chart formulas count: marking one passes 1, unmarking passes -1, and a main-chart
    // formula passes 0 either way.
    m_tree.AdjustCommonSubCharts(formula.m_fixed.mainChart == 0 ? (common ? 1 : -1) : 0);
    // Listeners are told after the mark and the count are updated, so that they find the new
    // state.
    CConfig::GetInstance()->NotifyIndicatorsChanged();
    if (item != nullptr) {
        m_tree.ShowFormula(item, formula);
    }
}

void CKlineIndicatorsManage::ToggleCommon()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr) {
        return;
    }
    CFormularContent* formula = m_tree.GetSelectedFormula().formula;
    if (formula == nullptr) {
        pxr9::formulaui::TellLangText(kNothingSelectedText);
        return;
    }
    if (!pxr9::formulaui::IsCommon(*formula)) {
        SetCommon(selected, *formula, true);
        m_common.SetText(LoadLangText(kUnmarkCommonText));
        return;
    }
    // Checked before anything changes, so a refusal leaves the mark, the count and the tree as
    // they were.
    if (!pxr9::formulaui::MayDropCommonMark(*formula, m_tree.CommonSubCharts())) {
        pxr9::formulaui::TellLangText(kKeepFourText);
        return;
    }
    // In the common view an unmarked formula no longer belongs in the list, so its row goes. The
    // formula is still used after DeleteItem and must outlive its row. The selection may then be
    // another row, hence the full update instead of a caption change.
    if (m_tree.View() == static_cast<int>(FormulaView::Common)) {
        m_tree.DeleteItem(selected);
        SetCommon(nullptr, *formula, false);
        OnSelectionChanged();
        return;
    }
    SetCommon(selected, *formula, false);
    m_common.SetText(LoadLangText(kMarkCommonText));
}

void CKlineIndicatorsManage::OnOK()
{
    // In the add mode OK marks the selected formula and leaves the dialog open, so several can be
    // added in turn; cancel closes it.
    if (m_nMode == kAddCommonMode) {
        AddCommon();
        return;
    }
    EndDialog(IDOK);
}

void CKlineIndicatorsManage::AddCommon()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr) {
        pxr9::formulaui::TellLangText(kNothingSelectedText);
        return;
    }
    CFormularContent* formula = m_tree.GetSelectedFormula().formula;
    if (formula == nullptr) {
        pxr9::formulaui::TellLangText(kNotAFormulaText);
        return;
    }
    if (pxr9::formulaui::IsCommon(*formula)) {
        pxr9::formulaui::TellLangText(kAlreadyCommonText);
        return;
    }
    // The row stays, because this mode lists all formulas, and is only shown anew with its mark.
    SetCommon(selected, *formula, true);
}

void CKlineIndicatorsManage::DeleteOrRemoveCommon()
{
    // The same button serves both cases: the remove mode only clears the common mark, the others
    // ask the tree to delete the formula.
    if (m_nMode == kRemoveCommonMode) {
        RemoveCommon();
    } else {
        m_tree.DeleteFormula(nullptr);
    }
}

void CKlineIndicatorsManage::RemoveCommon()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr) {
        pxr9::formulaui::TellLangText(kNothingSelectedText);
        return;
    }
    CFormularContent* formula = m_tree.GetSelectedFormula().formula;
    // A row without a formula, such as a heading, is passed over without a message, unlike in
    // AddCommon.
    if (formula == nullptr || !pxr9::formulaui::IsCommon(*formula)) {
        return;
    }
    if (!pxr9::formulaui::MayDropCommonMark(*formula, m_tree.CommonSubCharts())) {
        pxr9::formulaui::TellLangText(kKeepFourText);
        return;
    }
    m_tree.DeleteItem(selected);
    SetCommon(nullptr, *formula, false);
}

void CKlineIndicatorsManage::Import()
{
    m_nTrackSelection = 0;
    CFileDialog chooser(TRUE, nullptr, L"*.xj", kFileDialogFlags, L"*.xj||", this);
    chooser.m_initialDir = pxr9::formulaui::FormulaFileFolder();
    pxr9::formula::FormulaLibrary* library = CData::GetInstance()->GetKLineData().GetFormulaLibrary();
    // The tests run in order: a cancelled chooser, an absent library or a failed import skips the
    // rebuild, yet still reaches the lines that switch selection tracking back on.
    if (chooser.DoModal() == IDOK && library != nullptr && library->ImportFormulas(chooser.GetPathName(), true)) {
        // The group list is rebuilt before the tree is refreshed, so that the tree can show the
        // imported formulas in their groups.
        library->BuildFormulaGroupList();
        if (FormulaManagerLastTab >= 0) {
            m_tree.RefreshTree(IsFullManager() ? FormulaManagerLastTab : m_tree.View());
        }
    }
    m_nTrackSelection = 1;
    // Catches up with whatever row is selected now, since notices were ignored during the import.
    OnSelectionChanged();
}

void CKlineIndicatorsManage::Export()
{
    CExportFormular dialog(this);
    dialog.DoModal();
}

BOOL CKlineIndicatorsManage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId) {
        if (header->code == TVN_SELCHANGED) {
            OnSelectionChanged();
            return TRUE;
        }
        // In the smaller modes a double click goes on to the base class, as there is nothing to
        // modify there.
        if (header->code == NM_DBLCLK && IsFullManager()) {
            m_tree.ModifyFormula();
            return TRUE;
        }
    }
    return CFormulaSkinDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CKlineIndicatorsManage::PreTranslateMessage(MSG* pMsg)
{
    // Enter on the tree modifies the selected formula in the full manager; it never closes the
    // dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_tree.GetSafeHwnd() != nullptr &&
        (pMsg->hwnd == m_tree.GetSafeHwnd() || ::GetFocus() == m_tree.GetSafeHwnd())) {
        // The key is swallowed in every mode; otherwise the dialog's own handling could take Enter
        // as a press of the default button.
        if (IsFullManager()) {
            m_tree.ModifyFormula();
        }
        return TRUE;
    }
    return CFormulaSkinDialog::PreTranslateMessage(pMsg);
}
