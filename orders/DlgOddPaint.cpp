// The order dialog's layout and painting: the header tabs, the market and pending entry panels,
// the stop-loss/take-profit section and the result pages. Painting only reads the model.

#include "orders/DlgOdd.h"
#include "orders/OrderTimeoutHelp.h"

#include "orders/TradeDialogColours.h"
#include "orders/TradeDialogDrawing.h"

#include "foundation/ColorManager.h"
#include "foundation/TextConvert.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/PriceText.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/PngImage.h"
#include "ui/PublicDraw.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/TradeSkin.h"
#include "outside/glossa/TextRes.h"

#include <algorithm>
#include <cmath>
#include <utility>

using pxr9::trading::session::LangText;

namespace {

constexpr int kFontBold13 = 1;
constexpr int kFontBold14 = 2;
constexpr int kFontNormal12 = 3;
constexpr int kFontNormal14 = 0;

// HitTest uses this width and the header height too, so a change moves the painted tabs and their
// click areas together.
constexpr int kTabWidth = 80;
constexpr int kHeaderHeight = 30;
// The tab area of a modified order in English (its one tab's caption is longer).
constexpr int kEnglishModifyTabAreaWidth = 105;
// The user's theme whose header tabs are pictures (the shared drawing codes of the active and the
// inactive tab, magenta transparent); other themes paint them in flat colours.
constexpr int kPictureTabsTheme = 0;
constexpr int kActiveTabPicture = 94;
constexpr int kInactiveTabPicture = 95;
constexpr COLORREF kPictureKey = RGB(255, 0, 255);
// Must equal kSpinUpPrice in DlgOddInput.cpp, because StepSpin gets HitTest's result unchanged.
constexpr int kFirstSpin = 50;
constexpr int kTickArrowWidth = 12; // the arrow's place left of each market price
constexpr int kLevelTop = 244;      // the separator above the stop-loss/take-profit section

// The dialog's colours in the current theme.
struct OddColours
{
    COLORREF body;
    COLORREF header;
    COLORREF text;
    COLORREF activeTab;
    COLORREF inactiveTab;
    COLORREF resultText;
    COLORREF boxFrame;
    COLORREF separator;
    COLORREF rise;
    COLORREF fall;
    COLORREF flat;
    COLORREF captionText;     // the close box's cross on the caption band
    COLORREF amountSeparator; // the "/" between the two expected amounts
};

// Worked out anew on each call, so the painted parts follow a theme change with the next paint;
// controls that keep their own colours need ApplyTheme.
OddColours CurrentColours()
{
    const SkinFramePalette& palette = CurrentSkinFramePalette();
    const CColorManager& colours = *CColorManager::GetInstance();
    const bool light = colours.IsLightTheme();
    // The user's choice of market colours is separate from the light or dark theme and reaches the
    // prices, the amounts, the hot close box and the success mark.
    const bool redRises = CUserUsageHabit::GetInstance()->GetUpDownColorMode() != 0;
    // Filled by position: every field is a COLORREF, so a value put in the wrong place still
    // compiles and shows up only as a wrong colour.
    return OddColours{
        palette.body,
        palette.captionBand,
        light ? RGB(51, 51, 51) : RGB(238, 238, 238),
        light ? RGB(102, 102, 102) : RGB(255, 255, 255),
        light ? RGB(205, 214, 235) : RGB(128, 128, 128),
        light ? RGB(0, 0, 0) : RGB(221, 221, 221),
        light ? RGB(185, 196, 203) : RGB(80, 80, 80),
        RGB(75, 75, 75),
        colours.GetUpColor(redRises),
        colours.GetDownColor(redRises),
        light ? RGB(51, 51, 51) : RGB(199, 209, 215),
        palette.captionText,
        light ? RGB(100, 100, 100) : RGB(0, 255, 255),
    };
}

} // namespace

// Sets only rectangles and moves no control. The edit rectangles here serve to hang the spin parts
// on, so they have to agree with where the edits really are.
void CDlgOdd::CalcLayout()
{
    m_rcTabs.SetRect(0, 0, 2 * kTabWidth, kHeaderHeight);
    const CRect edits[] = {CRect(95, 102, 205, 123), CRect(95, 137, 205, 157), CRect(96, 253, 206, 273),
                           CRect(96, 287, 206, 307)};
    for (int i = 0; i < 4; ++i) {
        // Two parts, each 12 wide and 10 high, right of the edit. For the price edit, up covers x
        // 205 to 217 and y 103 to 113, and down the same x and y 113 to 123.
        m_rcSpin[2 * i].SetRect(edits[i].right, edits[i].top + 1, edits[i].right + 12, edits[i].top + 11);
        m_rcSpin[2 * i + 1].SetRect(edits[i].right, edits[i].top + 11, edits[i].right + 12, edits[i].top + 21);
    }
    m_rcSlLimit.SetRect(226, 253, 296, 273);
    m_rcTpLimit.SetRect(226, 287, 296, 307);
    m_rcPlLabel.SetRect(23, 352, 103, 376);
    m_rcPlValues.SetRect(103, 354, 263, 378);
}

void CDlgOdd::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is being created, before the edits and buttons have
    // windows to move.
    if (m_editPrice.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CalcLayout();
    // The bottom buttons are measured from the client's centre and lower edge, so they follow
    // OnExpand. In a client 430 wide, submit spans x 75 to 205 and close 225 to 355.
    const int centre = client.Width() / 2;
    m_btnSubmit.MoveWindow(centre - 10 - 130, client.bottom - 7 - 28, 130, 28);
    m_btnClose.MoveWindow(centre + 10, client.bottom - 7 - 28, 130, 28);
    m_btnResult.MoveWindow(centre - 60, client.bottom - 12 - 28, 130, 28);
    // A pitch of 33 for buttons 30 wide leaves gaps of 3; the fifth button ends at x 257.
    for (int i = 0; i < 5; ++i)
        m_btnQuickLots[i].MoveWindow(95 + 33 * i, 162, 30, 16);
    if (m_model.IsPending())
        m_btnExpand.MoveWindow(382, 185, 25, 22);
    else
        m_btnExpand.MoveWindow(382, 171, 25, 22);
    Invalidate(FALSE);
}

// Gives a spin part from 50 to 57, a tab as 1 or 2, or -1 for nothing. The close box isn't known
// here, so the mouse handlers test m_rcClose themselves first.
int CDlgOdd::HitTest(CPoint point) const
{
    const CTradeEdit2* edits[] = {&m_editPrice, &m_editLots, &m_editStopLoss, &m_editTakeProfit};
    for (int i = 0; i < 8; ++i) {
        const CTradeEdit2& edit = *edits[i / 2];
        // A hidden or disabled edit has no live spin parts: with a level unchecked its arrows are
        // no hit, and the spot drags the window like any empty place.
        if (m_rcSpin[i].PtInRect(point) && edit.GetSafeHwnd() != nullptr && edit.IsWindowVisible() &&
            edit.IsWindowEnabled())
            return kFirstSpin + i;
    }
    // Tabs count only while a new order is edited, which also turns off the hand cursor at other
    // times. The ranges are half open, so x 80 belongs to the second tab.
    if (m_model.State() == pxr9::orders::kEditing && !m_model.IsModify() && point.y >= 0 && point.y < kHeaderHeight) {
        if (point.x >= 0 && point.x < kTabWidth)
            return 1;
        if (point.x >= kTabWidth && point.x < 2 * kTabWidth)
            return 2;
    }
    return -1;
}

// Draws one line of text, vertically centred and cut with an ellipsis if too long, and records it
// in m_shownTexts. Right alignment wins over left, and with neither flag the text is centred.
void CDlgOdd::DrawTextItem(CDC& dc, const CString& text, const CRect& rect, COLORREF colour, int fontKind, bool left,
                           bool right)
{
    CFont* font = fontKind == kFontBold13     ? &m_fontBold13
                  : fontKind == kFontBold14   ? &m_fontBold14
                  : fontKind == kFontNormal12 ? &m_fontNormal12
                                              : &m_fontNormal14;
    CFont* previous = dc.SelectObject(font);
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (right)
        format |= DT_RIGHT;
    else if (!left)
        format |= DT_CENTER;
    CRect box = rect;
    dc.DrawText(text, &box, format);
    // Add gets the dc while the text's font is still selected in it, so this stays before the
    // restoring SelectObject.
    m_shownTexts.Add(dc, text, rect);
    dc.SelectObject(previous);
}

// Measures with the larger font only; the smaller one is the fallback without a second check, and
// a text too long even for it ends in DrawTextItem's ellipsis.
int CDlgOdd::FittingFont(CDC& dc, const CString& text, int width)
{
    CFont* previous = dc.SelectObject(&m_fontNormal14);
    const bool fits = dc.GetTextExtent(text).cx <= width;
    dc.SelectObject(previous);
    return fits ? kFontNormal14 : kFontNormal12;
}

void CDlgOdd::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    // DrawTextItem adds to this list on each paint, so without the reset the texts of earlier
    // pages would pile up.
    m_shownTexts.Clear();
    const OddColours colours = CurrentColours();
    dc.FillSolidRect(&client, colours.body);
    DrawBackground(dc);
    // A shown result replaces the whole entry page; the early return keeps the panels and the
    // level section from being drawn over it.
    if (m_model.State() == pxr9::orders::kResultShown) {
        if (m_model.ResultOk())
            DrawSuccessPage(dc);
        else
            DrawFailurePage(dc);
        return;
    }
    if (m_model.IsPending())
        DrawPendingPanel(dc);
    else
        DrawMarketPanel(dc);
    if (m_bExpanded)
        DrawLevelSection(dc);
}

void CDlgOdd::DrawBackground(CDC& dc)
{
    const OddColours colours = CurrentColours();
    CRect client;
    GetClientRect(&client);
    const bool modify = m_model.IsModify();
    if (CUserUsageHabit::GetInstance()->GetTheme() == kPictureTabsTheme) {
        // The tab pictures on the tab area; the band right of the tabs (of the one tab of a
        // modified order) in the header colour.
        const bool englishModify = modify && CTextRes::GetInstance()->GetLangType() == CTextRes::kEnglish;
        // The third argument is a width, not a right edge, so the fill runs past the client and is
        // clipped there.
        dc.FillSolidRect(modify ? kTabWidth : 2 * kTabWidth, 0, client.Width(), kHeaderHeight, colours.header);
        DrawHeaderImages(dc, CRect(0, 0, englishModify ? kEnglishModifyTabAreaWidth : 2 * kTabWidth, kHeaderHeight));
    } else {
        dc.FillSolidRect(0, 0, client.Width(), kHeaderHeight, colours.header);
        // The active tab takes the body colour and so runs into the panel under it. A modified
        // order has its one tab at the left, whatever its kind.
        const int activeLeft = !modify && m_model.IsPending() ? kTabWidth : 0;
        dc.FillSolidRect(activeLeft, 0, kTabWidth, kHeaderHeight, colours.body);
    }
    DrawHeaderTabs(dc, CRect(0, 0, kTabWidth, kHeaderHeight));
    // The close box of the caption.
    const bool hot = m_nHotItem == kCloseItem;
    DrawTextItem(dc, L"\u00D7", m_rcClose, hot ? colours.rise : colours.captionText, kFontBold14, false);
    CBrush frame(colours.boxFrame);
    // Last in this method, because the header fill reaches the edges where the frame runs.
    dc.FrameRect(&client, &frame);
}

void CDlgOdd::DrawHeaderImages(CDC& dc, const CRect& tabArea)
{
    auto* active = static_cast<CBitmap*>(CPublicDraw::GetInstance()->GetSkinObject(kActiveTabPicture));
    auto* inactive = static_cast<CBitmap*>(CPublicDraw::GetInstance()->GetSkinObject(kInactiveTabPicture));
    // Without both pictures the tab area keeps the body colour OnPaint filled it with, and only
    // the captions mark the tabs.
    if (active == nullptr || inactive == nullptr || active->GetSize().cx <= 0 || inactive->GetSize().cx <= 0)
        return;
    const int half = tabArea.Width() / 2;
    // A picture over a half of the tab area: stretched across the half; at its own height, which
    // the header band cuts, or over the tab area's height.
    const auto draw = [&](CBitmap& picture, int left, bool fullHeight) {
        const CSize size = picture.GetSize();
        const int height = fullHeight ? tabArea.Height() : size.cy;
        // At its own height a picture 40 high is cut to the band: 30 rows are shown from 40 * 30 /
        // 40 = 30 source rows, so it isn't scaled vertically. With fullHeight, height and shown
        // are both 30 and all 40 rows are squeezed in.
        const int shown = std::min(height, tabArea.Height());
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(&picture);
        dc.TransparentBlt(left, tabArea.top, half, shown, &memory, 0, 0, size.cx, size.cy * shown / height,
                          kPictureKey);
        // The pictures are shared, and a bitmap can be selected into only one dc at a time, so it
        // is taken out before the memory dc goes.
        if (previous != nullptr)
            memory.SelectObject(previous);
    };
    if (m_model.IsModify()) {
        // The one tab of the order being modified.
        draw(*active, tabArea.left, true);
        return;
    }
    const bool pending = m_model.IsPending();
    // The pictures change places with the mode, while the left half stays the market tab.
    draw(pending ? *inactive : *active, tabArea.left, false);
    draw(pending ? *active : *inactive, tabArea.left + half, false);
}

// The rectangle passed in is the left tab; the right one is the same rectangle moved by its own
// width. A modified order shows one tab and the window's caption beside it.
void CDlgOdd::DrawHeaderTabs(CDC& dc, const CRect& rect)
{
    const OddColours colours = CurrentColours();
    if (m_model.IsModify()) {
        DrawTextItem(dc, LangText(26912), rect, colours.activeTab, kFontBold14, false);
        // The caption names the order being modified.
        CString caption;
        GetWindowText(caption);
        DrawTextItem(dc, caption, CRect(rect.right + 12, rect.top, rect.right + 260, rect.bottom), colours.inactiveTab,
                     kFontBold14);
        return;
    }
    const bool pending = m_model.IsPending();
    DrawTextItem(dc, LangText(9194), rect, pending ? colours.inactiveTab : colours.activeTab, kFontBold14, false);
    CRect right = rect;
    right.OffsetRect(rect.Width(), 0);
    DrawTextItem(dc, LangText(26912), right, pending ? colours.activeTab : colours.inactiveTab, kFontBold14, false);
}

void CDlgOdd::DrawProductLabel(CDC& dc)
{
    const OddColours colours = CurrentColours();
    DrawTextItem(dc, LangText(12726), CRect(23, 40, 93, 68), colours.text, kFontNormal14);
    if (m_model.IsModify()) {
        // The name the trade lists show the order under, in the interface language.
        const CTradeData& store = m_model.Store();
        const CString symbol(m_model.Order().symbol.Get().c_str());
        const TradeProductPtr product = store.GetProductOfOrder(m_model.Order());
        // Null when no product matches the order; the symbol text is passed either way. The
        // pointer leads into the object that product refers to, so product must stay in scope
        // until GetShowName returns.
        const int* codeId = product ? &product->codeId : nullptr;
        const CString name = pxr9::trading::TradeShowNames(store).GetShowName(codeId, CStringToAnsi(symbol));
        DrawTextItem(dc, name, CRect(95, 40, 343, 68), colours.text, kFontBold14);
    }
}

void CDlgOdd::DrawLotsRow(CDC& dc)
{
    const OddColours colours = CurrentColours();
    const auto& figures = m_model.Figures();
    DrawTextItem(dc, LangText(12577), CRect(23, 132, 93, 157), colours.text, kFontNormal14);
    // The last argument is the up part of the edit, the first of its pair: 52 for the lots, and
    // 50, 54 and 56 for the other edits.
    DrawCtrlBorder(this, &m_editLots, &dc, kFirstSpin + 2);
    DrawTextItem(dc, pxr9::orders::FormatLotLimits(figures.minLots, figures.maxLots), CRect(225, 132, 330, 157),
                 colours.text, kFontNormal12);
}

// The panels place this line differently, so the rectangles come from the caller. The amount is
// m_dMargin as it stands at the paint; nothing is calculated from the edits here.
void CDlgOdd::DrawMarginLine(CDC& dc, const CRect& label, const CRect& value)
{
    const OddColours colours = CurrentColours();
    DrawTextItem(dc, LangText(13515), label, colours.text, kFontNormal14);
    const CString currency = m_model.MarginCurrency();
    const int language = CTextRes::GetInstance()->GetLangType();
    CString text = pxr9::orders::FormatMoney(m_dMargin) + L" " + pxr9::orders::CurrencyName(currency, language);
    // A margin in HKD also gets an approximate USD amount: 7800 gives about 1000. The divisor
    // keeps the float's value, which is a little above 7.8 (about 7.8000002).
    if (currency.CompareNoCase(L"HKD") == 0)
        text += L"  \u2248 " + pxr9::orders::FormatMoney(m_dMargin / static_cast<double>(7.8f)) + L" " +
                pxr9::orders::CurrencyName(L"USD", language);
    DrawTextItem(dc, text, value, colours.text, kFontNormal14);
}

void CDlgOdd::DrawMarketPanel(CDC& dc)
{
    const OddColours colours = CurrentColours();
    const auto& figures = m_model.Figures();
    DrawProductLabel(dc);
    // The bid beside the sell radio, the ask beside the buy radio, coloured by the last tick.
    DrawTextItem(dc, LangText(12569) + L":", CRect(23, 69, 93, 93), colours.text, kFontNormal14);
    const COLORREF tick = !m_model.TickChanged() ? colours.flat : m_model.TickUp() ? colours.rise : colours.fall;
    // Each price has the arrow of the last tick's move in a place of its own at its left, 5 pixels
    // down (the price stays where it is whether an arrow shows or not).
    const std::pair<double, int> prices[] = {{m_model.Bid(), 152}, {m_model.Ask(), 317}};
    for (const auto& [price, left] : prices) {
        if (m_model.TickChanged())
            m_tickArrows.Draw(dc, m_model.TickUp(), left, 69 + 5);
        DrawTextItem(dc, FormatPriceOrDash(false, figures.digits, price),
                     CRect(left + kTickArrowWidth, 69, left + 104, 93), tick, kFontBold14);
    }
    // The slippage row with the window a market order may be filled in.
    DrawTextItem(dc, LangText(12573) + L":", CRect(23, 99, 93, 123), colours.text, kFontNormal14);
    DrawCtrlBorder(this, &m_editPrice, &dc, kFirstSpin);
    DrawTextItem(dc, LangText(7607), CRect(225, 99, 262, 123), colours.text, kFontNormal12);
    // In market mode this edit holds the slippage. Text without a number counts as 0 here, so the
    // range is still drawn, for a deviation of 0.
    const auto deviation = pxr9::orders::ReadNumber(ItemText(m_editPrice));
    if (m_model.Product() && m_model.MarketPrice() > 0)
        DrawTextItem(dc,
                     pxr9::orders::FormatDeviationRange(m_model.MarketPrice(), deviation.value_or(0), figures.digits),
                     CRect(262, 99, 420, 123), colours.text, kFontNormal12);
    DrawLotsRow(dc);
    DrawMarginLine(dc, CRect(23, 185, 93, 209), CRect(95, 185, 380, 209));
}

void CDlgOdd::DrawPendingPanel(CDC& dc)
{
    const OddColours colours = CurrentColours();
    const auto& figures = m_model.Figures();
    DrawProductLabel(dc);
    DrawTextItem(dc, LangText(31612), CRect(23, 69, 93, 93), colours.text, kFontNormal14);
    DrawTextItem(dc, LangText(31616), CRect(93, 69, 136, 93), colours.text, kFontNormal12);
    DrawTextItem(dc, LangText(31620), CRect(247, 69, 295, 93), colours.text, kFontNormal12);
    DrawTextItem(dc, LangText(11633), CRect(23, 99, 93, 123), colours.text, kFontNormal14);
    DrawCtrlBorder(this, &m_editPrice, &dc, kFirstSpin);
    // One of the two prices is enough to show the window; before the first quote the place stays
    // empty.
    if (m_model.Ask() > 0 || m_model.Bid() > 0)
        DrawTextItem(dc, pxr9::orders::FormatWindow(m_model.CurrentPendingWindow(), figures.digits),
                     CRect(225, 99, 420, 123), colours.text, kFontNormal12);
    DrawLotsRow(dc);
    DrawTextItem(dc, LangText(11613), CRect(23, 185, 93, 213), colours.text, kFontNormal14);
    DrawMarginLine(dc, CRect(225, 185, 290, 209), CRect(290, 185, 380, 209));
    // The two market prices in framed boxes, each with its tag on a coloured strip.
    DrawTextItem(dc, LangText(13254), CRect(23, 216, 93, 238), colours.text, kFontNormal14);
    const struct
    {
        CRect box;
        unsigned tag;
        COLORREF strip;
        double price;
    } boxes[] = {
        {CRect(95, 216, 215, 238), 7895, RGB(216, 39, 39), m_model.Bid()},
        {CRect(225, 216, 345, 238), 7899, RGB(27, 119, 178), m_model.Ask()},
    };
    CBrush frame(colours.boxFrame);
    for (const auto& box : boxes) {
        dc.FrameRect(&box.box, &frame);
        // Lies 1 pixel inside the frame and is 39 wide: in the first box it covers x 96 to 135,
        // and the price follows from 139 to 213.
        const CRect strip(box.box.left + 1, box.box.top + 1, box.box.left + 40, box.box.bottom - 1);
        dc.FillSolidRect(&strip, box.strip);
        const CString tag = LangText(box.tag);
        // The tag's length depends on the language, so its font is chosen by the strip's width.
        DrawTextItem(dc, tag, strip, RGB(255, 255, 255), FittingFont(dc, tag, strip.Width()), false);
        DrawTextItem(dc, FormatPriceOrDash(false, figures.digits, box.price),
                     CRect(box.box.left + 44, box.box.top, box.box.right - 2, box.box.bottom), colours.text,
                     kFontNormal14);
    }
}

void CDlgOdd::DrawLevelSection(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    CPen line(PS_SOLID, 1, CurrentColours().separator);
    CPen* previous = dc.SelectObject(&line);
    dc.MoveTo(7, kLevelTop);
    dc.LineTo(client.Width() - 15, kLevelTop);
    dc.SelectObject(previous);
    DrawCtrlBorder(this, &m_editStopLoss, &dc, kFirstSpin + 4);
    DrawCtrlBorder(this, &m_editTakeProfit, &dc, kFirstSpin + 6);
    DrawLevelTexts(dc, true, m_rcSlLimit.top);
    DrawLevelTexts(dc, false, m_rcTpLimit.top);

    // The expected profit or loss at each level.
    const OddColours colours = CurrentColours();
    DrawTextItem(dc, LangText(12581), m_rcPlLabel, colours.text, kFontNormal12);
    const auto& figures = m_model.Figures();
    const double reference = m_model.LevelReference(ItemText(m_editPrice));
    const double lots = pxr9::orders::ReadNumber(ItemText(m_editLots)).value_or(0.0);
    // A working copy: it moves right behind each piece drawn, so the second amount starts after
    // the first one, however long that is.
    CRect place = m_rcPlValues;
    for (const bool stopLoss : {true, false}) {
        const CMySkinCheckBox& check = stopLoss ? m_chkStopLoss : m_chkTakeProfit;
        const auto value = pxr9::orders::ReadNumber(ItemText(stopLoss ? m_editStopLoss : m_editTakeProfit));
        CString text = L"---";
        COLORREF colour = colours.flat;
        // An amount needs a checked level, a readable number that isn't practically zero and a
        // reference price; otherwise the dashes stay.
        if (check.m_bChecked && value && std::fabs(*value) >= 0.001 && reference > 0) {
            // LevelAmount is given prices, so in points mode the typed distance is turned into a
            // price first.
            const double level =
                m_chkPoints.m_bChecked
                    ? pxr9::orders::StopPointsToPrice(stopLoss, m_model.IsBuy(), reference, *value, figures.pipSize)
                    : *value;
            const double amount = m_model.LevelAmount(reference, level, lots);
            text.Format(L"%.2f", amount);
            colour = amount > 0.0001 ? colours.rise : amount < -0.0001 ? colours.fall : colours.flat;
        }
        // DT_CALCRECT only measures and draws nothing. The font must be the one DrawTextItem uses
        // below, or the width would be wrong; the 2 extra pixels keep the text clear of the
        // ellipsis.
        CRect measured = place;
        CFont* previousFont = dc.SelectObject(&m_fontNormal14);
        dc.DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        dc.SelectObject(previousFont);
        DrawTextItem(dc, text, CRect(place.left, place.top, place.left + measured.Width() + 2, place.bottom), colour,
                     kFontNormal14);
        // With a first amount 40 wide at x 103, its box ends at 145, the slash stands at 147 and
        // the second amount starts at 159.
        place.left += measured.Width() + 4;
        if (stopLoss) {
            DrawTextItem(dc, L"/", CRect(place.left, place.top, place.left + 10, place.bottom), colours.amountSeparator,
                         kFontNormal14);
            place.left += 12;
        }
    }
}

void CDlgOdd::DrawLevelTexts(CDC& dc, bool stopLoss, int top)
{
    const OddColours colours = CurrentColours();
    const auto& figures = m_model.Figures();
    const double reference = m_model.LevelReference(ItemText(m_editPrice));
    // Without a reference price neither a limit nor a distance can be stated, so the row stays
    // empty.
    if (reference <= 0)
        return;
    const bool below = stopLoss == m_model.IsBuy();
    const double distance = figures.NearDistance();
    // For a buy with a reference of 1.2000 and a near distance of 0.0010, the stop-loss row shows
    // at most 1.1990 and the take-profit row at least 1.2010; a sell swaps the sides.
    const double limit = below ? reference - distance : reference + distance;
    const CString sign = below ? L"\u2264" : L"\u2265";
    const CRect limitRect(226, top, 306, top + 20);
    const CRect infoRect(306, top, 426, top + 20);
    DrawTextItem(dc, sign + FormatPrice(figures.digits, limit), limitRect, colours.text, kFontNormal12);
    const CMySkinCheckBox& check = stopLoss ? m_chkStopLoss : m_chkTakeProfit;
    const auto value = pxr9::orders::ReadNumber(ItemText(stopLoss ? m_editStopLoss : m_editTakeProfit));
    CString info;
    if (!check.m_bChecked || !value || std::fabs(*value) < 0.001) {
        info.Format(L"(%s)", LangText(12421).GetString());
    } else if (m_chkPoints.m_bChecked) {
        // The text shows the unit that isn't typed: a price while points are entered, points while
        // a price is entered.
        info.Format(L"(%s %s)", LangText(11188).GetString(),
                    FormatPrice(figures.digits, pxr9::orders::StopPointsToPrice(stopLoss, m_model.IsBuy(), reference,
                                                                                *value, figures.pipSize))
                        .GetString());
    } else {
        // Positive when the level is on its proper side. A buy's stop-loss above the reference
        // gives a negative number, which is shown as it is.
        const double points = (below ? reference - *value : *value - reference) * figures.pipFactor;
        info.Format(L"(%s %.*f)", LangText(12421).GetString(), pxr9::orders::GetPointsDecimals(figures.pipsRatio),
                    points);
    }
    DrawTextItem(dc, info, infoRect, colours.text, kFontNormal12);
}

void CDlgOdd::DrawSuccessPage(CDC& dc)
{
    const OddColours colours = CurrentColours();
    const TradeRowInfo& row = m_model.Row();
    const auto& figures = m_model.Figures();
    CRect client;
    GetClientRect(&client);
    const bool pending = m_model.IsPending();
    // A pending order's page has both level lines in any case, so it starts 20 higher; the lines
    // then lie at y 145 and 170.
    const int top = pending ? 50 : 70;
    const unsigned title = !pending ? 11617 : m_model.IsModify() ? 11621 : 11625;
    // A round mark in the rise colour beside the title.
    CBrush mark(colours.rise);
    CBrush* previous = dc.SelectObject(&mark);
    dc.Ellipse(100, top + 4, 124, top + 28);
    dc.SelectObject(previous);
    DrawTextItem(dc, L"\u2713", CRect(100, top + 4, 124, top + 28), RGB(255, 255, 255), kFontBold14, false);
    DrawTextItem(dc, LangText(title), CRect(134, top + 4, client.Width() - 20, top + 28), colours.resultText,
                 kFontBold14);
    DrawTextItem(dc, L"#" + row.idText, CRect(100, top + 45, 200, top + 70), colours.text, kFontNormal14);
    DrawTextItem(dc, pxr9::trading::session::FormatTradeTime(row.openTime), CRect(200, top + 45, 420, top + 70),
                 colours.text, kFontNormal14);
    using pxr9::orders::FigureText;
    CString deal;
    deal.Format(L"%s %s %s  %s @%s", LangText(row.dir == 1 ? 8272 : 8276).GetString(),
                FigureText(row.lots, 2).GetString(), LangText(13856).GetString(), row.showName.GetString(),
                FigureText(row.openPrice, figures.digits).GetString());
    DrawTextItem(dc, deal, CRect(100, top + 70, client.Width() - 10, top + 95), colours.text, kFontNormal14);
    // Prices and points are both looked at, since a row may carry its levels in either; usePoints
    // below picks which one is printed.
    const bool levels = std::fabs(row.stopLoss) >= 0.001 || std::fabs(row.takeProfit) >= 0.001 || row.lossPoints != 0 ||
                        row.winPoints != 0;
    // A market order without levels ends here; a pending one goes on and shows the placeholder
    // text for a level that isn't set.
    if (!pending && !levels)
        return;
    const struct
    {
        unsigned label;
        double price;
        std::uint16_t points;
    } lines[] = {{10058, row.stopLoss, row.lossPoints}, {10062, row.takeProfit, row.winPoints}};
    int y = top + 95;
    for (const auto& line : lines) {
        CString value = LangText(11485);
        if (std::fabs(line.price) >= 0.001 || line.points != 0) {
            if (row.usePoints != 0)
                value.Format(L"%d%s", static_cast<int>(line.points), LangText(7973).GetString());
            else
                value = L" @" + FigureText(line.price, figures.digits);
        }
        DrawTextItem(dc, LangText(line.label) + L": " + value, CRect(100, y, client.Width() - 10, y + 25), colours.text,
                     kFontNormal14);
        y += 25;
    }
}

void CDlgOdd::DrawFailurePage(CDC& dc)
{
    const OddColours colours = CurrentColours();
    CRect client;
    GetClientRect(&client);
    const bool timedOut = m_model.ResultCode() == pxr9::orders::kTimedOut;
    // Higher for a timeout, to leave room for the help text starting at y 80.
    const int top = timedOut ? 40 : 90;
    DrawPngImage(&dc, timedOut ? m_pngTimeout.get() : m_pngFailure.get(), 130, top);
    DrawTextItem(dc, LangText(timedOut ? 7639 : 7635), CRect(175, top, 375, top + 30), colours.resultText, kFontBold14);
    if (timedOut) {
        DrawTimeoutHelp(dc);
        return;
    }
    // DrawTextLines takes no font or colour, so both are set on the dc beforehand, and the old
    // font goes back afterwards.
    CFont* font = dc.SelectObject(&m_fontNormal14);
    dc.SetBkMode(TRANSPARENT);
    const CString text = pxr9::trading::session::GetErrorText(m_model.ResultCode());
    // Counted in characters, not pixels: from 16 on, the text starts 45 further left and has that
    // much more width.
    const int left = text.GetLength() > 15 ? 85 : 130;
    dc.SetTextColor(colours.resultText);
    DrawTextLines(&dc, text, CRect(left, 130, client.Width() - 40, 230));
    dc.SelectObject(font);
}

void CDlgOdd::DrawTimeoutHelp(CDC& dc)
{
    const pxr9::orders::TradeDialogColours& notice = pxr9::orders::CurrentTradeDialogColours();
    CFont* font = dc.SelectObject(&m_fontNormal14);
    // The namespace is spelled out because inside the class the plain name finds this method
    // itself. m_shownTexts goes along, as this text doesn't pass through DrawTextItem.
    pxr9::orders::DrawTimeoutHelp(dc, pxr9::orders::OrderTimeoutHelp(CTextRes::GetInstance()->GetLangType(), LangText),
                                  CPoint(80, 80), notice.warning, notice.notice, m_shownTexts);
    dc.SelectObject(font);
}

void CDlgOdd::ApplyTheme()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const OddColours colours = CurrentColours();
    const SkinFramePalette& palette = CurrentSkinFramePalette();
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    const COLORREF neutral = light ? RGB(220, 226, 230) : RGB(70, 74, 78);
    // A disabled button's text keeps about a third of the enabled text's contrast with the button.
    const COLORREF disabledText = light ? RGB(165, 170, 175) : RGB(122, 126, 130);
    // The submit button is not among those handled with this, because UpdateSubmitImage colours it
    // by side and state.
    const auto setNeutral = [&](CPngButtonEx& button, CFont& font) {
        button.SetBorderedText(&font, neutral, neutral, colours.text);
        button.m_crTextDisabled = disabledText;
        button.Invalidate(FALSE);
    };
    UpdateSubmitImage();
    setNeutral(m_btnResult, m_fontNormal14);
    setNeutral(m_btnClose, m_fontNormal14);
    setNeutral(m_btnExpand, m_fontNormal12);
    m_btnExpand.SetText(m_bExpanded ? L"\u25B2" : L"\u25BC");
    for (CPngButtonEx& button : m_btnQuickLots)
        setNeutral(button, m_fontBold10);
    for (CMySkinRadioButton* radio :
         {&m_radioSell, &m_radioBuy, &m_radioKinds[0], &m_radioKinds[1], &m_radioKinds[2], &m_radioKinds[3]}) {
        radio->m_crBk = colours.body;
        radio->m_crText = colours.text;
        radio->m_crTextChecked = RGB(255, 255, 255);
        radio->Invalidate(FALSE);
    }
    // An image list has to be empty-handed when Create is called, so the images of the previous
    // theme are deleted first.
    m_checkImages.DeleteImageList();
    m_checkImages.Create(light ? 636 : 635, 14, 2, RGB(255, 0, 255));
    for (CMySkinCheckBox* box : {&m_chkStopLoss, &m_chkTakeProfit, &m_chkPoints}) {
        box->m_crBk = colours.body;
        box->m_crText = colours.text;
        // The boxes hold a pointer to the member list, so m_checkImages has to outlive them, and
        // one reload serves all three.
        box->m_pImageList = &m_checkImages;
        box->Invalidate(FALSE);
    }
    for (CTradeComboboxEx* combo : {&m_comboProduct, &m_comboExpiry, &m_comboPendingKind}) {
        combo->SetSkinColours(palette.editFill, light ? RGB(30, 30, 30) : RGB(238, 238, 238), palette.editEdge);
        combo->SetSkin(CTradeComboboxEx::kTradeSkin);
    }
    UpdateEditColours();
    Invalidate(TRUE);
}

void CDlgOdd::UpdateEditColours()
{
    if (m_editPrice.GetSafeHwnd() == nullptr)
        return;
    const SkinFramePalette& palette = CurrentSkinFramePalette();
    const COLORREF normal = CColorManager::GetInstance()->IsLightTheme() ? RGB(30, 30, 30) : RGB(238, 238, 238);
    const auto& figures = m_model.Figures();
    const bool buy = m_model.IsBuy();
    const double reference = m_model.LevelReference(ItemText(m_editPrice));
    // A value outside its window shows in red while it is typed; submitting refuses it with the window.
    const auto outside = [&](const CTradeEdit2& edit, double levelReference, int rules) {
        const CString text = ItemText(edit);
        // An unset level or an empty edit is no error and stays in the normal colour.
        if (text.IsEmpty() || text == L"0" || text == m_strNotSet)
            return false;
        const auto value = pxr9::orders::ReadNumber(text);
        // Text that is no number is red even without a reference; a readable number can be judged
        // only once there is one.
        return !value || (levelReference > 0 && pxr9::orders::IsOutsideLevelWindow(*value, levelReference, rules,
                                                                                   m_chkPoints.m_bChecked, figures));
    };
    const int kind = m_model.PendingKind();
    // The parentheses matter: | binds tighter than ?:, so without them kPendingPrice would go only
    // with kBelow.
    const int priceRules =
        (kind == 1 || kind == 2 ? pxr9::orders::kAbove : pxr9::orders::kBelow) | pxr9::orders::kPendingPrice;
    const struct
    {
        CTradeEdit2* edit;
        // The price edit can turn red only for a pending order, as in market mode it holds the
        // slippage. Its window is judged from the market price, the levels' windows from the
        // reference.
        bool red;
    } edits[] = {
        {&m_editPrice, m_model.IsPending() && outside(m_editPrice, m_model.MarketPrice(), priceRules)},
        {&m_editLots, false},
        {&m_editStopLoss, m_chkStopLoss.m_bChecked &&
                              outside(m_editStopLoss, reference, buy ? pxr9::orders::kBelow : pxr9::orders::kAbove)},
        {&m_editTakeProfit, m_chkTakeProfit.m_bChecked && outside(m_editTakeProfit, reference,
                                                                  buy ? pxr9::orders::kAbove : pxr9::orders::kBelow)},
    };
    for (const auto& edit : edits)
        edit.edit->SetFieldColours(
            FieldColours{palette.editFill, edit.red ? RGB(255, 0, 0) : normal, palette.editFill});
}

void CDlgOdd::UpdateSubmitImage()
{
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    // The submit button takes the colour of the side: buy for a buy (or a buy kind), sell otherwise;
    // grey while a request waits or a result shows.
    const bool buySide = m_model.IsPending() ? pxr9::orders::IsBuyKind(m_model.PendingKind()) : m_model.IsBuy();
    const COLORREF buy = light ? RGB(238, 139, 96) : RGB(255, 145, 98);
    const COLORREF sell = light ? RGB(76, 167, 237) : RGB(83, 178, 252);
    const COLORREF idle = light ? RGB(150, 160, 168) : RGB(96, 100, 104);
    // The state goes before the side. The colour is worked out only when this method runs, so code
    // that changes the side, the kind or the state has to call it again, as OnDirection and
    // OnPendingKind do.
    const COLORREF side = m_model.State() != pxr9::orders::kEditing ? idle : buySide ? buy : sell;
    m_btnSubmit.SetBorderedText(&m_fontNormal14, side, side, RGB(255, 255, 255));
    m_btnSubmit.Invalidate(TRUE);
}
