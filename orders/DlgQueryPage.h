#pragma once
// CDlgQueryPage: the page bar under a paged query result (the swap report's lists): a status text,
// the page indicator ("current/count"), the first, previous, next and last page links, a go button
// and a page-number box. The owner creates it as a child, places it, runs the queries and sets the
// plain members below (then repaints the bar); whenever the bar changes the current page it sends
// the owner WM_QUERY_PAGE (WM_USER+111, wParam 1, lParam 0), and the owner queries that page. While
// the owner's busy flag is set nothing changes the page. UI thread only.

#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

#include <array>

class CDlgQueryPage final : public CWnd
{
public:
    static constexpr UINT kTemplateId = 33542;
    static constexpr UINT kGoButtonId = 1382;
    static constexpr UINT kPageEditId = 1339;
    // Sent to the owner (wParam 1) after the current page changed; also what the go button posts
    // to the bar (wParam its id).
    static constexpr UINT WM_QUERY_PAGE = WM_USER + 111;
    static constexpr int kHeight = 30;

    enum Link
    {
        kFirst,
        kPrevious,
        kNext,
        kLast,
        kNoLink = -1,
    };

    CDlgQueryPage();
    ~CDlgQueryPage() override;
    CDlgQueryPage(const CDlgQueryPage&) = delete;
    CDlgQueryPage& operator=(const CDlgQueryPage&) = delete;

    // Creates the bar as a child of the owner in the rectangle.
    BOOL CreateBar(CWnd* owner, const CRect& rect);

    // The owner's: set them, then repaint the bar.
    int m_nCurPage = 1;
    int m_nPageCount = 1;
    CString m_strStatus;
    int m_bBusy = 0;

    [[nodiscard]] CString IndicatorText() const;
    [[nodiscard]] const CRect& LinkRect(Link link) const { return m_linkRects[link]; }
    [[nodiscard]] const CRect& GoButtonRect() const { return m_goRect; }
    [[nodiscard]] const CRect& PageEditRect() const { return m_editRect; }
    [[nodiscard]] Link HoveredLink() const;
    [[nodiscard]] CEdit& PageEdit() { return m_pageEdit; }
    void ApplySkin();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    void LayOut(int width);
    void OnGo();
    void ChangePage(int page);

    CSkinButton m_goButton;
    CEdit m_pageEdit;
    CFont m_font;
    std::array<int, 4> m_hover{-1, -1, -1, -1}; // 0 while the mouse is over the link
    int m_bTracking = 0;
    int m_bPressed = 0;
    std::array<CRect, 4> m_linkRects;
    CRect m_goRect;
    CRect m_editRect;
    CRect m_labelRect;
    CRect m_indicatorRect;
    CRect m_statusRect;
    int m_nEnteredPage = 0;
};
