#pragma once
// CXDIButton: a windowless image button that its parent window draws and feeds with the mouse
// messages it receives. The picture holds three states side by side (normal, hover, pressed); a
// press and release inside the button posts kClickMessage with the button's id to the parent.
// The tool tip text is kept for the parent's tool-tip control. UI thread.

#include "outside/widgetry/ImageObj.h"

#include "platform/core/CString.h"
#include "platform/core/Messages.h"
#include "platform/gui/GdiTypes.h"

class CDC;
class CWnd;

class CXDIButton final
{
public:
    // Posted to the parent when the button is clicked; wParam the button's id.
    static constexpr UINT kClickMessage = WM_USER + 101;

    // States (GetState).
    static constexpr int kNormal = 0;
    static constexpr int kPressed = 1;
    static constexpr int kHover = 2;

    void Create(CWnd* parent, UINT id);
    // The picture: `stateCount` states side by side. FALSE when it cannot be read (nothing drawn).
    BOOL SetImage(const CString& path, int stateCount);
    void SetToolTipInfo(const CString& text, int delay);
    [[nodiscard]] const CString& GetToolTip() const { return m_toolTip; }
    // How long the parent's tool-tip control waits before it shows the tip (milliseconds).
    [[nodiscard]] int GetToolTipDelay() const { return m_toolTipDelay; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    [[nodiscard]] const CRect& GetRect() const { return m_rect; }
    [[nodiscard]] UINT GetId() const { return m_id; }
    [[nodiscard]] int GetState() const { return m_state; }

    void Draw(CDC* pDC) const;
    // A mouse message of the parent (client coordinates in lParam): moves, presses, releases and
    // the mouse leaving. TRUE when the button's look changed (the parent repaints it).
    BOOL RelayEvent(UINT message, WPARAM wParam, LPARAM lParam);

private:
    CWnd* m_pParent = nullptr;
    UINT m_id = 0;
    CImageObj m_image;
    CString m_toolTip;
    int m_toolTipDelay = 0;
    CRect m_rect;
    int m_state = kNormal;
    bool m_pressed = false;
};
