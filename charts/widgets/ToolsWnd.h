#pragma once
// CToolsWnd: the chart side toolbar, a 24-pixel strip of image buttons that the main view's tool
// pane shows along its top edge while the mouse is over it. Its buttons collapse or restore the
// quote-board and tick-list columns, choose one, two or four charts, switch the trade lines, the
// K-line charts' right-hand space and the ask and bid lines on every chart page, open the formula
// manager and make every chart ask its data again. A click reaches the strip as kClickMessage
// (CXDIButton's) with the button's id, which is also how the chart page forwards its price-line
// menu commands (104, 109 .. 113). The strip hides when the mouse leaves it. UI thread.

#include "charts/widgets/ChartToolCommands.h"
#include "outside/widgetry/XDIButton.h"

#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/Wnd.h"

#include <array>

class CToolsWnd final : public CWnd
{
public:
    static constexpr int kStripHeight = 24;
    static constexpr int kToolTipDelay = 500;
    // A click of a button, or a command forwarded by a chart page: wParam the command id.
    static constexpr UINT kButtonCommandMessage = CXDIButton::kClickMessage;

    explicit CToolsWnd(pxr9::charts::IChartToolsHost* host);
    ~CToolsWnd() override;

    // Creates the hidden strip as a child of `parent`.
    BOOL Create(CWnd* parent);
    // The style's background, the style's shared hover overlay of picture buttons and a repaint.
    void UpdateSkin();

    [[nodiscard]] const CXDIButton* FindButton(int id) const;
    [[nodiscard]] COLORREF GetBackground() const { return m_clrBackground; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetUpButtons();
    void LoadToolTips();
    [[nodiscard]] bool HasColumn(pxr9::charts::SideColumn column) const;
    void RecalcLayout(int width);
    void RelayToButtons(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateToolTip();
    void OnButtonCommand(int command);
    void ShowChartLayoutMenu();

    pxr9::charts::IChartToolsHost* m_host;
    pxr9::charts::ChartToolCommands m_commands;
    CToolTipCtrl m_toolTip;
    CString m_strToolTip;
    std::array<CXDIButton, 9> m_buttons;
    int m_bHover = 0;
    COLORREF m_clrBackground = RGB(20, 20, 20);
};
