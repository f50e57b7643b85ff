#pragma once
// CPriceWnd: the price panel at the top of the chart page's quick-trade column. It shows the
// symbol's name, up to five sell levels above up to five buy levels, each with a label, a price
// button and a volume; a click on a price opens the order window for that side. Only the level-1
// prices come from the quote (its buy and sell prices); the other levels show "---". The chart
// page gives it its code and activation and routes the quote store's notifications to it.
// UI thread.

#include "charts/intraday/PanelQuote.h"
#include "charts/intraday/PriceButton.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/VirtualWnd.h"

#include <array>
#include <vector>

class CPriceWnd final : public CVirtualWnd, public CPriceButtonEventHandler, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr int kMaxLevels = 5;
    static constexpr int kRowHeight = 20;
    static constexpr int kTitleHeight = 40;
    static constexpr int kFirstSellId = 5;

    CPriceWnd() = default;
    ~CPriceWnd() override;
    CPriceWnd(const CPriceWnd&) = delete;
    CPriceWnd& operator=(const CPriceWnd&) = delete;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL CanFocus() override { return FALSE; }

    void SetCode(int codeId);
    void SetActive(BOOL active);
    // A notification for `codeId` (-1: every code); nothing for another code or without a code.
    void UpdateData(int codeId, BOOL newRequest);
    void RedrawAll();
    // Button texts and colour slots from the quote and the depth record.
    void UpdateButtons();
    // The theme's state bitmap on all ten buttons.
    void UpdateSkin();
    // Price levels per side: 1 for symbols of kind 4 or 8, else 5 (also for an unknown code).
    [[nodiscard]] int GetLevelCount() const;
    void OnPriceButtonClick(int buttonId) override;

    // Colour slot of a price against a reference (35 rising, 37 falling, 36 flat).
    [[nodiscard]] int GetPriceColorSlot(float price, float reference) const;
    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    [[nodiscard]] const CPriceButton& SellButton(int level) const { return m_sellButtons.at(level - 1); }
    [[nodiscard]] const CPriceButton& BuyButton(int level) const { return m_buyButtons.at(level - 1); }
    [[nodiscard]] const pxr9::intraday::PanelQuote& GetQuote() const { return m_quote; }
    // IPaintedTexts: the symbol's name over its band and each level's label in the room left of
    // its price button.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

private:
    // One price level's price and volume as the buy/sell store lays them out.
    struct DepthLevel
    {
        float price = 0;
        float volume = 0;
    };

    [[nodiscard]] int CodeKind() const;
    bool Refresh(bool newRequest);
    void ShowLevels();
    void LayoutButtons();
    // The fonts of the settings the panel's texts are drawn in, made again on every redraw.
    void MakeFonts();
    [[nodiscard]] int ButtonLeft() const;
    [[nodiscard]] pxr9::gui::PaintedCaption TitleCaption() const;
    // The labels of one side's rows from `top` down.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> LabelCaptions(int top, bool sell, int levels) const;
    void UpdateButton(CPriceButton& button, const DepthLevel& level, bool sell, int kind);
    void PaintLevels(CDC& dc, int top, bool sell, int levels, bool showVolumes);
    void Repaint();

    CVirtualScreen* m_pScreen = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_bActive = 0;
    int m_bCodeSet = 0;
    int m_nCodeId = 0;
    int m_nDigits = 0;
    pxr9::intraday::PanelQuote m_quote;
    std::array<DepthLevel, kMaxLevels> m_buyLevels{};
    std::array<DepthLevel, kMaxLevels> m_sellLevels{};
    std::array<CPriceButton, kMaxLevels> m_buyButtons;
    std::array<CPriceButton, kMaxLevels> m_sellButtons;
    CFont m_titleFont;
    CFont m_labelFont;
    CFont m_volumeFont;
};
