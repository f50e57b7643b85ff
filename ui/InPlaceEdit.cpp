/*
 * Runs an edit control over a grid cell from the first key to the final report. A typed character
 * passes the input rules in OnChar and is put in by InsertChar; the EN_CHANGE this raises comes
 * back through OnChildNotify to OnTextChange, which keeps the text, corrects it or restores
 * m_strLastText. Leaving keys only note themselves in m_nLastChar and give the focus to the
 * parent, and it is the loss of focus that calls EndEdit.
 */
#include "ui/InPlaceEdit.h"

#include "ui/NumSpinCtrl.h"
#include "ui/NumericText.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr DWORD kExNoParentNotify = 0x00000004; // WS_EX_NOPARENTNOTIFY
constexpr DWORD kSpinHotTrack = 0x0100;         // UDS_HOTTRACK
constexpr UINT kEscape = 27;
constexpr UINT kFirstImeChar = 0x80;
constexpr double kSpinStartHighest = 99999.0;
// Posted to the editor itself when the focus went to its spin.
constexpr UINT kTakeFocusBack = WM_APP + 0x2F2;

// Set while an editor reports its end, so that the focus changes the report causes do not
// report it again.
bool g_bEndingEdit = false;

// Home and End are not among these keys, so they stay with the editor and move its caret.
bool IsExitKey(UINT nChar)
{
    return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT ||
           nChar == VK_DOWN;
}

} // namespace

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar, BOOL bSpin, UINT nSpinID)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(std::move(sInitText)), m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect), m_bSpinWanted(bSpin != FALSE)
{
    const DWORD style = dwStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP | ES_AUTOHSCROLL;
    if (!CreateEx(WS_EX_CLIENTEDGE | kExNoParentNotify, L"Edit", nullptr, style, rect, pParent, nID)) {
        return;
    }
    if (m_bSpinWanted) {
        CreateSpin(nSpinID);
        if (m_pSpin == nullptr) {
            return;
        }
    }
    SetFont(pParent->GetFont(), FALSE);
    SetTextQuiet(m_sInitText);
    m_strLastText = CurrentText();
    SetFocus();
    HandleFirstChar(nFirstChar);
}

CInPlaceEdit::~CInPlaceEdit() = default;

// The spin is a child of the editor's parent, not of the editor, which is why EndEdit has to
// destroy it separately. m_pSpin is set only once the window exists, so a null pointer means there
// is no spin.
void CInPlaceEdit::CreateSpin(UINT nSpinID)
{
    auto spin = std::make_unique<CNumSpinCtrl>();
    const DWORD style = WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | kSpinHotTrack;
    if (!spin->Create(style, CRect(0, 0, 0, 0), GetParent(), nSpinID)) {
        return;
    }
    spin->ModifyStyleEx(0, kExNoParentNotify);
    m_pSpin = std::move(spin);
    m_pSpin->SetBuddy(this);
    m_pSpin->SetRangeAndStep(0.0, kSpinStartHighest, 1.0);
    m_pSpin->SetValue(0.0);
    MoveEdit(m_Rect);
}

// With the initial text 12.5, a click or Enter puts the caret after the 5, Backspace does the same
// and then deletes the 5, an arrow key selects everything, and typing 7 replaces the whole text if
// the rules accept it.
void CInPlaceEdit::HandleFirstChar(UINT nFirstChar)
{
    switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(m_sInitText.GetLength(), -1);
        return;
    case VK_BACK:
        SetSel(m_sInitText.GetLength(), -1);
        PostChar(nFirstChar);
        return;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetSel(0, -1);
        return;
    default:
        SetSel(0, -1);
        PostChar(nFirstChar);
        return;
    }
}

void CInPlaceEdit::PostChar(UINT nChar)
{
    // Posted rather than sent, so the character is handled after the constructor has returned, by
    // the rules set by then. Both messages end in OnChar; WM_IME_CHAR gets there through OnWndMsg.
    PostMessage(nChar < kFirstImeChar ? WM_CHAR : WM_IME_CHAR, nChar, 0);
}

void CInPlaceEdit::EndEdit()
{
    if (g_bEndingEdit) {
        return;
    }
    g_bEndingEdit = true;
    NotifyOwner(LVN_ENDLABELEDITW);
    g_bEndingEdit = false;
    // The owner may have closed the window while handling the report. The editor object must
    // outlive this call, since m_pSpin is still read below; ended editors are deleted later, on
    // WM_GRID_RETIRE_EDITOR.
    if (IsWindow(m_hWnd)) {
        SendMessage(WM_CLOSE);
    }
    if (m_pSpin != nullptr && IsWindow(m_pSpin->GetSafeHwnd())) {
        m_pSpin->DestroyWindow();
    }
}

void CInPlaceEdit::ApplyLimits(const _GV_EDIT_LIMITS& limits)
{
    m_bNumeric = limits.bNumeric != 0;
    m_bAlphaNumeric = limits.bAlphaNumeric != 0;
    m_bDecimalPoint = limits.bDecimalPoint != 0;
    m_bClamp = limits.bClamp != 0;
    m_bAskOwner = limits.bAskOwner != 0;
    m_dMax = limits.dMax;
    m_dMin = limits.dMin;
    m_nDecimals = limits.nDecimals;
    ModifyStyle(limits.bDigitsStyle != 0 ? 0 : ES_NUMBER, limits.bDigitsStyle != 0 ? ES_NUMBER : 0);
}

void CInPlaceEdit::SetSpinRange(const _GV_EDIT_STEP& step, double dValue)
{
    if (m_pSpin == nullptr) {
        return;
    }
    m_pSpin->SetRangeAndStep(step.dLowest, step.dHighest, step.dStep);
    m_pSpin->SetValue(dValue);
}

void CInPlaceEdit::SetTextQuiet(const CString& strText)
{
    // A single-line edit control raises EN_CHANGE for SetWindowText too. The flag lets
    // OnTextChange tell this from typing; without it a correction would be checked again.
    m_bSettingText = true;
    SetWindowText(strText);
    m_bSettingText = false;
}

void CInPlaceEdit::ResetText(const CString& strText)
{
    SetTextQuiet(strText);
    m_strLastText = CurrentText();
}

void CInPlaceEdit::SelectAll()
{
    SetFocus();
    SetSel(0, -1);
}

LRESULT CInPlaceEdit::AskOwner()
{
    return NotifyOwner(LVN_LAST);
}

void CInPlaceEdit::MoveEdit(const CRect& rect)
{
    // The spin takes the right end of the rectangle, as an up-down control aligned to the right
    // of its buddy does.
    CRect editRect = rect;
    if (m_pSpin != nullptr) {
        const int spinWidth = GetSystemMetrics(SM_CXVSCROLL);
        // With a rectangle from 100 to 180 and a scroll bar 17 wide, the editor gets 100 to 163
        // and the spin 163 to 180. A cell narrower than the spin leaves the editor no width rather
        // than a negative one.
        editRect.right = std::max<int>(editRect.left, editRect.right - spinWidth);
        m_pSpin->MoveWindow(editRect.right, rect.top, spinWidth, rect.Height());
        m_pSpin->SetBuddy(this);
    }
    MoveWindow(&editRect, TRUE);
}

// A missing owner answers 0, which counts as consent because only a negative answer is a veto. The
// record lives on the stack, so it must be sent, not posted; its lParam carries the key that ended
// the edit, or 0 if none did.
LRESULT CInPlaceEdit::NotifyOwner(UINT nCode)
{
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr || !IsWindow(pOwner->GetSafeHwnd())) {
        return 0;
    }
    GV_DISPLAY display;
    display.hdr.hwndFrom = m_hWnd;
    display.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    display.hdr.code = nCode;
    display.item.mask = GVIF_TEXT | GVIF_PARAM;
    display.item.row = m_nRow;
    display.item.col = m_nColumn;
    display.item.strText = CurrentText();
    display.item.lParam = static_cast<LPARAM>(m_nLastChar);
    return pOwner->SendMessage(WM_NOTIFY, display.hdr.idFrom, reinterpret_cast<LPARAM>(&display));
}

CString CInPlaceEdit::CurrentText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

pxr9::ui::EditInputRules CInPlaceEdit::Rules() const
{
    pxr9::ui::EditInputRules rules;
    rules.numeric = m_bNumeric;
    rules.alphanumeric = m_bAlphaNumeric;
    rules.decimalPoint = m_bDecimalPoint;
    rules.clamp = m_bClamp;
    // This flag has no member of its own; it is read back from the window style that ApplyLimits
    // sets.
    rules.digitsStyle = (GetStyle() & ES_NUMBER) != 0;
    rules.maximum = m_dMax;
    rules.minimum = m_dMin;
    rules.decimals = m_nDecimals;
    return rules;
}

BOOL CInPlaceEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kTakeFocusBack) {
        SetFocus();
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_IME_CHAR) {
        OnChar(static_cast<UINT>(wParam), 1, 0);
        *pResult = 0;
        return TRUE;
    }
    return CEdit::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CInPlaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        OnTextChange();
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CInPlaceEdit::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        // The key has to be noted before the focus moves, because SetFocus runs OnKillFocus, and
        // with it the report, before it returns.
        m_nLastChar = nChar;
        GetParent()->SetFocus();
        return;
    }
    if (nChar == kEscape) {
        // The text goes back first, as the report reads it from the control.
        ResetText(m_sInitText);
        m_nLastChar = nChar;
        GetParent()->SetFocus();
        return;
    }
    if (!pxr9::ui::IsEditCharAccepted(Rules(), nChar)) {
        return;
    }
    InsertChar(nChar);
    GrowToText();
}

void CInPlaceEdit::InsertChar(UINT nChar)
{
    if (nChar == VK_BACK) {
        int start = 0;
        int end = 0;
        GetSel(start, end);
        // Without a selection, Backspace selects the character before the caret and deletes that;
        // at the very start there is nothing to delete.
        if (start == end && start > 0) {
            SetSel(start - 1, start);
        }
        ReplaceSel(L"");
        return;
    }
    if (nChar < VK_SPACE) {
        return;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(nChar), L'\0'};
    ReplaceSel(text);
}

// Widens the editor to fit its text, up to the parent's right edge. With left 100 and width 60, a
// text 85 wide including the two spare blanks moves the right edge from 160 to 185, or to 170 if
// the parent ends there.
void CInPlaceEdit::GrowToText()
{
    CWnd* pParent = GetParent();
    CDC* pDC = GetDC();
    if (pDC == nullptr || pParent == nullptr) {
        return;
    }
    CFont* pOldFont = pDC->SelectObject(GetFont());
    const int width = pDC->GetTextExtent(CurrentText() + L"  ").cx;
    pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
    if (width <= m_Rect.Width()) {
        return;
    }
    CRect parentClient;
    pParent->GetClientRect(&parentClient);
    m_Rect.right = std::min<int>(m_Rect.left + width, parentClient.right);
    MoveWindow(&m_Rect, TRUE);
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsExitKey(nChar) && (m_bExitOnArrows || (GetKeyState(VK_CONTROL) & 0x8000) != 0)) {
        m_nLastChar = nChar;
        GetParent()->SetFocus();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    if (m_pSpin != nullptr && pNewWnd == m_pSpin.get()) {
        // The focus is still moving to the spin; take it back once it has arrived.
        PostMessage(kTakeFocusBack);
        return;
    }
    EndEdit();
}

UINT CInPlaceEdit::OnGetDlgCode()
{
    // Keeps a dialog from using Tab, Enter and Esc for itself, so that they reach OnChar.
    return DLGC_WANTALLKEYS;
}

void CInPlaceEdit::OnTextChange()
{
    if (m_bSettingText) {
        SetFocus();
        return;
    }
    const CString text = CurrentText();
    if (!m_bNumeric) {
        if (m_bAskOwner && AskOwner() < 0) {
            SetTextQuiet(m_strLastText);
        }
        return;
    }
    CheckNumericText(text);
}

// The order matters: a corrected text must be in the control before AskOwner, which sends what the
// control holds. The proposed text becomes the new fallback only when the owner has not refused
// it, so a veto restores the text accepted before.
void CInPlaceEdit::CheckNumericText(const CString& strText)
{
    const pxr9::ui::NumericChange change = pxr9::ui::CheckNumericChange(Rules(), strText, m_strLastText);
    if (change.lastText) {
        m_strLastText = *change.lastText;
    }
    if (change.display) {
        SetTextQuiet(*change.display);
    }
    if (change.selectAll) {
        SelectAll();
    }
    if (!change.proposed) {
        return;
    }
    if (m_bAskOwner && AskOwner() < 0) {
        SetTextQuiet(m_strLastText);
        return;
    }
    m_strLastText = *change.proposed;
}
