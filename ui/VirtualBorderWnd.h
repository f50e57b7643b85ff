#pragma once
// CVirtualBorderWnd: a windowless bar filled with the theme's separator colour, on layer 0.

#include "ui/VirtualWnd.h"

class CVirtualBorderWnd : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    BOOL CanFocus() override { return FALSE; }

private:
    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
};
