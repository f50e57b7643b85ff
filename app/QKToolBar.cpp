#include "app/QKToolBar.h"

#include "app/ShellColors.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintDC.h"
#include "ui/MemDCLy.h"
#include "ui/PngImage.h"

namespace pxr9::app {
namespace {

constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 30;
constexpr int kImageLeft = 6;
constexpr int kImageSize = 16;
constexpr int kCaptionLeft = 26;
constexpr int kButtonPadding = 10;
// More buttons than this are not read (a damaged settings file cannot make the list endless).
constexpr int kMaxButtons = 64;

CString NumberedKey(const wchar_t* name, int index)
{
    CString key;
    key.Format(L"%s%d", name, index);
    return key;
}

} // namespace

BOOL CQKToolBar::Init(CWnd* frame)
{
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_glyphFont.CreateFont(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    if (!Create(nullptr, L"Toolbar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, 59392))
        return FALSE;
    LoadButtons();
    // This button waits for the first rebuild.
    for (Button& button : m_buttons)
        button.hidden = button.hidden || button.commandId == kHiddenAtStartCommand;
    ApplySkin(CColorManager::GetInstance()->GetTheme());
    return TRUE;
}

void CQKToolBar::LoadButtons()
{
    m_buttons.clear();
    const CClientConfig* config = CClientConfig::GetInstance();
    for (int i = 1; i <= kMaxButtons; ++i) {
        const int id = config->GetEnvServerIniInt(L"COMMONTOOLBAR", NumberedKey(L"buttonid", i));
        if (id <= 0)
            break;
        const CString shown = config->GetEnvServerIniString(L"COMMONTOOLBAR", NumberedKey(L"buttonshow", i));
        if (shown == L"0")
            continue;
        Button button;
        button.commandId = static_cast<UINT>(id);
        button.caption = config->GetToolbarButtonName(i);
        button.captionOther = config->GetToolbarButtonNameW(i);
        button.lightImagePath = config->GetToolbarButtonImageWhite(i);
        button.darkImagePath = config->GetToolbarButtonImageBlack(i);
        m_buttons.push_back(std::move(button));
    }
}

void CQKToolBar::RebuildButtons()
{
    LoadButtons();
    ApplySkin(m_nTheme);
}

void CQKToolBar::ApplySkin(int theme)
{
    m_nTheme = theme == 1 ? 1 : 0;
    for (Button& button : m_buttons) {
        button.image.reset();
        // A missing picture leaves this button's slot empty; no other button moves.
        LoadImageFromFile(m_nTheme == 1 ? button.lightImagePath : button.darkImagePath, button.image);
    }
    LayOut();
}

void CQKToolBar::RefreshCaptions()
{
    LayOut();
}

CString CQKToolBar::CaptionOf(const Button& button) const
{
    return CTextRes::GetInstance()->GetLangType() == 0 ? button.caption : button.captionOther;
}

int CQKToolBar::CaptionWidth(const CString& caption)
{
    if (GetSafeHwnd() == nullptr || caption.IsEmpty())
        return 0;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const int width = dc.GetTextExtent(caption, caption.GetLength()).cx;
    dc.SelectObject(old);
    return width;
}

void CQKToolBar::LayOut()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    std::vector<ToolbarItem> items;
    for (const Button& button : m_buttons) {
        const int caption = CaptionWidth(CaptionOf(button));
        items.push_back({button.commandId, kCaptionLeft + caption + kButtonPadding, caption});
    }
    m_overflow = LayOutToolbar(items, client.Width());
    int left = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        Button& button = m_buttons[i];
        button.hidden = m_overflow.hidden[i] || (button.hidden && button.commandId == kHiddenAtStartCommand);
        if (button.hidden) {
            button.rect.SetRectEmpty();
            continue;
        }
        button.rect = CRect(left, kButtonTop, left + items[i].width, kButtonTop + kButtonHeight);
        left = button.rect.right;
    }
    m_overflowRect =
        m_overflow.active ? CRect(left, kButtonTop, left + kOverflowButtonWidth, kButtonTop + kButtonHeight) : CRect();
    Invalidate(FALSE);
}

void CQKToolBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayOut();
}

int CQKToolBar::HitTest(CPoint point) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (!m_buttons[i].hidden && m_buttons[i].rect.PtInRect(point))
            return static_cast<int>(i);
    if (m_overflow.active && m_overflowRect.PtInRect(point))
        return static_cast<int>(m_buttons.size());
    return -1;
}

void CQKToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = true;
    }
    const int hover = HitTest(point);
    if (hover != m_nHover) {
        m_nHover = hover;
        Invalidate(FALSE);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CQKToolBar::OnMouseLeave()
{
    m_bTracking = false;
    m_bPressed = false;
    m_nHover = -1;
    Invalidate(FALSE);
    CWnd::OnMouseLeave();
}

void CQKToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nHover = HitTest(point);
    m_bPressed = m_nHover >= 0;
    Invalidate(FALSE);
    CWnd::OnLButtonDown(nFlags, point);
}

void CQKToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int hit = HitTest(point);
    const bool click = m_bPressed && hit >= 0 && hit == m_nHover;
    m_bPressed = false;
    Invalidate(FALSE);
    if (click && GetParent() != nullptr) {
        const UINT command = hit == static_cast<int>(m_buttons.size())
                                 ? kOverflowCommand
                                 : m_buttons[static_cast<std::size_t>(hit)].commandId;
        GetParent()->PostMessage(WM_COMMAND, command, 0);
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CQKToolBar::ShowOverflowMenu(CWnd* owner)
{
    if (!m_overflow.active || owner == nullptr)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    for (const Button& button : m_buttons)
        if (button.hidden && button.commandId != kOverflowCommand)
            menu.AppendMenu(MF_STRING, button.commandId, CaptionOf(button));
    CPoint corner(m_overflowRect.left, m_overflowRect.bottom);
    ClientToScreen(&corner);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, corner.x, corner.y, owner);
}

void CQKToolBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, GetShellColor(ShellColor::Toolbar));
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&m_font);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (!m_buttons[i].hidden)
            DrawButton(dc, m_buttons[i], m_nHover == static_cast<int>(i),
                       m_bPressed && m_nHover == static_cast<int>(i));
    }
    if (m_overflow.active) {
        const bool hover = m_nHover == static_cast<int>(m_buttons.size());
        if (hover)
            dc.FillSolidRect(&m_overflowRect, GetShellColor(ShellColor::MenuHover));
        dc.SetTextColor(GetShellColor(ShellColor::ToolbarText));
        dc.SelectObject(&m_glyphFont);
        CRect glyph = m_overflowRect;
        dc.DrawText(L"»", &glyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CQKToolBar::DrawButton(CDC& dc, const Button& button, bool hover, bool pressed)
{
    if (hover || pressed)
        dc.FillSolidRect(&button.rect,
                         pressed ? GetShellColor(ShellColor::DialogLine) : GetShellColor(ShellColor::MenuHover));
    if (button.image != nullptr)
        DrawPngImageRect(&dc, button.image.get(), button.rect.left + kImageLeft,
                         button.rect.top + (button.rect.Height() - kImageSize) / 2,
                         button.rect.left + kImageLeft + kImageSize,
                         button.rect.top + (button.rect.Height() + kImageSize) / 2);
    dc.SetTextColor(GetShellColor(ShellColor::ToolbarText));
    CRect caption(button.rect.left + kCaptionLeft, button.rect.top, button.rect.right, button.rect.bottom);
    dc.DrawText(CaptionOf(button), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

} // namespace pxr9::app
