/*
 * Edits a working copy of the configuration's period list through an owner-drawn list box whose
 * rows carry pointers into that copy. Moving a row exchanges the pointers of two rows and leaves
 * the copy itself in its first order; a click in a check box changes the entry its row points at.
 * OnOK then walks the rows from top to bottom and builds the configuration's new list from those
 * entries. Drawing a row also records its check box rectangle, which the click handling tests
 * later.
 */
#include "charts/widgets/DlgZhouQiCiXu.h"

#include "charts/widgets/ChartDialogColours.h"
#include "charts/widgets/DialogUnits.h"
#include "foundation/Config.h"
#include "foundation/HotKeyRecord.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"

namespace {

using pxr9::widgets::DialogUnitsRect;

constexpr UINT kCaptionText = 26472;
constexpr UINT kHintText = 26468;
constexpr UINT kOkText = 15772;
constexpr UINT kCancelText = 15776;
constexpr UINT kMoveUpText = 15920;
constexpr UINT kMoveDownText = 15924;
constexpr int kCycleHotKey = 34;
// COLORREF keeps red in the low byte, so this is red 0x33, green 0x99, blue 0xFF: a light blue.
constexpr COLORREF kSelectedRow = 0xFF9933;
constexpr int kRowHeight = 16;

} // namespace

CDlgZhouQiCiXu::CDlgZhouQiCiXu(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate layout;
    layout.size = CSize(pxr9::widgets::DialogUnitsX(241), pxr9::widgets::DialogUnitsY(191));
    layout.caption = LoadLangText(kCaptionText);
    SetDialogTemplate(layout);
    m_checkBitmap.LoadBitmap(kCheckBitmap);
}

BOOL CDlgZhouQiCiXu::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                      LBS_NOINTEGRALHEIGHT,
                  DialogUnitsRect(7, 28, 227, 131), this, kListId);
    m_ok.Create(LoadLangText(kOkText), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                DialogUnitsRect(140, 169, 42, 14), this, IDOK);
    m_cancel.Create(LoadLangText(kCancelText), WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitsRect(192, 169, 42, 14),
                    this, IDCANCEL);
    m_moveUp.Create(LoadLangText(kMoveUpText), WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitsRect(7, 170, 42, 14),
                    this, kMoveUpId);
    m_moveDown.Create(LoadLangText(kMoveDownText), WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitsRect(59, 169, 42, 14),
                      this, kMoveDownId);
    // The first record with the cycle's id wins; without one the text stays empty and the hint is
    // formatted with no key.
    for (const auto& record : CConfig::GetInstance()->GetHotKeyList()) {
        if (record != nullptr && record->nId == kCycleHotKey) {
            m_hotKeyText = record->GetKeys();
            break;
        }
    }
    FillList();
    SetWindowText(LoadLangText(kCaptionText));
    return result;
}

void CDlgZhouQiCiXu::FillList()
{
    // The copy must be complete before the loop takes the addresses of its elements, and must not
    // grow or shrink while rows exist: a reallocation would leave the item data dangling.
    m_periods = CConfig::GetInstance()->m_vecPeriods;
    m_list.ResetContent();
    for (KLinePeriodEntry& entry : m_periods) {
        const int row = m_list.AddString(entry.strName);
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&entry));
    }
}

const KLinePeriodEntry* CDlgZhouQiCiXu::RowEntry(int row) const
{
    if (row < 0 || row >= m_list.GetCount()) {
        return nullptr;
    }
    return reinterpret_cast<const KLinePeriodEntry*>(m_list.GetItemData(row));
}

CRect CDlgZhouQiCiXu::CheckRect(int row) const
{
    return row >= 0 && row < kRowCount ? m_checkRects[static_cast<std::size_t>(row)] : CRect();
}

void CDlgZhouQiCiXu::SwapRows(int row, int selected)
{
    CString upperText;
    CString lowerText;
    m_list.GetText(row, upperText);
    m_list.GetText(row + 1, lowerText);
    const DWORD_PTR upperData = m_list.GetItemData(row);
    const DWORD_PTR lowerData = m_list.GetItemData(row + 1);
    // The lower row goes first so that the upper row's index still holds for the second deletion.
    // The item data goes with a deleted row, so each pointer is set again after its insert.
    m_list.DeleteString(static_cast<UINT>(row + 1));
    m_list.DeleteString(static_cast<UINT>(row));
    m_list.InsertString(row, lowerText);
    m_list.SetItemData(row, lowerData);
    m_list.InsertString(row + 1, upperText);
    m_list.SetItemData(row + 1, upperData);
    // Setting the selection from code sends no LBN_SELCHANGE, so a move does not reach
    // OnListSelChange and cannot turn a check mark over.
    m_list.SetCurSel(selected);
}

void CDlgZhouQiCiXu::OnMoveUp()
{
    const int row = m_list.GetCurSel();
    if (row <= 0) {
        return;
    }
    // With row 3 selected, rows 2 and 3 change places and the selection follows to 2.
    SwapRows(row - 1, row - 1);
}

void CDlgZhouQiCiXu::OnMoveDown()
{
    const int row = m_list.GetCurSel();
    if (row < 0 || row + 1 >= m_list.GetCount()) {
        return;
    }
    SwapRows(row, row + 1);
}

void CDlgZhouQiCiXu::OnListSelChange()
{
    const int row = m_list.GetCurSel();
    if (row < 0 || row >= kRowCount) {
        return;
    }
    // The notification carries no position, so the pointer is read and brought into the list's
    // client coordinates, in which OnDrawItem records the rectangles. A selection changed by the
    // keyboard also comes here and leaves the mark alone unless the pointer rests on that box.
    POINT cursor{};
    GetCursorPos(&cursor);
    m_list.ScreenToClient(&cursor);
    // A row not drawn yet has an empty rectangle, which contains no point.
    if (!m_checkRects[static_cast<std::size_t>(row)].PtInRect(cursor)) {
        return;
    }
    auto* entry = reinterpret_cast<KLinePeriodEntry*>(m_list.GetItemData(row));
    if (entry != nullptr) {
        entry->nShown = entry->nShown ? 0 : 1;
        m_list.Invalidate();
    }
}

void CDlgZhouQiCiXu::OnOK()
{
    std::vector<KLinePeriodEntry>& periods = CConfig::GetInstance()->m_vecPeriods;
    // Built apart from the configuration's list, then moved over it. If B of the periods A, B, C
    // was moved up, the rows point at B, A, C and that order is stored; periods without a check
    // mark stay in the list.
    std::vector<KLinePeriodEntry> ordered;
    const int count = std::min(static_cast<int>(periods.size()), m_list.GetCount());
    for (int row = 0; row < count; ++row) {
        if (const KLinePeriodEntry* entry = RowEntry(row)) {
            ordered.push_back(*entry);
        }
    }
    periods = std::move(ordered);
    CDialog::OnOK();
}

BOOL CDlgZhouQiCiXu::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kMoveUpId:
        if (HIWORD(wParam) == BN_CLICKED) {
            OnMoveUp();
            return TRUE;
        }
        break;
    case kMoveDownId:
        if (HIWORD(wParam) == BN_CLICKED) {
            OnMoveDown();
            return TRUE;
        }
        break;
    case kListId:
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            OnListSelChange();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CString CDlgZhouQiCiXu::HintText() const
{
    CString hint;
    hint.Format(LoadLangText(kHintText).GetString(), m_hotKeyText.GetString());
    return hint;
}

CRect CDlgZhouQiCiXu::HintRect() const
{
    CRect list;
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
    return {list.left, 8, list.right, list.top - 5};
}

void CDlgZhouQiCiXu::OnPaint()
{
    CPaintDC dc(this);
    // The dialog wears the theme's colours, so the hint reads in the dark theme as in the light one.
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, pxr9::widgets::ChartDialogBackground());
    // The hint's band is measured from the list, so until OnInitDialog has created it only the
    // background is painted.
    if (m_list.GetSafeHwnd() == nullptr) {
        return;
    }
    CRect area = HintRect();
    CFont* previous = dc.SelectObject(GetFont());
    dc.SetTextColor(pxr9::widgets::ChartDialogText());
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(HintText(), &area, DT_WORDBREAK | DT_VCENTER);
    dc.SelectObject(previous);
}

void CDlgZhouQiCiXu::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl == static_cast<int>(kListId)) {
        lpMeasureItemStruct->itemHeight = kRowHeight;
        return;
    }
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CDlgZhouQiCiXu::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != static_cast<int>(kListId) || lpDrawItemStruct->CtlType != ODT_LISTBOX) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    const auto* entry = reinterpret_cast<const KLinePeriodEntry*>(lpDrawItemStruct->itemData);
    // itemID is -1 when an empty list draws its focus; the item data is null between a row's
    // insert and its SetItemData.
    if (row < 0 || entry == nullptr) {
        return;
    }
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect item(lpDrawItemStruct->rcItem);
    // The fallback size keeps the layout when the bitmap did not load: width 39 puts the check
    // box's right edge at x 21 and the text at x 22.
    const CSize bitmap = m_checkBitmap.GetSafeHandle() != nullptr ? m_checkBitmap.GetSize() : CSize(39, 13);
    const int width = bitmap.cx;
    if (row < kRowCount) {
        m_checkRects[static_cast<std::size_t>(row)] = CRect(item.left, item.top, width / 2 + 2, item.bottom);
    }
    CRect text(width / 2 + 3, item.top, item.right, item.bottom - 1);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&text, selected ? kSelectedRow : RGB(255, 255, 255));
    if (m_checkBitmap.GetSafeHandle() != nullptr) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* previous = memory.SelectObject(&m_checkBitmap);
        // The bitmap holds its pictures side by side: at width 39 a shown period copies from x 0,
        // a hidden one from x 13, each 13 wide.
        dc->BitBlt(0, item.top + 1, width / 3, item.Height(), &memory, entry->nShown ? 0 : width / 3, 0, SRCCOPY);
        memory.SelectObject(previous);
    }
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(entry->strName, &text, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}
