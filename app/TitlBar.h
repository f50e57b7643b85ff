#pragma once
// CTitlBar: the main frame's own title bar (the frame has no system caption). From left to right it
// holds the brand logo (CTitleLogo, 220 pixels, with the system-menu spot at its left edge), the
// menu bar and the trading session's top logo window (caption buttons, real/demo switch, banner)
// in the rest of the width. A press on the logo drags the frame; a double click maximises or
// restores it; a click on the system-menu spot opens the frame's window menu, whose choice the
// frame receives as WM_SYSCOMMAND. UI thread only.

#include "app/MenuBarWnd.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Wnd.h"
#include "trading/session/TopLogoPeers.h"
#include "trading/session/TopLogoWnd.h"

#include <memory>

namespace pxr9::app {

// The brand logo: the dark or light logo picture of the company, painted on the title colour.
class CTitleLogo final : public CWnd
{
public:
    // Loads both logo pictures again (the company is known after login) and repaints.
    void ReloadImages();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
    std::unique_ptr<CBitmap> m_darkLogo;
    std::unique_ptr<CBitmap> m_lightLogo;
};

class CTitlBar final : public CWnd, public ITopLogoPeers
{
public:
    static constexpr int kHeight = 32;
    static constexpr int kLogoWidth = 220;

    CTitlBar();
    ~CTitlBar() override;

    // A child band at the top of the frame; FALSE when a part cannot be made.
    BOOL CreateBar(CWnd* frame);
    // Lays the logo, the menu bar and the top logo window out over the client width.
    void Layout();
    // The theme changed: repaint, and the top logo window takes it (1 light).
    void ApplyTheme(int theme);
    // The frame's size state changed (maximised, restored, minimised): the maximise/restore button
    // shows the picture of the new state.
    void FollowFrameState();
    // Starts a pass of the advertisement service when the company shows advertisements; the top
    // strip loads its banner when the pass reports slot 101.
    void StartAdvertisements();

    [[nodiscard]] CMenuBarWnd& MenuBar() { return m_menuBar; }
    [[nodiscard]] CTitleLogo& Logo() { return m_logo; }
    [[nodiscard]] CTopLogoWnd& TopLogo() { return *m_topLogo; }
    [[nodiscard]] const CRect& LogoRect() const { return m_logoRect; }
    [[nodiscard]] const CRect& MenuRect() const { return m_menuRect; }
    [[nodiscard]] const CRect& TopLogoRect() const { return m_topLogoRect; }
    [[nodiscard]] const CRect& SystemMenuRect() const { return m_systemMenuRect; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The window menu's choice goes to the frame as WM_SYSCOMMAND, and the frame becomes active.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ITopLogoPeers (the top logo window's neighbours)
    void PaintTitleBackground(CDC& dc, const RECT& client) override;
    void ShowMiniMode() override;
    void ShowPositionsPanel() override;
    void SwitchDemoToReal() override;
    void SwitchRealToDemo() override;
    bool DownloadAdPicture(int position, bool demo, CString& text, CString& link, CString& pictureFile) override;

private:
    // The frame's window menu, in the interface language, at the screen point.
    void ShowSystemMenu(CPoint screen);

    CTitleLogo m_logo;
    CMenuBarWnd m_menuBar;
    std::unique_ptr<CTopLogoWnd> m_topLogo;
    CRect m_logoRect;
    CRect m_menuRect;
    CRect m_topLogoRect;
    CRect m_systemMenuRect; // x from the left + 3 to the left + 19, the full height
    // A press began on the system-menu spot: its release there opens the window menu.
    bool m_systemMenuPressed = false;
};

} // namespace pxr9::app
