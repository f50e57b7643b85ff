#pragma once
// CKLineView: the chart page. A child window that any parent can host (the workspace's pane, a
// test's frame): it makes one CVirtualScreen over its client area with the drawing layers 0, 1
// and 2, puts its K-line window into it, registers with the K-line and quote stores and routes
// their WM_DATA_NOTIFY changes to the chart.
//
// Hosting: construct, then Create(rect, parent, id); size it with MoveWindow; show a code with
// SetCode; Activate(TRUE) when its pane comes to the front (cached bars are shown at once, nothing
// is downloaded again when nothing changed), Activate(FALSE) when it goes to the back. UI thread.

#include "charts/kline/KLineWnd.h"
#include "platform/gui/Wnd.h"
#include "ui/VirtualScreen.h"

class CKLineView final : public CWnd
{
public:
    CKLineView() = default;
    ~CKLineView() override;

    // Creates the page as a child of `parent`; `chartNumber` (1..4) selects its settings sections.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int chartNumber = 1);
    void SetCode(int codeId);
    void SetKLineType(int type);
    // The page came to the front (TRUE) or went to the back.
    void Activate(BOOL active);

    [[nodiscard]] CKLineWnd& GetKLineWnd() { return m_kline; }
    [[nodiscard]] CVirtualScreen& GetScreen() { return m_screen; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void OnDataNotify(WPARAM kind, LPARAM id);

    CVirtualScreen m_screen;
    CKLineWnd m_kline;
    int m_bActive = 0;
};
