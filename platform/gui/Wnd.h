#pragma once
// CWnd: a window of the terminal. It has a handle from the message system of platform/core, so
// PostMessage, SendMessage and timers reach it like any Windows window, and, when a QApplication
// exists at creation, a Qt widget as its visible surface. Without a QApplication (or with
// HWND_MESSAGE as parent) a window has no surface: it keeps its handle, geometry, styles, text and
// timers, which is how logic tests drive windows without a display.
//
// Model. Qt events reaching the surface become the window's messages (WM_LBUTTONDOWN, WM_PAINT,
// WM_SIZE, ...) in one place of this layer, and arrive on the UI thread at WindowProc, which calls
// the protected On... handler named like MFC's. A handler that wants the default behaviour calls
// the base class handler (which calls Default()); for a standard control that default is Qt's own
// handling of the event. WindowProc and DefWindowProc are virtual, so a class can intercept any
// message; messages in the WM_USER range are mapped with MapMessage (MFC's ON_MESSAGE).
//
// Painting. A self-painted window draws, in OnPaint through a CPaintDC or at any time through
// GetDC, into an off-screen picture of its client area that the surface shows; Invalidate marks
// parts of it for the next WM_PAINT. The client area's origin is the window's top-left corner.
//
// Ownership. The owner of a CWnd object owns it (usually as a member). Destroying a window
// destroys its child and owned windows first (their objects live on without handles), as on
// Windows. Windows can't be copied.
//
// Qt stays inside this layer: the window classes of ui/ and the outside control kits reach Qt
// only through its headers, never a Qt header. It wraps: QWidget as each window's surface
// and QApplication's event loop (MessagePump.h); Qt's input and paint events, turned into window
// messages (EventTranslator.h); the standard controls over Qt's widgets (QLineEdit, QComboBox with
// its edit field, list and tree views, spin arrows, QCalendarWidget, QTabBar, scroll bars),
// their palette (ControlTheme.h) and the style-sheet field colours (SetFieldColours); QPainter,
// QImage, QFont and QRegion behind the device contexts and drawing objects; QMenu, QMessageBox,
// QPrinter and its preview, the clipboard, cursors and screens; widget tool tips (SetHoverTip);
// mouse transparency (SetMouseTransparent); the style hints' double-click time and wheel lines
// (SystemSettings.h); and the application event filter that lets a pop-up watch all clicks and
// keys (ApplicationInputWatch.h).

#include "platform/core/CString.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiTypes.h"
#include "platform/gui/OwnerDrawTypes.h"
#include "platform/gui/WindowTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CBitmap;
class CFont;
class CMenu;
class CRgn;
class CScrollBar;
class QWidget;

namespace pxr9::gui::detail {
class Surface;
class WindowAccess;
} // namespace pxr9::gui::detail

// The colours of a control's field (SetFieldColours).
struct FieldColours
{
    COLORREF background;
    COLORREF text;
    COLORREF frame; // a one-pixel frame round the field
};

// The parent of a window that has no surface (a message-only window).
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-3));

class CWnd : public CCmdTarget, public pxr9::core::IMessageTarget
{
public:
    HWND m_hWnd = nullptr;

    CWnd();
    ~CWnd() override;

    // Z-order places of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The window object of a handle; null for an unknown handle.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

    // Creation. The class name is empty or one from AfxRegisterWndClass; the rectangle is in the
    // parent's client coordinates for a child, in screen coordinates otherwise.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    // Sends WM_DESTROY, destroys child and owned windows, forgets the handle, calls PostNcDestroy.
    virtual BOOL DestroyWindow();

    // Messages to this window.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    // Default processing of the message being handled.
    LRESULT Default();
    // True while the message being handled is one a Qt event of this window became (its default is
    // Qt's handling of that event); false for a message sent or posted by the program.
    [[nodiscard]] bool IsTranslatedMessage() const;
    // Looks at an input message, or a message of the program's own numbers (WM_USER and above)
    // posted to the window, before it is dispatched: the target window first, then its ancestors.
    // TRUE eats the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The message-system entry; calls WindowProc.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) final;
    // The message system's look at a posted message: program messages and system commands go
    // through the pre-translation chain as a thread's message loop gives them (input arrives
    // translated from Qt and met the chain there).
    bool PreTranslatePosted(UINT msg, WPARAM wParam, LPARAM lParam) final;

    // Timers, delivered as WM_TIMER through the message queue.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Relations. GetParent answers the owner of a pop-up window, as on Windows.
    [[nodiscard]] CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    [[nodiscard]] CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    [[nodiscard]] CWnd* GetTopLevelParent() const;
    [[nodiscard]] CWnd* GetDlgItem(int nID) const;
    [[nodiscard]] int GetDlgCtrlID() const { return static_cast<int>(m_controlId); }
    int SetDlgCtrlID(int nID);
    [[nodiscard]] BOOL IsChild(const CWnd* pWnd) const;
    [[nodiscard]] CWnd* GetWindow(UINT nCmd) const;
    // Child windows in creation order.
    [[nodiscard]] const std::vector<CWnd*>& GetChildren() const { return m_children; }

    // Styles.
    [[nodiscard]] DWORD GetStyle() const { return m_style; }
    [[nodiscard]] DWORD GetExStyle() const { return m_exStyle; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // Geometry. The window rectangle is in screen coordinates; the client rectangle starts at 0, 0.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    [[nodiscard]] CWnd* ChildWindowFromPoint(POINT point) const;
    static CWnd* WindowFromPoint(POINT point);

    // Showing and state.
    BOOL ShowWindow(int nCmdShow);
    [[nodiscard]] BOOL IsWindowVisible() const;
    [[nodiscard]] BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    [[nodiscard]] BOOL IsIconic() const;
    [[nodiscard]] BOOL IsZoomed() const;
    void BringWindowToTop();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetActiveWindow();

    // Text and font.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    [[nodiscard]] int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    [[nodiscard]] CFont* GetFont() const;

    // Focus, mouse capture and leave tracking.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    // TME_LEAVE: posts WM_MOUSELEAVE once the cursor leaves the client area (at once when it is
    // not inside); TME_CANCEL stops it.
    BOOL TrackMouseEvent(DWORD dwFlags);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    // Paints now when part of the window is invalid (sends WM_PAINT).
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    // An area (client coordinates) where another bitmap's pixels show in place of the shown one's.
    struct PicturePatch
    {
        CBitmap* bitmap = nullptr;
        const CRgn* area = nullptr;
    };
    // Shows the bitmap's pixels in place of the window's picture while the bitmap has the picture's
    // size in device pixels, so a window that keeps its own off-screen picture need not copy it
    // into the window's (null: the window's picture again); inside each patch's area the patch's
    // bitmap, of the same size, shows instead. Answers whether the window shows the bitmap now.
    // What is drawn into the window's picture meanwhile does not show; deleting one of the
    // bitmaps ends the showing. Without bKeepPicture the window frees its own picture while the
    // bitmaps show, and makes it again holding what they showed last: when the showing ends, or
    // when a device context of the window draws on it or reads it.
    BOOL ShowBitmapAsPicture(CBitmap* pBitmap, BOOL bKeepPicture = TRUE, const std::vector<PicturePatch>& patches = {});
    // Whether the window holds pixels of its own picture now (not while it has let them go).
    [[nodiscard]] BOOL HoldsOwnPicture() const;
    // A device context over the client area, usable outside WM_PAINT; give it back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC() { return GetDC(); }
    int ReleaseDC(CDC* pDC);
    BOOL SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
    // Limits the visible part of the window to the region (client coordinates); the window takes
    // ownership of the region handle; null removes the limit.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);

    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL), which report WM_HSCROLL/WM_VSCROLL.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    [[nodiscard]] int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = 0);

    // Modal loops (CDialog::DoModal runs one); EndModalLoop ends the innermost loop of this window.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual void EndModalLoop(int nResult);
    [[nodiscard]] virtual BOOL ContinueModal();

    // Dialog-item helpers.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    [[nodiscard]] UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // Sends every child control's id through the command-update route of the target.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Menus of a window: the menu attached to it (a top-level menu bar model).
    [[nodiscard]] CMenu* GetMenu() const { return m_menu; }
    BOOL SetMenu(CMenu* pMenu);

    // Looks of the surface that Windows gets from owner drawing or a subclass; a window without a
    // surface ignores them.
    // Draws a standard control's field (for a combo box also its drop-down list and edit field)
    // in its own colours; nullopt gives it back the program's control colours.
    void SetFieldColours(const std::optional<FieldColours>& colours);
    // The tip shown while the mouse rests on the window: plain or rich text (HTML),
    // hidden after hideAfterMs (-1: after a time that grows with the text); empty text, no tip.
    void SetHoverTip(const CString& text, int hideAfterMs = -1);
    // Lets the mouse through to the window below (a picture that only shows).
    void SetMouseTransparent(bool transparent);

    // The Qt widget behind the window, for the window layer; null for a window without a surface.
    [[nodiscard]] QWidget* GetWidget() const;

protected:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;

    // ON_MESSAGE: a handler for a message number (usually WM_USER+N), tried before the built-in
    // handlers.
    void MapMessage(UINT message, MessageHandler handler);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Calls the mapped or built-in handler; FALSE when the message has none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow() {}
    // Called after the window is gone; a window that deletes itself does it here.
    virtual void PostNcDestroy() {}
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A control's chance to handle its own notification before its parent (message reflection).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Builds the Qt widget of the surface; the base builds a self-painted widget. Standard controls
    // build their Qt control.
    virtual std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs);

    // Handlers; the base versions do the default processing.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct) { return static_cast<int>(Default()); }
    virtual void OnDestroy() { Default(); }
    virtual void OnPaint() { Default(); }
    virtual BOOL OnEraseBkgnd(CDC* pDC) { return static_cast<BOOL>(Default()); }
    virtual void OnSize(UINT nType, int cx, int cy) { Default(); }
    // A top-level window's size limits are asked (at creation and before each sizing).
    virtual void OnGetMinMaxInfo(MINMAXINFO* lpMMI) { Default(); }
    virtual void OnMove(int x, int y) { Default(); }
    virtual void OnTimer(UINT_PTR nIDEvent) { Default(); }
    virtual void OnMouseMove(UINT nFlags, CPoint point) { Default(); }
    virtual void OnLButtonDown(UINT nFlags, CPoint point) { Default(); }
    virtual void OnLButtonUp(UINT nFlags, CPoint point) { Default(); }
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point) { Default(); }
    virtual void OnRButtonDown(UINT nFlags, CPoint point) { Default(); }
    virtual void OnRButtonUp(UINT nFlags, CPoint point) { Default(); }
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point) { Default(); }
    virtual void OnMButtonDown(UINT nFlags, CPoint point) { Default(); }
    virtual void OnMButtonUp(UINT nFlags, CPoint point) { Default(); }
    // The point is in screen coordinates, as on Windows.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return static_cast<BOOL>(Default()); }
    virtual void OnMouseLeave() { Default(); }
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
    virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
    virtual void OnSetFocus(CWnd* pOldWnd) { Default(); }
    virtual void OnKillFocus(CWnd* pNewWnd) { Default(); }
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) { return static_cast<BOOL>(Default()); }
    virtual void OnCaptureChanged(CWnd* pWnd) { Default(); }
    virtual void OnShowWindow(BOOL bShow, UINT nStatus) { Default(); }
    virtual void OnClose() { Default(); }
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos) { Default(); }
    virtual LRESULT OnNcHitTest(CPoint point) { return Default(); }
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { Default(); }
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { Default(); }
    virtual void OnEnable(BOOL bEnable) { Default(); }
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) { Default(); }
    virtual UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) { Default(); }
    // Owner drawing, sent by an owner-drawn child control; the default hands the record back to
    // that control (CButton::DrawItem, CListBox::DrawItem and MeasureItem), as MFC reflects it.
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) { Default(); }
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) { Default(); }
    // WM_CTLCOLOR...: a child control asks for its colours before it paints. The handler sets the
    // text colour, background colour and mode on the DC and answers the background brush; the
    // default answers the system colours and the dialog-face brush.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) { return reinterpret_cast<HBRUSH>(Default()); }

private:
    friend class pxr9::gui::detail::WindowAccess;

    // The message being handled, so Default() knows what to default and the event translation
    // knows whether a handler asked for Qt's own handling.
    struct CurrentMessage
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool defaultRequested;
        bool translated;
    };

    BOOL CreateWindowFromStruct(CREATESTRUCT& cs, CWnd* pParentWnd, CWnd* pOwnerWnd);
    void AttachSurface(const CREATESTRUCT& cs);
    void DetachFromRelatives();
    void ApplyGeometry(const CRect& rectInParent, UINT swpFlags);
    void ApplyZOrder(const CWnd* pWndInsertAfter);
    [[nodiscard]] CPoint ClientOriginOnScreen() const;
    [[nodiscard]] CSize ClientSize() const;
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* defaultRequested);
    BOOL DispatchBuiltIn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL DispatchKeyboard(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL DispatchLifetime(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL DispatchFocus(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL DispatchFromChildren(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The default answers by group of messages.
    [[nodiscard]] bool IsSelfPainted() const;
    LRESULT DefaultPaint(UINT message, WPARAM wParam);
    LRESULT DefaultMouse(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultTextAndFont(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultControlColors(UINT message, WPARAM wParam);
    void UpdateScrollBarVisibility(int nBar);
    LRESULT ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam);

    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_controlId = 0;
    CString m_text;
    CString m_className;
    // Rectangle in the parent's client coordinates (children) or on the screen (others).
    CRect m_rect;
    CWnd* m_parent = nullptr;
    CWnd* m_owner = nullptr;
    std::vector<CWnd*> m_children; // child windows, in creation order (not owned)
    std::vector<CWnd*> m_owned;    // pop-up windows owned by this one (not owned)
    HFONT m_font = nullptr;        // not owned, as WM_SETFONT
    CMenu* m_menu = nullptr;       // not owned
    bool m_destroying = false;
    SCROLLINFO m_scrollInfo[2] = {}; // SB_HORZ, SB_VERT
    std::vector<int> m_modalResults; // one slot per running modal loop
    std::vector<CurrentMessage> m_messageStack;
    std::unordered_map<UINT, MessageHandler> m_messageMap;
    std::vector<std::unique_ptr<CDC>> m_handedOutDcs; // GetDC results until ReleaseDC
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<pxr9::gui::detail::Surface> m_surface;
    QWidget* m_pBorrowedWidget = nullptr; // the inner widget of another control this window shows
};

// Win32 functions over windows.
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetFocus();
HWND SetFocus(HWND hWnd);
HWND GetParent(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
BOOL DestroyWindow(HWND hWnd);
int GetSystemMetrics(int nIndex);
