/*
 * Runs the input side of a close ticket: it loads a position row, derives lot and slippage limits
 * from its product, keeps the expected profit current, and turns mouse, key and button input into
 * edits or a submission. LoadPositions copies the row first, because the product lookup, limits,
 * caption and profit are all worked out from that copy. The TradeRequestWait in m_wait is the
 * shared state that decides which controls show, whether quotes are applied and whether a new load
 * is accepted. Quotes arrive through RefreshPositions and are cached under the translated product
 * name even when another product is loaded. Submission, cancelling, time-outs and page drawing are
 * reached through methods such as OnSubmit and OnAnswerTimeout.
 */
#include "orders/DlgPingCang.h"

#include "orders/PositionRowProduct.h"
#include "orders/CloseBandFile.h"
#include "orders/TradeDialogColours.h"
#include "orders/TradeDialogSession.h"

#include "foundation/ColorManager.h"
#include "foundation/DataBase.h"
#include "foundation/TextConvert.h"
#include "marketdata/ProfitMath.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/ProfitView.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/PngImage.h"
#include "ui/TradeSkin.h"

#include <cmath>

using pxr9::orders::SubmitState;
using pxr9::trading::session::LangText;

namespace {

// Layout figures passed to Body are relative to the area under the caption, so a field given as 83
// to 103 lands at client y 103 to 123.
constexpr int kBodyTop = 20; // below the skinned caption band
constexpr UINT kCaptionText = 8440;
constexpr UINT kWindowText = 8280;
constexpr UINT kSubmitText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kProgressText = 13828;
constexpr UINT kSellText = 8998;
constexpr UINT kBuyText = 9002;
constexpr UINT kUnknownProductText = 26920;
// Tested against the row's dir; any other value is treated as a sell position.
constexpr std::uint8_t kBuyDirection = 1;
// This and the next value are compared with wParam of WM_DATA_NOTIFY in WindowProc.
constexpr std::uint32_t kSymbolUpdate = 0x98;
constexpr std::uint32_t kHabitChanged = 0xB5;

CRect Body(int left, int top, int right, int bottom)
{
    return CRect(left, top + kBodyTop, right, bottom + kBodyTop);
}

void CreateDialogFont(CFont& font)
{
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

} // namespace

// The template is built in memory as a bare popup. Images and fonts are loaded here because
// OnInitDialog hands raw pointers to them to the controls; as members they stay at the same
// address for the dialog's lifetime.
CDlgPingCang::CDlgPingCang(pxr9::orders::ITradeDialogSession& session)
    : IBaseSkinDialog(kTemplateId), m_session(session)
{
    DialogTemplate layout;
    layout.size = CSize(kWidth, kHeight);
    layout.style = WS_POPUP;
    SetDialogTemplate(layout);
    LoadPngResource(503, m_pngResultOk);
    LoadPngResource(501, m_pngResultFail);
    LoadPngResource(499, m_pngTimeout);
    // The order matters: index i here becomes slot i of each radio button's m_pImages.
    const UINT radioImages[] = {463, 464, 461, 462};
    for (int i = 0; i < 4; ++i)
        LoadPngResource(radioImages[i], m_radioImages[i]);
    CreateDialogFont(m_font1);
    CreateDialogFont(m_font2);
}

CDlgPingCang::~CDlgPingCang() = default;

BOOL CDlgPingCang::CreateHidden(CWnd* parent)
{
    return Create(kTemplateId, parent);
}

// Undoes the AddWnd call of OnInitDialog while m_hWnd still names this window, so that the store
// does not keep a dead handle.
void CDlgPingCang::OnDestroy()
{
    CTradeData::RemoveWndIfAlive(m_hWnd);
    IBaseSkinDialog::OnDestroy();
}

// Controls are created with empty rectangles and get their real places from PlaceControls once the
// window has its final size. ApplyTheme comes after creation so that each control receives its
// colours and images, and registration with the store comes last, when a notification would find a
// complete dialog.
BOOL CDlgPingCang::OnInitDialog()
{
    IBaseSkinDialog::OnInitDialog();
    const CRect none(0, 0, 0, 0);
    m_btnSubmit.Create(LangText(kSubmitText), none, this, kSubmitId, kSubmitMessage);
    m_btnProgress.Create(LangText(kProgressText), none, this, kProgressId, kProgressMessage);
    m_btnCancel.Create(LangText(kCancelText), none, this, kCancelId, kCancelMessage);
    for (CPngButtonEx* button : {&m_btnSubmit, &m_btnProgress, &m_btnCancel}) {
        button->m_crText = RGB(255, 255, 255);
        button->m_pFont = &m_font1;
    }
    m_radioSell.Create(LangText(kSellText), none, this, kSellRadioId, 0);
    m_radioBuy.Create(LangText(kBuyText), none, this, kBuyRadioId, 0);
    for (CMySkinRadioButton* radio : {&m_radioSell, &m_radioBuy}) {
        for (int i = 0; i < 4; ++i)
            radio->m_pImages[i] = m_radioImages[i].get();
        radio->m_bImageLeft = TRUE;
        radio->m_pFont = &m_font2;
        // The radios merely display the side of the closing trade, which follows from the
        // position, so the user cannot change them.
        radio->SetInactive(TRUE);
        radio->EnableWindow(FALSE);
    }
    m_editLots.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, none, this, kLotsEditId);
    m_editSlippage.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, none, this, kSlippageEditId);
    m_editLots.SetDecimals(2);
    m_editSlippage.SetDecimals(0);
    m_editSlippage.SetRange(0, m_slippageLimits.field);
    SetWindowText(LangText(kWindowText));
    ApplyTheme();
    // The size change may itself send WM_SIZE; PlaceControls is still called explicitly below so
    // the layout does not depend on that message.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    PlaceControls();
    ApplyVisibility();
    CenterWindow();
    CTradeData::GetInstance()->AddWnd(m_hWnd);
    return TRUE;
}

void CDlgPingCang::OnSize(UINT nType, int cx, int cy)
{
    IBaseSkinDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the base class is still initialising, before the child windows
    // exist.
    if (m_btnSubmit.GetSafeHwnd() != nullptr)
        PlaceControls();
}

// Buttons hang from the bottom centre, the other controls have fixed places. For a client 412 by
// 268, submit covers x 66 to 196 and cancel 216 to 346, both from y 220. The progress button lies
// across the gap between them, which works because ApplyVisibility never shows it together with
// those two.
void CDlgPingCang::PlaceControls()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    m_btnProgress.MoveWindow(w / 2 - 60, h - 43, 130, 28);
    m_btnSubmit.MoveWindow(w / 2 - 140, h - 48, 130, 28);
    m_btnCancel.MoveWindow(w / 2 + 10, h - 48, 130, 28);
    m_radioSell.MoveWindow(Body(98, 46, 148, 72));
    m_radioBuy.MoveWindow(Body(232, 46, 282, 72));
    m_editLots.MoveWindow(Body(97, 83, 177, 103));
    m_editSlippage.MoveWindow(Body(97, 113, 177, 133));
}

// Each point must stay inside the rectangle HitTest uses for the same area. For kLotsUp it is
// (183, 108), within x 177 to 189 and y 103 to 113. Any other value yields the corner point, (382,
// 248), which HitTest finds at the default client size.
CPoint CDlgPingCang::HotAreaPoint(int area)
{
    switch (area) {
    case kLotsUp:
        return CPoint(183, 88 + kBodyTop);
    case kLotsDown:
        return CPoint(183, 98 + kBodyTop);
    case kSlippageUp:
        return CPoint(183, 118 + kBodyTop);
    case kSlippageDown:
        return CPoint(183, 128 + kBodyTop);
    default:
        return CPoint(kWidth - 30, kHeight - 20);
    }
}

// Returns the hot area under a client point, or -1. The arrow rectangles touch without
// overlapping, since PtInRect leaves out the right and bottom edges: client y 112 is kLotsUp and y
// 113 is kLotsDown.
int CDlgPingCang::HitTest(CPoint point) const
{
    const struct
    {
        int area;
        CRect rect;
    } areas[] = {{kLotsUp, Body(177, 83, 189, 93)},
                 {kLotsDown, Body(177, 93, 189, 103)},
                 {kSlippageUp, Body(177, 113, 189, 123)},
                 {kSlippageDown, Body(177, 123, 189, 133)}};
    for (const auto& [area, rect] : areas)
        if (rect.PtInRect(point))
            return area;
    CRect client;
    GetClientRect(&client);
    const CRect corner(client.right - 60, client.bottom - 30, client.right - 10, client.bottom - 10);
    // The corner reacts only outside editing, so a click there cannot close a ticket still being
    // filled in.
    if (!m_wait.IsEditing() && corner.PtInRect(point))
        return kHotCorner;
    return -1;
}

// Derives the visibility and enabling of the controls from m_wait alone, so it has to run after a
// state change. The submit and cancel pair and the progress button exclude each other; the
// progress button can be clicked only after a time-out, and while waiting it is just a display.
void CDlgPingCang::ApplyVisibility()
{
    const bool editing = m_wait.IsEditing();
    const bool waiting = m_wait.IsWaiting();
    const bool result = m_wait.IsResultShown();
    const bool timedOut = m_wait.IsTimedOut();
    m_btnSubmit.ShowWindow(!waiting && !timedOut ? SW_SHOW : SW_HIDE);
    m_btnCancel.ShowWindow(!waiting && !timedOut ? SW_SHOW : SW_HIDE);
    m_btnProgress.ShowWindow(waiting || timedOut ? SW_SHOW : SW_HIDE);
    m_btnProgress.EnableWindow(timedOut ? TRUE : FALSE);
    m_btnSubmit.EnableWindow(TRUE);
    for (CWnd* radio : {static_cast<CWnd*>(&m_radioSell), static_cast<CWnd*>(&m_radioBuy)})
        radio->ShowWindow(result ? SW_HIDE : SW_SHOW);
    m_editLots.ShowWindow(result ? SW_HIDE : SW_SHOW);
    m_editSlippage.ShowWindow(result ? SW_HIDE : SW_SHOW);
    // While a request is out the fields stay visible but locked, so they keep showing what was
    // typed.
    m_editLots.EnableWindow(editing ? TRUE : FALSE);
    m_editSlippage.EnableWindow(editing ? TRUE : FALSE);
}

// Pushes the theme's colours into the controls, which hold their own copies and would otherwise
// keep the old ones. The handle checks allow a call before the windows have been created.
void CDlgPingCang::ApplyTheme()
{
    const bool light = CColorManager::GetInstance()->IsLightTheme();
    const pxr9::orders::TradeDialogColours& colours = pxr9::orders::CurrentTradeDialogColours();
    for (CMySkinRadioButton* radio : {&m_radioSell, &m_radioBuy}) {
        radio->m_crBk = colours.background;
        radio->m_crText = colours.text;
        radio->m_crTextChecked = colours.text;
        radio->m_crTextDisabled = colours.text;
        if (radio->GetSafeHwnd() != nullptr)
            radio->Invalidate(FALSE);
    }
    const COLORREF text = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const COLORREF other = light ? RGB(255, 255, 255) : RGB(0, 0, 0);
    m_btnSubmit.SetImageResource(light ? 640 : 645, 3);
    m_btnProgress.SetImageResource(light ? 640 : 645, 3);
    m_btnCancel.SetImageResource(light ? 641 : 644, 3);
    for (CPngButtonEx* button : {&m_btnSubmit, &m_btnProgress, &m_btnCancel}) {
        button->m_crText = text;
        button->m_crTextDisabled = text;
        button->m_crBk = colours.background;
        button->m_crPressedBk = other;
        if (button->GetSafeHwnd() != nullptr)
            button->Invalidate(FALSE);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

// The caption is rebuilt through CaptionText rather than SetCaption, because SetCaption would also
// rewrite the slippage field and lose what was typed.
void CDlgPingCang::ReloadTexts()
{
    SetState(m_wait.State());
    m_radioSell.SetWindowText(LangText(kSellText));
    m_radioBuy.SetWindowText(LangText(kBuyText));
    SetWindowText(CaptionText());
    Invalidate(FALSE);
}

void CDlgPingCang::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // The subscription is started by Follow in TakeProductParams, not by showing the window, so a
    // hidden dialog gets it back with the next load.
    if (!bShow)
        m_quotes.Release();
    IBaseSkinDialog::OnShowWindow(bShow, nStatus);
}

void CDlgPingCang::ShowDialog()
{
    // A dialog that is already visible stays where the user moved it.
    if (!IsWindowVisible())
        CenterWindow();
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// --- Loading ---------------------------------------------------------------------------------------

std::string CDlgPingCang::ProductKey() const
{
    return CTradeData::GetInstance()->TranslateName(m_position.code.Get());
}

// Fills the dialog from one row. The order is binding: the row is copied before TakeProductParams
// looks up its product, the limits are set before the texts they apply to, m_wait enters editing
// before SetCaption, which otherwise stops after the caption, and the lots are written before the
// profit is computed from them. A null row or a pending request leaves the loaded position as it
// was.
void CDlgPingCang::LoadPositions(const PXR9_CHICANG_INDENT* row, int, int forbidImmediate, double price)
{
    m_nSymbolId = 0;
    if (m_wait.IsWaiting() || row == nullptr)
        return;
    CTradeData* store = CTradeData::GetInstance();
    pxr9::orders::PositionRowProduct product = pxr9::orders::HoldPositionRowProduct(*row);
    // Tested before anything is copied, so an unknown product leaves the earlier position in
    // place.
    if (product.product == nullptr) {
        m_session.ShowMessage(LangText(kUnknownProductText), 0);
        return;
    }
    m_position = *row;
    // The row's own product pointer is replaced by the one that m_heldProduct keeps alive; the two
    // must change together.
    m_position.product = product.product;
    m_heldProduct = std::move(product.held);
    // Records of the previous close must not be taken for answers about this position.
    m_pendingOrder.reset();
    m_pendingPos.reset();
    m_bRecordPending = false;
    TakeProductParams();
    const std::string key = ProductKey();
    if (const auto quote = m_latestQuotes.find(key); quote != m_latestQuotes.end()) {
        m_quote = quote->second;
    } else {
        m_quote = QuoteRecord{};
        m_quote.symbolName = AnsiToCString(key);
        // Without a cached quote the caller's price fills just the side the close trades at: a buy
        // position is closed by selling, so the price goes to sell, otherwise to buy.
        if (m_position.dir == kBuyDirection)
            m_quote.sell = price;
        else
            m_quote.buy = price;
    }
    m_dPositionLots = m_position.lots;
    // The upper bound is set before the text below, which starts at the full position size. For
    // 1.5 lots the field reads 1.50 and may be reduced for a partial close.
    m_editLots.SetRange(0, m_dPositionLots);
    m_bPriceMoved = false;
    // The checked radio is the closing side, the opposite of the position's: a buy position checks
    // Sell.
    m_radioSell.SetCheck(m_position.dir == kBuyDirection);
    m_radioBuy.SetCheck(m_position.dir != kBuyDirection);
    CString lots;
    lots.Format(L"%.2f", m_dPositionLots);
    m_editLots.SetWindowText(lots);
    m_wait.Edit();
    SetState(SubmitState::kEditing);
    SetCaption();
    CalcCloseProfit();
    ApplyVisibility();
    Invalidate(FALSE);

    // Quick close submits at once with the full lots just entered. Without a close range the
    // slippage is forced to 0 first, overriding what SetCaption wrote.
    if (forbidImmediate == 0 && pxr9::orders::IsQuickCloseMode(store->m_tradeSettings.closeMode)) {
        if (!m_session.IsCloseRangeOn())
            m_editSlippage.SetWindowText(L"0");
        OnSubmit();
    }
}

// Tries the raw symbol first and then the translated name. The result is empty when neither is
// known, and callers must allow for that.
TradeProductPtr CDlgPingCang::FindProduct() const
{
    const CTradeData* store = CTradeData::GetInstance();
    TradeProductPtr product = store->GetProductBySymbolName(AnsiToCString(m_position.code.Get()));
    return product ? product : store->GetProductByName(ProductKey());
}

CString CDlgPingCang::ShowName() const
{
    const TradeProductPtr product = FindProduct();
    // Points into the product, which the local shared pointer keeps alive through the call below.
    const int* codeId = product ? &product->codeId : nullptr;
    return pxr9::trading::TradeShowNames(*CTradeData::GetInstance()).GetShowName(codeId, m_position.code.Get());
}

// Reads the product's lot, digit, slippage and pip figures into members. It runs on load and again
// when the store reports a symbol update, so it must not touch the typed lots or the position.
void CDlgPingCang::TakeProductParams()
{
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr product = FindProduct();
    if (product) {
        // The raw pointer and its owner are replaced together; m_position.product must not outlive
        // m_heldProduct.
        m_position.product = product.get();
        m_heldProduct = product;
    }
    // A product without symbol data has the dialog's starting lot figures, never those of the
    // position loaded before.
    const pxr9::orders::CloseLotRules starting;
    m_dMinLots = starting.minLots;
    m_dLotStep = starting.lotStep;
    m_nDigits = 2;
    if (product && product->symbol) {
        const PXR9_DATA_SYMBOL& symbol = *product->symbol;
        m_nSymbolId = static_cast<int>(symbol.id);
        m_nDigits = symbol.digits;
        // A minimum or step that is zero or negative keeps the starting figure set above.
        if (symbol.minvolume > 0)
            m_dMinLots = symbol.minvolume;
        if (symbol.volumestep > 0)
            m_dLotStep = symbol.volumestep;
        m_quotes.Follow(product->codeId);
    }
    m_slippageLimits = pxr9::orders::CloseSlippageLimitsOf(product ? product->symbol.get() : nullptr);
    m_editSlippage.SetRange(0, m_slippageLimits.field);
    const pxr9::trading::SymbolQueries queries(*store);
    m_dPipSize = queries.GetPipSizeByName(ProductKey());
}

CString CDlgPingCang::CaptionText() const
{
    if (m_position.id.Get().empty())
        return LangText(kWindowText);
    CString caption;
    caption.Format(L"%s #%s", LangText(kCaptionText).GetString(), CString(m_position.id.Get().c_str()).GetString());
    return caption;
}

// A different symbol or position id resets the slippage to the general start, while reloading the
// same position keeps the last value. The product's own start then replaces either one, and a
// saved band above 0 wins over both in the field: band 5 with m_dSlippage 30 shows 5, band 0 shows
// 30.
void CDlgPingCang::SetCaption()
{
    const CString id(m_position.id.Get().c_str());
    SetWindowText(CaptionText());
    if (!m_wait.IsEditing())
        return;
    const CString code = AnsiToCString(m_position.code.Get());
    if (code != m_strLastSymbol || id != m_strLastId) {
        m_dSlippage = pxr9::orders::CloseSlippageLimits{}.start;
        m_strLastSymbol = code;
        m_strLastId = id;
    }
    // A product with symbol data starts from its own largest slippage.
    if (m_slippageLimits.fromProduct)
        m_dSlippage = m_slippageLimits.start;
    const int band = pxr9::orders::ReadCloseBand(AnsiToCString(ProductKey()));
    CString slippage;
    slippage.Format(L"%d", band > 0 ? band : static_cast<int>(m_dSlippage));
    m_editSlippage.SetWindowText(slippage);
    // Read back from the field so that m_dSlippage matches what the control holds, including when
    // a band was shown.
    m_dSlippage = m_editSlippage.GetValue();
}

// --- Quotes ----------------------------------------------------------------------------------------

bool CDlgPingCang::ShowsProduct(const std::string& productName) const
{
    return ShowsTradeName(CTradeData::GetInstance()->TranslateName(productName)) || ConvertsThrough(productName);
}

// Takes the product name untranslated, unlike ShowsTradeName. A hidden dialog answers false, as
// its profit is not on view.
bool CDlgPingCang::ConvertsThrough(const std::string& productName) const
{
    return IsWindowVisible() && pxr9::orders::IsCrossQuoteOf(m_position.product, productName);
}

// Requires a position id, so before a load no quote is taken for the dialog's own.
bool CDlgPingCang::ShowsTradeName(const std::string& tradeName) const
{
    return !m_position.id.Get().empty() && tradeName == ProductKey();
}

// Caches the quote and, while editing, updates profit and trend. In the other states m_quote stays
// as it was, but the caches go on, so the next load starts from the newest quote. The latest map
// is written first and the previous map last, because UpdatePriceTrend needs the old quote still
// in m_prevQuotes; storing it earlier would make the change zero.
void CDlgPingCang::RefreshPositions(const QuoteRecord& quote, const CString& symbolName)
{
    const std::string symbol = CStringToAnsi(symbolName);
    const std::string name = CTradeData::GetInstance()->TranslateName(symbol);
    m_latestQuotes[name] = quote;
    if (ShowsTradeName(name) && m_wait.IsEditing()) {
        m_quote = quote;
        CalcCloseProfit();
        UpdatePriceTrend(name);
        Invalidate(FALSE);
    } else if (m_wait.IsEditing() && ConvertsThrough(symbol)) {
        // The profit converts into USD at the cross's new rate.
        CalcCloseProfit();
        Invalidate(FALSE);
    }
    m_prevQuotes[name] = quote;
}

void CDlgPingCang::UpdatePriceTrend(const std::string& key)
{
    const auto previous = m_prevQuotes.find(key);
    const auto latest = m_latestQuotes.find(key);
    m_bPriceMoved = false;
    if (previous == m_prevQuotes.end() || latest == m_latestQuotes.end())
        return;
    const double change = latest->second.last - previous->second.last;
    if (std::fabs(change) > 0.00001) {
        m_bPriceMoved = true;
        m_bPriceUp = change > 0;
    }
}

double CDlgPingCang::TypedLots() const
{
    CString text;
    m_editLots.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty())
        return std::nan("");
    wchar_t* end = nullptr;
    const double lots = std::wcstod(text.GetString(), &end);
    return end != nullptr && *end == L'\0' ? lots : std::nan("");
}

pxr9::orders::CloseLotRules CDlgPingCang::LotRules() const
{
    // The initialiser order follows the fields of CloseLotRules: minimum, step, position size.
    return {m_dMinLots, m_dLotStep, m_dPositionLots};
}

// Works out the profit for the typed lots, so a partial close shows its own share. Unreadable lots
// give 0, and without a product the old figure stays. Prices come from the trade store through
// ProfitView; m_quote is not used here.
void CDlgPingCang::CalcCloseProfit()
{
    if (m_position.product == nullptr)
        return;
    const double lots = TypedLots();
    if (!std::isfinite(lots)) {
        m_dCloseProfit = 0;
        return;
    }
    const CTradeData& store = *CTradeData::GetInstance();
    const pxr9::trading::ProfitView view(store, m_position.product);
    m_dCloseProfit = CalcFloatingProfit(pxr9::trading::ClosingSide(pxr9::qkconnect::DirectionOf(m_position.dir)),
                                        view.Get(), m_position.openprice, lots);
}

// --- Messages --------------------------------------------------------------------------------------

LRESULT CDlgPingCang::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kSubmitMessage:
        return OnSubmit();
    case kCancelMessage:
        OnCloseButton();
        return 0;
    case kProgressMessage:
        OnProgressButton();
        return 0;
    case WM_DATA_NOTIFY:
        // Zero in m_nSymbolId means no symbol data, so a notification with a zero id must not
        // match it. Hidden dialogs skip the refresh too.
        if (IsWindowVisible() && lParam != 0 && lParam == m_nSymbolId) {
            if (wParam == kSymbolUpdate) {
                TakeProductParams();
                CalcCloseProfit();
            }
            if (wParam == kSymbolUpdate || wParam == kHabitChanged)
                Invalidate(FALSE);
        }
        return 0;
    default:
        return IBaseSkinDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDlgPingCang::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Typing and the step arrows both end here, so profit and slippage follow the field however it
    // was changed.
    if (HIWORD(wParam) == EN_CHANGE) {
        if (LOWORD(wParam) == kLotsEditId)
            CalcCloseProfit();
        else if (LOWORD(wParam) == kSlippageEditId)
            m_dSlippage = m_editSlippage.GetValue();
        if (m_wait.IsEditing())
            Invalidate(FALSE);
        return TRUE;
    }
    return IBaseSkinDialog::OnCommand(wParam, lParam);
}

// Takes Return and Escape before normal dialog key handling does. Return is swallowed even while
// waiting, so it cannot submit twice; unlike OnOK it also reaches OnSubmit from the result pages.
// Up and Down step the focused field while editing and otherwise pass on to the base class.
BOOL CDlgPingCang::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            if (!m_wait.IsWaiting())
                OnSubmit();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            OnCancel();
            return TRUE;
        }
        if ((pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) && m_wait.IsEditing()) {
            const bool up = pMsg->wParam == VK_UP;
            CWnd* focus = CWnd::GetFocus();
            if (focus == &m_editLots) {
                StepLots(up);
                return TRUE;
            }
            if (focus == &m_editSlippage) {
                StepSlippage(up);
                return TRUE;
            }
        }
    }
    return IBaseSkinDialog::PreTranslateMessage(pMsg);
}

void CDlgPingCang::OnOK()
{
    if (m_wait.IsEditing())
        OnSubmit();
}

void CDlgPingCang::OnMouseMove(UINT nFlags, CPoint point)
{
    IBaseSkinDialog::OnMouseMove(nFlags, point);
    // The caption's close item takes precedence over the areas painted by this dialog.
    if (m_nHotItem == kCloseItem) {
        m_nHotArea = -1;
        return;
    }
    const int area = HitTest(point);
    // Repainting on a change of area alone avoids a redraw for every mouse move.
    if (area != m_nHotArea) {
        m_nHotArea = area;
        Invalidate(FALSE);
    }
}

// Steps once at once and then every 300 ms while the button is held. The hot area is worked out
// afresh because a press can come without a preceding move.
void CDlgPingCang::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nHotArea = m_nHotItem == kCloseItem ? -1 : HitTest(point);
    m_bMouseHeld = true;
    SetTimer(kStepTimer, 300, nullptr);
    OnRepeatStep();
    IBaseSkinDialog::OnLButtonDown(nFlags, point);
}

void CDlgPingCang::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bMouseHeld = false;
    KillTimer(kStepTimer);
    if (m_wait.IsResultShown()) {
        const bool overCorner = HitTest(point) == kHotCorner;
        const bool overClose = m_bPressed && m_rcClose.PtInRect(point);
        // The corner closes either kind of result. The caption's close item is handled here just
        // for a time-out, where EndTimedOutResult has to run before OnCloseButton; otherwise the
        // base class deals with it.
        if (overCorner || (overClose && m_wait.IsTimedOut())) {
            // This path returns without the base handler, so the pressed flag is cleared here.
            m_bPressed = false;
            if (m_wait.IsTimedOut())
                EndTimedOutResult();
            OnCloseButton();
            return;
        }
    }
    IBaseSkinDialog::OnLButtonUp(nFlags, point);
}

BOOL CDlgPingCang::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_wait.IsEditing() && m_nHotArea == kHotCorner) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return IBaseSkinDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgPingCang::OnRepeatStep()
{
    // Also stops the stepping when the state leaves editing while the button is still down.
    if (!m_bMouseHeld || !m_wait.IsEditing())
        return;
    switch (m_nHotArea) {
    case kLotsUp:
    case kLotsDown:
        StepLots(m_nHotArea == kLotsUp);
        break;
    case kSlippageUp:
    case kSlippageDown:
        StepSlippage(m_nHotArea == kSlippageUp);
        break;
    default:
        break;
    }
}

void CDlgPingCang::StepLots(bool up)
{
    const double typed = TypedLots();
    // An empty or unreadable field steps as if it held 0.
    const double lots = std::isfinite(typed) ? typed : 0;
    const double stepped =
        up ? pxr9::orders::StepCloseLotsUp(LotRules(), lots) : pxr9::orders::StepCloseLotsDown(LotRules(), lots);
    // At a limit the step returns the same value, and the text is left as typed instead of being
    // reformatted.
    if (stepped == lots)
        return;
    CString text;
    text.Format(L"%.2f", stepped);
    m_editLots.SetWindowText(text);
}

// The control applies the range set by TakeProductParams, so no limit is computed here.
void CDlgPingCang::StepSlippage(bool up)
{
    if (up)
        m_editSlippage.AddValue(1);
    else
        m_editSlippage.MinusValue(1);
}

void CDlgPingCang::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kStepTimer:
        // Repeats the arrow under the mouse; OnLButtonUp ends this timer.
        OnRepeatStep();
        break;
    case kAnswerTimer:
        OnAnswerTimeout();
        break;
    case kProgressTimer:
        OnProgressTick();
        break;
    default:
        break;
    }
    IBaseSkinDialog::OnTimer(nIDEvent);
}
