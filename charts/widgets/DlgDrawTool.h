#pragma once
// CDlgDrawTool: the floating drawing-tool palette of a chart page. It paints 29 tool buttons in
// three titled groups, a colour swatch button and a close button itself, and moves by its top
// 20 pixels. A click on a tool posts WM_COMMAND with the tool's command (699..729) to the active
// chart page; the swatch picks the colour of new drawings (WM_DRAWLINE_COLOR to the active chart
// page and to the palette's parent). A tool button stays pressed until the page reports a finished
// drawing (ResetPressed), another tool is picked or the palette is closed; delete-all is a push
// button; the snail calendar toggles with every click. UI thread only.

#include "charts/widgets/DrawToolButtons.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ToolTipCtrl.h"
#include "ui/PngButtonEx.h"

#include <array>
#include <optional>

class CDlgDrawTool final : public CDialog
{
public:
    static constexpr UINT IDD = 595;
    static constexpr UINT kCloseButtonId = 2212;
    static constexpr UINT kColorButtonId = 2213;
    // Posted by the close button and by the colour button (wParam: the button id).
    static constexpr UINT WM_DRAWTOOL_CLOSE = WM_USER + 540;
    static constexpr UINT WM_DRAWTOOL_COLOR = WM_USER + 541;
    // Posted to the window the palette was made for when the close button has hidden it.
    static constexpr UINT WM_DRAWTOOL_HIDDEN = WM_USER + 542;
    static constexpr int kWidth = 396;
    static constexpr int kHeight = 78;
    // The strip at the top by which the palette is dragged.
    static constexpr int kDragStripHeight = 20;

    explicit CDlgDrawTool(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Loads the 29 tip texts from the language tables.
    void LoadTipTexts();
    // Takes the current style's colours and pictures and repaints.
    void ApplyTheme();
    // Releases the pressed button.
    void ResetPressed();
    [[nodiscard]] static int GetToolIndex(int group, int index) { return pxr9::widgets::DrawToolIndex(group, index); }

    [[nodiscard]] int GetPressedGroup() const { return m_nPressedGroup; }
    [[nodiscard]] int GetPressedIndex() const { return m_nPressedIndex; }
    [[nodiscard]] COLORREF GetSwatchColor() const { return m_colorButton.m_crSwatch; }
    [[nodiscard]] const CString& GetTipText(int tool) const { return m_tips[static_cast<std::size_t>(tool)]; }
    [[nodiscard]] CToolTipCtrl& GetToolTip() { return m_toolTip; }
    [[nodiscard]] CPngButtonEx& GetCloseButton() { return m_closeButton; }
    [[nodiscard]] CPngButtonEx& GetColorButton() { return m_colorButton; }
    // The clicks on the snail-calendar button of every palette of the process.
    [[nodiscard]] static int GetSnailClickCount() { return s_nSnailClicks; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void LoadImages();
    // The close button at the top-right corner, the colour swatch over the first group's right edge.
    void PlaceButtons(int cx);
    void OnClose();
    void OnChooseColor();
    void DrawGroupTitles(CDC& dc) const;
    [[nodiscard]] bool IsPressed(int group, int index) const
    {
        return group == m_nPressedGroup && index == m_nPressedIndex;
    }
    [[nodiscard]] int PressedTool() const { return GetToolIndex(m_nPressedGroup, m_nPressedIndex); }

    std::array<CImageObj, pxr9::widgets::kDrawToolCount> m_images; // in the order of the button table
    std::optional<pxr9::widgets::DrawToolButtonRef> m_hover;
    int m_nPressedIndex = -1;
    int m_nPressedGroup = -1;
    std::array<CString, pxr9::widgets::kDrawToolCount> m_tips; // by tool index
    CToolTipCtrl m_toolTip;
    CPngButtonEx m_closeButton;
    CPngButtonEx m_colorButton;
    CRect m_closeRect;
    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crFrame = 0xCCC6BB;
    COLORREF m_crTitle = RGB(0, 0, 0);
    COLORREF m_crLine = 0xCCC6BB;

    static int s_nSnailClicks;
};
