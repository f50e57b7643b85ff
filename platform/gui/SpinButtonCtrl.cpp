/*
 * Keeps a position within a range and lets it be stepped by arrows or set by messages. The public
 * members pack their arguments into UDM_ messages, and DefWindowProc unpacks them and does the
 * work, so a call and a sent message take the same path. An arrow press runs through OnArrow,
 * which asks the parent, moves the position and then reports a scroll. The position lives in two
 * places when a buddy shows it: CurrentPosition prefers the buddy's text, and MoveTo writes the
 * stored value back to it.
 */
#include "platform/gui/SpinButtonCtrl.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/SpinArrows.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>

namespace {

std::wstring WithThousands(int value, bool grouped)
{
    // The value is negated as a long long because the lowest int has no positive int counterpart.
    std::wstring digits = std::to_wstring(value < 0 ? -static_cast<long long>(value) : value);
    if (grouped) {
        // Commas go in from the right: 1234567 has seven digits, so they land at 4 and then at 1,
        // giving 1,234,567.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
            digits.insert(static_cast<std::size_t>(at), 1, L',');
        }
    }
    return value < 0 ? L"-" + digits : digits;
}

// The number a buddy shows (thousands separators allowed); false when it shows none.
bool ParseNumber(const CString& text, int& value)
{
    std::wstring digits;
    for (const wchar_t ch : text.Str()) {
        if (ch != L',' && !std::iswspace(static_cast<wint_t>(ch))) {
            digits.push_back(ch);
        }
    }
    if (digits.empty()) {
        return false;
    }
    std::size_t used = 0;
    // stoi throws both for text without a number and for one too large for an int; either counts
    // as no number.
    try {
        value = std::stoi(digits, &used);
    } catch (const std::exception&) {
        return false;
    }
    // Trailing characters spoil the number: for "12a" stoi uses two of three characters and the
    // answer is false. The value may have been written by then, so it counts only when the answer
    // is true.
    return used == digits.size();
}

} // namespace

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"msctls_updown32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CSpinButtonCtrl::CreateWidget(const CREATESTRUCT& cs)
{
    const bool horizontal = (static_cast<DWORD>(cs.style) & UDS_HORZ) != 0;
    return std::make_unique<pxr9::gui::detail::SpinArrows>(horizontal ? Qt::Horizontal : Qt::Vertical,
                                                           [this](int direction) { OnArrow(direction); });
}

// Reads without storing: the buddy's number is held within the range and the error flag tells that
// it lay outside. With a range of 0 to 10 and the text "15" the answer is 10 with the flag set. A
// buddy without a number falls back to the stored position, with the flag clear.
int CSpinButtonCtrl::CurrentPosition(bool* error) const
{
    int shown = 0;
    CWnd* buddy = GetBuddy();
    if ((GetStyle() & UDS_SETBUDDYINT) != 0 && buddy != nullptr) {
        CString text;
        buddy->GetWindowText(text);
        if (ParseNumber(text, shown)) {
            if (error != nullptr) {
                *error = shown < Lowest() || shown > Highest();
            }
            return std::clamp(shown, Lowest(), Highest());
        }
    }
    if (error != nullptr) {
        *error = false;
    }
    return m_position;
}

void CSpinButtonCtrl::ShowInBuddy() const
{
    CWnd* buddy = GetBuddy();
    if ((GetStyle() & UDS_SETBUDDYINT) != 0 && buddy != nullptr) {
        buddy->SetWindowText(WithThousands(m_position, (GetStyle() & UDS_NOTHOUSANDS) == 0).c_str());
    }
}

int CSpinButtonCtrl::MoveTo(int position)
{
    // The previous position is the stored one, not a number typed into the buddy since.
    const int previous = std::exchange(m_position, std::clamp(position, Lowest(), Highest()));
    ShowInBuddy();
    return previous;
}

void CSpinButtonCtrl::OnArrow(int direction)
{
    // A number typed into the buddy is taken over first, so the step starts from what the user
    // sees.
    m_position = CurrentPosition(nullptr);
    NMUPDOWN record{};
    record.iPos = m_position;
    // The up arrow moves towards m_upper whichever end is larger. In the default range of 100 to 0
    // its +1 becomes a delta of -1.
    record.iDelta = m_upper < m_lower ? -direction : direction;
    // The parent's handler may destroy this window, so the handle is kept in a local and tested
    // before the step is applied.
    const auto alive = m_hWnd;
    if (pxr9::gui::detail::SendNotify(*this, record.hdr, UDN_DELTAPOS) == 0 && ::IsWindow(alive)) {
        int target = m_position + record.iDelta;
        if ((GetStyle() & UDS_WRAP) != 0) {
            // Passing an end lands on the opposite end, without carrying the excess: in 0 to 10,
            // position 9 with a delta of 5 gives 0, not 3.
            target = target > Highest() ? Lowest() : target < Lowest() ? Highest() : target;
        }
        MoveTo(target);
    }
    if (CWnd* parent = GetParent(); parent != nullptr && ::IsWindow(alive)) {
        const UINT message = (GetStyle() & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL;
        // The message holds only the low 16 bits of the position, so 70000 arrives as 4464; a
        // handler with a wider range must ask for the position with GetPos32.
        parent->SendMessage(message, MAKEWPARAM(static_cast<WORD>(SB_THUMBPOSITION), static_cast<WORD>(m_position)),
                            reinterpret_cast<LPARAM>(m_hWnd));
    }
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UDM_SETRANGE:
        // The lower end travels in the high word and the upper end in the low word. The casts to
        // SHORT restore the sign, so 0xFFFB is read as -5.
        m_lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        m_upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        m_position = std::clamp(m_position, Lowest(), Highest());
        return 0;
    case UDM_SETRANGE32:
        m_lower = static_cast<int>(wParam);
        m_upper = static_cast<int>(lParam);
        // The position follows the new range at once, but the buddy's text is not rewritten here.
        m_position = std::clamp(m_position, Lowest(), Highest());
        return 0;
    case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)));
    case UDM_GETRANGE32:
        if (auto* lower = reinterpret_cast<int*>(wParam); lower != nullptr) {
            *lower = m_lower;
        }
        if (auto* upper = reinterpret_cast<int*>(lParam); upper != nullptr) {
            *upper = m_upper;
        }
        return 0;
    case UDM_SETPOS:
        return MoveTo(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case UDM_SETPOS32:
        return MoveTo(static_cast<int>(lParam));
    case UDM_GETPOS: {
        bool error = false;
        const int position = CurrentPosition(&error);
        // The high word carries the error flag, leaving 16 bits for the position.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(position), error ? 1 : 0));
    }
    case UDM_GETPOS32: {
        bool error = false;
        const int position = CurrentPosition(&error);
        if (auto* flag = reinterpret_cast<BOOL*>(lParam); flag != nullptr) {
            *flag = error ? TRUE : FALSE;
        }
        return position;
    }
    case UDM_SETBUDDY:
        // Only the handle is kept, so the buddy is not owned; a null handle detaches it.
        return reinterpret_cast<LRESULT>(std::exchange(m_buddy, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy);
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    return static_cast<SHORT>(
        LOWORD(static_cast<std::uintptr_t>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0)))));
}

int CSpinButtonCtrl::SetPos32(int nPos)
{
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos));
}

int CSpinButtonCtrl::GetPos() const
{
    // The cast to SHORT drops the error flag in the high word and brings back a negative position.
    return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0))));
}

int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const
{
    return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}

DWORD CSpinButtonCtrl::GetRange() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const DWORD range = GetRange();
    lower = static_cast<SHORT>(HIWORD(range));
    upper = static_cast<SHORT>(LOWORD(range));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    const auto previous = reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy != nullptr ? pWndBuddy->m_hWnd : nullptr)));
    return FromHandle(previous);
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return FromHandle(m_buddy);
}
