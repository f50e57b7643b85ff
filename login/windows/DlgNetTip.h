#pragma once
// CDlgNetTip: the small layered popup that tells, while a connection is down, the state of the two
// feed servers and of the trade server in three lines; a line whose link is being re-established
// ends in dots that grow every half second. The status bar shows it when the mouse rests on its
// connection indicator; it hides itself by its close button, five seconds after every link is
// back, and when the main window is hidden. The holder of the login windows creates it hidden
// under the main window. It hears of connection changes through the state store's WM_DATA_NOTIFY.
// UI thread only.

#include "login/windows/NetTipLines.h"

#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "platform/gui/Wnd.h"

#include <array>
#include <vector>

class CDlgNetTip final : public CWnd, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kCloseButtonId = 20001;
    // From the close button to the tip: hide it. No parameters.
    static constexpr UINT WM_NETTIP_CLOSE = WM_USER + 101;
    static constexpr UINT_PTR kTimerAutoHide = 100;
    static constexpr UINT_PTR kTimerDots = 101;
    static constexpr UINT kAutoHideMs = 5000;
    static constexpr UINT kDotsMs = 500;
    // Where the tip sits over a main window of at least 181 x 109: 180 x 108 above the status bar
    // near the bottom right corner. Empty for a smaller main window.
    [[nodiscard]] static CRect PlacementFor(const CRect& mainWindow);
    // The links' states as the tip tells them and as the status bar reads them to decide whether
    // the tip is due: the first feed server (feed kind 0, server type 1), the second (feed kind 1,
    // the history feed), the trade link and the trading dialog's channel.
    [[nodiscard]] static pxr9::login::windows::NetTipLinks CurrentLinks();

    CDlgNetTip();
    ~CDlgNetTip() override;

    // Creates the tip hidden under the main window; FALSE when the window cannot be made (the tip
    // then stays without window).
    BOOL Create(CWnd* mainWindow);
    // Shows the tip (not while the main window is minimised) and starts the dot animation of every
    // line whose link is down (also one whose loss was never announced: the state store tells no
    // window of a lost second feed server); hiding happens only while the first feed server is up:
    // after five seconds with `delayedHide`, else at once.
    void ShowTip(bool show, bool delayedHide);
    // Fills the three lines from the current connection states and repaints.
    void UpdateTexts();
    // Moves the tip to its place over the main window (nothing for a small main window).
    void PlaceOver(const CRect& mainWindow);

    [[nodiscard]] const CString& Line(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const pxr9::login::windows::NetTipCounters& Counters() const { return m_counters; }
    // The three lines as they are painted.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

protected:
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnDataNotify(WPARAM kind);
    void Hide();
    void Draw(CDC& dc, const CRect& client);
    // Each line with its box in a client area of the width.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> LineCaptions(int clientWidth) const;

    CWnd* m_mainWindow = nullptr;
    std::array<CString, 3> m_lines;
    pxr9::login::windows::NetTipCounters m_counters{};
    CFont m_font;
    CBitmap m_closeBitmap;
    CSkinButton m_closeButton;
};
