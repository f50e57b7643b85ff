/*
 * Runs the palette as one painted surface: the tool buttons are cells found by hit-testing, and
 * just the close and colour buttons are child windows. A mouse press records the cell's group and
 * index, posts the tool's command to the active chart page and repaints; the pair -1, -1 means
 * that nothing is pressed. The child buttons report by private messages, which WindowProc passes
 * to OnClose and OnChooseColor. ApplyTheme supplies the colours and pictures that both OnPaint and
 * the child buttons use.
 */
#include "charts/widgets/DlgDrawTool.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/widgets/ActiveChartPage.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PublicDraw.h"

using pxr9::widgets::DrawToolButtonAt;
using pxr9::widgets::DrawToolButtonRect;
using pxr9::widgets::DrawToolButtons;

namespace {

// One style's colours, filled by position below, so a reordered field needs the same change in
// both constants. A COLORREF holds blue, green, red from the high byte down: 0xCCC6BB is red BB,
// green C6, blue CC.
struct PaletteLook
{
    COLORREF background;
    COLORREF frame;
    COLORREF title;
    COLORREF line;
    COLORREF swatchBackground;
    COLORREF swatchPressed;
    COLORREF swatchText;
    COLORREF arrowFill;
    COLORREF arrowOutline;
    COLORREF swatchFrame;
};

constexpr PaletteLook kWhiteLook{0xFFFFFF, 0xCCC6BB, 0x000000, 0xCCC6BB, 0xFFFFFF,
                                 0xF5F5F5, 0x000000, 0x000000, 0x646464, 0xCBC4B9};
constexpr PaletteLook kDarkLook{0x201B13, 0x554938, 0xFFFFFF, 0x554938, 0x1A1A1A,
                                0x141414, 0xFFFFFF, 0xFFFFFF, 0xC8C8C8, 0x4C4C4C};

// Indexed by group number, so the order must match the groups of the button table.
constexpr std::array<UINT, pxr9::widgets::kDrawToolGroupCount> kGroupTitleIds{13840, 13844, 13848};

// Posts instead of sending, so the palette does not wait for the page to act; with no active chart
// page the message is dropped.
void PostToActivePage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* page = pxr9::widgets::ActiveChartPage(); page != nullptr)
        page->PostMessage(message, wParam, lParam);
}

} // namespace

int CDlgDrawTool::s_nSnailClicks = 0;

CDlgDrawTool::CDlgDrawTool(CWnd* pParent) : CDialog(IDD, pParent)
{
    DialogTemplate look;
    look.size = CSize(kWidth, kHeight);
    look.style = WS_POPUP;
    // A tool window of the main frame: it stays in front of the charts the trader draws on.
    look.exStyle = WS_EX_TOOLWINDOW;
    SetDialogTemplate(look);
}

BOOL CDlgDrawTool::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Buttons are placed and hit-tested in client coordinates, so the caption and borders go
    // before the window gets its final size.
    ModifyStyle(WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_DLGFRAME, 0);
    // Both buttons start with empty rectangles; PlaceButtons gives them their places once the
    // client width is known.
    m_closeButton.Create(L"", CRect(), this, kCloseButtonId, WM_DRAWTOOL_CLOSE);
    m_colorButton.Create(L"", CRect(), this, kColorButtonId, WM_DRAWTOOL_COLOR);
    m_colorButton.m_bColorSwatch = TRUE;
    m_colorButton.m_bArrow = TRUE;
    m_colorButton.m_bBorder = TRUE;
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    GetClientRect(&client);
    PlaceButtons(client.Width());
    LoadTipTexts();
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    // The whole palette is a single tool for the tip control, because the cells are not windows;
    // OnMouseMove swaps the text as the pointer changes cell.
    m_toolTip.AddTool(this, L"");
    m_toolTip.SetMaxTipWidth(200);
    m_toolTip.Activate(TRUE);
    m_toolTip.SetDelayTime(500);
    ApplyTheme();
    return TRUE;
}

BOOL CDlgDrawTool::PreTranslateMessage(MSG* pMsg)
{
    // The tip control sees mouse messages just through this relay, which has to come before the
    // normal handling.
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgDrawTool::LoadTipTexts()
{
    CTextRes* texts = CTextRes::GetInstance();
    // Tips are stored by tool index, whereas m_images follows the order of the button table; the
    // two indexes are not interchangeable.
    for (const pxr9::widgets::DrawToolButton& button : DrawToolButtons())
        m_tips[static_cast<std::size_t>(button.tool)] = texts->LoadStringW(button.tipTextId, 1);
}

void CDlgDrawTool::LoadImages()
{
    const CString folder = CConfig::GetInstance()->GetSkinImgDir();
    const auto& buttons = DrawToolButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CString path;
        // The folder and the file name are joined without a separator, so the folder has to end
        // with one. Each file holds two pictures side by side: OnPaint draws picture 1 for a
        // pressed button and picture 0 otherwise.
        path.Format(L"%stool-%d.png", static_cast<LPCTSTR>(folder), buttons[i].image);
        m_images[i].SetImage(path, 2, CImageObj::kSideBySide, L"png");
    }
    m_closeButton.SetImage(folder + L"close-11x11.png", 2, CImageObj::kSideBySide);
}

void CDlgDrawTool::ApplyTheme()
{
    const PaletteLook& look = CConfig::GetInstance()->IsWhiteStyle() ? kWhiteLook : kDarkLook;
    m_crBackground = look.background;
    m_crFrame = look.frame;
    m_crTitle = look.title;
    m_crLine = look.line;
    m_closeButton.m_crBk = look.background;
    m_colorButton.m_crBk = look.swatchBackground;
    m_colorButton.m_crPressedBk = look.swatchPressed;
    m_colorButton.m_crText = look.swatchText;
    m_colorButton.m_crTextDisabled = look.swatchText;
    m_colorButton.m_crArrowFill = look.arrowFill;
    m_colorButton.m_crArrowOutline = look.arrowOutline;
    // The old brush is released first, since this method can run again for another style and the
    // member holds one GDI object at a time.
    m_colorButton.m_borderBrush.DeleteObject();
    m_colorButton.m_borderBrush.CreateSolidBrush(look.swatchFrame);
    if (m_colorButton.GetSafeHwnd() != nullptr)
        m_colorButton.Invalidate(TRUE);
    LoadImages();
    if (m_closeButton.GetSafeHwnd() != nullptr)
        m_closeButton.Invalidate(TRUE);
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CDlgDrawTool::ResetPressed()
{
    // The rectangle is worked out from the pressed pair, so it must be invalidated before the pair
    // is cleared.
    if (m_nPressedGroup >= 0) {
        const CRect pressed = DrawToolButtonRect(m_nPressedGroup, m_nPressedIndex);
        InvalidateRect(&pressed, TRUE);
    }
    m_hover.reset();
    m_nPressedIndex = -1;
    m_nPressedGroup = -1;
}

LRESULT CDlgDrawTool::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWTOOL_CLOSE) {
        OnClose();
        return 0;
    }
    if (message == WM_DRAWTOOL_COLOR) {
        OnChooseColor();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Answering HTCAPTION makes the system drag the window by its top strip, rows 0 to 19. Presses
// there count as non-client ones and do not reach OnLButtonDown. The point arrives in screen
// coordinates, hence the conversion of the strip.
LRESULT CDlgDrawTool::OnNcHitTest(CPoint point)
{
    CRect strip;
    GetClientRect(&strip);
    strip.bottom = kDragStripHeight;
    ClientToScreen(&strip);
    if (strip.PtInRect(point))
        return HTCAPTION;
    return CDialog::OnNcHitTest(point);
}

void CDlgDrawTool::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceButtons(cx);
}

void CDlgDrawTool::PlaceButtons(int cx)
{
    // A size message can arrive before OnInitDialog has created the buttons.
    if (m_closeButton.GetSafeHwnd() == nullptr)
        return;
    // At the normal width of 396 this is x 384 to 395, y 1 to 13: 11 pixels wide, with a one-pixel
    // gap to the right and top edges.
    m_closeRect = CRect(cx - 12, 1, cx - 1, 13);
    m_closeButton.MoveWindow(&m_closeRect);
    m_closeButton.ShowWindow(SW_SHOW);
    // The swatch is 50 by 16 pixels and ends flush with cell 9 of the first group, so it moves
    // with the button table's geometry.
    const int swatchRight = DrawToolButtonRect(0, 9).right;
    m_colorButton.MoveWindow(CRect(swatchRight - 50, 5, swatchRight, 21));
    m_colorButton.ShowWindow(SW_SHOW);
}

void CDlgDrawTool::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    // OnEraseBkgnd paints nothing, so the background of the whole client area has to be filled
    // here.
    dc.FillSolidRect(&client, m_crBackground);
    CBrush frame(m_crFrame);
    dc.FrameRect(&client, &frame);
    DrawGroupTitles(dc);
    // Three groups need two separators, one after group 0 and one after group 1.
    for (int group = 0; group < 2; ++group) {
        const int x = pxr9::widgets::DrawToolSeparatorX(group);
        DrawLine(&dc, m_crLine, x, client.top, x, client.bottom);
    }
    const auto& buttons = DrawToolButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const CRect rect = DrawToolButtonRect(buttons[i].group, buttons[i].index);
        m_images[i].DrawPng(&dc, rect, IsPressed(buttons[i].group, buttons[i].index) ? 1 : 0);
    }
}

void CDlgDrawTool::DrawGroupTitles(CDC& dc) const
{
    CTextRes* texts = CTextRes::GetInstance();
    for (int group = 0; group < pxr9::widgets::kDrawToolGroupCount; ++group) {
        PublicTextItem item;
        item.text = texts->LoadStringW(kGroupTitleIds[static_cast<std::size_t>(group)], 1);
        const int left = pxr9::widgets::DrawToolGroupLeft(group);
        item.rect = CRect(left, 0, left + 30, kDragStripHeight);
        item.alignment = 1;
        item.fontKind = 0;
        DrawPublicText(item, m_crTitle, &dc);
    }
}

void CDlgDrawTool::OnMouseMove(UINT nFlags, CPoint point)
{
    const auto hit = DrawToolButtonAt(point);
    // Gaps between the cells keep the last hit, so the tip text is replaced just when the pointer
    // reaches a different button.
    if (hit.has_value() && hit != m_hover) {
        m_hover = hit;
        if (m_toolTip.GetSafeHwnd() != nullptr)
            m_toolTip.UpdateTipText(GetTipText(GetToolIndex(hit->group, hit->index)), this);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgDrawTool::OnLButtonDown(UINT nFlags, CPoint point)
{
    const auto hit = DrawToolButtonAt(point);
    // A second press on the active tool is ignored, so its command is not posted again. The snail
    // calendar is let through because its second click switches it off.
    if (!hit.has_value() || (IsPressed(hit->group, hit->index) &&
                             GetToolIndex(hit->group, hit->index) != pxr9::widgets::kToolSnailCalendar)) {
        CDialog::OnLButtonDown(nFlags, point);
        return;
    }
    m_nPressedIndex = hit->index;
    m_nPressedGroup = hit->group;
    const int tool = PressedTool();
    PostToActivePage(WM_COMMAND, pxr9::widgets::DrawToolCommand(tool), 0);
    // The command is posted on both clicks; the count decides the look. Starting from 0, the first
    // click makes it 1 and the button stays down, the second makes it 2 and the button is
    // released. The tool test comes first, so other tools do not advance the count.
    if (tool == pxr9::widgets::kToolSnailCalendar && ++s_nSnailClicks % 2 == 0) {
        m_nPressedIndex = -1;
        m_nPressedGroup = -1;
    }
    // The whole window is repainted because the previously pressed button must also lose its
    // pressed picture.
    Invalidate(FALSE);
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgDrawTool::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Delete-all springs back on release, while other tools stay down. The group test must come
    // first, as PressedTool would otherwise look up the pair -1, -1.
    if (m_nPressedGroup >= 0 && PressedTool() == pxr9::widgets::kToolDeleteAll) {
        CRect pressed = DrawToolButtonRect(m_nPressedGroup, m_nPressedIndex);
        pressed.InflateRect(1, 1);
        InvalidateRect(&pressed, TRUE);
        m_nPressedIndex = -1;
        m_nPressedGroup = -1;
    }
    CDialog::OnLButtonUp(nFlags, point);
}

// Hides the window instead of destroying it, so the same palette can be shown again with its
// swatch colour kept. The pressed state is cleared and the active page is told to drop its tool.
void CDlgDrawTool::OnClose()
{
    m_hover.reset();
    m_nPressedIndex = -1;
    m_nPressedGroup = -1;
    PostToActivePage(WM_COMMAND, pxr9::drawing::kCmdDrawNoTool, 0);
    ShowWindow(SW_HIDE);
    // The window the palette was made for (its owner is that window's frame).
    if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr)
        m_pParentWnd->PostMessage(WM_DRAWTOOL_HIDDEN, 0, 0);
}

void CDlgDrawTool::OnChooseColor()
{
    CColorDialog dialog(m_colorButton.m_crSwatch, CC_RGBINIT, this);
    // Cancelling leaves the swatch as it was and posts nothing.
    if (dialog.DoModal() == 0)
        return;
    m_colorButton.m_crSwatch = dialog.GetColor();
    m_colorButton.Invalidate(TRUE);
    const auto colour = static_cast<LPARAM>(dialog.GetColor());
    PostToActivePage(WM_DRAWLINE_COLOR, 0, colour);
    // The page the palette was made for (a pop-up's parent window is the page's frame).
    if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr)
        m_pParentWnd->PostMessage(WM_DRAWLINE_COLOR, 0, colour);
}
