#pragma once
// CPngCheckBox: CPngButtonEx used as a check box. A press flips its checked state at once (whether
// or not the owner is told); the owner is told only when the press is released over the box. It
// shows the checked (1) or unchecked (0) picture, or 3 when disabled, in the whole box, and can put
// its caption in a band over the lower part of the picture.

#include "ui/PngButtonEx.h"

class CPngCheckBox : public CPngButtonEx
{
public:
    // The band is 23 pixels high.
    static constexpr int kBandHeight = 23;

    [[nodiscard]] int StateImage() const override;

    BOOL m_bChecked = FALSE;
    // Top of the caption band; outside the client height the caption is centred in the box.
    int m_nTextTop = -1;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
};
