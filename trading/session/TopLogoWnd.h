#pragma once
// CTopLogoWnd: the right-hand strip of the main frame's title bar. It holds the frame's minimise,
// maximise/restore and close buttons, the mini-mode and positions-panel buttons, the real/demo
// switch button with its menu, and an advertisement banner (a still picture or a GIF). A press on
// the strip outside the caption buttons drags the frame; a double click there maximises or
// restores it. The title bar creates, lays out and destroys it; UI thread only.

#include "trading/session/TopLogoLayout.h"
#include "trading/session/TopLogoPeers.h"
#include "ui/GifImage.h"
#include "ui/PngButtonEx.h"
#include "ui/SkinImage.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/SysCommand.h"
#include "platform/gui/Wnd.h"

#include <array>

// Button notifications the strip receives from its buttons (wParam = the control id).
inline constexpr UINT WM_TOPLOGO_MINIMIZE = WM_USER + 717;
inline constexpr UINT WM_CAPTION_DBLCLK = WM_USER + 718; // also posted by a double click on the strip
inline constexpr UINT WM_TOPLOGO_CLOSE = WM_USER + 719;
inline constexpr UINT WM_TOPLOGO_MINIMODE = WM_USER + 730;
inline constexpr UINT WM_TOPLOGO_POSITIONS = WM_USER + 739;
inline constexpr UINT WM_TOPLOGO_SWITCH = WM_USER + 740;

// Commands of the switch menu.
inline constexpr UINT ID_SWITCH_DEMO_TO_REAL = 1825;
inline constexpr UINT ID_SWITCH_REAL_TO_DEMO = 1826;

class CTopLogoWnd : public CWnd
{
public:
    // Banner kinds.
    static constexpr int kNoBanner = 0;
    static constexpr int kPngBanner = 1;
    static constexpr int kGifBanner = 2;
    // The advertisement position of the strip's banner.
    static constexpr int kBannerPosition = 101;

    explicit CTopLogoWnd(ITopLogoPeers& peers);
    // Deletes the banner's picture file, then releases the controls.
    ~CTopLogoWnd() override;

    // Creates the child window (control id 1) with its six buttons; FALSE when it cannot be made.
    BOOL Create(const RECT& rect, CWnd* pParentWnd);
    using CWnd::Create;
    // The switch button names the current environment: text 7226 in demo, else 7222.
    void UpdateSwitchText();
    // Asks the advertisement service for the banner of the current environment and shows it.
    void LoadBanner();
    // Shows the kept banner file: a ".gif" (any case) plays, anything else shows still.
    void ShowBanner();
    // 1 light, anything else dark: button pictures, strip bitmaps and switch colours.
    void SetSkin(int theme);
    // The maximise/restore button shows the picture of the frame's size state in the current skin:
    // restore while the frame is maximised, maximise otherwise. The frame calls it whenever its
    // size state changes, whatever changed it.
    void FollowFrameState();

    [[nodiscard]] CPngButtonEx& GetButton(pxr9::trading::TopLogoLayout::Button button) { return m_buttons[button]; }
    [[nodiscard]] int GetBannerKind() const { return m_nBannerKind; }
    [[nodiscard]] const CRect& GetBannerRect() const { return m_rcBanner; }
    [[nodiscard]] bool IsMouseInside() const { return m_bMouseInside; }
    [[nodiscard]] bool IsInHoverArea() const { return m_bInHoverArea; }
    // The strip's theme pictures (resource 378, 377, 376, 383, 384 by theme, and 516), which the
    // title bar may paint the background with.
    [[nodiscard]] CBitmap& GetStripBitmap(int index) { return m_bitmaps[static_cast<std::size_t>(index)]; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateButtons();
    void Layout();
    // The switch's width for its text in the caption font, with room either side.
    [[nodiscard]] int SwitchWidthForText();
    void PlaceBanner();
    [[nodiscard]] bool IsOverBannerLink(CPoint point) const;
    [[nodiscard]] CWnd* Frame() const;
    [[nodiscard]] bool IsFrameMaximized() const;
    void LoadStripBitmaps(bool light);
    LRESULT OnToggleMaximize();
    LRESULT OnSwitchMenu();

    ITopLogoPeers& m_peers;
    CFont m_captionFont;
    std::array<CBitmap, 6> m_bitmaps;
    pxr9::trading::TopLogoLayout m_layout;
    int m_nSwitchWidth = pxr9::trading::TopLogoLayout::kSwitchWidth;
    // The skin the buttons show: the pictures they are made with are the light ones.
    bool m_bLightSkin = true;
    // The picture the frame's state gave the maximise/restore button (0 before the first).
    UINT m_nMaximizeImage = 0;
    bool m_bMouseInside = false;
    bool m_bInHoverArea = false;
    std::array<CPngButtonEx, pxr9::trading::TopLogoLayout::kButtonCount> m_buttons;
    CString m_strBannerFile;
    CString m_strBannerLink;
    CSkinImage m_bannerPicture;
    CGifImage m_bannerGif;
    CRect m_rcBanner;
    int m_nBannerKind = kNoBanner;
};
