/*
 * Draws a strip with a clock and a grid of product tiles and turns clicks on tiles into messages
 * to the parent. The setters change the state and invalidate what it affects, and OnPaint later
 * draws from that state. Painting and hit testing both take their tile positions from GetTileRect,
 * so they cannot disagree. The setters also work before the window exists: they keep the value and
 * skip the repaint, except for the caption, which lives in the window itself.
 */
#include "outside/widgetry/BrasswickWnd.h"

#include "platform/gui/DC.h"
#include "platform/gui/PaintDC.h"

#include <algorithm>

namespace {

constexpr COLORREF kBackground = RGB(245, 246, 250);
constexpr COLORREF kTileFill = RGB(255, 255, 255);
constexpr COLORREF kTileBorder = RGB(50, 74, 165);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kCaptionText = RGB(128, 128, 128);

constexpr int kMargin = 4;
constexpr int kClockHeight = 16;
constexpr int kClockWidth = 64;
constexpr int kTileWidth = 92;
constexpr int kFullTileHeight = 40;
constexpr int kCompactTileHeight = 22;

constexpr std::int64_t kMsPerDay = 86'400'000;

} // namespace

BOOL CBrasswickWnd::Create(const CString& caption, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, caption, WS_CHILD | WS_CLIPSIBLINGS, rect, pParentWnd, nID))
        return FALSE;
    // The font outlives a single window, so a second Create reuses it. A negative height asks for
    // the character height without the internal leading.
    if (m_font.GetSafeHandle() == nullptr)
        m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"\u5B8B\u4F53");
    return TRUE;
}

void CBrasswickWnd::ChangeLange(const CString& caption)
{
    if (m_hWnd == nullptr)
        return;
    SetWindowText(caption);
    Invalidate();
}

// The scan keeps product names unique; a new tile goes last even after a sort, so the caller has
// to sort again if order matters.
void CBrasswickWnd::AddTradeWnd(const std::string& productName)
{
    if (std::any_of(m_items.begin(), m_items.end(), [&](const Item& item) { return item.productName == productName; }))
        return;
    m_items.push_back(Item{productName});
    if (m_hWnd != nullptr)
        Invalidate();
}

void CBrasswickWnd::RemoveAllTradeWnd()
{
    m_items.clear();
    if (m_hWnd != nullptr)
        Invalidate();
}

void CBrasswickWnd::SortAllTradeWnd()
{
    // Names compare by character value, so in ASCII all capitals come before small letters.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return a.productName < b.productName; });
    if (m_hWnd != nullptr)
        Invalidate();
}

void CBrasswickWnd::SetMode(int mode)
{
    m_mode = mode == kCompactMode ? kCompactMode : kFullMode;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CBrasswickWnd::SetSvrTime(std::int64_t ms)
{
    // Only the shown second matters: repaint the clock when it changes.
    const bool changed = ms / 1000 != m_serverTimeMs / 1000 || m_serverTimeMs < 0;
    m_serverTimeMs = ms;
    if (changed && m_hWnd != nullptr) {
        const CRect clock = GetClockRect();
        InvalidateRect(&clock);
    }
}

void CBrasswickWnd::SetClockZone(int hours)
{
    if (hours == m_clockZoneHours)
        return;
    m_clockZoneHours = hours;
    if (m_hWnd != nullptr) {
        const CRect clock = GetClockRect();
        InvalidateRect(&clock);
    }
}

CString CBrasswickWnd::GetClockText() const
{
    CString text;
    if (m_serverTimeMs < 0)
        return text;
    const std::int64_t shifted = m_serverTimeMs + std::int64_t{m_clockZoneHours} * 3'600'000;
    // The remainder can be negative when the zone lies behind UTC, so a day is added before the
    // second one. At 01:00 UTC with zone -5 the shifted time is -4 hours, which becomes 20:00:00.
    const std::int64_t seconds = ((shifted % kMsPerDay + kMsPerDay) % kMsPerDay) / 1000;
    text.Format(L"%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
    return text;
}

CRect CBrasswickWnd::GetClockRect() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&client);
    return CRect(client.right - kMargin - kClockWidth, kMargin, client.right - kMargin, kMargin + kClockHeight);
}

// In a client area 300 wide, (300 - 4) / 96 gives 3 tiles a row. Index 4 is then column 1 of row
// 1; in full mode its left is 4 + 96 = 100 and its top 8 + 16 + 44 = 68. At least one column is
// kept, so the divisions by perRow hold in a very narrow window.
CRect CBrasswickWnd::GetTileRect(std::size_t index) const
{
    if (index >= m_items.size() || m_hWnd == nullptr)
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    // Tiles fill rows left to right under the clock; a tile that would leave the strip is not shown.
    const int perRow = std::max(1, (client.Width() - kMargin) / (kTileWidth + kMargin));
    const int height = m_mode == kCompactMode ? kCompactTileHeight : kFullTileHeight;
    const int column = static_cast<int>(index) % perRow;
    const int row = static_cast<int>(index) / perRow;
    const int left = kMargin + column * (kTileWidth + kMargin);
    const int top = 2 * kMargin + kClockHeight + row * (height + kMargin);
    if (top + height > client.bottom)
        return CRect(0, 0, 0, 0);
    return CRect(left, top, left + kTileWidth, top + height);
}

// Tiles that do not fit have an empty rectangle, which contains no point, so they cannot be hit.
// The gaps between tiles give -1 too.
int CBrasswickWnd::TileAt(CPoint point) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (GetTileRect(i).PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CBrasswickWnd::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE; // OnPaint fills everything
}

void CBrasswickWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);

    CRect clock = GetClockRect();
    dc.SetTextColor(kText);
    dc.DrawText(GetClockText(), &clock, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);

    if (m_items.empty()) {
        CString caption;
        GetWindowText(caption);
        dc.SetTextColor(kCaptionText);
        dc.DrawText(caption, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CRect tile = GetTileRect(i);
        // Rows only go down as the index grows, so once one tile does not fit, no later one does.
        if (tile.IsRectEmpty())
            break;
        dc.FillSolidRect(&tile, kTileFill);
        dc.Draw3dRect(&tile, kTileBorder, kTileBorder);
        dc.SetTextColor(kText);
        CRect text = tile;
        text.DeflateRect(3, 0);
        dc.DrawText(CString(m_items[i].productName.c_str()), &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // Takes m_font out of the device context before dc is destroyed, as the font belongs to the
    // window and is used again.
    dc.SelectObject(oldFont);
}

void CBrasswickWnd::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    const int index = TileAt(point);
    CWnd* parent = GetParent();
    if (index < 0 || parent == nullptr)
        return;
    // A copy: the parent may empty the strip while it handles the message.
    const Item item = m_items[static_cast<std::size_t>(index)];
    // SendMessage returns only after the parent has handled the message, so the pointer to the
    // local copy stays valid for that long.
    parent->SendMessage(kOpenOrderMessage, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&item));
}
