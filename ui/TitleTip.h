#pragma once
// WgtDll3::CTitleTip: the pop-up title-tip window each windowless host owns. It stays out of the
// way of the mouse: a move outside its hover rectangle hides it and passes the move on to the
// window below, and a key or button press hides it and goes to its parent or to the window under
// the cursor (a second left press within the double-click time becoming a double click).

#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

#include <climits>

// Hides the tip window when it exists, releasing the mouse capture first if the tip holds it.
void HideTipWnd(CWnd* pTipWnd);

namespace WgtDll3 {

class CTitleTip : public CWnd
{
public:
    CTitleTip();
    ~CTitleTip() override;

    // Creates the pop-up window once (class "ZTitleTip"); TRUE when it exists.
    BOOL Create(CWnd* pParentWnd);
    using CWnd::Create;
    BOOL DestroyWindow() override;
    // The window the tip belongs to (set by the host when its window is created).
    void SetParentWindow(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
    [[nodiscard]] CWnd* GetParentWindow() const { return m_pParentWnd; }
    [[nodiscard]] bool IsCreated() const { return m_bCreated; }
    // Client rectangle in which mouse moves keep the tip up.
    void SetHoverRect(const CRect& rect) { m_rectHover = rect; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;

private:
    static void RegisterWindowClass();
    // The window under the screen point that should receive a forwarded message; the parent when
    // the tip itself is there.
    [[nodiscard]] CWnd* TargetUnder(POINT screenPoint) const;

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectTitle;
    CRect m_rectHover;
    DWORD m_dwLastLButtonDown = UINT_MAX;
    DWORD m_dwDblClickMsecs;
    bool m_bCreated = false;
    CFont m_font;
};

} // namespace WgtDll3
