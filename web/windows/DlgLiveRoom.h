#pragma once
// CDlgLiveRoom: the live room, a borderless white pop-up in the lower left corner of the screen,
// just above the task bar, that announces the broker's live-room programmes. Small (260 x 90) it
// names the programme's start and title with a link into the room; large (820 x 420) it shows the
// live-room page, or in banner mode a card announcing the programme with an enter and a close
// button. The switch button alternates the sizes and the close button hides the window (hiding
// never destroys it), as does the end of the programme on air. A page that plays is unloaded (the
// blank page) whenever the window turns small or hides. The page view is the report windows' view:
// every page opens through OpenUrl, kept in no history and no cache. Made hidden and owned by
// LiveRoomWindow; UI thread only.

#include "platform/browser/ReportHtmlView.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "outside/plinthkit/SkinButton.h"
#include "trading/LiveSchedule.h"
#include "web/LiveRoomLayout.h"

// From the switch button (wParam its id): the large and the small size change places.
inline constexpr UINT WM_LIVEROOM_SWITCH = WM_USER + 3101;
// From the close button (wParam its id): the window hides.
inline constexpr UINT WM_LIVEROOM_CLOSE = WM_USER + 3102;

class CDlgLiveRoom final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 770;
    static constexpr UINT kSwitchButtonId = 2001;
    static constexpr UINT kCloseButtonId = 2002;
    static constexpr UINT kPageId = 791;

    // `pageUrl` gives the live-room page the large window opens (read when it opens).
    explicit CDlgLiveRoom(std::function<CString()> pageUrl);

    BOOL CreateHidden();
    BOOL OnInitDialog() override;

    // Shows the programme; `banner` turns the window large with the announcing card. A programme
    // on air that starts now closes the room when it ends (its end minute, on the program's clock).
    void SetProgram(const LiveItem& program, bool onAir, bool banner);
    // Lays the window out at its size (small or large) in its place above the task bar.
    void SwitchSize();
    void SetSmall(bool small) { m_bSmall = small ? 1 : 0; }
    // Moves the window to its place for its size, brings it to the top and shows it.
    void ShowInPlace();
    // Hides the window with its page unloaded (the blank page): nothing plays on.
    void CloseRoom();

    [[nodiscard]] bool IsSmall() const { return m_bSmall != 0; }
    [[nodiscard]] bool IsBanner() const { return m_bBanner != 0; }
    [[nodiscard]] int HoverItem() const { return m_nHoverItem; }
    [[nodiscard]] const LiveItem& Program() const { return m_program; }
    [[nodiscard]] const pxr9::web::LiveRoomLayout& Layout() const { return m_layout; }
    // The address the page view shows (empty before it first opened one).
    [[nodiscard]] CString PageAddress() const { return m_view.GetLocationURL(); }
    [[nodiscard]] bool IsPageShown() const;

    // 1: the small card draws no enter link (a click on its place still opens the large window).
    int m_bNoEnterLink = 0;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void LayOut();
    void ParkPageOnBlank();
    void OpenLivePage();
    void UpdateHover(CPoint point);
    void PaintSmall(CDC& dc);
    void PaintBanner(CDC& dc);

    std::function<CString()> m_pageUrl;
    CReportHtmlView m_view;
    CSkinButton m_switchButton;
    CSkinButton m_closeButton;
    LiveItem m_program;
    CString m_strStart;
    CString m_strLecturer;
    CString m_strProgramTitle;
    int m_bSmall = 1;
    int m_bBanner = 0;
    int m_bOnAir = 0;
    int m_nHoverItem = pxr9::web::kLiveItemNone;
    pxr9::web::LiveRoomLayout m_layout;
    CFont m_boldFont;
    CFont m_normalFont;
};
