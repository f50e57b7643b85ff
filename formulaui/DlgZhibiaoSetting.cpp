/*
 * Runs the two-list chooser on top of a model that holds the pending choice. The constructor ties
 * each skin button's message to a handler; a handler that changes the choice does so in m_model,
 * and Fill then redraws both lists from it, so the list controls hold nothing but rows and
 * selection. OnInitDialog has to rebuild the model for the caller's mode, create the controls and
 * load the working formulas before the first Fill. The shared formula lists are read on opening
 * and on restore, and are written in OnOK alone, so cancelling leaves them as they were.
 */
#include "formulaui/DlgZhibiaoSetting.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "foundation/ShellColors.h"
#include "ui/ThemeSlots.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/LangPublic.h"

#include <array>

using pxr9::formulaui::ShownIndicatorsModel;

namespace {

constexpr UINT kCommonCaptionText = 10820;
constexpr UINT kOwnCaptionText = 10816;
constexpr UINT kOkText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kSearchText = 12109;
constexpr UINT kCancelAllText = 12117;
constexpr UINT kRestoreText = 12121;
constexpr UINT kEmptySearchText = 12125;
constexpr UINT kNoSuchFormulaText = 12129;
constexpr UINT kSearchLabelText = 12173;
constexpr UINT kTooManyText = 26832;

// The texts that differ by mode: { common, own }.
constexpr std::array<UINT, 2> kShowAllText{12153, 12133};
constexpr std::array<UINT, 2> kSetShownText{12157, 12137};
constexpr std::array<UINT, 2> kCancelShownText{12161, 12141};
constexpr std::array<UINT, 2> kShownTitleText{12165, 12145};
constexpr std::array<UINT, 2> kAllTitleText{12169, 12149};

// The lists' colours: both on the theme's list background; the chosen formulas in blue.
constexpr int kListBackgroundSlot = pxr9::ui::theme::kGridBackground;
constexpr int kAllListTextSlot = pxr9::ui::theme::kListText;
constexpr COLORREF kShownListText = RGB(99, 149, 255);

COLORREF ListBackground()
{
    return CColorManager::GetInstance()->GetColor(kListBackgroundSlot);
}

// A list's text colour, as light or as dark as it needs to read on the list background.
COLORREF ListText(COLORREF colour)
{
    return pxr9::foundation::ReadableOn(colour, ListBackground());
}

// The columns add up to the client width: the middle buttons start at 10 + 300 + 10 = 320 and the
// right list at 320 + 90 + 10 = 420, ending at 720, one margin short of 730. Changing one width
// means checking this sum again.
constexpr int kClientWidth = 730;
constexpr int kClientHeight = 420;
constexpr int kMargin = 10;
constexpr int kRowHeight = 22;
constexpr int kListTop = 70;
constexpr int kListWidth = 300;
constexpr int kListHeight = 300;
constexpr int kMiddleLeft = kMargin + kListWidth + 10;
constexpr int kMiddleWidth = 90;
constexpr int kShownLeft = kMiddleLeft + kMiddleWidth + 10;
// Wider than the 300-pixel list, so a report list scrolls sideways to a long text instead of
// cutting it at the list's edge.
constexpr int kColumnWidth = 400;
constexpr int kButtonWidth = 80;
// 70 + 300 + 14 = 384; a button 22 high ends at 406, inside the 420-pixel client area.
constexpr int kBottomTop = kListTop + kListHeight + 14;

// Rows are 40 pixels apart, starting 60 below the lists' top: row 0 is at 130 and row 3 at 250,
// ending at 272, well above the lists' bottom at 370.
CRect MiddleButtonRect(int row)
{
    const int top = kListTop + 60 + row * 40;
    return {kMiddleLeft, top, kMiddleLeft + kMiddleWidth, top + kRowHeight};
}

CRect BottomButtonRect(int left)
{
    return {left, kBottomTop, left + kButtonWidth, kBottomTop + kRowHeight};
}

CRect ListRect(int left)
{
    return {left, kListTop, left + kListWidth, kListTop + kListHeight};
}

// Any mode other than own falls back to 0, so an unexpected m_nMode still gives a valid index into
// the two-entry text tables.
std::size_t ModeIndex(int mode)
{
    return mode == ShownIndicatorsModel::kOwnMode ? 1 : 0;
}

// Returns a reference to the shared lists, so what OnOK writes through it reaches the data the
// rest of the program uses.
pxr9::marketdata::FormulaLists& Formulas()
{
    return CData::GetInstance()->GetKLineData().GetFormulas();
}

} // namespace

// The caller sets m_nMode only after construction, so the model made here is a placeholder in
// common mode that OnInitDialog replaces.
CDlgZhibiaoSetting::CDlgZhibiaoSetting(CWnd* parent)
    : CFormulaSkinDialog(kTemplateId, CSize(kClientWidth, kClientHeight), parent),
      m_model(ShownIndicatorsModel::kCommonMode)
{
    MapMessage(pxr9::formulaui::WM_FORMULA_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(pxr9::formulaui::WM_FORMULA_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
    MapMessage(WM_SETTING_SEARCH, [this](WPARAM, LPARAM) {
        Search();
        return LRESULT{0};
    });
    MapMessage(WM_SETTING_SHOW_ALL, [this](WPARAM, LPARAM) {
        ShowAll();
        return LRESULT{0};
    });
    // The first flag is the chosen state to set, which also decides the list that shows the
    // result; the second, false here, takes all selected rows and not just the first.
    MapMessage(WM_SETTING_SET_SHOWN, [this](WPARAM, LPARAM) {
        Move(m_allList, true, false);
        return LRESULT{0};
    });
    MapMessage(WM_SETTING_CANCEL_SHOWN, [this](WPARAM, LPARAM) {
        Move(m_shownList, false, false);
        return LRESULT{0};
    });
    MapMessage(WM_SETTING_CANCEL_ALL, [this](WPARAM, LPARAM) {
        CancelAll();
        return LRESULT{0};
    });
    MapMessage(WM_SETTING_RESTORE, [this](WPARAM, LPARAM) {
        RestoreDefaults();
        return LRESULT{0};
    });
}

BOOL CDlgZhibiaoSetting::OnInitDialog()
{
    CFormulaSkinDialog::OnInitDialog();
    // m_nMode is final by now. This must come before Load, since assigning a new model discards
    // whatever the old one held.
    m_model = ShownIndicatorsModel(m_nMode);
    CreateControls();
    m_model.Load(Formulas().GetWorkingFormulas());
    Fill();
    SetWindowText(LoadLangText(m_nMode == ShownIndicatorsModel::kOwnMode ? kOwnCaptionText : kCommonCaptionText));
    FocusFirstOfAll();
    return FALSE; // the all list has the focus
}

// Needs m_nMode only, not the loaded model; Fill must run afterwards, because the lists are
// created empty.
void CDlgZhibiaoSetting::CreateControls()
{
    const std::size_t mode = ModeIndex(m_nMode);
    m_searchLabel.Create(LoadLangText(kSearchLabelText), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                         CRect(kMargin, kMargin, kMargin + 70, kMargin + kRowHeight), this, kSearchLabelId);
    m_searchEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                        CRect(kMargin + 74, kMargin, kMargin + 254, kMargin + kRowHeight), this, kSearchEditId);
    CreateSkinButton(m_search, kSearchText,
                     CRect(kMargin + 262, kMargin, kMargin + 262 + kButtonWidth, kMargin + kRowHeight), kSearchId,
                     WM_SETTING_SEARCH);

    // 70 - 22 - 4 = 44, so the titles run from 44 to 66: below the search row, which ends at 32,
    // and four pixels clear of the lists.
    const int titleTop = kListTop - kRowHeight - 4;
    m_allTitle.Create(LoadLangText(kAllTitleText[mode]), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                      CRect(kMargin, titleTop, kMargin + kListWidth, kListTop - 4), this, kAllTitleId);
    m_shownTitle.Create(LoadLangText(kShownTitleText[mode]), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                        CRect(kShownLeft, titleTop, kShownLeft + kListWidth, kListTop - 4), this, kShownTitleId);

    // LVS_SHOWSELALWAYS keeps the selection visible while a button has the focus, and the middle
    // buttons act on that selection. LVS_SINGLESEL is left out, so several rows can be moved at
    // once.
    constexpr DWORD kListStyle =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS;
    for (auto [list, left, id] :
         {std::tuple{&m_allList, kMargin, kAllListId}, std::tuple{&m_shownList, kShownLeft, kShownListId}}) {
        list->Create(kListStyle, ListRect(left), this, id);
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, L"", LVCFMT_LEFT, kColumnWidth);
        list->SetFont(&m_font);
        list->SetBkColor(ListBackground());
    }
    m_allList.SetTextColor(ListText(CColorManager::GetInstance()->GetColor(kAllListTextSlot)));
    m_shownList.SetTextColor(ListText(kShownListText));

    CreateSkinButton(m_showAll, kShowAllText[mode], MiddleButtonRect(0), kShowAllId, WM_SETTING_SHOW_ALL);
    CreateSkinButton(m_setShown, kSetShownText[mode], MiddleButtonRect(1), kSetShownId, WM_SETTING_SET_SHOWN);
    CreateSkinButton(m_cancelShown, kCancelShownText[mode], MiddleButtonRect(2), kCancelShownId,
                     WM_SETTING_CANCEL_SHOWN);
    CreateSkinButton(m_cancelAll, kCancelAllText, MiddleButtonRect(3), kCancelAllId, WM_SETTING_CANCEL_ALL);
    CreateSkinButton(m_restore, kRestoreText, BottomButtonRect(kMargin), kRestoreId, WM_SETTING_RESTORE);
    // OK starts at 730 - 10 - 160 - 10 = 550 and Cancel at 640, which ends at 720, level with the
    // right list's edge.
    CreateSkinButton(m_ok, kOkText, BottomButtonRect(kClientWidth - kMargin - 2 * kButtonWidth - 10), IDOK,
                     pxr9::formulaui::WM_FORMULA_OK);
    CreateSkinButton(m_cancel, kCancelText, BottomButtonRect(kClientWidth - kMargin - kButtonWidth), IDCANCEL,
                     pxr9::formulaui::WM_FORMULA_CANCEL);
    // The button is hidden, not left uncreated, so RestoreButton() refers to a real window in both
    // modes.
    if (m_nMode == ShownIndicatorsModel::kOwnMode) {
        m_restore.ShowWindow(SW_HIDE);
    }
}

// Rebuilds both lists in the model's order; inserting at the current count appends. Deleting the
// rows also drops the selection, so a caller that wants one has to set it after this call.
void CDlgZhibiaoSetting::Fill()
{
    m_allList.DeleteAllItems();
    m_shownList.DeleteAllItems();
    for (const CString& text : m_model.NotChosenTexts()) {
        m_allList.InsertItem(m_allList.GetItemCount(), text);
    }
    for (const CString& text : m_model.ChosenTexts()) {
        m_shownList.InsertItem(m_shownList.GetItemCount(), text);
    }
}

void CDlgZhibiaoSetting::FocusFirstOfAll()
{
    m_allList.SetFocus();
    // With no rows the list still takes the focus but nothing is selected.
    if (m_allList.GetItemCount() > 0) {
        m_allList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// Matches by prefix, so several rows can qualify: for "KD", rows beginning "KD" and "KDJ" are both
// selected and the lower one is scrolled into view. Rows that don't match lose their selection.
bool CDlgZhibiaoSetting::SelectByName(CListCtrl& list, const CString& name)
{
    int last = -1;
    for (int item = 0; item < list.GetItemCount(); ++item) {
        // The empty check is needed because zero characters taken from any text equal an empty
        // name, which would select every row.
        const bool match = !name.IsEmpty() && list.GetItemText(item, 0).Left(name.GetLength()) == name;
        list.SetItemState(item, match ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
        last = match ? item : last;
    }
    if (last >= 0) {
        list.EnsureVisible(last, FALSE);
    }
    return last >= 0;
}

// The texts are copied out first because Fill deletes the rows they come from. With nothing
// selected the model stays as it is and the lists are merely redrawn.
void CDlgZhibiaoSetting::Move(CListCtrl& from, bool chosen, bool firstOnly)
{
    std::vector<CString> texts;
    for (int item = from.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = from.GetNextItem(item, LVNI_SELECTED)) {
        texts.push_back(from.GetItemText(item, 0));
        if (firstOnly) {
            break;
        }
    }
    CString last;
    for (const CString& text : texts) {
        const CString name = m_model.SetChosen(text, chosen);
        // An empty answer from SetChosen keeps the previous name. After moving three rows, the
        // name from the last non-empty answer is the one looked up in the target list.
        last = name.IsEmpty() ? last : name;
    }
    Fill();
    SelectByName(chosen ? m_shownList : m_allList, last);
}

void CDlgZhibiaoSetting::Search()
{
    CString text;
    m_searchEdit.GetWindowText(text);
    if (text.IsEmpty()) {
        pxr9::formulaui::TellLangText(kEmptySearchText);
        return;
    }
    // FindName turns the typed text into a formula name; from here on the rows are compared with
    // that name and not with what was typed.
    const CString name = m_model.FindName(text);
    if (name.IsEmpty()) {
        pxr9::formulaui::TellLangText(kNoSuchFormulaText);
        return;
    }
    // The first item that begins with the name, in the all list, else in the shown list.
    for (CListCtrl* list : {&m_allList, &m_shownList}) {
        for (int item = 0; item < list->GetItemCount(); ++item) {
            if (list->GetItemText(item, 0).Left(name.GetLength()) != name) {
                continue;
            }
            // Clears the other rows as it selects this one, so the list ends with a single
            // selection, unlike SelectByName. The other list's selection is left alone.
            for (int other = 0; other < list->GetItemCount(); ++other) {
                const UINT state = other == item ? LVIS_SELECTED | LVIS_FOCUSED : 0;
                list->SetItemState(other, state, LVIS_SELECTED | LVIS_FOCUSED);
            }
            list->EnsureVisible(item, FALSE);
            list->SetFocus();
            return;
        }
    }
}

// When ChooseAll refuses, the user is told and the lists are not redrawn.
void CDlgZhibiaoSetting::ShowAll()
{
    if (!m_model.ChooseAll()) {
        pxr9::formulaui::TellLangText(kTooManyText);
        return;
    }
    Fill();
}

void CDlgZhibiaoSetting::CancelAll()
{
    m_model.ClearAll();
    Fill();
}

// Takes the flags from the original formulas, not the working ones. The result is still only in
// the model, so Cancel after a restore changes nothing.
void CDlgZhibiaoSetting::RestoreDefaults()
{
    m_model.LoadDefaults(Formulas().GetOriginalFormulas());
    Fill();
    FocusFirstOfAll();
}

// A double-click does the work of the matching middle button, but for the first selected row only.
// Anything else goes on to the base class.
BOOL CDlgZhibiaoSetting::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == NM_DBLCLK) {
        if (header->idFrom == kAllListId) {
            Move(m_allList, true, true);
            return TRUE;
        }
        if (header->idFrom == kShownListId) {
            Move(m_shownList, false, true);
            return TRUE;
        }
    }
    return CFormulaSkinDialog::OnNotify(wParam, lParam, pResult);
}

// The flags are written before the dialog closes; Cancel takes another path and skips WriteBack.
void CDlgZhibiaoSetting::OnOK()
{
    m_model.WriteBack(Formulas().GetWorkingFormulas());
    EndDialog(IDOK);
}

void CDlgZhibiaoSetting::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after `paint`, so it is destroyed first, while the window's paint DC still exists.
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, BackgroundColor());
    // A one-pixel frame just outside each list.
    const COLORREF frame = pxr9::foundation::ShellColorOf(pxr9::foundation::ShellColor::DialogLine,
                                                          CColorManager::GetInstance()->IsLightTheme());
    for (int left : {kMargin, kShownLeft}) {
        CRect box = ListRect(left);
        // The left list's box grows from (10, 70, 310, 370) to (9, 69, 311, 371). Drawn on the
        // list's own rectangle, the line would lie under the child window.
        box.InflateRect(1, 1);
        dc.Draw3dRect(&box, frame, frame);
    }
}
