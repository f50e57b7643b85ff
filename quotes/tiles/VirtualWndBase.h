#pragma once
// CVirtualWndBase: a control without a window of its own, drawn into a real host window. It has a
// rectangle inside its parent control (or the host's client area), a visibility flag, child
// controls, and real windows placed on it that move and hide with it; the host routes paint,
// mouse and size events down through it. Children and attached windows are not owned. UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/CmdTarget.h"

#include <map>
#include <vector>

class CDC;
class CWnd;

class CVirtualWndBase : public CCmdTarget
{
public:
    CVirtualWndBase() = default;
    ~CVirtualWndBase() override = default;
    CVirtualWndBase(const CVirtualWndBase&) = delete;
    CVirtualWndBase& operator=(const CVirtualWndBase&) = delete;

    virtual BOOL Create(CWnd* host, int width, int height, CVirtualWndBase* parent);
    virtual void OnSize(int width, int height);
    // Paints every visible child at its own origin.
    virtual void OnPaint(CDC* pDC);
    // The rectangle (own coordinates) is invalidated in the host.
    virtual void InvalidateRect(const RECT* rect, BOOL erase);
    // Invalidates the whole control while it and all its ancestors are visible.
    virtual void Invalidate(BOOL erase);
    virtual BOOL OnSetFocus() { return TRUE; }
    virtual BOOL OnKillFocus() { return TRUE; }
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave();
    virtual void OnMouseMove(int x, int y);
    virtual void OnLButtonDblClk(int x, int y) { PressHoverChild(x, y, &CVirtualWndBase::OnLButtonDblClk); }
    virtual void OnLButtonDown(int x, int y) { PressHoverChild(x, y, &CVirtualWndBase::OnLButtonDown); }
    virtual void OnLButtonUp(int x, int y) { ReleaseCaptureChild(x, y, &CVirtualWndBase::OnLButtonUp); }
    virtual void OnRButtonDown(int x, int y) { PressHoverChild(x, y, &CVirtualWndBase::OnRButtonDown); }
    virtual void OnRButtonUp(int x, int y) { ReleaseCaptureChild(x, y, &CVirtualWndBase::OnRButtonUp); }
    virtual void OnTimer(UINT_PTR id) { static_cast<void>(id); }
    // The route by which an owner hands one control a message.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void UpdateSkin();
    // Whether a press at this point may start a drag of the control.
    virtual BOOL CanDrag(int x, int y);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);

    // Adds a child at `rect`; false for a null child or one already added.
    BOOL AddChild(CVirtualWndBase* child, const RECT& rect);
    void MoveWindow(const RECT& rect);
    // Shows or hides the control, its children and (with `flag`) its attached windows; returns the
    // previous visibility.
    BOOL SetVisible(BOOL show, BOOL flag);
    // The control and all its ancestors are visible.
    [[nodiscard]] BOOL IsVisible() const;
    [[nodiscard]] BOOL IsShownFlag() const { return m_visible; }
    [[nodiscard]] CRect GetClientRect() const { return CRect(0, 0, m_rect.Width(), m_rect.Height()); }
    [[nodiscard]] const CRect& GetRect() const { return m_rect; }
    [[nodiscard]] CPoint GetHostOrigin() const;
    [[nodiscard]] CPoint HostToLocal(int x, int y) const;
    [[nodiscard]] CPoint LocalToHost(int x, int y) const;
    void LocalRectToHost(RECT* rect) const;
    // The point lies on no attached window and no child.
    [[nodiscard]] BOOL IsEmptyPoint(int x, int y) const;

    // Real windows placed on the control (not owned).
    void AttachWindow(CWnd* window, const RECT& rect);
    void MoveAttachedWindow(CWnd* window, const RECT& rect);
    void RepositionAttachedWindows();
    void ClearComboSelections();
    // The rectangle (own coordinates) shows in the host's client area (less its scroll bar strip).
    [[nodiscard]] BOOL IsRectVisibleInHost(const RECT* rect) const;
    // Sets the shown flag of an attached window's record.
    void SetAttachedShown(CWnd* window, BOOL shown);

    [[nodiscard]] CWnd* GetHost() const { return m_host; }
    [[nodiscard]] CVirtualWndBase* GetParentControl() const { return m_parent; }
    [[nodiscard]] int GetWidth() const { return m_width; }
    [[nodiscard]] int GetHeight() const { return m_height; }

protected:
    struct AttachedWindow
    {
        CWnd* window = nullptr;
        CRect rect;
        BOOL shown = FALSE;
    };

    using MouseHandler = void (CVirtualWndBase::*)(int, int);
    void PressHoverChild(int x, int y, MouseHandler handler);
    void ReleaseCaptureChild(int x, int y, MouseHandler handler);

    CRect m_rect;
    BOOL m_visible = FALSE;
    int m_width = 0;
    int m_height = 0;
    std::vector<CVirtualWndBase*> m_children;
    std::vector<AttachedWindow> m_attached;
    CVirtualWndBase* m_parent = nullptr;
    CWnd* m_host = nullptr;
    CVirtualWndBase* m_captureChild = nullptr;
    CVirtualWndBase* m_hoverChild = nullptr;

private:
    AttachedWindow* FindAttached(CWnd* window);
};

// The host's own vertical scroll bar strip, which the attached windows must keep clear of.
class IVirtualHost
{
public:
    [[nodiscard]] virtual bool IsScrollBarShown() const = 0;

protected:
    ~IVirtualHost() = default;
};
