#pragma once
// CFloatingToolbar: the auto-hiding command strip of the full-screen mode. A borderless,
// semi-transparent pop-up window, 700 x 50 pixels, centred over the main frame at the top edge of
// the screen. In full-screen mode it rests slid up with only its bottom 5 pixels on the screen;
// the mouse reaching it slides it down, leaving it slides it back up. It shows the logo, five text
// items that open the menus of the menu bar (the analysis menu only while a chart page is the
// active pane) and five icons that send fixed commands to the main window; a double click on the
// logo leaves full-screen mode.
//
// The main view owns it and creates its window; the main frame shows and hides it with the
// full-screen mode, starts its slides and keeps it centred. UI thread only.

#include "workspace/FloatingToolbarGeometry.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/Wnd.h"

#include <array>
#include <functional>
#include <memory>

class CMenu;

class CFloatingToolbar final : public CWnd
{
public:
    static constexpr int kTextCount = 5;
    static constexpr int kIconCount = pxr9::workspace::kFloatingToolbarItemCount - kTextCount;
    static constexpr UINT_PTR kSlideTimer = 100;
    static constexpr UINT kSlideInterval = 20;
    static constexpr BYTE kAlpha = 216;
    static constexpr UINT kFirstToolId = 12345;

    // The menu bar whose popups the text items open (null: none).
    using MenuBarSource = std::function<CMenu*()>;

    CFloatingToolbar();
    ~CFloatingToolbar() override;

    // Creates the hidden window over the parent (the main view) and its tool tips; FALSE when
    // either cannot be made.
    BOOL Init(CWnd* parent);
    void SetMenuBarSource(MenuBarSource source) { m_menuBar = std::move(source); }
    // TRUE slides down into view, FALSE up out of view (timer 100 every 20 ms).
    void StartSlide(BOOL down);
    // Keeps the bar (when shown) centred between the main frame's window edges.
    void CenterOnFrame(int left, int right);

    [[nodiscard]] const pxr9::workspace::FloatingToolbarItems& Items() const { return m_items; }
    [[nodiscard]] int HighlightedItem() const { return m_nHighlighted; }
    [[nodiscard]] int SlideStep() const { return m_nStep; }
    // The command an icon (0 .. kIconCount - 1) sends to the main window.
    [[nodiscard]] static UINT IconCommand(int icon);
    [[nodiscard]] const CString& Caption(int item) const { return m_captions.at(static_cast<std::size_t>(item)); }
    [[nodiscard]] CRect LogoArea();
    [[nodiscard]] CToolTipCtrl& ToolTip() { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadTexts();
    // The pictures are read when the bar first paints or is hit, not with the main view.
    void LoadPictures();
    void LoadIcons();
    void UpdateToolTexts();
    void OnMouseOver(CPoint client);
    void OnMouseLeft();
    void OnTextItemClick(int item);
    void PostToMainWindow(UINT command);
    void ActivateOwner();
    [[nodiscard]] CWnd* MainWindow() const;
    [[nodiscard]] static bool IsChartPageActive();
    void PaintItems(CDC& dc);

    pxr9::workspace::FloatingToolbarItems m_items{};
    std::array<CString, kTextCount> m_captions;
    std::array<CString, kIconCount> m_tipTexts;
    int m_nHighlighted = -1;
    int m_bTracking = 0;
    int m_nStep = 0;
    CFont m_font;
    bool m_picturesLoaded = false;
    CBitmap m_logoHit;
    std::unique_ptr<CBitmap> m_logo;
    CImageList m_icons;
    CToolTipCtrl m_toolTip;
    CWnd* m_pParent = nullptr;
    MenuBarSource m_menuBar;
};
