// The K-line window's ask and bid lines: dashed lines at the quote's ask (buy) and bid (sell)
// prices with their tags, on the side of the line away from the other price, inside the main
// pane's band only (a price outside it draws nothing: its tag is not moved in).

#include "charts/kline/KLineWnd.h"

#include "charts/intraday/IndicatorPanePainter.h"
#include "platform/gui/SavedDC.h"
#include "marketdata/PriceText.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"

#include <cmath>
#include <cstring>

using namespace pxr9::kline;

namespace {

constexpr int kBandBottomMargin = 9;
constexpr int kTagPadding = 5;

// An all-ones bit pattern is a NaN, which compares unequal even to itself, so it is tested on the
// raw bits. Values within 1e-5 of zero also count as no price; a negative price beyond that
// passes.
bool HasPrice(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits != 0xFFFFFFFFu && std::fabs(value) > 1e-5f;
}

} // namespace

void CKLineWnd::SetShowAskLine(int show)
{
    m_bShowAskLine = show != 0 ? 1 : 0;
}

void CKLineWnd::SetShowBidLine(int show)
{
    m_bShowBidLine = show != 0 ? 1 : 0;
}

// Tests for overlap, not containment: a tag that only partly reaches into the band passes, and a
// line is tested with top equal to bottom. Both limits are exclusive: with the pane top at 20 and
// a height of 200, the last row that passes as top is 210.
bool CKLineWnd::InPriceLineBand(int top, int bottom) const
{
    const int paneTop = m_geometry.GetPaneTop(0);
    return bottom > paneTop + kPlotTopOffset && top < paneTop + m_geometry.panes[0].height - kBandBottomMargin;
}

void CKLineWnd::DrawBidAskLines(CDC& dc) const
{
    // Each line depends only on its own flag and price, so one can be drawn while the other side
    // has no price. The tags are stricter and need both prices.
    const auto line = [&](int shown, float price) {
        if (shown == 0 || !HasPrice(price)) {
            return;
        }
        const int y = BarY(price);
        if (InPriceLineBand(y, y)) {
            pxr9::intraday::DrawLineOverBackground(dc, m_geometry.GetPlotLeft(), m_geometry.GetPlotRight(), y,
                                                   m_palette.priceLine, m_palette.background, true);
        }
    };
    line(m_bShowAskLine, m_quote.quote.fBuy);
    line(m_bShowBidLine, m_quote.quote.fSell);
}

CRect CKLineWnd::BidAskTagRect(bool ask, CSize extent) const
{
    const int y = BarY(ask ? m_quote.quote.fBuy : m_quote.quote.fSell);
    // The padding goes into the width only, and the left edges below allow for it: with the axis
    // on the left and no right-edge label, the tag ends at GetAxisRight() - 2 (-7 + 5).
    const int width = extent.cx + kTagPadding;
    // The ask tag stands on the higher-price side of its line, the bid tag on the lower.
    const bool bottomAtLine = (ask != (m_geometry.reversed != 0));
    // For y = 100 and a text height of 12, a tag above the line spans 88 to 100 and one below it
    // 102 to 114. A reversed axis swaps the two sides.
    int top = bottomAtLine ? y - extent.cy : y + 2;
    const bool rightLabel = m_palette.rightEdgeLabel;
    if (m_geometry.axisOnRight && rightLabel && bottomAtLine) {
        --top;
    }
    int left = 0;
    if (!m_geometry.axisOnRight) {
        left = rightLabel ? m_geometry.GetPlotRight() - extent.cx : m_geometry.GetAxisRight() - extent.cx - 7;
    } else {
        left = rightLabel ? m_geometry.GetPlotRight() - extent.cx - 3 : m_geometry.GetPlotLeft();
    }
    return {left, top, left + width, top + extent.cy};
}

void CKLineWnd::DrawBidAskTags(CDC& dc) const
{
    if (!ShowsQuoteLine() || !HasPrice(m_quote.quote.fBuy) || !HasPrice(m_quote.quote.fSell)) {
        return;
    }
    pxr9::gui::SavedDC saved(dc);
    CFont font;
    font.CreateFontIndirect(&m_palette.axisFont);
    // The font must be selected before the loop, because GetTextExtent measures with the DC's
    // current font and the tag's size comes from that.
    dc.SelectObject(&font);
    CPen pen(PS_SOLID, 1, m_palette.tagFrame);
    CBrush brush(m_palette.TagFill());
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_palette.tagText);
    for (const bool ask : {true, false}) {
        if ((ask ? m_bShowAskLine : m_bShowBidLine) == 0) {
            continue;
        }
        const CString text = FormatFloatPrice(m_nDigits, ask ? m_quote.quote.fBuy : m_quote.quote.fSell, false);
        CRect tag = BidAskTagRect(ask, dc.GetTextExtent(text));
        if (!InPriceLineBand(tag.top, tag.bottom)) {
            continue;
        }
        dc.RoundRect(&tag, CPoint(2, 2));
        dc.DrawText(text, &tag, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// Appends to rects without clearing them, and applies no band test, so rectangles outside the band
// are reported too. With a null measuring DC only the one-pixel-high line strips are added;
// otherwise that DC needs the tags' font selected for the sizes to match the drawn tags.
void CKLineWnd::CollectBidAskRects(std::vector<CRect>& rects, CDC* measuring) const
{
    const int stripWidth = m_geometry.width - m_geometry.axisWidth - 1;
    for (const bool ask : {true, false}) {
        const float price = ask ? m_quote.quote.fBuy : m_quote.quote.fSell;
        if ((ask ? m_bShowAskLine : m_bShowBidLine) == 0 || !HasPrice(price)) {
            continue;
        }
        const int y = BarY(price);
        rects.emplace_back(m_geometry.GetPlotLeft(), y, m_geometry.GetPlotLeft() + stripWidth, y + 1);
        if (measuring != nullptr) {
            rects.push_back(BidAskTagRect(ask, measuring->GetTextExtent(FormatFloatPrice(m_nDigits, price, false))));
        }
    }
}
