#pragma once
// CTitleRowButton: a small button of the title bar's row. With its picture it paints as any
// CVirtualButton, a chosen caption in the theme's checked colour; without one (the picture file is
// missing) it paints a plain face: the theme's background, a frame while hovered, an accent fill
// while pressed or checked, and its caption centred in the bar's font.

#include "platform/gui/Font.h"
#include "ui/VirtualButton.h"

namespace pxr9::widgets {

struct TitleRowColours
{
    COLORREF background = RGB(26, 26, 26);
    COLORREF frame = RGB(76, 76, 76);
    COLORREF checked = RGB(60, 60, 60);
    COLORREF text = RGB(255, 255, 255);
    COLORREF checkedText = RGB(255, 255, 255);
};

class CTitleRowButton final : public CVirtualButton
{
public:
    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;

    CFont* m_pPlainFont = nullptr;
    TitleRowColours m_colours;
    // The frames of a picture laid side by side (the side toolbar's pictures) rather than stacked:
    // their number; 0 for a stacked strip. One frame shows at its own size, centred on the button.
    int m_nFramesAcross = 0;

protected:
    // A chosen period reads in the theme's checked caption colour on its picture too.
    [[nodiscard]] COLORREF CaptionColour() const override;

private:
    void DrawFrameAcross(CDC& dc, bool chosen);

    CSize m_face;
};

} // namespace pxr9::widgets
