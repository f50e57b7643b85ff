#pragma once
// CPriceButton: a small windowless image button with a centred caption, ten of which make the
// price panel's levels. The state bitmap holds three rows of the button's size (normal, hover,
// pressed), magenta transparent. A click fires when the left button comes up while the mouse is
// still over the button, so pressing and dragging off cancels it. The owner fills the public
// fields (id, handler, font and colour slots, text) directly. UI thread.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "ui/VirtualWnd.h"

// What the price panel's buttons report.
class CPriceButtonEventHandler
{
public:
    virtual void OnPriceButtonClick(int buttonId) = 0;

protected:
    ~CPriceButtonEventHandler() = default;
};

class CPriceButton final : public CVirtualWnd
{
public:
    CPriceButton() = default;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL OnSetCursor(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

    // Replaces the state bitmap with the program's bitmap resource (empty when it is missing).
    void LoadStateBitmap(UINT resourceId);

    int m_nId = 0;
    CPriceButtonEventHandler* m_pHandler = nullptr;
    int m_nFontSlot = 0;   // configuration font
    int m_nColourSlot = 0; // configuration colour
    CString m_strText;

private:
    void Repaint();

    CVirtualScreen* m_pScreen = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_bPressed = 0;
    int m_bHover = 0;
    CBitmap m_stateBitmap;
};
