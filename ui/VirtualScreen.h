#pragma once
// CVirtualScreen: the one real child window under which a chart page builds its content out of
// windowless controls (CVirtualWnd). The host keeps the controls in a tree of nodes whose
// rectangles are relative to their parents, dispatches mouse, keyboard, timer, scroll, command and
// registered private messages to them in their own coordinates, hands them device contexts, and
// double-buffers their painting in a stack of off-screen layers (by convention layer 0 carries the
// controls' drawing, layers 1 and 2 overlays, and -1 means the window's own DC). It also keeps real
// child windows attached to controls placed and shown with them, and one tool tip whose text the
// hovered control sets.
//
// Painting. An invalidation records its rectangle on its layer and every higher one; the next
// WM_PAINT rebuilds only from the lowest dirty layer up, only inside the dirty area, copying each
// lower layer into the next and painting just the controls that meet a dirty rectangle; the window
// then receives one copy of the top layer, and the overlay pass paints on the window directly. A
// layer on which no control of its dirty area draws (DrawsOnLayer) is neither copied into nor
// painted: it shows the layer below there, and the copies read that layer instead. While no shown
// control draws on the overlay (-1) and nobody holds the window's own DC, the window shows the
// top layer itself (ShowBitmapAsPicture) and receives no copy. Where a control says where it
// draws on a layer (GetLayerInk), only that part of the layer's dirty area is brought up and
// painted; the rest shows the layer below, and the window shows it from there.
//
// Order. Among siblings the first added paints last (on top) and is hit first. A node lives as
// long as the host; controls and attached windows belong to their creators. UI thread only.

#include "platform/gui/PaintedTexts.h"
#include "platform/gui/Wnd.h"
#include "ui/VirtualLayerStack.h"
#include "ui/VirtualWnd.h"
#include "ui/TitleTip.h"
#include "ui/skinned/WindowToolTip.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

struct tagVIRTUALNODE;

// A real window attached to a control.
struct tagVIRTUALCHILDWND
{
    tagVIRTUALNODE* node = nullptr;
    CWnd* window = nullptr; // not owned
    UINT id = 0;
    CRect rect; // relative to the control's origin
    bool visible = false;
};

// One control of the tree.
struct tagVIRTUALNODE
{
    CVirtualWnd* control = nullptr; // not owned
    tagVIRTUALNODE* parent = nullptr;
    CRect rect; // relative to the parent's origin
    bool visible = false;
    std::vector<tagVIRTUALNODE*> children;                     // in order of addition
    std::vector<std::unique_ptr<tagVIRTUALCHILDWND>> attached; // attached windows
    std::map<CWnd*, tagVIRTUALCHILDWND*> attachedByWindow;
    std::map<UINT, UINT> hostTimerOfChildTimer; // control's timer id -> host timer id
    std::map<UINT, UINT> childTimerOfHostTimer; // host timer id -> control's timer id
};

class CVirtualScreen : public CWnd, public pxr9::gui::IPaintedTexts
{
public:
    CVirtualScreen();
    ~CVirtualScreen() override;

    // The owning views' window style: WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    static constexpr DWORD kHostStyle = 0x56000000;
    // Creates the host window with kHostStyle in a class with double clicks and no cursor or
    // background.
    BOOL CreateHost(const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Tree and geometry. Rectangles are relative to the parent control (client coordinates for a
    // top-level one). A parent that was never added makes the control top-level.
    void AddChild(CVirtualWnd* control, CVirtualWnd* parent, BOOL visible, const RECT& rect);
    void MoveChild(CVirtualWnd* control, int left, int top, int right, int bottom);
    void ShowChild(CVirtualWnd* control, BOOL visible);
    // Takes the focus for the control only when no control has it.
    void SetFocusChild(CVirtualWnd* control);
    [[nodiscard]] CRect GetChildRect(CVirtualWnd* control) const;
    [[nodiscard]] CVirtualWnd* GetChildParent(CVirtualWnd* control) const;
    [[nodiscard]] CPoint GetNodeOrigin(CVirtualWnd* control) const;
    [[nodiscard]] CPoint ChildToClient(CVirtualWnd* control, int x, int y) const;
    [[nodiscard]] CPoint ClientToChild(CVirtualWnd* control, int x, int y) const;
    // A point or rectangle of the control in screen coordinates (where the mouse pointer goes).
    [[nodiscard]] CPoint ChildToScreen(CVirtualWnd* control, CPoint point) const;
    [[nodiscard]] CRect ChildToScreen(CVirtualWnd* control, const CRect& rect) const;
    [[nodiscard]] CVirtualWnd* GetFocusChild() const;
    [[nodiscard]] CVirtualWnd* GetHoverChild() const;
    [[nodiscard]] CVirtualWnd* GetPressedChild() const;

    // Layers and painting.
    void CreateLayer(int layerId);
    // Marks the control's visible area (or the sub-rectangle of it, in the control's coordinates)
    // for repainting on the layer; nothing when the control is not shown.
    void InvalidateChild(int layerId, CVirtualWnd* control, const RECT* subRect = nullptr);
    void InvalidateLayerRect(int layerId, const RECT& clientRect);
    [[nodiscard]] BOOL IsChildDirty(int layerId, CVirtualWnd* control, const RECT* subRect = nullptr) const;
    [[nodiscard]] BOOL IsRectDirty(int layerId, const RECT& clientRect) const;
    // A DC clipped to the control's visible area with the origin at the control's origin: the
    // window's own DC for layer -1, else the layer's memory DC (a second hand-out before the
    // release keeps the first clip and origin). Give it back with ReleaseChildDC.
    CDC* GetChildDC(int layerId, CVirtualWnd* control);
    void ReleaseChildDC(int layerId, CDC* pDC);
    // The layer's pixels and size; zeros when no layer has the id.
    void GetLayerInfo(int layerId, tagVIRTUALLAYERINFO& info);

    // Timers and messages. Host timer ids are never reused; the timer reports the control's id.
    UINT SetChildTimer(CVirtualWnd* control, UINT timerId, UINT periodMs);
    // Stops the control's timer of that id (every host timer started for it); FALSE when it has
    // none.
    BOOL KillChildTimer(CVirtualWnd* control, UINT timerId);
    // Messages from WM_USER up to the highest number registered go to the control that
    // registered them, as OnUserMessage.
    void RegisterChildMessage(CVirtualWnd* control, UINT& message);

    // Attached real windows (children of the host window).
    void AddChildWindow(CVirtualWnd* control, CWnd* window, UINT id, BOOL visible, const RECT& rect);
    void MoveChildWindow(CVirtualWnd* control, CWnd* window, int left, int top, int right, int bottom);
    // Shows or hides an attached window; it is on screen only while its control is shown too.
    void ShowChildWindow(CVirtualWnd* control, CWnd* window, BOOL visible);
    [[nodiscard]] CRect GetChildWindowRect(CVirtualWnd* control, CWnd* window) const;
    [[nodiscard]] BOOL IsChildWindowShown(CVirtualWnd* control, CWnd* window) const;

    // Tool tip: the hovered control's text (empty hides it).
    void SetChildToolTip(const CString& text);
    BOOL InitToolTip(const CString& text, int delayMs);
    [[nodiscard]] CString GetToolTipText() const { return m_toolTipText; }
    // The host's tool tip, null until InitToolTip created it.
    [[nodiscard]] CToolTipCtrl* GetToolTipCtrl() const { return m_toolTip.Control(); }

    [[nodiscard]] WgtDll3::CTitleTip& GetTitleTip() { return m_titleTip; }

    // IPaintedTexts: the texts the shown controls paint (those that list them), in client
    // coordinates.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnCaptureChanged(CWnd* pWnd) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

private:
    using NodeList = std::vector<tagVIRTUALNODE*>;

    [[nodiscard]] tagVIRTUALNODE* FindNode(CVirtualWnd* control) const;
    [[nodiscard]] CPoint NodeOrigin(const tagVIRTUALNODE* node) const;
    [[nodiscard]] CRect GetNodeClientRect(const tagVIRTUALNODE* node) const;
    [[nodiscard]] bool IsNodeShown(const tagVIRTUALNODE* node) const;
    void AddPaintedTexts(const NodeList& list, std::vector<pxr9::gui::PaintedCaption>& texts) const;
    [[nodiscard]] CRect ChildArea(const tagVIRTUALNODE* node, const RECT* subRect) const;
    [[nodiscard]] tagVIRTUALNODE* HitTest(int x, int y, const NodeList& list) const;
    [[nodiscard]] CPoint ClientToNode(const tagVIRTUALNODE* node, CPoint point) const;
    void PaintLayer(tagVIRTUALLAYER& layer, const NodeList& list);
    // Whether a shown control of the list (or below it) meeting the layer's dirty area draws on it.
    [[nodiscard]] bool DrawsOnDirtyArea(const tagVIRTUALLAYER& layer, const NodeList& list) const;
    // Adds where the shown controls of the list (or below them) meeting the layer's dirty area
    // draw on it to the ink (client coordinates); false when one of them may draw anywhere.
    bool AddInkOnDirtyArea(const tagVIRTUALLAYER& layer, const NodeList& list, CRgn& ink) const;
    // The layer and those above hold their own pixels; the window then shows them so.
    void HoldOwnPixels(int layerId);
    void PaintOverlay(CDC& dc, const NodeList& list);
    // Whether a shown control of the list (or below it) draws on the overlay.
    [[nodiscard]] bool DrawsOnOverlay(const NodeList& list) const;
    // Shows the top layer as the window's picture when it can; answers whether it does.
    bool ShowTopLayer();
    // Gives the window its own picture again, brought up to date from the layers.
    void StopShowingTopLayer();
    void UpdateCursor();
    void RepositionChildWindows(tagVIRTUALNODE* node);
    void UpdateChildWindowsShown(tagVIRTUALNODE* node);
    [[nodiscard]] tagVIRTUALCHILDWND* FindAttached(CVirtualWnd* control, CWnd* window) const;
    void ReleaseMouse(bool clearTracking);
    void HandleScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    [[nodiscard]] CRect ClientRect() const;
    [[nodiscard]] bool ButtonHeld() const { return m_leftDown || m_rightDown; }

    std::list<std::unique_ptr<tagVIRTUALNODE>> m_allNodes;
    std::map<CVirtualWnd*, tagVIRTUALNODE*> m_nodeOfControl;
    NodeList m_topLevel;
    tagVIRTUALNODE* m_pressed = nullptr;
    tagVIRTUALNODE* m_lastReleased = nullptr;
    tagVIRTUALNODE* m_focus = nullptr;
    tagVIRTUALNODE* m_hover = nullptr;
    std::map<UINT, tagVIRTUALCHILDWND*> m_attachedById;
    std::map<UINT, tagVIRTUALNODE*> m_timerNodes; // host timer id -> node
    UINT m_nextTimerId = 1;
    std::map<UINT, tagVIRTUALNODE*> m_messageNodes;
    UINT m_messageBound = WM_USER;

    bool m_tracking = false;
    bool m_inside = false;
    bool m_leftDown = false;
    bool m_rightDown = false;
    CPoint m_lastMouse;

    pxr9::ui::VirtualLayerStack m_layers;
    bool m_showsTopLayer = false; // the window shows the top layer in place of its own picture
    int m_windowDcsOut = 0;       // window DCs handed out for the overlay and not yet released
    WgtDll3::CTitleTip m_titleTip;
    pxr9::ui::WindowToolTip m_toolTip;
    CString m_toolTipText; // the tool's current text
};
