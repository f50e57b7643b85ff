#pragma once
// CDrawBarFrame: the main frame's floating drawing-tool bar. A small tool window over the frame,
// always captioned with the drawing-tools text whatever caption is set, that holds the 29
// drawing-tool buttons (commands 699 to 726 and 729) three a row, each with its tool's picture
// and tip. A click sends the tool's command to the main frame, whose main view hands it to the
// active chart page. Its close box hides it and runs the close callback (the main view forgets
// that it showed the bar). Created hidden once with the frame; the K-line charts press its
// snail-calendar button while the calendar shows. UI thread only.

#include "platform/gui/ImageList.h"
#include "platform/gui/ToolBar.h"
#include "platform/gui/Wnd.h"

#include <functional>

namespace pxr9::app {

class CDrawBarFrame final : public CWnd
{
public:
    // The bar's id (AFX_IDW_TOOLBAR) and its caption's text.
    static constexpr UINT kToolbarId = 0xE800;
    static constexpr UINT kCaptionText = 15712;
    static constexpr int kButtonsPerRow = 3;

    // Creates the hidden frame, floated a quarter down the screen, 400 pixels from its right edge.
    BOOL CreateBar(CWnd* frame, std::function<void()> onClose);
    // The pictures of the current style, the tips of the current language.
    void ApplyLook();
    [[nodiscard]] CToolBar& Bar() { return m_bar; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadImages();
    void FitToBar();

    CToolBar m_bar;
    CImageList m_images;
    std::function<void()> m_onClose;
};

} // namespace pxr9::app
