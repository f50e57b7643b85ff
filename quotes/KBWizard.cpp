/*
 * Runs a keyboard search panel: an edit box above a one-column-pair list that is refilled on each
 * text change. Typed or preset text reaches Search through the edit's EN_CHANGE, and the rows it
 * gets from SearchWizard carry an integer in their item data that later tells symbols, formulas
 * and commands apart. Arrow keys move the selection while the focus stays in the edit. Enter or a
 * double click sends the owner a message without data, so the owner has to read the choice back
 * through the GetSelected methods.
 */
#include "quotes/KBWizard.h"

#include "quotes/logic/WizardSearch.h"

#include "platform/gui/PaintDC.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>
#include <cstdint>

using namespace pxr9::quotes;

BOOL CKBWizard::Create(const RECT& rect, CWnd* parent, UINT id, HWND owner, UINT ownerMessage)
{
    // Stored before the window exists, so the owner is known from the first message on.
    m_owner = owner;
    m_ownerMessage = ownerMessage;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

int CKBWizard::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    if (!m_edit.Create(WS_CHILD | WS_VISIBLE | ES_UPPERCASE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kEditId))
        return -1;
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                           LVS_OWNERDRAWFIXED,
                       CRect(0, 0, 0, 0), this, kListId))
        return -1;
    // The controls only borrow the font handle, so m_font has to outlive them as a member.
    m_edit.SetFont(&m_font);
    m_list.SetFont(&m_font);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"ID", LVCFMT_LEFT, kIdColumnWidth);
    m_list.InsertColumn(1, L"名称", LVCFMT_LEFT, 80);
    return 0;
}

void CKBWizard::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the edit.
    if (m_edit.GetSafeHwnd() == nullptr)
        return;
    // Clamped because a tiny parent gives negative sizes: cx 1 would make the width -1.
    m_edit.MoveWindow(1, 1, std::max(cx - 2, 0), kEditHeight);
    m_list.MoveWindow(0, kListTop, cx, std::max(cy - kListTop, 0));
}

BOOL CKBWizard::OnEraseBkgnd(CDC* /*pDC*/)
{
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CKBWizard::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
}

void CKBWizard::OnDestroy()
{
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.DeleteAllItems();
    CWnd::OnDestroy();
}

void CKBWizard::SetText(const CString& text)
{
    m_edit.SetWindowText(text); // EN_CHANGE runs the search
    const int end = text.GetLength();
    // Setting the text moves the caret to the start; it goes back to the end so typing continues
    // there.
    m_edit.SetSel(end, end);
    m_edit.SetFocus();
}

CString CKBWizard::GetText() const
{
    CString text;
    m_edit.GetWindowText(text);
    return text;
}

void CKBWizard::Search()
{
    CString typed;
    m_edit.GetWindowText(typed);
    CString upper = typed;
    upper.MakeUpper();
    if (upper != typed) { // letters show in upper case: the change searches again
        SetText(upper);
        // The nested EN_CHANGE has already searched the upper-case text, so going on would fill
        // the list twice.
        return;
    }
    if (typed.IsEmpty()) {
        if (CWnd* popup = GetParent())
            popup->ShowWindow(SW_HIDE);
        return;
    }
    const WizardResult result = SearchWizard(typed);
    m_list.DeleteAllItems();
    for (const WizardRow& row : result.rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row.id);
        m_list.SetItemText(index, 1, row.name);
        // Widened through a signed type so that a negative value such as -1 comes back unchanged
        // when the getters narrow it to int.
        m_list.SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(row.data)));
    }
    m_list.SetColumnWidth(1, result.nameColumnWidth);
    if (result.selected >= 0) {
        Select(result.selected);
        m_list.EnsureVisible(result.selected, FALSE);
    }
}

int CKBWizard::SelectedRow() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// The row must be a real index: the list control takes -1 as every item.
void CKBWizard::Select(int row)
{
    if (const int current = SelectedRow(); current >= 0 && current != row)
        m_list.SetItemState(current, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CKBWizard::MoveSelection(int step)
{
    const int count = m_list.GetItemCount();
    if (count == 0)
        return;
    const int current = SelectedRow();
    // Wraps at both ends: with 5 rows, down from 4 gives 5 and then 0, up from 0 gives -1 and then
    // 4. Without a selection either direction starts at row 0.
    int next = current < 0 ? 0 : current + step;
    if (next < 0)
        next = count - 1;
    else if (next >= count)
        next = 0;
    Select(next);
    m_list.EnsureVisible(next, FALSE);
}

int CKBWizard::GetSelectedKind() const
{
    const int row = SelectedRow();
    // No selection counts as a command, with data 0 and an empty caption from the other getters.
    if (row < 0)
        return kCommandKind;
    const auto data = static_cast<int>(static_cast<std::intptr_t>(m_list.GetItemData(row)));
    if (data == kWizardCommandRow)
        return kCommandKind;
    return data == kWizardFormulaRow ? kFormulaKind : kSymbolKind;
}

int CKBWizard::GetSelectedData() const
{
    const int row = SelectedRow();
    return row < 0 ? 0 : static_cast<int>(static_cast<std::intptr_t>(m_list.GetItemData(row)));
}

CString CKBWizard::GetSelectedCaption() const
{
    const int row = SelectedRow();
    // Only command and formula rows are named by their first column; a symbol is identified by its
    // data.
    if (row < 0 || GetSelectedKind() == kSymbolKind)
        return {};
    return m_list.GetItemText(row, 0);
}

void CKBWizard::Confirm()
{
    // SendMessage returns after the owner has handled it, so the selection is still in place while
    // the owner reads it.
    if (m_owner != nullptr)
        ::SendMessage(m_owner, m_ownerMessage, 0, 0);
}

BOOL CKBWizard::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(pMsg);
    switch (pMsg->wParam) {
    case VK_UP:
        MoveSelection(-1);
        // TRUE swallows the key, otherwise the edit would also move its caret.
        return TRUE;
    case VK_DOWN:
        MoveSelection(+1);
        return TRUE;
    case VK_RETURN:
        Confirm();
        return FALSE; // the popup's OK handling hides it
    case VK_ESCAPE:
        return FALSE;
    default:
        // Typing after the focus has left the edit brings it back there.
        if (::GetFocus() != m_edit.GetSafeHwnd())
            m_edit.SetFocus();
        return FALSE;
    }
}

BOOL CKBWizard::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
        Search();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CKBWizard::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kListId) {
        if (header->code == NM_CLICK) {
            // A click selects a row but takes the focus, which the edit needs for further typing.
            m_edit.SetFocus();
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            if (CWnd* popup = GetParent())
                popup->ShowWindow(SW_HIDE);
            Confirm();
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
