#include "ui/InPlaceList.h"

#include "ui/GridTypes.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr double kDefaultMaximum = 9999.0;
constexpr int kDefaultDecimals = 2;

} // namespace

CInPlaceList::CInPlaceList(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           COLORREF /*crFore*/, COLORREF /*crBack*/, const std::vector<CString>& options,
                           const CString& sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText)
{
    m_rules.numeric = true;
    m_rules.decimalPoint = true;
    m_rules.maxDecimals = kDefaultDecimals;
    m_rules.minimum = 0.0;
    m_rules.maximum = kDefaultMaximum;
    m_bClickable = true;
    // The dropped list is a pop-up of its own here, so the box keeps the cell's size and shows
    // four lines when it drops.
    const DWORD style = dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL;
    if (!Create(style, rect, pParent, nID)) {
        return;
    }
    SetSkinned(true);
    for (const CString& option : options) {
        AddString(option);
    }
    SetFont(pParent->GetFont(), FALSE);
    SetMinVisibleItems(kListLines);
    SetDroppedWidth(static_cast<UINT>(GetCorrectDropWidth()));
    if (SelectString(-1, m_sInitText) < 0) {
        SetWindowText(m_sInitText);
        SetLastAcceptedText(m_sInitText);
    }
    ShowDropDown(TRUE);
    if ((dwStyle & 0x3) != CBS_DROPDOWNLIST) {
        SubclassEditField(m_edit, CComboEdit::kControlId);
    }
    SetFocus();
    if ((dwStyle & 0x3) != CBS_DROPDOWNLIST) {
        HandleFirstChar(nFirstChar);
    }
}

CInPlaceList::~CInPlaceList() = default;

void CInPlaceList::HandleFirstChar(UINT nFirstChar)
{
    const int initialLength = m_sInitText.GetLength();
    switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetEditSel(initialLength, -1);
        return;
    case VK_BACK:
        SetEditSel(initialLength, -1);
        TypeInEditField(nFirstChar);
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetEditSel(0, -1);
        return;
    default:
        SetEditSel(0, -1);
        TypeInEditField(nFirstChar);
        return;
    }
}

int CInPlaceList::GetCorrectDropWidth()
{
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(GetFont());
    int widest = 0;
    for (int index = 0; index < GetCount(); ++index) {
        CString item;
        GetLBText(index, item);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(item).cx));
    }
    widest += GetSystemMetrics(SM_CXVSCROLL) + dc.GetTextExtent(CString(L"0")).cx;
    dc.SelectObject(pOldFont);
    return std::min(widest, kMaxDropWidth);
}

void CInPlaceList::EndEdit()
{
    // A list reports its end once: the grid's request and the loss of focus may both end it.
    if (m_bEnded) {
        return;
    }
    m_bEnded = true;
    CString text;
    if (IsWindow(m_hWnd)) {
        GetWindowText(text);
    }
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr && IsWindow(pOwner->GetSafeHwnd())) {
        GV_DISPLAY display;
        display.hdr.hwndFrom = m_hWnd;
        display.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        display.hdr.code = LVN_ENDLABELEDITW;
        display.item.mask = GVIF_TEXT | GVIF_PARAM;
        display.item.row = m_nRow;
        display.item.col = m_nColumn;
        display.item.strText = text;
        display.item.lParam = static_cast<LPARAM>(m_nLastChar);
        pOwner->SendMessage(WM_NOTIFY, display.hdr.idFrom, reinterpret_cast<LPARAM>(&display));
    }
    if (IsWindow(m_hWnd)) {
        PostMessage(WM_CLOSE);
    }
}

void CInPlaceList::OnKillFocus(CWnd* pNewWnd)
{
    CTradeCombobox::OnKillFocus(pNewWnd);
    // The edit field ends the edit when it loses the focus; the box itself may hold the focus too
    // (given to it before its field), and ends it when the focus leaves both. The end is reported once.
    if (pNewWnd != this && (pNewWnd == nullptr || pNewWnd != GetEditPart())) {
        EndEdit();
    }
}

BOOL CInPlaceList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
        SetDroppedWidth(static_cast<UINT>(GetCorrectDropWidth()));
    }
    return CTradeCombobox::OnChildNotify(message, wParam, lParam, pResult);
}

UINT CInPlaceList::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}
