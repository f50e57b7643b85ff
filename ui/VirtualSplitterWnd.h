#pragma once
// CVirtualSplitterWnd: a draggable windowless bar. Invisible while idle; from a left press to the
// release it is drawn in its drag colour and follows the mouse along its moving axis, within its
// limits; the release tells the handler, which reads the new rectangle and lays out the panes.

#include "ui/VirtualWnd.h"

class CVirtualSplitterWndEventHandler
{
public:
    virtual void OnSplitterMoved(int splitterId) = 0;

protected:
    ~CVirtualSplitterWndEventHandler() = default;
};

class CVirtualSplitterWnd : public CVirtualWnd
{
public:
    // Orientation values.
    static constexpr int kMovesVertically = 0;   // a horizontal bar
    static constexpr int kMovesHorizontally = 1; // a vertical bar

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL CanFocus() override { return FALSE; }
    BOOL OnSetCursor(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

    [[nodiscard]] bool IsDragging() const { return m_bDragging; }

    // Set by the owner. The limits are offsets of the mouse from the bar's origin along the moving
    // axis.
    int m_nOrientation = kMovesHorizontally;
    int m_nSplitterId = 0;
    CVirtualSplitterWndEventHandler* m_pHandler = nullptr;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    COLORREF m_crDrag = RGB(255, 255, 255);

private:
    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_bDragging = false;
};
