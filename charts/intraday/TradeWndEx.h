#pragma once
// CTradeWndEx: the upper block of the tick-by-tick view: the symbol's name, last price, change and
// change rate, a sell and a buy price button, the trade-mode button, the lots and range edits with
// spin arrows, eight lot-preset buttons and a small quote table. A click on a price opens the
// order window or sends a one-click market order as the user's trade mode says (the trade
// settings' "TradeMode"); orders go only through the trading session's entry functions
// (OpenOrderWindow, QuickMarketOrder). Switching to a mode that sends orders on a click asks for
// the statement of risk first, unless the trader chose not to be asked again. The view places its
// tick list under the panel; the panel does not place it. UI thread.

#include "charts/intraday/PanelQuote.h"
#include "charts/intraday/PriceButtonEx.h"
#include "charts/intraday/TradeWndExLayout.h"
#include "outside/widgetry/TradeEdit2.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/VirtualBorderWnd.h"
#include "ui/VirtualWnd.h"

#include <array>
#include <memory>

class CTradeWndEx final : public CVirtualWnd, public CPriceButtonExEventHandler, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr int kSellButtonId = 6500;
    static constexpr int kBuyButtonId = 6501;
    static constexpr int kTradeModeButtonId = 6502;
    static constexpr int kFirstLotButtonId = 6601;
    static constexpr UINT kLotsEditId = 6510;
    static constexpr UINT kRangeEditId = 6511;
    static constexpr int kHeight = 230;
    static constexpr int kHeightWithEndTime = 250;

    CTradeWndEx();
    ~CTradeWndEx() override;
    CTradeWndEx(const CTradeWndEx&) = delete;
    CTradeWndEx& operator=(const CTradeWndEx&) = delete;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL CanFocus() override { return FALSE; }
    // The spin arrows of the two edits.
    void OnLButtonDown(int x, int y) override;

    void SetCode(int codeId);
    // Shows (flag set) or hides the end-time row of a contract product.
    void SetProductTimeState(int flag);
    // Marks the panel active and refreshes the quote.
    void Activate();
    // WM_DATA_NOTIFY kind 1 for `codeId` (-1: every code).
    void OnQuoteChanged(int codeId);
    // The trade store updated a symbol record.
    void OnSymbolUpdated(std::uint32_t symbolId);
    // The trade-mode button's caption again (account or language switch).
    void RefreshTradeModeText();
    // The interface language changed: the whole panel (name, labels, the price buttons' side
    // letters, trade-mode caption) is painted again in it.
    void ApplyLanguage();
    // The lot-preset buttons' images of the theme.
    void UpdateSkin();

    void OnPriceButtonClick(int buttonId) override;
    void OnPriceButtonDblClick(int buttonId) override;

    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    [[nodiscard]] const CPriceButtonEx& SellButton() const { return m_sellButton; }
    [[nodiscard]] const CPriceButtonEx& BuyButton() const { return m_buyButton; }
    [[nodiscard]] const CPriceButtonEx& TradeModeButton() const { return m_tradeModeButton; }
    [[nodiscard]] const CPriceButtonEx& LotButton(int index) const { return m_lotButtons.at(index); }
    [[nodiscard]] int GetVisibleLotButtonCount() const { return m_nVisibleLotButtons; }
    [[nodiscard]] CTradeEdit2& LotsEdit() { return m_lotsEdit; }
    [[nodiscard]] CTradeEdit2& RangeEdit() { return m_rangeEdit; }
    [[nodiscard]] const pxr9::intraday::TradeWndExLayout& Layout() const { return m_layout; }
    // IPaintedTexts: the symbol's name and the labels, as painted now.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

private:
    void LoadImages();
    void RecalcLayout();
    bool FetchQuote();
    void LoadSymbolParams();
    void LoadLotSettings();
    void ClearLotButtons();
    void UpdatePriceButtons();
    void EnableOrderInputs();
    void RefreshTradeMode();
    void CycleTradeMode();
    void SwitchTradeMode();
    void ApplyTradeMode(int mode);
    void OnOrderButtonClick(bool buy);
    void OnOrderButtonDblClick(bool buy);
    void SendMarketOrder(bool buy);
    // The lots down arrow: stops at the symbol's minimum and lands on it exactly.
    void StepLotsDown();
    [[nodiscard]] UINT GetPriceArrowBitmap(int side) const;
    [[nodiscard]] int GetChangeColor(float value, float reference) const;
    [[nodiscard]] COLORREF ChangeColour(float value, float reference) const;
    [[nodiscard]] CString TitleText() const;
    [[nodiscard]] pxr9::gui::PaintedCaption TitleCaption() const;
    // The labels of the order band, the end-time row and the quote table, each in its cell.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> LabelCaptions() const;
    void PaintTitle(CDC& dc);
    void PaintPriceRow(CDC& dc);
    void PaintLabels(CDC& dc);
    void PaintQuoteValues(CDC& dc);
    void PaintEditFrame(CDC& dc, CTradeEdit2& edit, const CRect& rect, const CRect& up, const CRect& down);
    void Repaint();

    CVirtualBorderWnd m_upperSeparator;
    CVirtualBorderWnd m_lowerSeparator;
    CPriceButtonEx m_sellButton;
    CPriceButtonEx m_buyButton;
    CPriceButtonEx m_tradeModeButton;
    std::array<CPriceButtonEx, pxr9::intraday::TradeWndExLayout::kLotButtons> m_lotButtons;
    CTradeEdit2 m_lotsEdit;
    CTradeEdit2 m_rangeEdit;
    CVirtualScreen* m_pScreen = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCodeId = 0;
    int m_nDigits = 0;
    int m_bCodeSet = 0;
    int m_bActive = 0;
    pxr9::intraday::PanelQuote m_quote;
    float m_fPreviousBuy = 0;
    float m_fPreviousSell = 0;
    CString m_strBuyRate;
    CString m_strSellRate;
    double m_dVolumeStep = 0.01;
    double m_dMinVolume = 0.01;
    double m_dMaxVolume = 100.0;
    int m_nMaxRange = 0;
    int m_nVisibleLotButtons = 0;
    CFont m_titleFont;
    CFont m_priceFont;
    CFont m_labelFont;
    CFont m_editFont;
    CFont m_priceButtonFont;
    CFont m_tableFont;
    pxr9::intraday::TradeWndExLayout m_layout;
    int m_bEndTime = 0;
    CString m_strEndTime;
    // Change arrows: rising and falling, for the light and dark themes in both colour modes.
    std::array<std::unique_ptr<CBitmap>, 8> m_arrowImages;
    CBitmap m_spinUp;
    CBitmap m_spinDown;
};
