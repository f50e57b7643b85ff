/*
 * Runs one quick-trade tile: it keeps a product's latest quote, paints it, and turns presses on
 * its two buttons into an order window or a market order. Quotes come in through OnMessage to
 * UpdateQuote, which compares the new values with the previous ones, stores the directions and
 * marks the changed areas; OnPaint later draws from that stored state. The buttons are virtual and
 * live inside the tile, while the volume box is a real child window of the host that reports back
 * through OnComboChanged. Areas are in the tile's own coordinates, so cursor positions in the host
 * are converted before they are tested.
 */
#include "quotes/tiles/TradeCell.h"

#include "quotes/tiles/TileTradeActions.h"
#include "ui/TradeDraw.h"
#include "quotes/tiles/TradeVirtualWnd.h"
#include "quotes/tiles/logic/TileLooks.h"
#include "quotes/tiles/logic/TileTexts.h"
#include "quotes/tiles/logic/TradeClick.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/DataBase.h"
#include "foundation/DecimalCompare.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/MarketItem.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClipVisibility.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "trading/SymbolFields.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"
#include "ui/PublicDraw.h"
#include "ui/ThemeBitmaps.h"

#include <cmath>
#include <cstdlib>

using namespace pxr9::tradetiles;

namespace {

// Ids of the captions in the language table; they are loaded at each use, so a change of language
// needs no refresh of stored texts.
constexpr UINT kLastText = 14080;
constexpr UINT kHighText = 14116;
constexpr UINT kLowText = 14120;
constexpr UINT kBuyText = 14232;
constexpr UINT kSellText = 14236;
constexpr UINT kVolumeText = 26564;
// Where the labels start in their rows and where the values beside them start.
constexpr int kLabelIndent = 8;
constexpr int kLastValueOffset = 38;
constexpr int kLowValueOffset = 36;
constexpr int kHighValueOffset = 28;
constexpr UINT kClickTipText = 11525;
constexpr UINT kDoubleClickTipText = 11529;
constexpr int kSilverConfigText = 3;
constexpr int kGoldConfigText = 2;
// Edge used to slice the first skins given in Create. TakeButtonSkin replaces those with unsliced
// ones.
constexpr int kSliceEdge = 8;
// Upper limit of the volume box as created; FillVolumeList and RefreshVolume put the product's own
// maximum in its place.
constexpr double kMaxVolume = 9999;
constexpr int kTitleIconTradable = 61;
constexpr int kTitleIconClosed = 62;
// How far above and below its area the big price is still counted as visible; see PaintBigPrice.
constexpr int kBigPriceOverhang = 10;

bool IsLight()
{
    return CColorManager::GetInstance()->IsLightTheme();
}

bool RisesGreen()
{
    return CDeepReportData::GetInstance()->GetRiseFallColorFlag() != 0;
}

// Null for a tile without a product. A product may also come without its symbol, which is why
// callers test both before reading digits or volumes.
TradeProductPtr ProductOf(int codeId)
{
    if (codeId == 0)
        return nullptr;
    return CTradeData::GetInstance()->GetProduct(IdToKey(codeId));
}

bool CanOpenCode(const CString& code)
{
    return !code.IsEmpty() &&
           pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).CanOpenByName(nullptr, code.ToUtf8());
}

// Without a usable host window the position stays in screen coordinates.
CPoint ReadCursorInHost(const CWnd* host)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    if (host != nullptr && host->GetSafeHwnd() != nullptr)
        host->ScreenToClient(&cursor);
    return cursor;
}

// Null when the host is another kind of window; the tile then works without tips.
CTradeVirtualWnd* TileHost(CWnd* host)
{
    return dynamic_cast<CTradeVirtualWnd*>(host);
}

// Draws the text clipped to its area; an area the paint does not reach is skipped unmeasured.
void DrawLeft(CDC& dc, const CString& text, CRect area, CFont* font, COLORREF colour, UINT extra = 0)
{
    if (!pxr9::gui::IsRectVisible(dc, area))
        return;
    CFont* previous = dc.SelectObject(font);
    dc.SetTextColor(colour);
    // DT_LEFT has no bit of its own, so a caller can pass DT_RIGHT in `extra` and get
    // right-aligned text.
    dc.DrawText(text, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT | extra);
    dc.SelectObject(previous);
}

} // namespace

// The standard size gives the tile valid areas before Create or Layout has run.
CTradeCell::CTradeCell()
{
    m_rects = ComputeTileRects(kTileWidth, kTileHeight);
}

// The box's window is a child of the host, not of the tile, so the tile has to take it down before
// its own member goes away.
CTradeCell::~CTradeCell()
{
    if (m_volumeBox.GetSafeHwnd() != nullptr)
        m_volumeBox.DestroyWindow();
}

CVirtualSkinButton& CTradeCell::Button(TileSide side)
{
    return side == TileSide::Buy ? m_buy : m_sell;
}

int CTradeCell::GetDirection(TileSide side) const
{
    return side == TileSide::Buy ? m_buyDirection : m_sellDirection;
}

// Builds the tile in an order that matters: areas first, then the buttons, then the volume box,
// and Layout last, because the buttons and the box are created with empty rectangles. The result
// is TRUE even when no volume box could be made.
BOOL CTradeCell::Create(CWnd* host, int width, int height)
{
    CVirtualWndBase::Create(host, width, height, nullptr);
    m_rects = ComputeTileRects(width, height);
    InvalidateTitle();
    CPublicDraw* draw = CPublicDraw::GetInstance();
    m_sell.Create(CRect(), host, this, kSellButtonId, this);
    m_sell.SetSkin(dynamic_cast<CBitmap*>(draw->GetSkinObject(11)), kSliceEdge, kSliceEdge);
    m_buy.Create(CRect(), host, this, kBuyButtonId, this);
    m_buy.SetSkin(dynamic_cast<CBitmap*>(draw->GetSkinObject(12)), kSliceEdge, kSliceEdge);
    // The region callbacks narrow each button to its own shape, with x and y passed on to
    // InButtonRegion for that side.
    m_sell.SetRegion([](int x, int y) { return InButtonRegion(TileSide::Sell, x, y); });
    m_buy.SetRegion([](int x, int y) { return InButtonRegion(TileSide::Buy, x, y); });
    EnableTradeButtons(FALSE);
    RefreshProduct();
    AddChild(&m_buy, m_rects.buyButton);
    AddChild(&m_sell, m_rects.sellButton);
    m_buy.MoveWindow(m_rects.buyButton);
    m_sell.MoveWindow(m_rects.sellButton);
    m_buy.SetVisible(TRUE, TRUE);
    m_sell.SetVisible(TRUE, TRUE);

    // A real child window needs a real host window. Without one the tile goes on with no box, so
    // the methods below ask for its handle before they work on it.
    if (host != nullptr && host->GetSafeHwnd() != nullptr &&
        m_volumeBox.Create(WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, CRect(), host, kVolumeBoxId)) {
        AttachWindow(&m_volumeBox, CRect());
        m_volumeBox.m_rules = pxr9::ui::TradeComboRules{true, true, 2, 0, kMaxVolume};
        // From here on the box reports its changes to OnComboChanged.
        m_volumeBox.m_pHandler = this;
        m_volumeBox.m_bClickable = true;
        m_volumeBox.SetSkinned(true);
    }
    ApplyLanguageFonts();
    Layout();
    Invalidate(TRUE);
    // A start of -1 clears the selection, so the volume does not appear highlighted.
    if (m_volumeBox.GetSafeHwnd() != nullptr)
        m_volumeBox.SetEditSel(-1, 0);
    return TRUE;
}

// Computes the areas again and moves both buttons to them. A tile that has no size yet uses the
// standard one. For the volume box only the rectangle kept in m_attached changes here.
void CTradeCell::Layout()
{
    m_rects = ComputeTileRects(m_width > 0 ? m_width : kTileWidth, m_height > 0 ? m_height : kTileHeight);
    m_sell.MoveWindow(m_rects.sellButton);
    m_sell.OnSize(kButtonWidth, kButtonHeight);
    m_sell.SetVisible(TRUE, TRUE);
    m_buy.MoveWindow(m_rects.buyButton);
    m_buy.OnSize(kButtonWidth, kButtonHeight);
    m_buy.SetVisible(TRUE, TRUE);
    for (AttachedWindow& attached : m_attached) {
        if (attached.window == &m_volumeBox)
            attached.rect = m_rects.volumeBox;
    }
}

// Leaves a tile that holds a product untouched: both the code id and the code must be set for
// that. Use Empty to drop a product regardless.
void CTradeCell::Clear()
{
    if (m_quote.codeId != 0 && !m_quote.code.IsEmpty())
        return;
    Empty();
}

// Brings the tile back to the state without a product. The m_reset flag makes the next quote count
// as a new product even if its code is the same as before. The volume box gets an empty rectangle,
// which Layout later replaces. Nothing is repainted here.
void CTradeCell::Empty()
{
    m_quote = TradeCellQuote{};
    m_previous = TradeCellQuote{};
    m_reset = true;
    m_sellDirection = m_buyDirection = 0;
    m_sellSkinPending = m_buySkinPending = false;
    m_digits = 3;
    m_volume = 0;
    m_tradable = false;
    m_selected = false;
    m_lastDirection = 0;
    m_lastReference = 0;
    m_closed = false;
    for (AttachedWindow& attached : m_attached) {
        if (attached.window == &m_volumeBox)
            attached.rect = CRect();
    }
}

// Takes digits and pips ratio from the trading symbol where there is one; otherwise DigitsByCode
// derives them from the code and two configured texts. The values can therefore change between two
// quotes of the same product, once its symbol becomes known.
void CTradeCell::TakeProductData(const MarketItem& item)
{
    m_quote.name = item.strDisplayName;
    const TradeProductPtr product = ProductOf(item.nCodeId);
    if (product && product->symbol) {
        m_digits = product->symbol->digits;
        m_pipsRatio = static_cast<int>(pxr9::trading::EffectivePipsRatio(*product->symbol));
        return;
    }
    CClientConfig* config = CClientConfig::GetInstance();
    const ProductDigits digits =
        DigitsByCode(item.strCode, config->GetConfigText(kSilverConfigText), config->GetConfigText(kGoldConfigText));
    m_digits = digits.digits;
    m_pipsRatio = digits.pipsRatio;
}

// Takes one quote over and marks what has to be repainted. The steps depend on each other: the old
// quote is kept first, the digits are settled next, a change of product is handled before any
// comparison, and the areas are compared last.
void CTradeCell::UpdateQuote(const MarketItem* item)
{
    if (item == nullptr)
        return;
    m_previous = m_quote;
    const TradeProductPtr product = ProductOf(item->nCodeId);
    // High, low and previous close are stored rounded, with 3 digits when no symbol is known:
    // 1.23456 becomes 1.235. Sell, buy and last are stored as they came.
    const int roundDigits = product && product->symbol ? product->symbol->digits : 3;
    const MarketInfo& q = item->quote;
    m_quote.codeId = item->nCodeId;
    m_quote.code = item->strCode;
    m_quote.buy = q.fBuy;
    m_quote.sell = q.fSell;
    m_quote.time = q.nTime;
    m_quote.hints = 0; // the feed's quote record carries no direction hints
    m_quote.high = RoundHalfUp(roundDigits, q.fHigh);
    m_quote.low = RoundHalfUp(roundDigits, q.fLow);
    m_quote.previousClose = RoundHalfUp(roundDigits, q.fPreClose);
    // Kept from before TakeProductData, because other digits change the look of every price and
    // call for a full repaint further down.
    const int digitsBefore = m_digits;
    const int pipsRatioBefore = m_pipsRatio;
    TakeProductData(*item);

    // The new code is already in m_quote here, and the calls below rely on that: they look up
    // permission, product and volumes through it.
    if (m_reset || m_quote.code != m_previous.code) {
        m_reset = false;
        EnableTradeButtons(TRUE);
        RefreshProduct();
        FillVolumeList(m_quote.code);
        // Every part of the tile shows the new product.
        Invalidate(FALSE);
        // A new product: nothing it shows compares with the tile's previous product.
        m_lastDirection = 0;
        m_lastReference = 0;
        m_sellDirection = m_buyDirection = 0;
        // With an empty previous quote, sideChange finds no earlier price and falls back to the
        // hint, which is 0. Both sides therefore start without a direction and take one at the
        // next price that differs.
        m_previous = TradeCellQuote{};
    }

    // A reference of 0 means none yet. The first price becomes the reference and compares equal to
    // itself, so the direction stays 0.
    if (m_lastReference == 0)
        m_lastReference = q.fPrice;
    // The reference comes first here, so the sign is the opposite of the one sideChange gives: a
    // rise from 2031.50 to 2031.80 makes the first argument the smaller one. The reference moves
    // only with a difference at the tile's digits, so smaller steps add up against it until they
    // count. The last direction stays while the price stands still.
    if (const int s = CompareDecimal(m_digits, m_lastReference, q.fPrice); s != 0) {
        m_lastDirection = s;
        m_lastReference = q.fPrice;
    }
    m_quote.last = q.fPrice;
    // Has to follow TakeProductData, as it works with the digits and the pips ratio set there.
    m_quote.spread = TileSpread(m_quote.buy, m_quote.sell, m_digits, m_pipsRatio);

    // The areas whose text or colour changed repaint; the rest of the tile stays as it is.
    if (m_digits != digitsBefore || m_pipsRatio != pipsRatioBefore)
        Invalidate(FALSE);
    if (m_quote.name != m_previous.name)
        InvalidateArea(m_rects.title);
    if (m_quote.time != m_previous.time)
        InvalidateArea(m_rects.time);
    // Gives 1 when the price has risen at the tile's digits. Without an earlier price the hint
    // decides.
    const auto sideChange = [this](double now, double before, int hint) {
        return std::fabs(before) > 0.000001 ? CompareDecimal(m_digits, now, before) : hint;
    };
    // The sell hint sits in bits 8 to 15 and the buy hint in bits 0 to 7, each a signed byte:
    // 0xFF01 would read as -1 for sell and 1 for buy. A result of 0 keeps the old direction, so a
    // side holds its colour until the price moves the other way.
    if (const int t = sideChange(m_quote.sell, m_previous.sell, static_cast<signed char>((m_quote.hints >> 8) & 0xFF));
        t != 0) {
        m_sellDirection = t;
        m_sellSkinPending = true;
        UpdateButtonSkin(TileSide::Sell);
    }
    if (const int t = sideChange(m_quote.buy, m_previous.buy, static_cast<signed char>(m_quote.hints & 0xFF)); t != 0) {
        m_buyDirection = t;
        m_buySkinPending = true;
        UpdateButtonSkin(TileSide::Buy);
    }
    if (m_lastDirection != 0 || CompareDecimal(m_digits, m_quote.last, m_previous.last) != 0)
        InvalidateArea(m_rects.lastPrice);
    // The low and the high take their colours from the previous close.
    const bool closeMoved = CompareDecimal(m_digits, m_quote.previousClose, m_previous.previousClose) != 0;
    if (closeMoved || CompareDecimal(m_digits, m_quote.high, m_previous.high) != 0)
        InvalidateArea(m_rects.high);
    if (closeMoved || CompareDecimal(m_digits, m_quote.low, m_previous.low) != 0)
        InvalidateArea(m_rects.low);
    if (CompareDecimal(m_digits, m_quote.spread, m_previous.spread) != 0)
        InvalidateArea(m_rects.spread);
    // Runs with every quote because whether a product can be opened may change while its prices do
    // not.
    RefreshClosedState();
}

// Takes over the trade mode from the shared settings and adapts buttons, captions and volume. The
// volume box ends up hidden in every mode; ShowVolumeCombo is the call that brings it back for
// modes 1 and 2.
void CTradeCell::ApplyTradeSettings()
{
    m_tradeMode = CTradeData::GetInstance()->m_tradeSettings.tradeMode;
    Layout();
    RefreshProduct();
    const BOOL open = CanOpenCode(m_quote.code) ? TRUE : FALSE;
    m_sell.Enable(open);
    m_buy.Enable(open);
    SetAttachedShown(&m_volumeBox, FALSE);
    if (m_volumeBox.GetSafeHwnd() != nullptr)
        m_volumeBox.ShowWindow(SW_HIDE);
    InvalidateTitle();
    InvalidateArea(m_rects.volumeLabel);
    if (m_volumeBox.GetSafeHwnd() != nullptr) {
        m_volumeBox.SetEditSel(-1, 0);
        // Mode 0 uses no volume, so the box is refreshed only in the other modes and only while
        // the tile is visible.
        if (IsVisible() && m_tradeMode != 0)
            RefreshVolume();
    }
}

// FALSE always disables. TRUE is only a request: the buttons stay disabled while the tile's code
// is empty or cannot be opened.
void CTradeCell::EnableTradeButtons(BOOL enable)
{
    const BOOL value = CanOpenCode(m_quote.code) ? enable : FALSE;
    m_sell.Enable(value);
    m_buy.Enable(value);
}

void CTradeCell::ApplyLanguageFonts()
{
    CFont* label = CTradeDraw::GetInstance()->LabelFont();
    m_sell.m_fontOverride = label;
    m_buy.m_fontOverride = label;
    if (m_volumeBox.GetSafeHwnd() != nullptr)
        m_volumeBox.SetFont(label);
}

// Derives two separate states. m_tradable needs a symbol that is enabled and has trade state 1; it
// drives the icon, the tips, the hand cursor and the volume box. m_closed comes from
// IsProductClosed and mutes the name in the title.
void CTradeCell::RefreshProduct()
{
    const TradeProductPtr product = ProductOf(m_quote.codeId);
    m_tradable = product && product->symbol && product->symbol->enable != 0 && product->symbol->tradestate == 1;
    if (m_volumeBox.GetSafeHwnd() != nullptr) {
        m_volumeBox.EnableWindow(m_tradable ? TRUE : FALSE);
        m_volumeBox.SetEditSel(-1, 0);
    }
    m_closed = IsProductClosed();
    InvalidateTitle();
}

void CTradeCell::UpdateButtonSkin(TileSide side)
{
    TakeButtonSkin(side);
    // The button's area shows the side's price: it repaints whenever the side is refreshed.
    Button(side).Invalidate(TRUE);
}

// For changes that can touch both sides, such as the theme or the colour convention: unlike
// UpdateButtonSkin, it repaints a button only when its bitmap has really changed.
void CTradeCell::RefreshButtonSkins()
{
    for (const TileSide side : {TileSide::Sell, TileSide::Buy}) {
        if (TakeButtonSkin(side))
            Button(side).Invalidate(TRUE);
    }
}

// Picks the side's bitmap from its direction, the colour convention and the theme, and tells
// whether it differs from the one in use. Light faces come from the theme bitmaps, counted from
// kFirstTradeButton; the others are skin objects found by their index.
bool CTradeCell::TakeButtonSkin(TileSide side)
{
    const int direction = GetDirection(side);
    const ButtonSkin skin = ChooseButtonSkin(side, direction, RisesGreen(), IsLight());
    CBitmap* bitmap =
        skin.lightFace
            ? pxr9::ui::ThemeBitmaps::Instance().GetSingleBitmap(pxr9::ui::ThemeBitmaps::kFirstTradeButton + skin.index)
            : dynamic_cast<CBitmap*>(CPublicDraw::GetInstance()->GetSkinObject(skin.index));
    CVirtualSkinButton& button = Button(side);
    // The skin is taken again only when the direction, the theme or the colour convention chose
    // another one. The direction skins are drawn unsliced, each state at its own size.
    CBitmap*& applied = side == TileSide::Buy ? m_buySkin : m_sellSkin;
    if (bitmap == applied)
        return false;
    button.SetSkin(bitmap, 0, 0);
    // `applied` is a reference to the side's own member, so this line stores the bitmap there for
    // the next comparison.
    applied = bitmap;
    return true;
}

// UpdateQuote raises these flags along with its own skin update; each one brings a single further
// refresh here and is lowered before it.
void CTradeCell::ApplyPendingSkins()
{
    if (m_sellSkinPending) {
        m_sellSkinPending = false;
        UpdateButtonSkin(TileSide::Sell);
    }
    if (m_buySkinPending) {
        m_buySkinPending = false;
        UpdateButtonSkin(TileSide::Buy);
    }
}

// The list comes from the product of m_quote.codeId, not from the argument, so m_quote has to be
// set first. Without a symbol the list stays empty and the maximum is 1.
void CTradeCell::FillVolumeList(const CString& code)
{
    static_cast<void>(code);
    if (m_volumeBox.GetSafeHwnd() == nullptr)
        return;
    m_volumeBox.ResetContent();
    m_volumeBox.m_bClickable = true;
    double maximum = 1.0;
    const TradeProductPtr product = ProductOf(m_quote.codeId);
    if (product && product->symbol) {
        maximum = product->symbol->maxvolume;
        int index = 0;
        // A running index keeps the product's own order; a volume of 0.1 is listed as "0.10".
        for (const double volume : product->symbol->volumes.Get()) {
            CString text;
            text.Format(L"%.2f", volume);
            m_volumeBox.InsertString(index++, text);
        }
    }
    m_volumeBox.m_rules.maximum = maximum;
    RefreshVolume();
    CString text;
    m_volumeBox.GetWindowText(text);
    // When the box holds "---" there is no number to read and the volume becomes 0.
    m_volume = std::wcstod(text.GetString(), nullptr);
}

// Shows the product's quick lots, or "---" when there is no product or it cannot be opened.
void CTradeCell::RefreshVolume()
{
    if (m_volumeBox.GetSafeHwnd() == nullptr)
        return;
    CString text = L"---";
    if (const TradeProductPtr product = ProductOf(m_quote.codeId)) {
        if (pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).CanOpen(m_quote.codeId, nullptr))
            text.Format(L"%.2f", product->QuickLots());
        if (product->symbol)
            m_volumeBox.m_rules.maximum = product->symbol->maxvolume;
    }
    // The handler is taken off while the text is set, so that this text cannot reach
    // OnComboChanged, which would store it as the product's quick lots as if the user had typed
    // it.
    ITradeComboboxMessageHandler* handler = m_volumeBox.m_pHandler;
    m_volumeBox.m_pHandler = nullptr;
    m_volumeBox.SetWindowText(text);
    m_volumeBox.m_pHandler = handler;
    m_volumeBox.SetLastAcceptedText(text);
    // Read back from the text rather than from QuickLots, so the volume of a quick order is the
    // one shown, rounded to two decimals.
    m_volume = text == L"---" ? 0 : std::wcstod(text.GetString(), nullptr);
    m_volumeBox.SetEditSel(-1, 0);
    m_volumeBox.Invalidate(TRUE);
}

// Only modes 1 and 2 show the box. The attached flag records that it belongs on the tile, while
// the window itself is shown only if the tile is visible at the moment. A tile that is switched
// off is left alone.
void CTradeCell::ShowVolumeCombo()
{
    if (!IsShownFlag() || m_volumeBox.GetSafeHwnd() == nullptr)
        return;
    if (m_tradeMode == 1 || m_tradeMode == 2) {
        SetAttachedShown(&m_volumeBox, TRUE);
        m_volumeBox.ShowWindow(IsVisible() ? SW_SHOW : SW_HIDE);
    } else {
        SetAttachedShown(&m_volumeBox, FALSE);
        m_volumeBox.ShowWindow(SW_HIDE);
    }
}

void CTradeCell::InvalidateTitle()
{
    InvalidateArea(m_rects.title);
}

void CTradeCell::InvalidateArea(const CRect& area)
{
    if (IsVisible())
        InvalidateRect(&area, FALSE);
}

BOOL CTradeCell::IsOnTradeButton(int x, int y) const
{
    // HitTest expects coordinates relative to the button: with a button at left 10, an x of 25 is
    // passed as 15.
    return m_buy.HitTest(x - m_buy.GetRect().left, y - m_buy.GetRect().top) ||
                   m_sell.HitTest(x - m_sell.GetRect().left, y - m_sell.GetRect().top)
               ? TRUE
               : FALSE;
}

// Repaints the title only when the state has flipped, so it can be called with every quote.
void CTradeCell::RefreshClosedState()
{
    const bool closed = IsProductClosed();
    if (closed == m_closed)
        return;
    m_closed = closed;
    InvalidateTitle();
}

// Codes in the table count as open whatever the trading data says. Any other product is closed
// when it cannot be opened now.
bool CTradeCell::IsProductClosed() const
{
    static const wchar_t* const kAlwaysOpen[] = {L"CLWTI", L"USDX", L"USDCNY", L"USDHKD", L""};
    for (const wchar_t* code : kAlwaysOpen) {
        if (m_quote.code == code)
            return false;
    }
    return !pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).CanOpen(m_quote.codeId, nullptr);
}

void CTradeCell::OnSize(int width, int height)
{
    Invalidate(FALSE);
    CVirtualWndBase::OnSize(width, height);
    if (m_volumeBox.GetSafeHwnd() != nullptr) {
        m_volumeBox.SetEditSel(-1, 0);
        m_volumeBox.Invalidate(TRUE);
    }
    // Comes after the base call, since Layout works from the tile's stored width and height.
    Layout();
}

BOOL CTradeCell::OnSetFocus()
{
    // The selection shows only in the colour of the frame, which OnPaint draws.
    m_selected = true;
    Invalidate(TRUE);
    return TRUE;
}

BOOL CTradeCell::OnKillFocus()
{
    m_selected = false;
    Invalidate(TRUE);
    return TRUE;
}

// The spread box takes no trade: the tip, the hand cursor and the button handler all leave its
// area out, even where it overlaps a button.
bool CTradeCell::InSpreadBox(CPoint hostPoint) const
{
    const CPoint local = HostToLocal(hostPoint.x, hostPoint.y);
    return m_rects.spread.PtInRect(local);
}

void CTradeCell::OnMouseMove(int x, int y)
{
    const CPoint point(x, y);
    CTradeVirtualWnd* host = TileHost(m_host);
    if (host != nullptr) {
        const bool onButton = (m_rects.sellButton.PtInRect(point) || m_rects.buyButton.PtInRect(point)) &&
                              !m_rects.spread.PtInRect(point);
        if (onButton && m_tradable) {
            const CPoint cursor = LocalToHost(x, y);
            // The tip opens 20 pixels below the cursor, 60 wide and 20 high: a cursor at (100, 50)
            // gives the rectangle (100, 70, 160, 90).
            const CRect tip(cursor.x, cursor.y + 20, cursor.x + 60, cursor.y + 40);
            if (m_tradeMode == 1 || m_tradeMode == 2)
                host->ShowTip(true, LoadLangText(m_tradeMode == 1 ? kClickTipText : kDoubleClickTipText), tip);
        } else {
            host->ShowTip(false, CString(), CRect());
        }
    }
    CVirtualWndBase::OnMouseMove(x, y);
}

void CTradeCell::OnLButtonDown(int x, int y)
{
    // Permission is asked again before the press reaches the buttons, since it may have changed
    // after the last quote.
    EnableTradeButtons(TRUE);
    CVirtualWndBase::OnLButtonDown(x, y);
}

LRESULT CTradeCell::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DATA_NOTIFY && wParam == 13) {
        InvalidateTitle();
        return 1;
    }
    // wParam carries the address of a MarketItem, which has to stay valid during the call. A
    // hidden tile takes no quotes, so it goes on holding its old values until one arrives after it
    // is shown.
    if (message == kQuoteMessage && wParam != 0 && IsVisible())
        UpdateQuote(reinterpret_cast<const MarketItem*>(wParam));
    static_cast<void>(lParam);
    return 0;
}

BOOL CTradeCell::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    static_cast<void>(window);
    static_cast<void>(hitTest);
    static_cast<void>(message);
    const CPoint cursor = m_cursorReader != nullptr ? m_cursorReader(m_host) : ReadCursorInHost(m_host);
    const CPoint local = HostToLocal(cursor.x, cursor.y);
    const bool onButton = m_rects.sellButton.PtInRect(local) || m_rects.buyButton.PtInRect(local);
    // The same conditions as for the tip in OnMouseMove: a tradable product, one of the quick
    // modes, and a point on a button but outside the spread box. TRUE tells the caller that the
    // cursor is already set.
    if (onButton && !m_rects.spread.PtInRect(local) && m_tradable && (m_tradeMode == 1 || m_tradeMode == 2)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return FALSE;
}

void CTradeCell::OnComboChanged(UINT controlId)
{
    if (controlId != kVolumeBoxId)
        return;
    CString text;
    m_volumeBox.GetWindowText(text);
    m_volume = std::wcstod(text.GetString(), nullptr);
    // wcstod also reads words such as "inf" and "nan", hence the check for a finite number. At 4
    // decimals 0.00001 counts as zero. In these cases the product keeps its former quick lots.
    if (!std::isfinite(m_volume) || CompareDecimal(4, m_volume, 0.0) != 1 || m_quote.codeId == 0)
        return;
    if (const TradeProductPtr product = ProductOf(m_quote.codeId))
        product->quickTradeLots = m_volume;
}

// Handles both single and double clicks. The code must be open for trading, the id must belong to
// one of the two buttons and the cursor must be outside the spread box; then DecideTradeClick
// matches the trade mode with the kind of click.
void CTradeCell::OnTradeButton(int id, bool doubleClick)
{
    if (!CanOpenCode(m_quote.code))
        return;
    const int direction = DirectionOfButton(id);
    if (direction < 0)
        return;
    const CPoint cursor = m_cursorReader != nullptr ? m_cursorReader(m_host) : ReadCursorInHost(m_host);
    if (InSpreadBox(cursor))
        return;
    // Actions given to the tile take precedence; without them the orders go to the trading
    // session.
    ITileTradeActions& actions = m_actions != nullptr ? *m_actions : DefaultTileActions();
    switch (DecideTradeClick(m_tradeMode, doubleClick)) {
    case TradeClickAction::OpenOrderWindow:
        actions.OpenOrderWindow(m_quote.codeId, direction);
        break;
    case TradeClickAction::QuickOrder:
        // A quick order goes out at once, with the volume last taken from the box.
        actions.QuickOrder(m_quote.codeId, direction, m_volume);
        break;
    case TradeClickAction::None:
        break;
    }
}

// Draws a price in three pieces on one line: small digits, big digits, and a small tail. Widths
// are measured first, so the whole group can be centred before any piece is drawn.
void CTradeCell::PaintBigPrice(CDC& dc, const CRect& area, double price, COLORREF colour) const
{
    // The digits may stand out of their area, up and down and to either side: the band across
    // the tile they can reach.
    const CRect reach(0, area.top - kBigPriceOverhang, m_width, area.bottom + kBigPriceOverhang);
    if (!pxr9::gui::IsRectVisible(dc, reach))
        return;
    BigDigits parts;
    if (price < 0.000001)
        parts = {L"-", L"--", L"-"};
    else
        parts = SplitBigDigits(FormatTilePrice(price, m_digits), m_pipsRatio);
    CTradeDraw* draw = CTradeDraw::GetInstance();
    CFont* previous = dc.SelectObject(draw->PriceSmallFont());
    const CSize prefix = dc.GetTextExtent(parts.prefix);
    const CSize tail = dc.GetTextExtent(parts.tail);
    // The big digits are measured in one font and drawn in another, so the spacing follows the
    // measuring font.
    dc.SelectObject(draw->PriceMeasureFont());
    const CSize big = dc.GetTextExtent(parts.big);
    const int total = prefix.cx + big.cx + tail.cx + 2;
    int x0 = area.left + area.Width() / 2 - total / 2;
    // Keeps 17 pixels free for the tail. In an area 0 to 100 with widths 30, 40 and 4, centring
    // gives x0 = 12; 12 + 72 + 17 = 101 passes the edge, so x0 becomes (100 - 72 - 17) / 2 = 5.
    if (const int room = area.Width() - (prefix.cx + big.cx + 2) - 17;
        x0 + prefix.cx + big.cx + 2 + 17 > area.right && room > 0)
        x0 = area.left + room / 2;
    const int smallHeight = tail.cx != 0 ? tail.cy : prefix.cy;
    // With big digits 30 high and small ones 12, h is max(30, 28) = 30. In an area from 40 to 60
    // the box then runs from 35 to 65, which is why the visibility test above allows an overhang.
    const int h = std::max(big.cy, smallHeight + 16);
    const int c = area.top + area.Height() / 2;
    CRect box(x0, c - h / 2, x0 + total, c + h / 2);
    dc.SetTextColor(colour);
    constexpr UINT kFormat = DT_SINGLELINE | DT_BOTTOM | DT_LEFT;
    dc.SelectObject(draw->PriceSmallFont());
    CRect prefixBox = box;
    dc.DrawText(parts.prefix, &prefixBox, kFormat);
    CRect tailBox = box;
    tailBox.left = x0 + prefix.cx + big.cx + 2;
    dc.DrawText(parts.tail, &tailBox, kFormat);
    dc.SelectObject(draw->PriceBigFont());
    CRect bigBox = box;
    bigBox.left = x0 + prefix.cx + 3;
    bigBox.top += 1;
    // All pieces are aligned to the bottom of their boxes, so this sets the big digits 4 pixels
    // lower than the small ones.
    bigBox.bottom += 4;
    dc.DrawText(parts.big, &bigBox, kFormat);
    dc.SelectObject(previous);
}

CRect CTradeCell::LastLabelBox() const
{
    // The label ends exactly where the value begins, so a longer translation is drawn against that
    // limit.
    return {m_rects.lastPrice.left + kLabelIndent, m_rects.lastPrice.top, LastValueBox().left,
            m_rects.lastPrice.bottom};
}

CRect CTradeCell::LastValueBox() const
{
    CRect value = m_rects.lastPrice;
    value.left += kLastValueOffset;
    return value;
}

CRect CTradeCell::LowLabelBox() const
{
    const CRect value = LowValueBox();
    return {m_rects.low.left + kLabelIndent, value.top, value.left, value.bottom};
}

CRect CTradeCell::LowValueBox() const
{
    // The low and high rows reach two pixels below their rectangles.
    return {m_rects.low.left + kLowValueOffset, m_rects.low.top, m_rects.low.right, m_rects.low.bottom + 2};
}

// The high row mirrors the low one: its label starts at the very left and its value ends
// kLabelIndent before the right. A row from 100 to 180 has its label in 100 to 128 and its value
// in 128 to 172.
CRect CTradeCell::HighLabelBox() const
{
    const CRect value = HighValueBox();
    return {m_rects.high.left, value.top, value.left, value.bottom};
}

CRect CTradeCell::HighValueBox() const
{
    return {m_rects.high.left + kHighValueOffset, m_rects.high.top, m_rects.high.right - kLabelIndent,
            m_rects.high.bottom + 2};
}

// Lists the captions with the same fonts and boxes as OnPaint uses. The two have to change
// together, or the list no longer tells what is on the screen.
std::vector<pxr9::gui::PaintedCaption> CTradeCell::GetPaintedTexts() const
{
    CFont* label = CTradeDraw::GetInstance()->LabelFont();
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    std::vector<pxr9::gui::PaintedCaption> texts{{LoadLangText(kLastText), label, LastLabelBox(), kFormat},
                                                 {LoadLangText(kSellText), label, m_rects.sellLabel, kFormat},
                                                 {LoadLangText(kBuyText), label, m_rects.buyLabel, kFormat},
                                                 {LoadLangText(kLowText), label, LowLabelBox(), kFormat},
                                                 {LoadLangText(kHighText), label, HighLabelBox(), kFormat}};
    if (m_tradeMode != 0)
        texts.push_back({LoadLangText(kVolumeText), label, m_rects.volumeLabel, kFormat});
    return texts;
}

void CTradeCell::OnPaint(CDC* pDC)
{
    // The tile paints straight into the host's picture, kept inside its own rectangle; a part
    // outside the area being repainted is neither measured nor drawn.
    const CRect whole(0, 0, m_width, m_height);
    CDC& dc = *pDC;
    // Saves the clip, font and colours of the host's DC; RestoreDC at the end gives them back, so
    // the next thing painted there is not affected.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&whole);
    const TileColours& colours = TileColoursOf(IsLight());
    const bool risesGreen = RisesGreen();
    const bool closed = m_closed;
    CTradeDraw* draw = CTradeDraw::GetInstance();
    CFont* label = draw->LabelFont();

    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(&whole, colours.tileBackground);
    dc.FillSolidRect(&m_rects.title, colours.titleBackground);

    // Title: the product's icon and its name.
    if (auto* icon = dynamic_cast<CBitmap*>(
            CPublicDraw::GetInstance()->GetSkinObject(m_tradable ? kTitleIconTradable : kTitleIconClosed));
        icon != nullptr && icon->GetSafeHandle() != nullptr && pxr9::gui::IsRectVisible(dc, m_rects.title)) {
        const CSize size = icon->GetSize();
        CDC source;
        source.CreateCompatibleDC(&dc);
        CBitmap* previous = source.SelectObject(icon);
        // Pixels of RGB(255, 0, 255) in the icon are left out and let the title's background show
        // through.
        dc.TransparentBlt(m_rects.title.left + 8, m_rects.title.top + m_rects.title.Height() / 2 - 5, size.cx, size.cy,
                          &source, 0, 0, size.cx, size.cy, RGB(255, 0, 255));
        source.SelectObject(previous);
    }
    CRect nameArea = m_rects.title;
    nameArea.left += 8;
    // With a volume caption in the title, the name ends before it and is cut with an ellipsis.
    if (m_tradeMode != 0)
        nameArea.right = m_rects.volumeLabel.left;
    DrawLeft(dc, m_quote.name, nameArea, label, closed || IsTradeCode(m_quote.codeId) ? kMutedText : colours.name,
             DT_END_ELLIPSIS);

    // Last price and quote time.
    DrawLeft(dc, LoadLangText(kLastText), LastLabelBox(), label, kMutedText);
    const CRect lastValue = LastValueBox();
    const COLORREF lastColour = m_lastDirection == 0 ? colours.flatValue : LastPriceColour(m_lastDirection);
    DrawLeft(dc, m_quote.last < 0.000001 ? CString(L"---") : FormatTilePrice(m_quote.last, m_digits), lastValue,
             draw->ValueFont(), lastColour);
    CString time = L"---";
    // The time is split up only when its area is being repainted; otherwise the placeholder stays
    // in the string, and DrawLeft skips it.
    if (IsKnownQuoteTime(m_quote.time) && pxr9::gui::IsRectVisible(dc, m_rects.time)) {
        TimeParts parts;
        SplitLocalTime(m_quote.time, parts);
        time.Format(L"%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
    }
    CRect timeArea = m_rects.time;
    timeArea.right -= 8;
    DrawLeft(dc, time, timeArea, label, colours.time, DT_RIGHT);

    if (m_tradeMode != 0) {
        DrawLeft(dc, LoadLangText(kVolumeText), m_rects.volumeLabel, label, kMutedText);
        // Set at every paint, so the real window follows a change of theme along with the painted
        // tile.
        if (m_volumeBox.GetSafeHwnd() != nullptr)
            m_volumeBox.SetColors(colours.tileBackground, colours.name, colours.frame);
    }

    // The trade buttons, each at its own origin.
    for (CVirtualSkinButton* button : {&m_buy, &m_sell}) {
        CRect extent = button->PaintExtent();
        extent.OffsetRect(button->GetRect().TopLeft());
        if (!pxr9::gui::IsRectVisible(dc, extent))
            continue;
        const CPoint origin = dc.GetViewportOrg();
        // A button paints from (0, 0), so the origin is moved to its corner and put back
        // afterwards: a tile at (300, 100) with a button at (10, 60) paints it from (310, 160).
        dc.SetViewportOrg(origin.x + button->GetRect().left, origin.y + button->GetRect().top);
        button->OnPaint(&dc);
        dc.SetViewportOrg(origin);
    }

    // On the light faces an unchanged price is dark and the label grey; the colours of a change
    // stay those of the convention.
    const bool light = IsLight();
    // Runs after the buttons have been painted, because label and price lie on top of their faces.
    const auto paintSide = [&](TileSide side, const CRect& labelArea, const CRect& priceArea, UINT text, double price) {
        const int direction = GetDirection(side);
        const bool flatOnLight = light && direction == 0;
        DrawLeft(dc, LoadLangText(text), labelArea, label,
                 flatOnLight ? kMutedText : LabelColour(direction, risesGreen));
        PaintBigPrice(dc, priceArea, price, flatOnLight ? colours.flatValue : PriceColour(direction, risesGreen));
    };
    paintSide(TileSide::Sell, m_rects.sellLabel, m_rects.sellPrice, kSellText, m_quote.sell);
    paintSide(TileSide::Buy, m_rects.buyLabel, m_rects.buyPrice, kBuyText, m_quote.buy);

    // Low and high against the previous close.
    const auto valueColour = [&](double value) {
        // Compared at the tile's digits, so a low that looks equal to the previous close also has
        // the colour of an unchanged price.
        const int direction = CompareDecimal(m_digits, value, m_quote.previousClose);
        return direction == 0 ? colours.flatValue : PriceColour(direction, risesGreen);
    };
    DrawLeft(dc, LoadLangText(kLowText), LowLabelBox(), label, kMutedText);
    DrawLeft(dc, m_quote.low < 0.000001 ? CString(L"---") : FormatTilePrice(m_quote.low, m_digits), LowValueBox(),
             draw->ValueFont(), valueColour(m_quote.low));
    DrawLeft(dc, m_quote.high < 0.000001 ? CString(L"---") : FormatTilePrice(m_quote.high, m_digits), HighValueBox(),
             draw->ValueFont(), valueColour(m_quote.high));
    DrawLeft(dc, LoadLangText(kHighText), HighLabelBox(), label, kMutedText);

    // Drawn after the buttons, as its box can lie over them.
    if (pxr9::gui::IsRectVisible(dc, m_rects.spread)) {
        CString spread;
        spread.Format(L"%.1f", m_quote.spread);
        CRect spreadArea = m_rects.spread;
        CFont* previous = dc.SelectObject(label);
        dc.SetTextColor(kMutedText);
        dc.DrawText(spread, &spreadArea, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        dc.SelectObject(previous);
    }

    // The frame comes last, so that no fill or button covers it.
    CBrush frame(m_selected ? colours.selectedFrame : colours.frame);
    dc.FrameRect(&whole, &frame);
    dc.RestoreDC(saved);
}
