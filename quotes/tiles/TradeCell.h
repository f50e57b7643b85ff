#pragma once
// CTradeCell: the quick-trade tile of one product, a windowless control on the tile host. It shows
// the product's name, last price, quote time, the sell and buy prices in large digits on two trade
// buttons, the day's low and high, the spread in points and, in the quick-trade modes, a volume box.
// A trade button opens the order window for its side, or in the quick-trade modes asks for a
// market order of the box's volume. The depth window feeds it quotes (message kQuoteMessage).
// UI thread.

#include "quotes/tiles/VirtualSkinButton.h"
#include "quotes/tiles/logic/TileLayout.h"

#include "platform/core/CString.h"
#include "platform/gui/PaintedTexts.h"
#include "ui/TradeCombobox.h"

#include <cstdint>
#include <vector>

struct MarketItem;

namespace pxr9::tradetiles {
class ITileTradeActions;
}

// One quote as the tile keeps it.
struct TradeCellQuote
{
    int codeId = 0;
    CString code;
    CString name = L"---";
    std::int64_t time = 0;
    double sell = 0;
    double buy = 0;
    double last = 0;
    double high = 0;
    double low = 0;
    double previousClose = 0;
    double spread = 0;
    int hints = 0;
};

class CTradeCell : public CVirtualWndBase,
                   public ISkinBtnEventHandler,
                   public ITradeComboboxMessageHandler,
                   public pxr9::gui::IPaintedTexts
{
public:
    // The message by which the owner hands the tile a quote row (wParam: MarketItem*).
    static constexpr UINT kQuoteMessage = 53024;
    static constexpr UINT kVolumeBoxId = 55667;

    CTradeCell();
    ~CTradeCell() override;

    BOOL Create(CWnd* host, int width, int height);
    // Empties a tile that holds no product; a tile with a product stays as it is.
    void Clear();
    // Empties the tile whatever it holds (a tile whose product left the list).
    void Empty();
    void UpdateQuote(const MarketItem* item);
    void ApplyTradeSettings();
    void EnableTradeButtons(BOOL enable);
    // The label font of the interface language on the trade buttons and the volume box (the texts the
    // tile paints itself take it at every paint).
    void ApplyLanguageFonts();
    void RefreshProduct();
    // Takes the side's skin for its direction, the theme and the colour convention, and repaints
    // the button.
    void UpdateButtonSkin(pxr9::tradetiles::TileSide side);
    // Takes both sides' skins again; only a button whose skin changed repaints.
    void RefreshButtonSkins();
    void ApplyPendingSkins();
    void FillVolumeList(const CString& code);
    void RefreshVolume();
    void ShowVolumeCombo();
    void InvalidateTitle();
    [[nodiscard]] BOOL IsOnTradeButton(int x, int y) const;
    // The product's closed state and the title colour depend on it.
    [[nodiscard]] bool IsProductClosed() const;
    // Takes the closed state again (the trading hours move with the clock); repaints the title
    // when it changed.
    void RefreshClosedState();

    void OnSize(int width, int height) override;
    void OnPaint(CDC* pDC) override;
    BOOL OnSetFocus() override;
    BOOL OnKillFocus() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void UpdateSkin() override { Invalidate(FALSE); }
    BOOL CanDrag(int x, int y) override { return IsOnTradeButton(x, y) ? FALSE : TRUE; }
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

    void OnSkinBtnClick(int id) override { OnTradeButton(id, false); }
    void OnSkinBtnDblClick(int id) override { OnTradeButton(id, true); }
    void OnComboChanged(UINT controlId) override;
    void OnComboKillFocus(UINT controlId) override { static_cast<void>(controlId); }

    // Where the trade buttons send their requests (not owned; null: the trading session).
    void SetTradeActions(pxr9::tradetiles::ITileTradeActions* actions) { m_actions = actions; }
    // The cursor position the trade action reads, in host client coordinates (tests set it).
    void SetCursorReader(CPoint (*reader)(const CWnd* host)) { m_cursorReader = reader; }

    [[nodiscard]] const TradeCellQuote& GetQuote() const { return m_quote; }
    [[nodiscard]] int GetCodeId() const { return m_quote.codeId; }
    [[nodiscard]] int GetListId() const { return m_listId; }
    void SetListId(int listId) { m_listId = listId; }
    [[nodiscard]] int GetDigits() const { return m_digits; }
    [[nodiscard]] int GetPipsRatio() const { return m_pipsRatio; }
    [[nodiscard]] int GetTradeMode() const { return m_tradeMode; }
    [[nodiscard]] bool IsTradable() const { return m_tradable; }
    [[nodiscard]] bool IsSelected() const { return m_selected; }
    [[nodiscard]] int GetDirection(pxr9::tradetiles::TileSide side) const;
    [[nodiscard]] int GetLastDirection() const { return m_lastDirection; }
    [[nodiscard]] double GetVolume() const { return m_volume; }
    [[nodiscard]] const pxr9::tradetiles::TileRects& GetRects() const { return m_rects; }
    // IPaintedTexts: the labels, each in the part of the tile left to it before its value (the
    // name is left out: it ends with an ellipsis where the title has no room, by design).
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;
    [[nodiscard]] CVirtualSkinButton& Button(pxr9::tradetiles::TileSide side);
    [[nodiscard]] CTradeCombobox& VolumeBox() { return m_volumeBox; }

private:
    // Where the last price, the low and the high and their labels go.
    [[nodiscard]] CRect LastLabelBox() const;
    [[nodiscard]] CRect LastValueBox() const;
    [[nodiscard]] CRect LowLabelBox() const;
    [[nodiscard]] CRect LowValueBox() const;
    [[nodiscard]] CRect HighLabelBox() const;
    [[nodiscard]] CRect HighValueBox() const;
    void Layout();
    // Applies the side's skin; true when it changed.
    bool TakeButtonSkin(pxr9::tradetiles::TileSide side);
    void TakeProductData(const MarketItem& item);
    void OnTradeButton(int id, bool doubleClick);
    void PaintBigPrice(CDC& dc, const CRect& area, double price, COLORREF colour) const;
    void InvalidateArea(const CRect& area);
    [[nodiscard]] bool InSpreadBox(CPoint hostPoint) const;

    CVirtualSkinButton m_sell;
    CVirtualSkinButton m_buy;
    CTradeCombobox m_volumeBox;
    TradeCellQuote m_quote;
    TradeCellQuote m_previous;
    pxr9::tradetiles::TileRects m_rects;
    int m_lastDirection = 0;
    double m_lastReference = 0;
    int m_sellDirection = 0;
    int m_buyDirection = 0;
    bool m_sellSkinPending = false;
    bool m_buySkinPending = false;
    // The direction skins each button shows (null: its first, sliced skin).
    CBitmap* m_sellSkin = nullptr;
    CBitmap* m_buySkin = nullptr;
    // The product's closed state, taken when its quote or product changes and with the clock.
    bool m_closed = false;
    int m_digits = 3;
    int m_pipsRatio = 10;
    bool m_reset = true;
    int m_tradeMode = 0;
    bool m_tradable = false;
    bool m_selected = false;
    double m_volume = 0;
    int m_listId = 0;
    pxr9::tradetiles::ITileTradeActions* m_actions = nullptr;
    CPoint (*m_cursorReader)(const CWnd* host) = nullptr;
};
