#pragma once
// CDragWnd: the positions panel's floating window. It hosts the panel below a 30-pixel title band
// (the panel's title over a rule, a dock button and a close button at its right end); a press on
// the band moves the window as a caption does. It runs the drag of the panel between the dock
// site and itself: a press on the panel's handle window over the docked panel pulls the panel out
// once the cursor moved more than 3 pixels; a release over the aim band along the bottom of the
// main frame docks it again. Two bands show the way while dragging: the aim band (CDragAimWnd)
// and, while the cursor is over it, the blue preview of the docked panel (CDragShadowWnd).
//
// The window never moves the panel by itself: every float, dock and close is a WM_TRADEWND_SHOW
// request to the dock site (CPaneManager), which calls AttachPanel and DetachPanel. The main frame
// owns one CDragWnd, passes every input message through HandleDragMessage and calls Reposition
// when it moves or changes size. UI thread only.

#include "workspace/DragAimWnd.h"
#include "workspace/DragShadowWnd.h"

#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CPaneManager;

class CDragWnd final : public CWnd
{
public:
    static constexpr int kTitleHeight = 30;
    static constexpr UINT kDockButtonMessage = WM_USER + 1901;
    static constexpr UINT kCloseButtonMessage = WM_USER + 1902;
    static constexpr CSize kMinTrackSize{1130, 420};
    static constexpr CSize kCompactMinTrackSize{1130, 320};
    static constexpr CSize kInitialSize{1040, 420};
    // The smallest floating size the stored one is read as.
    static constexpr CSize kMinStoredSize{1130, 320};

    CDragWnd();
    ~CDragWnd() override;

    // Creates the floating window (hidden, centred on the frame), its buttons and the two bands,
    // and binds the dock site; the preview band's creation result.
    int Init(CWnd* frame, CPaneManager* dockSite);
    // Runs the drag for one input message; `handle` is the panel's handle window (null: none).
    // Always 1: the caller goes on with the message.
    int HandleDragMessage(const MSG* msg, CWnd* handle);
    // Places the aim and preview bands along the bottom of the frame's client area.
    int Reposition();
    // Puts the panel into this window and shows it; the last docked rectangle (screen, may be
    // empty or null) gives the window its height.
    void AttachPanel(CWnd* panel, const RECT* lastDocked);
    // Forgets the panel and hides the window.
    void DetachPanel();
    // Sizes the window from the user's stored floating size (never below kMinStoredSize) and what
    // the window adds around the panel, and centres it over the frame.
    void RestoreStoredSize();
    // What the window adds to the stored floating size: its frame and its title band.
    [[nodiscard]] CSize ExtraSize() const;
    // The buttons take the current theme's colours and background.
    void RestyleButtons();

    [[nodiscard]] CWnd* AttachedPanel() const { return m_pPanel; }
    [[nodiscard]] int GetCompact() const { return m_bCompact; }
    // The panel's compact display: the window's minimum size follows it.
    void SetCompact(int compact);
    [[nodiscard]] CSize MinTrackSize() const { return m_bCompact ? kCompactMinTrackSize : kMinTrackSize; }
    // Keeps the window inside the screen's work area: no larger than it, no edge outside it.
    void KeepInWorkArea();
    // 1 while the window hosts the panel (the window layer never shows an owned window by itself,
    // so nothing else reads it).
    [[nodiscard]] int GetShowAllowed() const { return m_bShowAllowed; }
    void SetShowAllowed(int allowed) { m_bShowAllowed = allowed; }
    [[nodiscard]] CDragAimWnd& AimWnd() { return m_aim; }
    [[nodiscard]] CDragShadowWnd& ShadowWnd() { return m_shadow; }
    [[nodiscard]] CSkinButton& DockButton() { return m_dockButton; }
    [[nodiscard]] CSkinButton& CloseButton() { return m_closeButton; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(CPoint point) override;
    // The window may be made no smaller than the panel's display needs, nor than the hosted panel
    // asks (with what the window adds around it), within the work area.
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateButtons();
    // The panel below the title band, the buttons at the band's right end.
    void LayOut();
    static void PlaceButton(CWnd& button, CPoint topLeft);
    void OnDockButton();
    void OnButtonDown(const MSG& msg, CWnd& handle, const CRect& floating);
    void OnDragMove(CPoint cursor, const CRect& floating, const CRect& aim);
    void OnButtonUp(CPoint cursor, CWnd* handle, const CRect& aim);
    // The drag ends: the capture goes back and both bands hide.
    void EndDrag();
    // The trader's floating size goes into the user's settings whenever the window's size
    // changes once it has floated the panel.
    void StoreFloatingSize();
    void PostToDockSite(int request, CWnd* panel);
    // The size limits are asked again and the window kept within them.
    void ApplyMinTrackSize();
    [[nodiscard]] bool IsDockSiteShown() const;

    CWnd* m_pPanel = nullptr; // the panel hosted now (not owned)
    // From the first float of the panel on, this window's size is the trader's floating size, also
    // while it waits hidden for the next float: the window system may report a size the trader gave
    // it only after the session closed or docked the panel (a feed drop right after a drag of the
    // border), and that size is still the one to keep. Before that, its sizes (the creation's, the
    // minimum's) are nobody's choice.
    bool m_bHoldsFloatingSize = false;
    CSize m_lastFloatingSize; // the window's size without ExtraSize when it was last sized
    int m_bCompact = 1;
    int m_bShowAllowed = 1;
    CFont m_titleFont;
    CSkinButton m_dockButton;
    CSkinButton m_closeButton;
    CBitmap m_darkButtonBackground;
    CPaneManager* m_pDockSite = nullptr;
    CDragAimWnd m_aim;
    CDragShadowWnd m_shadow;
};
