#pragma once
// CDlgQueryPage: the thin bar under a paged query result list: a status text, the page indicator
// (current / count), four page links (first, previous, next, last), a go button and a page-number
// edit. Its owner (the swap report) creates it as a child, runs the queries, sets the page count,
// the status text and the busy flag while a query is out, and repaints the bar. When the user moves
// to another page the bar sends (not posts) kPageMessage with wParam 1 to its parent, which then
// queries that page. UI thread.

#include "orders/QueryPaging.h"

#include "outside/plinthkit/SkinButton.h"
#include "outside/widgetry/TradeEdit2.h"
#include "platform/core/Messages.h"
#include "platform/gui/Wnd.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"

#include <array>

// A child window of its owner (the window layer's dialogs are top-level windows).
class CDlgQueryPage final : public CWnd
{
public:
    static constexpr UINT kBarId = 33542;
    static constexpr UINT kGoButtonId = 1382;
    static constexpr UINT kPageEditId = 1339;
    // The go button to the bar, and the bar to its owner (wParam 1: query the current page).
    static constexpr UINT kPageMessage = WM_USER + 111;

    CDlgQueryPage();
    using CWnd::Create;

    // Creates the visible bar as a child of the owner.
    BOOL CreateBar(CWnd* owner);
    // The language changed: the texts are loaded again and the boxes sized for them.
    void ApplyLanguage();

    [[nodiscard]] pxr9::orders::QueryPaging& Paging() { return m_paging; }
    [[nodiscard]] const pxr9::orders::QueryPaging& Paging() const { return m_paging; }
    void SetStatusText(const CString& text) { m_status = text; }
    [[nodiscard]] const CString& StatusText() const { return m_status; }
    [[nodiscard]] const pxr9::orders::QueryPageLayout& Layout() const { return m_layout; }
    [[nodiscard]] CTradeEdit2& PageEdit() { return m_edit; }
    // The link under the mouse (-1: none).
    [[nodiscard]] int HoverLink() const { return m_hover; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayOut(int width);
    [[nodiscard]] int LinkAt(CPoint point) const;
    void OnGo();
    void TellOwner();

    pxr9::orders::QueryPaging m_paging;
    pxr9::orders::QueryPageLayout m_layout;
    CString m_status;
    CSkinButton m_go;
    CBitmap m_goBitmap; // the go button's background
    CTradeEdit2 m_edit;
    CFont m_font;
    int m_hover = -1;
    bool m_pressed = false;
    bool m_tracking = false;
    CWnd* m_owner = nullptr; // receives kPageMessage; outlives the bar (it owns it)
};
