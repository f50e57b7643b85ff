#pragma once
// The gallery's own windows: the gallery window itself, the backdrop of its windowless host and an
// order dialog of the trade skin.

#include "outside/plinthkit/SkinEdit.h"
#include "platform/gui/Font.h"
#include "ui/BaseSkinDialog.h"
#include "ui/PngButtonEx.h"
#include "ui/VirtualWnd.h"
#include "ui/tests/GalleryScene.h"
#include "testsupport/WindowTestSupport.h"

class CGifPlayer;

namespace pxr9::ui::testing {

// Section panels with their titles, and what is painted straight into the window: the shared
// icon strip, the public texts and the GIF player's target. Its menus' items are 150 x 36 before
// a menu has its say.
class GalleryFrame : public TopLevelFrame
{
public:
    explicit GalleryFrame(const GalleryPalette& palette);

    CGifPlayer* gif = nullptr;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT record) override;

private:
    void PaintShared(CDC& dc);

    GalleryPalette m_palette;
    CFont m_titleFont;
};

// The backdrop of the windowless host: added last, so it paints first, under everything.
class Backdrop : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen*, int width, int height) override { size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override;

    COLORREF colour = RGB(0, 0, 0);
    CSize size;
};

// An order dialog of the trade skin, with labels, framed edits with spin arrows and two buttons.
class OrderDialog : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 901;

    OrderDialog();
    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;

private:
    CSkinEdit m_edits[3];
    CPngButtonEx m_buttons[2];
};

} // namespace pxr9::ui::testing
