/*
 * Shows a delayed help tip. Show turns the owner's client point into a screen point, cuts the text
 * into lines and starts a timer; OnTimer then measures the lines and puts the window up, and
 * OnPaint draws them. Lines, anchor and line height are members because they have to last from the
 * call through the timer to later repaints. Create comes first, since Show gives up without a
 * parent window.
 */
#include "formulaui/TaiTestTipWin.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/PaintDC.h"

#include <algorithm>
#include <climits>

namespace {

constexpr COLORREF kTipBackground = RGB(255, 255, 220);
constexpr int kTextLeft = 2;
constexpr int kTextTop = 2;
constexpr int kLineGap = 2;
constexpr int kEdge = 5;
constexpr int kOffsetFromMouse = 15;

} // namespace

CTaiTestTipWin::CTaiTestTipWin()
{
    m_tipFont.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         PROOF_QUALITY, FF_SWISS, L"宋体");
}

CTaiTestTipWin::~CTaiTestTipWin() = default;

// The hover rectangle takes halved limits so that its width still fits an int: 1073741823 +
// 1073741824 = 2147483647.
BOOL CTaiTestTipWin::Create(CWnd* owner)
{
    const BOOL created = WgtDll3::CTitleTip::Create(owner);
    // Mouse moves over the tip keep it; it moves away with the next Show or hides.
    SetHoverRect(CRect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2));
    return created;
}

void CTaiTestTipWin::Show(const CString& text, int x, int y)
{
    if (CWnd::GetFocus() == nullptr || GetParentWindow() == nullptr) {
        return; // the program is not the active one
    }
    CPoint anchor(x, y);
    GetParentWindow()->ClientToScreen(&anchor);
    m_anchor = anchor;
    m_lines.clear();
    const std::wstring& all = text.Str();
    std::size_t start = 0;
    // A newline closes a line: "a\nb\n" gives two lines, while in "a\nb" the "b" is not kept.
    for (std::size_t end = all.find(L'\n'); end != std::wstring::npos; end = all.find(L'\n', start)) {
        m_lines.emplace_back(all.substr(start, end - start).c_str());
        start = end + 1;
    }
    SetTimer(kShowTimer, kShowDelayMs, nullptr);
}

CSize CTaiTestTipWin::TipSize()
{
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_tipFont);
    m_lineHeight = dc.GetTextExtent(CString(L"上海")).cy + kLineGap;
    int width = 0;
    for (const CString& line : m_lines) {
        width = std::max(width, static_cast<int>(dc.GetTextExtent(line).cx));
    }
    dc.SelectObject(previous);
    // No lines give a 5 by 5 window.
    return CSize(width + kEdge, m_lineHeight * static_cast<int>(m_lines.size()) + kEdge);
}

void CTaiTestTipWin::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kShowTimer) {
        WgtDll3::CTitleTip::OnTimer(nIDEvent);
        return;
    }
    // The timer would fire again every 200 ms, so it is stopped at its first tick.
    KillTimer(kShowTimer);
    const CSize size = TipSize();
    SetWindowPos(&CWnd::wndTopMost, m_anchor.x + kOffsetFromMouse, m_anchor.y + kOffsetFromMouse, size.cx, size.cy,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CTaiTestTipWin::OnPaint()
{
    CPaintDC dc(this);
    // Called for m_lineHeight, which the rows below are spaced by; the size itself is not used
    // here.
    TipSize();
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kTipBackground);
    CFont* previous = dc.SelectObject(&m_tipFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        dc.TextOut(kTextLeft, kTextTop + static_cast<int>(index) * m_lineHeight, m_lines[index]);
    }
    dc.SelectObject(previous);
}
