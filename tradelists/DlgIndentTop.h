#pragma once
// CDlgIndentTop: the thin title strip along the top of the positions panel. It shows the panel's
// title, a float/dock button and a close button. The buttons only post requests to the dock site
// (CPaneManager), which floats, docks or closes the panel and tells the panel where it went; the
// panel passes that on here and the float/dock button then points the way it would move the
// panel next. A double click on the strip acts as the float/dock button. Pressing on the strip
// and dragging is how the user pulls a docked panel out (the workspace's floating window runs that
// drag with this strip as its handle). UI thread only.

#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Wnd.h"

class CDlgIndentTop final : public CWnd
{
public:
    static constexpr int kHeight = 24;
    static constexpr UINT kFloatButtonMessage = WM_USER + 901;
    static constexpr UINT kCloseButtonMessage = WM_USER + 902;

    CDlgIndentTop();

    // Creates the strip as the panel's first child, across its top.
    BOOL CreateStrip(CWnd* panel);
    // The buttons take the current theme's colours and background.
    void ApplySkin();

    [[nodiscard]] CSkinButton& FloatButton() { return m_floatButton; }
    [[nodiscard]] CSkinButton& CloseButton() { return m_closeButton; }

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyButtonSkin(CSkinButton& button, bool white);
    void FloatOrDock();
    void ShowPanelPlace(LPARAM place);

    CSkinButton m_floatButton;
    CSkinButton m_closeButton;
    CBitmap m_darkButtonBackground;
};
