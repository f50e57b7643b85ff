// CDlgPingCang: the pages it paints (input, success, failure and no answer).

#include "orders/DlgPingCang.h"

#include "orders/TradeDialogColours.h"
#include "orders/TradeDialogDrawing.h"

#include "foundation/UserUsageHabit.h"
#include "marketdata/PriceText.h"
#include "platform/gui/PaintDC.h"
#include "trading/session/TradeTexts.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"
#include "ui/TradeSkin.h"

#include <cmath>

using pxr9::trading::session::LangText;

namespace {

constexpr int kTop = 20; // below the skinned caption band
constexpr UINT kProductLabel = 12726;
constexpr UINT kPriceLabel = 12569;
constexpr UINT kLotsLabel = 12577;
constexpr UINT kSlippageLabel = 12573;
constexpr UINT kPriceRangeLabel = 8364;
constexpr UINT kProfitLabel = 12581;
constexpr UINT kSuccessTitle = 9190;
constexpr UINT kCloseText = 8440;
constexpr UINT kSellText = 8998;
constexpr UINT kBuyText = 9002;
constexpr UINT kLotsUnit = 13856;
constexpr UINT kTimeoutTitle = 7639;
constexpr UINT kFailureTitle = 11685;
constexpr std::uint8_t kBuyDirection = 1;
constexpr std::uint8_t kSellDirection = 2;

// Joins a language text with the full-width colon that closes a field caption. The product row
// doesn't use it, because that row adds its own colon and spacing before the name.
CString Label(UINT id)
{
    return LangText(id) + L"：";
}

} // namespace

// The page follows m_wait alone. A result that is not a success goes to the failure page, which
// then tells an error answer from a timeout itself. While editing or waiting, the input page is
// drawn. Each page adds the texts it draws to m_shownTexts, so the list is cleared first;
// otherwise every repaint would add the same texts again.
void CDlgPingCang::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    m_shownTexts.Clear();
    DrawSkinFrame(this, &dc, pxr9::orders::CurrentTradeDialogColours().background, FALSE);
    CFont* previous = dc.SelectObject(&m_font1);
    if (m_wait.IsResultShown() && !m_wait.IsSuccess())
        DrawFailurePage(dc);
    else if (m_wait.IsResultShown())
        DrawSuccessPage(dc);
    else
        DrawInputPage(dc);
    // The earlier font goes back before the memory DC is destroyed, so m_font1 is not left
    // selected in a DC that is gone.
    dc.SelectObject(previous);
}

// Draws one left-aligned skin text and records that same label in m_shownTexts, so the list
// matches the painted texts. Text drawn by another route has to be added by hand, as the price
// range on the input page is.
void CDlgPingCang::DrawLabel(CDC& dc, const CString& text, const CRect& rect, COLORREF colour, int fontKind)
{
    SkinTextLabel label;
    label.text = text;
    label.rect = rect;
    label.colour = colour;
    label.pDC = &dc;
    label.fontKind = fontKind;
    label.leftAligned = TRUE;
    DrawSkinText(this, label);
    m_shownTexts.Add(dc, label);
}

// Rows are written as offsets from kTop, with the price, lots, slippage and profit rows 30 pixels
// apart (51, 81, 111, 141). The edits are child windows, so only their borders are painted here.
void CDlgPingCang::DrawInputPage(CDC& dc)
{
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    CRect client;
    GetClientRect(&client);
    DrawLabel(dc, LangText(kProductLabel) + L"：   " + ShowName(), CRect(20, 15 + kTop, client.right - 20, 35 + kTop),
              colours.text);

    // Prices: the bid right of the sell mark, the ask right of the buy mark.
    DrawLabel(dc, Label(kPriceLabel), CRect(20, 51 + kTop, 105, 71 + kTop), colours.text);
    // One moved flag and one direction serve both prices, so the two always share a colour and an
    // arrow direction. The flat colour holds until a move is noted.
    const COLORREF priceColour = !m_bPriceMoved ? colours.flat
                                 : m_bPriceUp   ? pxr9::orders::RiseColour()
                                                : pxr9::orders::FallColour();
    const double prices[] = {m_quote.sell, m_quote.buy};
    const int lefts[] = {150, 285};
    // Each price box is 65 pixels wide and its arrow starts at the right edge: the first price
    // fills x 150 to 215 with the arrow at 215, the second 285 to 350 with the arrow at 350.
    for (int i = 0; i < 2; ++i) {
        DrawLabel(dc, FormatPrice(m_nDigits, prices[i]), CRect(lefts[i], 51 + kTop, lefts[i] + 65, 71 + kTop),
                  priceColour, SkinTextLabel::kCaptionFont);
        if (m_bPriceMoved)
            m_tickArrows.Draw(dc, m_bPriceUp, lefts[i] + 65, 56 + kTop);
    }

    DrawLabel(dc, Label(kLotsLabel), CRect(20, 81 + kTop, 95, 101 + kTop), colours.text);
    DrawCtrlBorder(this, &m_editLots, &dc, kLotsUp);

    DrawLabel(dc, Label(kSlippageLabel), CRect(20, 111 + kTop, 95, 131 + kTop), colours.text);
    DrawCtrlBorder(this, &m_editSlippage, &dc, kSlippageUp);
    // A buy position is measured from the sell quote, any other from the buy quote. The range then
    // spreads the slippage, in pips, to both sides: with a reference of 1.1000, a slippage of 5
    // and a pip size of 0.0001 it runs from 1.0995 to 1.1005.
    const double reference = m_position.dir == kBuyDirection ? m_quote.sell : m_quote.buy;
    CString range;
    range.Format(L"%s(%s - %s)", LangText(kPriceRangeLabel).GetString(),
                 FormatPrice(m_nDigits, reference - m_dSlippage * m_dPipSize).GetString(),
                 FormatPrice(m_nDigits, reference + m_dSlippage * m_dPipSize).GetString());
    // Drawn with DrawText rather than DrawLabel, so that a long range ends in an ellipsis at the
    // window edge. Font, colour and background mode therefore have to be set here, and the text
    // recorded separately.
    CFont* previous = dc.SelectObject(&m_font1);
    dc.SetTextColor(colours.hint);
    dc.SetBkMode(TRANSPARENT);
    CRect rangeRect(205, 111 + kTop, client.right - 5, 131 + kTop);
    dc.DrawText(range, &rangeRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    m_shownTexts.Add(dc, range, rangeRect);
    dc.SelectObject(previous);

    DrawLabel(dc, Label(kProfitLabel), CRect(20, 141 + kTop, 95, 161 + kTop), colours.text);
    CString profit;
    profit.Format(L"%.2f", m_dCloseProfit);
    DrawLabel(dc, profit, CRect(100, 141 + kTop, 180, 161 + kTop), pxr9::orders::SignedAmountColour(m_dCloseProfit),
              SkinTextLabel::kCaptionFont);
}

// Shows the record that OnCloseSuccess left in m_closedPos. The lots come from m_dLotsSent, the
// amount requested, and not from that record. With kTop at 20, top steps from 45 for the title to
// 77 for the time, 97 for the order and 122 for the trade line.
void CDlgPingCang::DrawSuccessPage(CDC& dc)
{
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    const int left = 120;
    int top = 25 + kTop;
    DrawPngImage(&dc, m_pngResultOk.get(), left, top);
    DrawLabel(dc, LangText(kSuccessTitle), CRect(left + 32, top, left + 280, top + 24), colours.text,
              SkinTextLabel::kCaptionFont);
    top += 32;
    DrawLabel(dc, pxr9::trading::session::FormatTradeTime(m_closedPos.close_time),
              CRect(left, top, left + 260, top + 20), colours.hint);
    top += 20;
    CString order;
    order.Format(L"%s #%d", ShowName().GetString(), static_cast<int>(m_closedPos.orderid));
    DrawLabel(dc, order, CRect(left, top, left + 260, top + 20), colours.hint);
    top += 25;
    // The closing trade goes the other way: a sell closes a buy position.
    const UINT side = m_position.dir == kSellDirection ? kBuyText : kSellText;
    CString line;
    line.Format(L"%s  %s %.2f%s", LangText(kCloseText).GetString(), LangText(side).GetString(), m_dLotsSent,
                LangText(kLotsUnit).GetString());
    // A record without a usable price shows none rather than "nan".
    if (std::isfinite(m_closedPos.closeprice))
        line += L"  @" + FormatPrice(m_nDigits, m_closedPos.closeprice);
    DrawLabel(dc, line, CRect(left, top, left + 270, top + 20), colours.text);
}

// Covers both an error answer, explained by the text for its result code, and a timeout, which
// gets a general explanation instead.
void CDlgPingCang::DrawFailurePage(CDC& dc)
{
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    CRect client;
    GetClientRect(&client);
    const bool timedOut = m_wait.IsTimedOut();
    DrawPngImage(&dc, timedOut ? m_pngTimeout.get() : m_pngResultFail.get(), 119, 30 + kTop);
    DrawLabel(dc, LangText(timedOut ? kTimeoutTitle : kFailureTitle), CRect(155, 30 + kTop, 345, 56 + kTop),
              colours.failure, SkinTextLabel::kCaptionFont);
    if (!timedOut) {
        const CString error = pxr9::trading::session::GetErrorText(m_wait.Result());
        // Short error texts start further right, under the title: 14 characters start at x 80,
        // while 15 start at x 40 to gain room.
        const int left = error.GetLength() < 15 ? 80 : 40;
        pxr9::orders::DrawParagraph(dc, error, CRect(left, 70 + kTop, client.right - 10, 90 + kTop), colours.failure);
        return;
    }
    pxr9::orders::DrawTimeoutExplanation(dc, 30, 70 + kTop, client.Width() - 60, colours.notice);
}
