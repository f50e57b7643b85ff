#pragma once
// CPriceButtonEx: the windowless button of the tick-by-tick view's quick-trade panel. It shows a
// state image (rows stacked vertically, preferred) or a three-row state bitmap, and either a plain
// caption or, in price display, a label and a price in the trading style with the two digits
// around the pip enlarged. It reports clicks and double clicks (each only while the mouse is
// still over it) and shows its tip text while hovered. The owner fills the public fields
// directly. UI thread.

#include "charts/intraday/PriceSplit.h"
#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaption.h"
#include "ui/VirtualWnd.h"

#include <memory>

// What the quick-trade panel's buttons report, in slot order.
class CPriceButtonExEventHandler
{
public:
    virtual void OnPriceButtonClick(int buttonId) = 0;
    virtual void OnPriceButtonDblClick(int buttonId) = 0;

protected:
    ~CPriceButtonExEventHandler() = default;
};

class CPriceButtonEx final : public CVirtualWnd, public pxr9::gui::IPaintedCaption
{
public:
    // Which side of the price display the label takes.
    static constexpr int kLabelLeft = 0;
    static constexpr int kLabelRight = 1;

    CPriceButtonEx();

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL OnSetCursor(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;

    // The program's PNG resource as the state image (none when it is missing).
    void LoadStateImage(UINT pngId, int stateCount);
    // The program's bitmap resource as the state bitmap (empty when it is missing).
    void LoadStateBitmap(UINT resourceId);
    // Enables or disables the button and repaints it.
    void Enable(bool enabled);
    void Repaint();
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled != 0; }
    // The plain caption as drawn; none in price display, whose parts are placed by their widths.
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

    int m_nId = 0;
    CPriceButtonExEventHandler* m_pHandler = nullptr;
    CString m_strText;
    int m_nImageStateCount = 2;
    CString m_strTipText;
    CFont* m_pFontOverride = nullptr; // font of the plain caption; null: the DC's
    COLORREF m_clrText = RGB(255, 255, 255);
    int m_nPriceDisplay = 0; // 1: label plus split price
    int m_nSide = kLabelLeft;
    int m_nDigits = 0;
    int m_nPipsRatio = 0;
    int m_nTradeCode = 1; // 1: the side parts of the price in the medium font

private:
    [[nodiscard]] bool ShowsSplitPrice() const;
    void DrawCaption(CDC& dc);
    void DrawSplitPrice(CDC& dc);

    CVirtualScreen* m_pScreen = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_bPressed = 0;
    int m_bHover = 0;
    int m_bEnabled = 1;
    CBitmap m_stateBitmap;
    std::unique_ptr<CBitmap> m_pStateImage;
    CFont m_bigFont;
    CFont m_smallFont;
    CFont m_mediumFont;
};
