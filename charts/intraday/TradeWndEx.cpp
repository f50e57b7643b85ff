/*
 * Runs a quick-trade panel for one symbol: live sell and buy buttons, lot and range inputs, lot
 * presets and a button that changes the trade mode. OnCreate builds the children and must come
 * before SetCode, which loads the symbol's limits and first quote. Later quotes pass through
 * FetchQuote to the buttons and a repaint. Clicks come back by button id and lead to an order
 * window or a market order, depending on the trade mode. That mode lives in the shared trade
 * settings, not in the panel, and is read again at each use.
 */
#include "charts/intraday/TradeWndEx.h"

#include "charts/intraday/LotSteps.h"
#include "charts/intraday/PriceMove.h"
#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TradeModes.h"
#include "foundation/OrderInfo.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/PriceText.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/DlgTradeMZSM.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <cwchar>

using pxr9::intraday::PriceButtonAction;

namespace {

constexpr UINT kLotButtonImage = 586;
constexpr UINT kLotButtonImageDark = 637;
constexpr UINT kTradeModeButtonImage = 585;
constexpr UINT kSpinUpBitmap = 690;
constexpr UINT kSpinDownBitmap = 689;
constexpr UINT kSellPrefixText = 13691;
constexpr UINT kBuyPrefixText = 13687;
constexpr UINT kRisingArrowBitmap = 683;
constexpr UINT kFallingArrowBitmap = 682;
// Added to either arrow id when the theme is 0, so 683 becomes 703 and 682 becomes 702.
constexpr UINT kDarkThemeArrowOffset = 20;
constexpr int kSideSell = 0;
constexpr int kSideBuy = 1;
constexpr int kRisingSlot = 176;
constexpr int kFallingSlot = 177;
constexpr int kFlatSlot = 178;
// Starting captions only; LoadLotSettings replaces them with the symbol's own presets. OnCreate
// reads them with at(), which throws if there are more buttons than texts.
constexpr std::array<const wchar_t*, 8> kLotTexts{L"0.05", L"0.1", L"0.5", L"1", L"2", L"5", L"10", L"20"};

void CreatePanelFont(CFont& font, int height, int weight)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, 136, 0, 0, 2, 0x20, L"宋体");
}

TradeProductPtr ProductOf(int codeId)
{
    return CTradeData::GetInstance()->GetProduct(IdToKey(codeId));
}

int& TradeMode()
{
    // Returned by reference so that the mode can be assigned through it. An assignment changes
    // only memory; SaveTradeSetting has to follow to store it.
    return CTradeData::GetInstance()->m_tradeSettings.tradeMode;
}

CString FormatRate(double rate)
{
    CString text;
    // The rate is taken as a percentage already and is not multiplied: 1.5 becomes "1.50%".
    text.Format(L"%.2f%%", rate);
    return text;
}

} // namespace

CTradeWndEx::CTradeWndEx()
{
    CreatePanelFont(m_titleFont, 25, FW_BOLD);
    CreatePanelFont(m_priceFont, 22, FW_BOLD);
    CreatePanelFont(m_labelFont, 12, FW_NORMAL);
    CreatePanelFont(m_editFont, 13, FW_NORMAL);
    CreatePanelFont(m_priceButtonFont, 16, FW_NORMAL);
    CreatePanelFont(m_tableFont, 12, FW_BOLD);
    LoadImages();
    m_spinUp.LoadBitmap(kSpinUpBitmap);
    m_spinDown.LoadBitmap(kSpinDownBitmap);
}

CTradeWndEx::~CTradeWndEx()
{
    // The windows are destroyed while the edit objects are still whole. The handle check covers a
    // panel whose OnCreate never ran.
    if (m_lotsEdit.GetSafeHwnd() != nullptr) {
        m_lotsEdit.DestroyWindow();
    }
    if (m_rangeEdit.GetSafeHwnd() != nullptr) {
        m_rangeEdit.DestroyWindow();
    }
}

void CTradeWndEx::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_nWidth = width;
    m_nHeight = height;
    pScreen->AddChild(&m_upperSeparator, this, TRUE, CRect(0, 0, width, 3));
    pScreen->AddChild(&m_lowerSeparator, this, TRUE, CRect(0, 3, width, 6));

    for (std::size_t i = 0; i < m_lotButtons.size(); ++i) {
        CPriceButtonEx& button = m_lotButtons[i];
        button.m_strText = kLotTexts.at(i);
        button.m_nId = kFirstLotButtonId + static_cast<int>(i);
        button.m_pHandler = this;
        button.LoadStateImage(kLotButtonImage, 3);
        button.m_pFontOverride = &m_labelFont;
        // Children start with an empty rectangle; RecalcLayout at the end of OnCreate gives them
        // their real places once all of them have been added.
        pScreen->AddChild(&button, this, FALSE, CRect());
    }

    for (auto [edit, id] : {std::pair{&m_lotsEdit, kLotsEditId}, std::pair{&m_rangeEdit, kRangeEditId}}) {
        edit->Create(WS_CHILD | WS_VISIBLE | ES_CENTER, CRect(), pScreen, id);
        edit->SetFont(&m_editFont);
        pScreen->AddChildWindow(this, edit, id, TRUE, CRect());
    }
    m_lotsEdit.SetDecimals(2);
    m_lotsEdit.SetWindowText(L"0.05");

    // The button's side is 0 for sell and 1 for buy, as in kSideSell and kSideBuy. The order calls
    // further down number the sides the other way round.
    for (auto [button, side] : {std::pair{&m_sellButton, 0}, std::pair{&m_buyButton, 1}}) {
        button->m_nId = side == 0 ? kSellButtonId : kBuyButtonId;
        button->m_pFontOverride = &m_priceButtonFont;
        button->m_nPriceDisplay = 1;
        button->m_nSide = side;
        button->m_pHandler = this;
        pScreen->AddChild(button, this, FALSE, CRect());
    }

    const int mode = TradeMode();
    const UINT caption = pxr9::intraday::TradeModeCaptionText(mode);
    const CString text = caption != 0 ? LoadLangText(caption) : CString();
    if (pxr9::intraday::TradeModeHasTip(mode)) {
        m_sellButton.m_strTipText = text;
        m_buyButton.m_strTipText = text;
    }
    m_tradeModeButton.m_nId = kTradeModeButtonId;
    m_tradeModeButton.m_pHandler = this;
    m_tradeModeButton.m_pFontOverride = &m_labelFont;
    m_tradeModeButton.LoadStateImage(kTradeModeButtonImage, 2);
    m_tradeModeButton.m_strText = text;
    pScreen->AddChild(&m_tradeModeButton, this, FALSE, CRect());
    RecalcLayout();
}

void CTradeWndEx::OnSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    RecalcLayout();
}

void CTradeWndEx::LoadImages()
{
    // An id's position in this list is its slot in m_arrowImages, so reordering the list changes
    // which image each slot holds.
    static constexpr std::array<UINT, 8> kArrowIds{588, 5644, 707, 709, 587, 5646, 708, 710};
    for (std::size_t i = 0; i < kArrowIds.size(); ++i) {
        LoadPngResource(kArrowIds[i], m_arrowImages[i]);
    }
}

void CTradeWndEx::RecalcLayout()
{
    if (m_pScreen == nullptr) {
        return;
    }
    m_layout = pxr9::intraday::LayOutTradeWndEx(m_nWidth, m_nHeight);
    const auto move = [this](CVirtualWnd* child, const CRect& rect) {
        m_pScreen->MoveChild(child, rect.left, rect.top, rect.right, rect.bottom);
    };
    move(&m_upperSeparator, m_layout.upperSeparator);
    move(&m_lowerSeparator, m_layout.lowerSeparator);
    move(&m_sellButton, m_layout.sellButton);
    move(&m_buyButton, m_layout.buyButton);
    move(&m_tradeModeButton, m_layout.tradeModeButton);
    for (CPriceButtonEx* button : {&m_sellButton, &m_buyButton, &m_tradeModeButton}) {
        m_pScreen->ShowChild(button, TRUE);
    }
    for (std::size_t i = 0; i < m_lotButtons.size(); ++i) {
        move(&m_lotButtons[i], m_layout.lotButtons[i]);
        // The layout has a rectangle for each preset button, but only the first
        // m_nVisibleLotButtons are shown: with 3 presets, buttons 0 to 2.
        m_pScreen->ShowChild(&m_lotButtons[i], static_cast<int>(i) < m_nVisibleLotButtons ? TRUE : FALSE);
    }
    const CRect& lots = m_layout.lotsEdit;
    const CRect& range = m_layout.rangeEdit;
    m_pScreen->MoveChildWindow(this, &m_lotsEdit, lots.left, lots.top, lots.right, lots.bottom);
    m_pScreen->MoveChildWindow(this, &m_rangeEdit, range.left, range.top, range.right, range.bottom);
}

void CTradeWndEx::SetCode(int codeId)
{
    Activate();
    m_nCodeId = codeId;
    m_bCodeSet = 1;
    // Set before UpdatePriceButtons runs below, because the button texts are formatted with this
    // number of digits.
    m_nDigits = pxr9::intraday::GetSymbolDigits(codeId);
    RefreshTradeMode();
    FetchQuote();
    // Has to come before LoadLotSettings, which uses the minimum volume, maximum volume and
    // maximum range set here.
    LoadSymbolParams();
    LoadLotSettings();
    UpdatePriceButtons();
    EnableOrderInputs();
    Repaint();
}

void CTradeWndEx::Activate()
{
    m_bActive = 1;
    // On the first SetCode there is no symbol yet, so only the active flag is set. When the panel
    // is activated again later, the quote is fetched anew at once.
    if (m_bCodeSet != 0) {
        FetchQuote();
        UpdatePriceButtons();
        Repaint();
    }
}

bool CTradeWndEx::FetchQuote()
{
    // The old prices must be copied before Refresh replaces them, since GetPriceArrowBitmap
    // compares the new quote with them to choose the arrow. An invalid quote leaves the earlier
    // pair as it was.
    if (m_quote.IsValid()) {
        m_fPreviousBuy = m_quote.Quote().fBuy;
        m_fPreviousSell = m_quote.Quote().fSell;
    }
    return m_quote.Refresh(m_nCodeId, m_bActive != 0, pxr9::intraday::PanelQuote::Request::None);
}

void CTradeWndEx::OnQuoteChanged(int codeId)
{
    // A code of -1 passes for whatever symbol the panel shows; other codes must match it.
    if (m_bCodeSet == 0 || (codeId != -1 && codeId != m_nCodeId)) {
        return;
    }
    FetchQuote();
    UpdatePriceButtons();
    Repaint();
}

void CTradeWndEx::LoadSymbolParams()
{
    CodeInfo code;
    const TradeProductPtr product = ProductOf(m_nCodeId);
    // Blank the rates when the dictionary entry, the product or its symbol is missing, so that the
    // last symbol's rates are not shown for this one.
    if (!CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code) || !product || !product->symbol) {
        m_strBuyRate.Empty();
        m_strSellRate.Empty();
        return;
    }
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    m_strBuyRate = FormatRate(symbol.buyinterest);
    m_strSellRate = FormatRate(symbol.sellinterest);
    m_dVolumeStep = symbol.volumestep;
    m_dMinVolume = symbol.minvolume;
    m_dMaxVolume = symbol.maxvolume;
    // A range of 0 counts as 1, the same rule OnSymbolUpdated applies.
    m_nMaxRange = symbol.range != 0 ? symbol.range : 1;
    // The large pips ratio wins whenever it is not zero; otherwise the plain one is used.
    const int pips = symbol.largepipsratio != 0 ? static_cast<int>(symbol.largepipsratio) : symbol.pipsratio;
    for (CPriceButtonEx* button : {&m_sellButton, &m_buyButton}) {
        button->m_nDigits = symbol.digits;
        button->m_nPipsRatio = pips;
        button->m_nTradeCode = IsTradeCode(m_nCodeId) ? 1 : 0;
    }
}

void CTradeWndEx::LoadLotSettings()
{
    const TradeProductPtr product = ProductOf(m_nCodeId);
    if (!product || !product->symbol) {
        return;
    }
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    int band = 0;
    double hands = 0;
    int pips = 0;
    GetOrderInfo(GetNameAfterSlash(product->name), band, hands, pips);
    const auto maxRange = static_cast<unsigned>(m_nMaxRange);
    unsigned range = 0;
    if (band != 0) {
        // With a maximum of 10, a stored band of 5 gives 5 and one of 30 gives 10. A negative band
        // turns into a huge unsigned number, so the maximum is taken then too. A band of 0 means
        // no stored value and starts at the maximum.
        range = std::min(static_cast<unsigned>(band), maxRange);
    } else {
        range = maxRange != 0 ? maxRange : 1;
    }
    // The stored lots never start below the symbol's minimum: 0 stored with a minimum of 0.05
    // gives 0.05.
    const double lots = std::max(hands, m_dMinVolume);

    CString text;
    text.Format(L"%.2f", lots);
    m_lotsEdit.SetDecimals(2);
    m_lotsEdit.SetRange(0, m_dMaxVolume);
    m_lotsEdit.SetWindowText(text);
    text.Format(L"%d", static_cast<int>(range));
    m_rangeEdit.SetDecimals(0);
    m_rangeEdit.SetRange(0, m_nMaxRange != 0 ? m_nMaxRange : 1);
    m_rangeEdit.SetWindowText(text);

    // Clearing first leaves the buttons beyond the new presets without text, and
    // OnPriceButtonClick ignores a button without text. The presets must not outnumber the
    // buttons, as the index below is not checked.
    ClearLotButtons();
    const std::vector<double> volumes = symbol.volumes.Get();
    const std::vector<CString> texts = pxr9::intraday::LotPresetTexts(volumes);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        m_lotButtons[i].m_strText = texts[i];
    }
    m_nVisibleLotButtons = static_cast<int>(texts.size());
    for (std::size_t i = 0; i < m_lotButtons.size(); ++i) {
        m_pScreen->ShowChild(&m_lotButtons[i], static_cast<int>(i) < m_nVisibleLotButtons ? TRUE : FALSE);
    }
}

void CTradeWndEx::ClearLotButtons()
{
    for (CPriceButtonEx& button : m_lotButtons) {
        button.m_strText.Empty();
    }
}

void CTradeWndEx::UpdatePriceButtons()
{
    if (!m_quote.IsValid()) {
        m_sellButton.m_strText.Empty();
        m_buyButton.m_strText.Empty();
    } else {
        const MarketInfo& quote = m_quote.Quote();
        // The temporary strings live until the whole Format call ends, so the pointers passed to
        // it stay valid.
        m_sellButton.m_strText.Format(L"%s%s", LoadLangText(kSellPrefixText).GetString(),
                                      FormatFloatPrice(m_nDigits, quote.fSell, false).GetString());
        m_buyButton.m_strText.Format(L"%s%s", LoadLangText(kBuyPrefixText).GetString(),
                                     FormatFloatPrice(m_nDigits, quote.fBuy, false).GetString());
        for (auto [button, side] : {std::pair{&m_sellButton, kSideSell}, std::pair{&m_buyButton, kSideBuy}}) {
            // An unchanged price returns 0 and loads nothing, so the button keeps the arrow of the
            // last real move.
            if (const UINT bitmap = GetPriceArrowBitmap(side); bitmap != 0) {
                button->LoadStateBitmap(bitmap);
            }
        }
    }
    m_sellButton.Repaint();
    m_buyButton.Repaint();
}

UINT CTradeWndEx::GetPriceArrowBitmap(int side) const
{
    const float current = side == kSideBuy ? m_quote.Quote().fBuy : m_quote.Quote().fSell;
    const float previous = side == kSideBuy ? m_fPreviousBuy : m_fPreviousSell;
    const pxr9::intraday::PriceMove move =
        pxr9::intraday::ComparePrice(current, previous, pxr9::intraday::CompareDigits(m_nCodeId));
    if (move == pxr9::intraday::PriceMove::Flat) {
        return 0;
    }
    const CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    const bool redRising = habits.IsRedRising();
    // The red-rising setting swaps the two arrows. A rise gives 683 when the setting is off and
    // 682 when it is on; a fall gives the opposite. Flat has already returned, so "not rising"
    // means falling here.
    const UINT bitmap =
        (move == pxr9::intraday::PriceMove::Rising) != redRising ? kRisingArrowBitmap : kFallingArrowBitmap;
    return bitmap + (habits.GetTheme() == 0 ? kDarkThemeArrowOffset : 0);
}

int CTradeWndEx::GetChangeColor(float value, float reference) const
{
    const pxr9::intraday::PriceMove move =
        pxr9::intraday::ComparePrice(value, reference, pxr9::intraday::CompareDigits(m_nCodeId));
    const bool redRising = CUserUsageHabit::GetInstance()->IsRedRising();
    // Swaps the two slots under the red-rising setting, as the arrows do: a rise is slot 176
    // normally and 177 with the setting on.
    switch (move) {
    case pxr9::intraday::PriceMove::Rising:
        return redRising ? kFallingSlot : kRisingSlot;
    case pxr9::intraday::PriceMove::Falling:
        return redRising ? kRisingSlot : kFallingSlot;
    case pxr9::intraday::PriceMove::Flat:
        break;
    }
    return kFlatSlot;
}

void CTradeWndEx::EnableOrderInputs()
{
    // In order-window mode the panel sends no orders itself, so its lots and range inputs are
    // locked. One handle check serves both edits because OnCreate creates them together.
    const bool enabled = TradeMode() != pxr9::intraday::kTradeModeOrderWindow;
    if (m_lotsEdit.GetSafeHwnd() != nullptr) {
        m_lotsEdit.EnableWindow(enabled ? TRUE : FALSE);
        m_rangeEdit.EnableWindow(enabled ? TRUE : FALSE);
    }
    for (CPriceButtonEx& button : m_lotButtons) {
        button.Enable(enabled);
    }
}

// EnableOrderInputs reads the stored mode and not this argument, so the new mode has to be stored
// before the call. Otherwise the captions and the inputs would follow different modes.
void CTradeWndEx::ApplyTradeMode(int mode)
{
    const UINT caption = pxr9::intraday::TradeModeCaptionText(mode);
    const CString text = caption != 0 ? LoadLangText(caption) : CString();
    m_tradeModeButton.m_strText = text;
    const CString tip = pxr9::intraday::TradeModeHasTip(mode) ? text : CString();
    m_sellButton.m_strTipText = tip;
    m_buyButton.m_strTipText = tip;
    m_tradeModeButton.Repaint();
    EnableOrderInputs();
    Repaint();
}

void CTradeWndEx::RefreshTradeMode()
{
    ApplyTradeMode(TradeMode());
}

void CTradeWndEx::RefreshTradeModeText()
{
    const int mode = TradeMode();
    // A mode other than 0 or 2 takes the one-click caption, so the text id passed to LoadLangText
    // is never 0.
    const UINT caption = mode == pxr9::intraday::kTradeModeOrderWindow || mode == pxr9::intraday::kTradeModeDoubleClick
                             ? pxr9::intraday::TradeModeCaptionText(mode)
                             : pxr9::intraday::TradeModeCaptionText(pxr9::intraday::kTradeModeOneClick);
    m_tradeModeButton.m_strText = LoadLangText(caption);
    m_tradeModeButton.Repaint();
}

void CTradeWndEx::ApplyLanguage()
{
    RefreshTradeModeText();
    UpdatePriceButtons(); // their side letters
    Repaint();
}

void CTradeWndEx::SwitchTradeMode()
{
    // Leaving one-click mode takes effect and is saved without a question. From the other modes a
    // declined confirmation changes nothing.
    if (pxr9::intraday::SwitchesOffAtOnce(TradeMode())) {
        TradeMode() = pxr9::intraday::kTradeModeOrderWindow;
        CTradeData::GetInstance()->SaveTradeSetting();
        ApplyTradeMode(TradeMode());
        return;
    }
    if (pxr9::trading::session::ConfirmFastTrading()) {
        CycleTradeMode();
    }
}

void CTradeWndEx::CycleTradeMode()
{
    TradeMode() = pxr9::intraday::NextTradeMode(TradeMode());
    CTradeData::GetInstance()->SaveTradeSetting();
    ApplyTradeMode(TradeMode());
}

void CTradeWndEx::OnPriceButtonClick(int buttonId)
{
    if (buttonId == kSellButtonId || buttonId == kBuyButtonId) {
        OnOrderButtonClick(buttonId == kBuyButtonId);
        return;
    }
    if (buttonId == kTradeModeButtonId) {
        SwitchTradeMode();
        return;
    }
    // Preset ids run on from kFirstLotButtonId, so the difference is the button's index. Ids
    // outside the array are dropped.
    const int index = buttonId - kFirstLotButtonId;
    if (index < 0 || index >= static_cast<int>(m_lotButtons.size())) {
        return;
    }
    const CPriceButtonEx& button = m_lotButtons.at(static_cast<std::size_t>(index));
    if (!button.IsEnabled() || button.m_strText.IsEmpty() || m_lotsEdit.GetSafeHwnd() == nullptr) {
        return;
    }
    CString text;
    // The caption is parsed and written again with two decimals, so a preset "0.5" appears in the
    // edit as "0.50".
    text.Format(L"%.2f", std::wcstod(button.m_strText.GetString(), nullptr));
    m_lotsEdit.SetWindowText(text);
}

void CTradeWndEx::OnPriceButtonDblClick(int buttonId)
{
    if (buttonId == kSellButtonId || buttonId == kBuyButtonId) {
        OnOrderButtonDblClick(buttonId == kBuyButtonId);
    }
}

void CTradeWndEx::OnOrderButtonClick(bool buy)
{
    // The mode is looked up at the moment of the click, so a change made elsewhere in the shared
    // settings counts at once.
    switch (pxr9::intraday::ActionOfClick(TradeMode())) {
    case PriceButtonAction::OpenOrderWindow:
        // Orders use 0 for buy and 1 for sell, the reverse of the buttons' m_nSide.
        // SendMarketOrder passes the side in the same way.
        OpenOrderWindow(m_nCodeId, buy ? 0 : 1, 0);
        break;
    case PriceButtonAction::MarketOrder:
        SendMarketOrder(buy);
        break;
    case PriceButtonAction::None:
        break;
    }
}

void CTradeWndEx::OnOrderButtonDblClick(bool buy)
{
    if (pxr9::intraday::ActionOfDoubleClick(TradeMode()) == PriceButtonAction::MarketOrder) {
        SendMarketOrder(buy);
    }
}

void CTradeWndEx::SendMarketOrder(bool buy)
{
    CString range;
    m_rangeEdit.GetWindowText(range);
    CString lots;
    m_lotsEdit.GetWindowText(lots);
    // A typed range beyond the symbol's maximum (or below 0) goes out as that bound, not wrapped
    // into 16 bits.
    const long typed = std::wcstol(range.GetString(), nullptr, 10);
    // Empty or non-numeric text parses as 0. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const auto slippage = static_cast<std::uint16_t>(std::clamp<long>(typed, 0, std::max(m_nMaxRange, 0)));
    static_cast<void>(QuickMarketOrder(m_nCodeId, buy ? 0 : 1, slippage, std::wcstod(lots.GetString(), nullptr)));
}

void CTradeWndEx::OnLButtonDown(int x, int y)
{
    const CPoint point(x, y);
    // The spin arrows are areas of the panel and not child windows, so clicks are tested against
    // their rectangles. Each handle is checked before its window is asked whether it is enabled.
    const bool lotsEnabled = m_lotsEdit.GetSafeHwnd() != nullptr && m_lotsEdit.IsWindowEnabled();
    const bool rangeEnabled = m_rangeEdit.GetSafeHwnd() != nullptr && m_rangeEdit.IsWindowEnabled();
    if (lotsEnabled && m_layout.lotsUp.PtInRect(point)) {
        m_lotsEdit.AddValue(m_dVolumeStep);
    } else if (lotsEnabled && m_layout.lotsDown.PtInRect(point)) {
        StepLotsDown();
    } else if (rangeEnabled && m_layout.rangeUp.PtInRect(point)) {
        m_rangeEdit.AddValue(1);
    } else if (rangeEnabled && m_layout.rangeDown.PtInRect(point)) {
        m_rangeEdit.MinusValue(1.0);
    }
}

void CTradeWndEx::StepLotsDown()
{
    const double value = m_lotsEdit.GetValue();
    // The shared rule decides from the current value, the minimum and the step; this method only
    // carries out its answer: leave the text, write the minimum, or subtract one step.
    switch (pxr9::intraday::StepLotsDown(value, m_dMinVolume, m_dVolumeStep).kind) {
    case pxr9::intraday::LotsDown::Kind::Keep:
        break;
    case pxr9::intraday::LotsDown::Kind::SetMinimum: {
        CString text;
        text.Format(L"%.2f", m_dMinVolume);
        m_lotsEdit.SetWindowText(text);
        break;
    }
    case pxr9::intraday::LotsDown::Kind::StepDown:
        m_lotsEdit.MinusValue(m_dVolumeStep);
        break;
    }
}

void CTradeWndEx::OnSymbolUpdated(std::uint32_t symbolId)
{
    const TradeProductPtr product = ProductOf(m_nCodeId);
    // The id given is the trade symbol's and not the panel's code, so the product is looked up
    // first and its symbol id compared.
    if (!product || !product->symbol || product->symbol->id != symbolId || m_rangeEdit.GetSafeHwnd() == nullptr) {
        return;
    }
    const int maxRange = product->symbol->range != 0 ? product->symbol->range : 1;
    m_nMaxRange = maxRange;
    m_rangeEdit.SetRange(0, maxRange);
    const auto shown = static_cast<std::uint16_t>(m_rangeEdit.GetValue());
    // If the maximum drops to 30, a shown 40 is rewritten as 30, while a shown 20 stays as the
    // user left it.
    if (shown > maxRange) {
        CString text;
        text.Format(L"%d", maxRange);
        m_rangeEdit.SetWindowText(text);
    }
}

void CTradeWndEx::SetProductTimeState(int flag)
{
    // The flag is kept even if the product cannot be found; only the end-time text goes blank
    // then.
    m_bEndTime = flag;
    const TradeProductPtr product = ProductOf(m_nCodeId);
    if (!product || !product->symbol) {
        m_strEndTime.Empty();
    } else if (product->symbol->starttime != 0 && product->symbol->endtime != 0) {
        m_strEndTime = pxr9::trading::session::FormatTradeTime(static_cast<std::int64_t>(product->symbol->endtime));
    }
    Repaint();
}

void CTradeWndEx::UpdateSkin()
{
    // Theme 0 takes the dark image. OnCreate loads the other one whatever the theme is, so this
    // call makes the preset buttons match.
    const UINT image = CUserUsageHabit::GetInstance()->GetTheme() != 0 ? kLotButtonImage : kLotButtonImageDark;
    for (CPriceButtonEx& button : m_lotButtons) {
        button.LoadStateImage(image, 3);
        button.Repaint();
    }
}

void CTradeWndEx::Repaint()
{
    // Calls made before OnCreate have no screen to invalidate and do nothing here.
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}
