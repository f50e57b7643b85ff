#pragma once
// CPaneManager: the positions panel's dock site, a child window of the main view along its
// bottom edge. It is the one place that decides where the trading dialog's positions panel is:
// docked here (the main view keeps a band of 420 pixels, 220 in compact display), floating in its
// own window (CDragWnd) or closed. Every float, dock and close is a WM_TRADEWND_SHOW request to
// this window, posted by the trading dialog, the panel, the floating window's buttons and its drag.
// The panel is told where it went by WM_DATA_NOTIFY kind 133 (1 floated, 2 docked, 3 closed).
//
// There is one dock site, a member of the main view (GetInstance). UI thread only.

#include "platform/gui/Wnd.h"

class CDragWnd;
class CMainView;

class CPaneManager final : public CWnd
{
public:
    // The panel's places (the state) and the requests that lead there.
    static constexpr int kFloating = 1;
    static constexpr int kDocked = 2;
    static constexpr int kClosed = 3;
    // The request that only re-reads the floating window's theme.
    static constexpr int kRestyle = 180;
    // The change kind of the notification to the panel.
    static constexpr WPARAM kPanelPlaceNotify = 133;
    static constexpr int kBandHeight = 420;
    static constexpr int kCompactBandHeight = 220;

    explicit CPaneManager(CMainView& view);
    ~CPaneManager() override;

    // The dock site; null while no main view exists.
    [[nodiscard]] static CPaneManager* GetInstance();
    // How much the floating window adds around a panel (its frame and its title band); (0, 0)
    // without a floating window.
    [[nodiscard]] static CSize GetFrameExtraSize();

    BOOL Create(const RECT& rect, CWnd* parent);

    [[nodiscard]] int GetState() const { return m_nState; }
    [[nodiscard]] int GetPreviousState() const { return m_nPreviousState; }
    // The panel window held now; null while it floats or is closed.
    [[nodiscard]] CWnd* DockedPanel() const { return m_pDockedPanel; }
    [[nodiscard]] const CRect& LastRect() const { return m_rcLast; }
    [[nodiscard]] CDragWnd* FloatingWindow() const { return m_pFloating; }
    void SetFloatingWindow(CDragWnd* floating) { m_pFloating = floating; }
    // The panel's compact display: the band's height follows it.
    [[nodiscard]] int GetCompact() const { return m_bCompact; }
    void SetCompact(int compact) { m_bCompact = compact; }

    // Handles one request (what WM_TRADEWND_SHOW does); wParam the request, the panel or null. A
    // close asked this way is the trader's: a floating panel stays closed at the next login.
    void HandleRequest(int request, CWnd* panel);
    // The session ends (the relogin window is shown): the panel closes, floating or docked, and the
    // next login places it where the trader last chose.
    void CloseWithSession();

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Float(CWnd* panel);
    void Dock(CWnd* panel);
    void Undock();
    void Apply(int request, CWnd* panel, bool closedByTrader);
    void Close(bool byTrader);
    void NotifyPanel(LPARAM place);
    [[nodiscard]] bool IsFloatingWindowVisible() const;

    CMainView& m_view;
    CWnd* m_pDockedPanel = nullptr;
    CDragWnd* m_pFloating = nullptr;
    CRect m_rcLast;
    int m_nState = kDocked;
    int m_nPreviousState = kDocked;
    int m_bCompact = 1;
};
