// CDlgSettingStopLoseWin: placement of the controls and the painted hints, amounts and result
// pages.

#include "orders/DlgSettingStopLoseWin.h"

#include "orders/TradeDialogColours.h"
#include "orders/TradeDialogDrawing.h"

#include "marketdata/PriceText.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "trading/session/TradeTexts.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"
#include "ui/TradeSkin.h"

#include <cmath>

using pxr9::trading::session::LangText;

namespace {

// Left margin and row distance that the placement, the arrow hit test and the painting all use;
// changing one moves controls, texts and hot areas together.
constexpr int kLeft = 30;
constexpr int kRowGap = 40;
constexpr UINT kProfitLabel = 12581;
constexpr UINT kSuccessTitle = 12894;
constexpr UINT kSuccessTitleTail = 26924;
constexpr UINT kStopLossLabel = 9938;
constexpr UINT kTakeProfitLabel = 9942;
constexpr UINT kTimeoutTitle = 7639;
constexpr UINT kFailureTitle = 11693;
constexpr int kTimeoutHelpTop = 52;

// Rectangle of something in a level's row, 0 for stop loss and 1 for take profit, with left and
// right measured from the margin. RowRect(1, 80, 160) is (110, 71, 190, 91): the margin of 30 is
// added across and one row gap of 40 down.
CRect RowRect(int row, int left, int right, int top = 31, int bottom = 51)
{
    return CRect(kLeft + left, top + row * kRowGap, kLeft + right, bottom + row * kRowGap);
}

} // namespace

void CDlgSettingStopLoseWin::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has created the controls, and there is nothing
    // to move then.
    if (m_btnSubmit.GetSafeHwnd() != nullptr)
        PlaceControls();
}

// Level rows sit at fixed positions, while the buttons follow the client's width and bottom edge.
// At a width of 460, submit spans 100 to 230, cancel 250 to 380 and progress 170 to 290, so the
// progress button overlaps the other two and cannot share the page with them.
void CDlgSettingStopLoseWin::PlaceControls()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int b = client.bottom;
    m_boxStopLoss.MoveWindow(RowRect(0, 0, 70));
    m_editStopLoss.MoveWindow(RowRect(0, 80, 160));
    m_boxTakeProfit.MoveWindow(RowRect(1, 0, 70));
    m_editTakeProfit.MoveWindow(RowRect(1, 80, 160));
    m_boxPoints.MoveWindow(CRect(kLeft + 20, 101, kLeft + 110, 121));
    const int submitLeft = (w - 260) / 2;
    m_btnSubmit.MoveWindow(submitLeft, b - 43, 130, 28);
    m_btnCancel.MoveWindow(submitLeft + 150, b - 43, 130, 28);
    m_btnProgress.MoveWindow((w - 120) / 2, b - 43, 120, 28);
    // Visibility is left alone on a result page, so a resize does not bring the input page's
    // controls back over it.
    if (!m_wait.IsResultShown())
        ShowControls();
}

// Gives a point inside an arrow's hit rectangle: x is 196, within HitTest's 190 to 202, and y is
// 36 or 47 in the first row and 40 more in the second. Changes to the rectangles there have to be
// matched here.
CPoint CDlgSettingStopLoseWin::HotAreaPoint(int area)
{
    const int row = area == kTakeProfitUp || area == kTakeProfitDown ? 1 : 0;
    const bool up = area == kStopLossUp || area == kTakeProfitUp;
    return CPoint(kLeft + 166, (up ? 36 : 47) + row * kRowGap);
}

int CDlgSettingStopLoseWin::HitTest(CPoint point) const
{
    const int areas[] = {kStopLossUp, kStopLossDown, kTakeProfitUp, kTakeProfitDown};
    // The array's order encodes the geometry: i / 2 is the row and an even i is the upper arrow.
    // Index 3 is the lower arrow of row 1, from (190, 82) to (202, 92). PtInRect leaves out the
    // right and bottom edges, so the two arrows of a row never overlap.
    for (int i = 0; i < 4; ++i) {
        const bool up = i % 2 == 0;
        const CRect rect = RowRect(i / 2, 160, 172, up ? 31 : 42, up ? 41 : 52);
        if (rect.PtInRect(point))
            return areas[i];
    }
    return m_rcClose.PtInRect(point) ? kCloseArea : 0;
}

void CDlgSettingStopLoseWin::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Drawing goes to this device context, which is declared after paintDC and therefore destroyed
    // before it, on the early return as well.
    CMemDCLy dc(&paintDC, client);
    // Emptied first, so ShownTexts describes only the latest paint and not texts from an earlier
    // page.
    m_shownTexts.Clear();
    DrawSkinFrame(this, &dc, pxr9::orders::CurrentTradeDialogColours().background, FALSE);
    if (m_wait.IsResultShown()) {
        DrawResultPage(dc);
        return;
    }
    DrawStopTexts(dc);
    DrawStopAmounts(dc);
}

// Draws one line, cut with an ellipsis if it is too wide, and logs it with the rectangle it was
// given. The previous font is selected back because the font must not stay in the device context
// after use.
void CDlgSettingStopLoseWin::DrawStopText(CDC& dc, const CString& text, const CRect& rect, COLORREF colour, CFont& font)
{
    CFont* previous = dc.SelectObject(&font);
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    CRect box = rect;
    dc.DrawText(text, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    m_shownTexts.Add(dc, text, rect);
    dc.SelectObject(previous);
}

void CDlgSettingStopLoseWin::DrawStopTexts(CDC& dc)
{
    const COLORREF hint = pxr9::orders::CurrentTradeDialogColours().hint;
    for (int row = 0; row < 2; ++row) {
        // Matches the way UpdateStopTexts fills the hints: in points mode only the second text of
        // each row has content and gets one wide column, otherwise limit and information stand
        // side by side.
        if (m_bPointsMode) {
            DrawStopText(dc, m_hints[row * 2 + 1], RowRect(row, 180, 370), hint, m_fonts[1]);
        } else {
            DrawStopText(dc, m_hints[row * 2], RowRect(row, 180, 240), hint, m_fonts[1]);
            DrawStopText(dc, m_hints[row * 2 + 1], RowRect(row, 245, 435), hint, m_fonts[1]);
        }
    }
    DrawCtrlBorder(this, &m_editStopLoss, &dc, kStopLossUp);
    DrawCtrlBorder(this, &m_editTakeProfit, &dc, kTakeProfitUp);
}

void CDlgSettingStopLoseWin::DrawStopAmounts(CDC& dc)
{
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    SkinTextLabel label;
    label.text = LangText(kProfitLabel) + L"：";
    label.rect = CRect(kLeft, 131, kLeft + 70, 151);
    label.colour = colours.text;
    label.pDC = &dc;
    label.leftAligned = TRUE;
    DrawSkinText(this, label);
    m_shownTexts.Add(dc, label);
    // Amounts within 0.0001 of zero are flat, so rounding noise does not colour them; this also
    // covers the 0 kept for a level without an amount.
    const auto amountColour = [&](double amount) {
        return amount > 0.0001    ? pxr9::orders::RiseColour()
               : amount < -0.0001 ? pxr9::orders::FallColour()
                                  : colours.flat;
    };
    // Text widths depend on the selected font, so the one DrawStopText will use must be selected
    // before measuring.
    CFont* previous = dc.SelectObject(&m_fonts[0]);
    int x = kLeft + 75;
    const struct
    {
        CString text;
        COLORREF colour;
        int gap;
    } parts[] = {{m_amountTexts[0], amountColour(m_amounts[0]), 2},
                 {L"/", colours.text, 2},
                 {m_amountTexts[1], amountColour(m_amounts[1]), 0}};
    for (const auto& part : parts) {
        const int width = dc.GetTextExtent(part.text).cx;
        // The parts are laid end to end by measured width: a first text 40 pixels wide starts at
        // 105, and the slash follows at 105 + 40 + 2 = 147. The 2 extra pixels in the rectangle
        // keep the text from being shortened with an ellipsis.
        DrawStopText(dc, part.text, CRect(x, 131, x + width + 2, 151), part.colour, m_fonts[0]);
        x += width + part.gap;
    }
    dc.SelectObject(previous);
}

// Draws one of three pages: success, no answer in time, or, when neither applies, failure with its
// error text.
void CDlgSettingStopLoseWin::DrawResultPage(CDC& dc)
{
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    CRect client;
    GetClientRect(&client);
    const auto label = [&](const CString& text, const CRect& rect, COLORREF colour, int font = 0) {
        SkinTextLabel item;
        item.text = text;
        item.rect = rect;
        item.colour = colour;
        item.pDC = &dc;
        item.fontKind = font;
        item.leftAligned = TRUE;
        DrawSkinText(this, item);
        m_shownTexts.Add(dc, item);
    };
    if (m_wait.IsSuccess()) {
        DrawPngImage(&dc, m_pngSuccess.get(), kLeft + 110, 42);
        label(LangText(kSuccessTitle) + LangText(kSuccessTitleTail), CRect(kLeft + 150, 42, kLeft + 450, 62),
              colours.text, SkinTextLabel::kCaptionFont);
        label(L"#" + PositionText(), CRect(kLeft + 110, 82, kLeft + 190, 102), colours.text);
        // Shows the closing time when the answer has one and the position's other time when
        // close_time is 0.
        label(pxr9::trading::session::FormatTradeTime(m_resultPos.close_time != 0 ? m_resultPos.close_time
                                                                                  : m_resultPos.time),
              CRect(kLeft + 200, 82, client.right - 10, 102), colours.hint);
        // The levels come from the answer in m_resultPos, not from the edits, so the page shows
        // what was reported back; a level that is not set appears as the not-set text.
        const auto levelText = [&](double level) {
            return pxr9::orders::IsLevelSet(level) ? FormatPrice(m_product.digits, level) : m_strNotSet;
        };
        label(LangText(kStopLossLabel) + L"：", CRect(kLeft + 110, 112, kLeft + 160, 132), colours.text);
        label(levelText(m_resultPos.stoploss), CRect(kLeft + 160, 112, kLeft + 230, 132), colours.text);
        label(LangText(kTakeProfitLabel) + L"：", CRect(kLeft + 240, 112, kLeft + 290, 132), colours.text);
        label(levelText(m_resultPos.takeprofit), CRect(kLeft + 290, 112, kLeft + 360, 132), colours.text);
        return;
    }
    if (m_wait.IsTimedOut()) {
        // The title row moved up, right below the caption band, to leave room for the help block.
        DrawPngImage(&dc, m_pngTimeout.get(), kLeft + 110, 19);
        label(LangText(kTimeoutTitle), CRect(kLeft + 150, 22, kLeft + 450, 42), colours.failure,
              SkinTextLabel::kCaptionFont);
        const int language = CTextRes::GetInstance()->GetLangType();
        // Chosen by language and selected before the help is drawn, since the block's height
        // depends on the line height of the font.
        CFont* previous = dc.SelectObject(language == CTextRes::kEnglish ? &m_fontHelpEnglish : &m_fontHelpChinese);
        pxr9::orders::DrawTimeoutHelp(dc, pxr9::orders::StopTimeoutHelp(language, LangText),
                                      CPoint(kLeft, kTimeoutHelpTop), colours.warning, colours.notice, m_shownTexts);
        dc.SelectObject(previous);
        return;
    }
    DrawPngImage(&dc, m_pngFailure.get(), kLeft + 110, 42);
    label(LangText(kFailureTitle), CRect(kLeft + 150, 42, kLeft + 450, 62), colours.failure,
          SkinTextLabel::kCaptionFont);
    const CString error = pxr9::trading::session::GetErrorText(m_wait.Result());
    // Error texts of 16 characters or more start at 95 instead of 140, which gives them 45 more
    // pixels per line while the right edge stays the same.
    const int left = kLeft + (error.GetLength() >= 16 ? 65 : 110);
    CFont* previous = dc.SelectObject(&m_fonts[1]);
    dc.SetTextColor(colours.text);
    dc.SetBkMode(TRANSPARENT);
    DrawTextLines(&dc, error, CRect(left, 92, client.right - 30, 132));
    dc.SelectObject(previous);
}
