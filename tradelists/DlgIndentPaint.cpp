// The positions panel's painting: the tab strip, the close-range hint, the account strip, the
// latest trade message and the separating lines, over the panel's plain face.

#include "tradelists/DlgIndent.h"

#include "tradelists/ListGridStyle.h"
#include "tradelists/PanelFrame.h"

#include "foundation/ColorManager.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "trading/session/TradeTexts.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"

namespace {

using pxr9::trading::session::LangText;
namespace theme = pxr9::ui::theme;

// Slot numbers are passed to Slot(), which asks the colour manager at the moment of painting, so
// after a theme change a repaint is enough and no colour is cached here.
constexpr int kBackgroundSlot = 91;
constexpr int kLineSlot = 170;
constexpr int kHintSlot = 171;
constexpr COLORREF kHiddenValueColour = RGB(0x99, 0x99, 0x99);
constexpr const wchar_t* kHiddenValue = L"******";
// Text ids by line number. PaintAccount uses one index for this array, the label and value
// rectangles and the AccountValue cast, so the order here has to follow that enum, and every line
// of the layout needs an entry.
constexpr UINT kAccountLabels[] = {8653, 8657, 8661, 11561, 8677, 8669, 8673, 11565};
constexpr UINT kCloseRangeOnHint = 13278;
constexpr UINT kCloseRangeOffHint = 13724;
// DT_VCENTER takes effect only together with DT_SINGLELINE. Text wider than its box ends in dots
// instead of being cut off in the middle of a letter.
constexpr UINT kSingleLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

COLORREF Slot(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// The pen is a local object, so the previous one has to be selected back before the pen is
// destroyed at the end of the function. LineTo leaves out the end pixel itself.
void DrawLine(CDC& dc, COLORREF colour, CPoint from, CPoint to)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* previous = dc.SelectObject(&pen);
    dc.MoveTo(from);
    dc.LineTo(to);
    dc.SelectObject(previous);
}

} // namespace

// The paint object is made before the early return because its construction is what marks the
// invalid area as handled; without it Windows would keep sending paint messages.
void CDlgIndent::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CRect dirty;
    if (!dirty.IntersectRect(client, paint.m_ps.rcPaint))
        return;
    // Only the invalidated part is drawn: a quote repaints the account strip, not the whole panel.
    CMemDCLy dc(&paint, dirty);
    // Shifts the origin so that the painters below can go on using panel coordinates on a bitmap
    // that holds just the dirty part. With a dirty area starting at (0, 300), panel point (10,
    // 310) lands on bitmap point (10, 10).
    const CPoint origin = dc.SetViewportOrg(-dirty.left, -dirty.top);
    // An empty rectangle intersects nothing, so a hint that has no place in the layout counts as
    // untouched.
    const auto touches = [&dirty](const CRect& area) {
        CRect overlap;
        return overlap.IntersectRect(area, dirty) != FALSE;
    };
    // The frame gets the full client size, not the dirty size, so that its edges fall in the right
    // place under the shifted origin. It covers the ground first, and everything after it is drawn
    // on top.
    pxr9::tradelists::PaintPanelFrame(dc, client.Width(), client.Height(), kBackgroundSlot, kLineSlot);
    dc.SetBkMode(TRANSPARENT);
    if (touches(m_layout.tabStrip))
        PaintTabs(dc);
    if (m_nCurTab == kPositionsTab && (touches(m_layout.closeRangeHint) || touches(m_layout.clickHint)))
        PaintCloseRangeHint(dc);
    if (touches(m_layout.accountArea))
        PaintAccount(dc);
    // These two run without a touch test; whatever falls outside the dirty part is cut off by the
    // bitmap. The lines come last because the tab separators lie on pixels that PaintTabs fills.
    PaintLatestMessage(dc);
    PaintLines(dc);
    dc.SetViewportOrg(origin); // the picture is copied out from the bitmap's own origin
}

// Works in layers: the whole strip, then the selected tab's box over it, then the captions, whose
// background is transparent because OnPaint set that mode. m_nCurTab has to be a valid index into
// the layout's tabs.
void CDlgIndent::PaintTabs(CDC& dc) const
{
    dc.FillSolidRect(&m_layout.tabStrip, Slot(theme::kGridBackground));
    CRect current = m_layout.tabs[static_cast<std::size_t>(m_nCurTab)];
    dc.FillSolidRect(&current, Slot(theme::kGridSelectedBackground));
    // SelectObject takes a non-const pointer while this method is const, hence the cast; the font
    // itself is not changed.
    CFont* previous = dc.SelectObject(const_cast<CFont*>(&m_fontNormal13));
    dc.SetTextColor(Slot(theme::kChooserButtonText));
    for (std::size_t tab = 0; tab < m_layout.tabs.size(); ++tab) {
        CRect box = m_layout.tabs[tab];
        dc.DrawText(m_strTabCaption[tab], &box, DT_CENTER | kSingleLine);
    }
    dc.SelectObject(previous);
}

void CDlgIndent::PaintCloseRangeHint(CDC& dc) const
{
    // While the close-range button is hidden the click hint stands beside the range hint and both
    // take the hint colour.
    const bool clickHint = !m_layout.clickHint.IsRectEmpty();
    CFont* previous = dc.SelectObject(const_cast<CFont*>(&m_fontNormal13));
    dc.SetTextColor(Slot(clickHint ? kHintSlot : theme::kChooserButtonText));
    // Copied because DrawText takes a rectangle it may write to, and the layout is const here.
    CRect range = m_layout.closeRangeHint;
    dc.DrawText(LangText(m_bCloseRange ? kCloseRangeOnHint : kCloseRangeOffHint), &range, DT_RIGHT | kSingleLine);
    if (clickHint) {
        CRect click = m_layout.clickHint;
        dc.DrawText(LangText(kClickHintText), &click, DT_RIGHT | kSingleLine);
    }
    dc.SelectObject(previous);
}

// Draws each line in full before the next: band, label, then value. The band has to come first,
// since its solid fill would wipe out the texts.
void CDlgIndent::PaintAccount(CDC& dc) const
{
    using pxr9::tradelists::AccountValue;
    const COLORREF text = Slot(theme::kGridRowText);
    for (std::size_t line = 0; line < m_layout.accountLabels.size(); ++line) {
        // Alternating bands across the whole account area.
        CRect band(0, m_layout.accountLabels[line].top, pxr9::tradelists::kAccountWidth,
                   m_layout.accountLabels[line].bottom);
        dc.FillSolidRect(&band, Slot(line % 2 == 0 ? theme::kGridBackground : theme::kGridRowBackground));

        CFont* previous = dc.SelectObject(const_cast<CFont*>(&m_fontAcctLabel));
        dc.SetTextColor(text);
        CRect label = m_layout.accountLabels[line];
        dc.DrawText(LangText(kAccountLabels[line]), &label, DT_LEFT | kSingleLine);
        // The value font replaces the label font directly. The one kept in previous is from before
        // both, so a single restore at the end of the line is enough.
        dc.SelectObject(const_cast<CFont*>(&m_fontAcctValue));

        const auto which = static_cast<AccountValue>(line);
        COLORREF colour = text;
        if (which == AccountValue::Equity)
            colour = pxr9::tradelists::SignedColour(m_accountStrip.EquitySign());
        else if (which == AccountValue::FloatingProfit)
            colour = pxr9::tradelists::SignedColour(m_accountStrip.FloatingSign());
        // Hiding overrides the sign colours too; otherwise the colour would still tell a profit
        // from a loss behind the asterisks.
        dc.SetTextColor(m_bAccountHide ? kHiddenValueColour : colour);
        CRect value = m_layout.accountValues[line];
        dc.DrawText(ShownAccountValue(which), &value, DT_RIGHT | kSingleLine);
        dc.SelectObject(previous);
    }
}

CString CDlgIndent::ShownAccountValue(pxr9::tradelists::AccountValue which) const
{
    // Hiding the amounts hides the account line (login and currency) with them.
    return m_bAccountHide ? CString(kHiddenValue) : m_accountStrip.Value(which);
}

void CDlgIndent::PaintLatestMessage(CDC& dc) const
{
    // Without messages nothing is drawn, and the plain face from the panel frame shows in this
    // area.
    if (m_messages.RowCount() == 0)
        return;
    CFont* previous = dc.SelectObject(const_cast<CFont*>(&m_fontNormal13));
    dc.FillSolidRect(&m_layout.latestMessageIcon, Slot(theme::kChooserButtonText));
    dc.SetTextColor(Slot(theme::kGridRowText));
    CRect time = m_layout.latestMessageTime;
    dc.DrawText(m_messages.LatestTime(), &time, DT_LEFT | kSingleLine);
    CRect text = m_layout.latestMessageText;
    dc.DrawText(m_messages.LatestText(), &text, DT_LEFT | kSingleLine);
    dc.SelectObject(previous);
}

void CDlgIndent::PaintLines(CDC& dc) const
{
    const COLORREF colour = Slot(kLineSlot);
    const CRect& strip = m_layout.tabStrip;
    DrawLine(dc, colour, CPoint(strip.left, strip.bottom), CPoint(strip.right, strip.bottom));
    // The account bands end just before x = kAccountWidth, because a rectangle's right edge is
    // exclusive, so this line stands directly beside them. It starts two pixels above the list.
    DrawLine(dc, colour, CPoint(pxr9::tradelists::kAccountWidth, m_layout.list.top - 2),
             CPoint(pxr9::tradelists::kAccountWidth, m_layout.accountArea.bottom));
    // The line takes the last pixel column inside each tab: a tab from 0 to 80 gets its line at x
    // = 79.
    for (const CRect& tab : m_layout.tabs)
        DrawLine(dc, colour, CPoint(tab.right - 1, tab.top), CPoint(tab.right - 1, tab.bottom));
}
