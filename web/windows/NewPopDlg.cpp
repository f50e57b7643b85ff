/*
 * Shows a pushed notice as a small self-painted pop-up in the bottom right corner of the work
 * area. The window is made hidden once and reused: SetNotice stores the texts, drops the old
 * layout and shows the window, and the next OnPaint measures and draws them. A click on the button
 * opens the notice's link or its page and hides the window again. CreateHidden must have succeeded
 * before SetNotice, which works on the window.
 */
#include "web/windows/NewPopDlg.h"

#include "foundation/BehaviorStats.h"
#include "platform/core/Clock.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/SystemSettings.h"
#include "ui/skinned/MemDCLy.h"
#include "web/NoticePopupText.h"

namespace {

constexpr COLORREF kBackground = RGB(26, 26, 26);
constexpr COLORREF kTitleColour = RGB(215, 215, 215);
constexpr COLORREF kTextColour = RGB(153, 153, 153);
constexpr COLORREF kButtonColour = RGB(73, 71, 73);
constexpr CRect kTitleRect(10, 13, 285, 32);
// One rectangle for each body line, each starting where the one above ends. OnPaint indexes this
// array by the layout's lines, so NoticeBodyLines must not return more than three.
constexpr CRect kLineRects[] = {{13, 54, 285, 72}, {13, 72, 285, 90}, {13, 90, 285, 110}};

void MakeFont(CFont& font, int weight)
{
    font.CreateFont(12, 0, 0, 0, weight, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, L"宋体");
}

} // namespace

CNewPopDlg::CNewPopDlg(std::function<void(int noticeId)> showNoticePage)
    : CDialog(kTemplateId), m_showNoticePage(std::move(showNoticePage))
{
    DialogTemplate layout;
    layout.size = CSize(kWidth, kHeight);
    layout.style = WS_POPUP;
    layout.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    layout.caption = L"最新公告2";
    SetDialogTemplate(layout);
    MakeFont(m_titleFont, FW_BOLD);
    MakeFont(m_textFont, FW_NORMAL);
}

BOOL CNewPopDlg::CreateHidden()
{
    return Create(kTemplateId, nullptr);
}

BOOL CNewPopDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PlaceInCorner();
    return TRUE;
}

void CNewPopDlg::PlaceInCorner()
{
    // Read anew for every notice, so the window follows a taskbar or screen size that changed
    // since the last one.
    const CRect work = GetWorkArea();
    SetWindowPos(nullptr, work.right - kWidth, work.bottom - kHeight, kWidth, kHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CNewPopDlg::SetNotice(const PushNotice& notice, const CString& caption, int languageType)
{
    m_dwShownTick = ::GetTickCount();
    SetWindowText(notice.messageType.IsEmpty() ? caption : notice.messageType);
    m_nNoticeId = notice.detailId;
    m_strTitle = notice.title;
    m_strDate = pxr9::web::NoticeDate(notice.ctime);
    m_strLinkLabel = pxr9::web::NoticeLinkLabel(languageType);
    m_strLink = notice.link;
    // A notice with a link shows the link itself as its body; the content is used only without
    // one.
    m_strBodyText = m_strLink.IsEmpty() ? pxr9::web::NoticeContentText(notice.content) : m_strLink;
    // The cached layout holds the previous notice's lines, and OnPaint would draw them again if it
    // stayed.
    m_layout.reset();
    PlaceInCorner();
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // No background erase is needed, since OnPaint fills the whole client area itself.
    Invalidate(FALSE);
    // Shown without activation, so the pop-up does not take the keyboard from the window the user
    // is working in.
    ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow();
}

void CNewPopDlg::OnPaint()
{
    CPaintDC paint(this);
    const CRect client(0, 0, kWidth, kHeight);
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, kBackground);
    dc.SetBkMode(TRANSPARENT);

    // Measuring needs a device context, so the layout is made at the first paint after SetNotice
    // and kept for later ones.
    if (!m_layout)
        m_layout = LayOut(dc);

    CFont* old = dc.SelectObject(&m_titleFont);
    dc.SetTextColor(kTitleColour);
    CRect titleRect = kTitleRect;
    dc.DrawText(m_layout->title, &titleRect, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);

    dc.SelectObject(&m_textFont);
    dc.SetTextColor(kTextColour);
    for (std::size_t i = 0; i < m_layout->lines.size(); ++i) {
        CRect line = kLineRects[i];
        dc.DrawText(m_layout->lines[i], &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }

    CRgn button;
    const CRect buttonRect = ButtonRect();
    button.CreateRoundRectRgn(buttonRect.left, buttonRect.top, buttonRect.right, buttonRect.bottom, 2, 2);
    CBrush fill(kButtonColour);
    dc.FillRgn(&button, &fill);
    dc.SetTextColor(kTitleColour);
    CRect label = buttonRect;
    dc.DrawText(m_strLinkLabel, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

// Reports the button's label with the font, rectangle and flags OnPaint draws it with; a change to
// one must be made in the other.
std::vector<pxr9::gui::PaintedCaption> CNewPopDlg::GetPaintedTexts() const
{
    return {{m_strLinkLabel, pxr9::gui::NamedFont(m_textFont), ButtonRect(), DT_CENTER | DT_VCENTER | DT_SINGLELINE}};
}

CNewPopDlg::NoticeLayout CNewPopDlg::LayOut(CDC& dc)
{
    NoticeLayout layout;
    CFont* old = dc.SelectObject(&m_titleFont);
    const int titleWidth = kTitleRect.Width();
    // The callback measures with the font selected in dc, so the title font must be selected
    // before this call. The limit is 550 pixels, twice the title rectangle's 275 (285 - 10).
    layout.title = pxr9::web::NoticeTitleStart(
        m_strTitle, [&dc, titleWidth](const CString& text) { return dc.GetTextFitCount(text, 2 * titleWidth); });
    dc.SelectObject(&m_textFont);
    // The first rectangle's width, 272 pixels (285 - 13), serves all three lines because they
    // share their left and right edges.
    const int lineWidth = kLineRects[0].Width();
    layout.lines = pxr9::web::NoticeBodyLines(
        m_strBodyText, [&dc, lineWidth](const CString& text) { return dc.GetTextFitCount(text, lineWidth); });
    dc.SelectObject(old);
    return layout;
}

void CNewPopDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    ::SetCursor(::LoadCursor(nullptr, ButtonRect().PtInRect(point) ? IDC_HAND : IDC_ARROW));
    CDialog::OnMouseMove(nFlags, point);
}

void CNewPopDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonUp(nFlags, point);
    if (ButtonRect().PtInRect(point))
        OpenDetails();
}

void CNewPopDlg::OpenDetails()
{
    const std::string id = std::to_string(m_nNoticeId);
    if (!m_strLink.IsEmpty()) {
        pxr9::gui::OpenWebAddress(m_strLink);
        CBehaviorStats::GetInstance().ReportEvent("Main", "ClickPush", id, m_strLink.ToUtf8());
    } else {
        // Calling an empty std::function would throw, so a window made without the callback just
        // records the click and hides.
        if (m_showNoticePage)
            m_showNoticePage(m_nNoticeId);
        CBehaviorStats::GetInstance().ReportEvent("Main", "ClickPush", id, "");
    }
    ShowWindow(SW_HIDE);
}
