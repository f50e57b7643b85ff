/*
 * Turns button clicks and double clicks into requests posted to the dock site, and draws the strip
 * around the two buttons. Clicks arrive in WindowProc as the buttons' own messages, and the
 * request is posted, so the panel is moved or closed only after the handler has returned. The
 * strip keeps no record of where the panel is: it asks the dock site at each click, and changes
 * the button's caption only when a WM_DATA_NOTIFY reports the new place. CreateStrip makes the
 * windows; the skin and size methods test for them first, since they can run earlier.
 */
#include "tradelists/DlgIndentTop.h"

#include "tradelists/DlgIndent.h"

#include "workspace/DragWnd.h"
#include "workspace/PaneManager.h"
#include "foundation/ColorManager.h"
#include "foundation/DataBase.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Brush.h"
#include "platform/gui/PaintDC.h"
#include "trading/session/SessionMessages.h"
#include "ui/LangPublic.h"
#include "tradelists/PanelFrame.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PublicDraw.h"
#include "ui/ThemeBitmaps.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr UINT kStripId = 272;
constexpr UINT kFloatButtonId = 20002;
constexpr UINT kCloseButtonId = 20003;
constexpr UINT kDarkButtonBitmap = 507;
constexpr int kButtonEdge = 8;
constexpr CSize kButtonSize{30, 20};
constexpr UINT kTitleText = 13266;
constexpr int kTitleLeft = 5;
constexpr int kTitleRight = 125;
// Change kinds the strip is told of.
constexpr WPARAM kAccountOrLanguageSwitched = 23;
// Colour slots of the theme table.
constexpr int kBackgroundSlot = pxr9::ui::theme::kFloatingWindowBackground;
constexpr int kTitleSlot = pxr9::ui::theme::kFloatingWindowTitle;
constexpr int kButtonSlot = pxr9::ui::theme::kChooserButtonText;
constexpr int kBorderSlot = pxr9::ui::theme::kSeparator;
// What shows in a button's corners, where its background picture is transparent.
constexpr COLORREF kDarkButtonCorner = RGB(0x1A, 0x1A, 0x1A);
constexpr COLORREF kLightButtonCorner = RGB(0xDD, 0xDD, 0xDD);
// The float/dock button shows where a click moves the panel: out of the dock, or back into it.
constexpr const wchar_t* kFloatCaption = L"△";
constexpr const wchar_t* kDockCaption = L"▽";

// Returns null both when there is no dock site and when it has no window, so callers need just one
// test before posting to it.
CPaneManager* DockSite()
{
    CPaneManager* dockSite = CPaneManager::GetInstance();
    return dockSite != nullptr && dockSite->GetSafeHwnd() != nullptr ? dockSite : nullptr;
}

} // namespace

CDlgIndentTop::CDlgIndentTop()
{
    // Loaded once and kept as a member because ApplyButtonSkin hands out its address; the light
    // picture comes from the shared theme bitmaps instead.
    m_darkButtonBackground.LoadBitmap(kDarkButtonBitmap);
}

BOOL CDlgIndentTop::CreateStrip(CWnd* panel)
{
    CRect client;
    panel->GetClientRect(&client);
    // WS_CLIPCHILDREN keeps the strip's own painting off the area of the buttons. If creation
    // fails, no button is made.
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, client.Width(), kHeight), panel,
                kStripId))
        return FALSE;
    m_floatButton.Create(kFloatCaption, CRect(), this, kFloatButtonId, kFloatButtonMessage);
    m_closeButton.Create(L"×", CRect(), this, kCloseButtonId, kCloseButtonMessage);
    ApplySkin();
    // The buttons were created with empty rectangles, and the size message sent during Create came
    // before they existed, so they are placed by a direct call here.
    OnSize(0, client.Width(), kHeight);
    return TRUE;
}

void CDlgIndentTop::ApplySkin()
{
    const bool white = CColorManager::GetInstance()->IsLightTheme();
    ApplyButtonSkin(m_floatButton, white);
    ApplyButtonSkin(m_closeButton, white);
}

// The button is skipped until its window exists, but the strip is repainted whenever it has a
// window itself. Calling this for both buttons in a row costs no extra painting, as invalid areas
// are merged until the next paint message.
void CDlgIndentTop::ApplyButtonSkin(CSkinButton& button, bool white)
{
    if (button.GetSafeHwnd() != nullptr) {
        const COLORREF caption = CColorManager::GetInstance()->GetColor(kButtonSlot);
        button.m_crBk = white ? kLightButtonCorner : kDarkButtonCorner;
        button.m_crText = caption;
        // The checked state gets the same text colour, so checking a button does not change its
        // caption's look.
        button.m_crTextChecked = caption;
        CBitmap* background =
            white ? pxr9::ui::ThemeBitmaps::Instance().GetSingleBitmap(pxr9::ui::ThemeBitmaps::kLightButtonBackground)
                  : &m_darkButtonBackground;
        button.SetBkBmp(background, kButtonEdge, kButtonEdge, TRUE);
        button.Invalidate(TRUE);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

// The handled messages return 1 and stop here, and that includes WM_DATA_NOTIFY kinds the strip
// has no use for: they do not reach the base class.
LRESULT CDlgIndentTop::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kFloatButtonMessage:
        FloatOrDock();
        return 1;
    case kCloseButtonMessage:
        if (CPaneManager* dockSite = DockSite(); dockSite != nullptr)
            dockSite->PostMessage(WM_TRADEWND_SHOW, CPaneManager::kClosed, 0);
        return 1;
    case WM_DATA_NOTIFY:
        // The title text is looked up on each paint, so a repaint alone brings in the new
        // language.
        if (wParam == kAccountOrLanguageSwitched)
            Invalidate(TRUE);
        else if (wParam == CPaneManager::kPanelPlaceNotify)
            ShowPanelPlace(lParam);
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CDlgIndentTop::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    FloatOrDock();
    CWnd::OnLButtonDblClk(nFlags, point);
}

// Asks for the opposite of the current place: floating becomes docked, docked becomes floating,
// and in any other state nothing is posted. When the parent is not a CDlgIndent, the compact
// setting is left alone and the request carries a null window.
void CDlgIndentTop::FloatOrDock()
{
    CPaneManager* dockSite = DockSite();
    if (dockSite == nullptr)
        return;
    auto* panel = dynamic_cast<CDlgIndent*>(GetParent());
    // Set before the request is posted, so the setting is already in place when the move is
    // carried out.
    if (panel != nullptr) {
        // The panel's display travels with it into the dock and the floating window.
        dockSite->SetCompact(panel->GetCompact());
        if (CDragWnd* floating = dockSite->FloatingWindow(); floating != nullptr)
            floating->SetCompact(panel->GetCompact());
    }
    const LPARAM panelWindow = reinterpret_cast<LPARAM>(panel != nullptr ? panel->GetSafeHwnd() : nullptr);
    if (dockSite->GetState() == CPaneManager::kFloating)
        dockSite->PostMessage(WM_TRADEWND_SHOW, CPaneManager::kDocked, panelWindow);
    else if (dockSite->GetState() == CPaneManager::kDocked)
        dockSite->PostMessage(WM_TRADEWND_SHOW, CPaneManager::kFloating, panelWindow);
}

// A place that is neither floating nor docked leaves the caption as it was; the skin is applied in
// each case.
void CDlgIndentTop::ShowPanelPlace(LPARAM place)
{
    if (place == CPaneManager::kFloating)
        m_floatButton.SetWindowText(kDockCaption);
    else if (place == CPaneManager::kDocked)
        m_floatButton.SetWindowText(kFloatCaption);
    ApplySkin();
    m_floatButton.Invalidate(TRUE);
}

// Keeps the buttons at a fixed distance from the right edge. In a strip 300 wide the close button
// runs from x = 265 to 295 and the float button starts at 236. The window tests matter because the
// first size message comes before the buttons are created.
void CDlgIndentTop::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_closeButton.GetSafeHwnd() != nullptr)
        m_closeButton.MoveWindow(cx - 35, 1, kButtonSize.cx, kButtonSize.cy);
    if (m_floatButton.GetSafeHwnd() != nullptr)
        m_floatButton.MoveWindow(cx - 64, 1, kButtonSize.cx, kButtonSize.cy);
}

void CDlgIndentTop::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Drawn off-screen first; together with OnEraseBkgnd, which erases nothing, this avoids
    // flicker.
    CMemDCLy dc(&paint, client);
    pxr9::tradelists::PaintPanelFrame(dc, client.Width(), client.Height(), kBackgroundSlot, kBorderSlot);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CColorManager::GetInstance()->GetColor(kTitleSlot));
    CPublicDraw* draw = CPublicDraw::GetInstance();
    CFont* font = draw->GetFont(CLangPublic::CurrentLanguage() == 2 ? 3 : 2);
    // When no font is returned the text is drawn in the device context's current one, and previous
    // stays null so that nothing is restored below.
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    // The title's box has a fixed right edge whatever the strip's width, so a longer title is
    // clipped there.
    CRect title(kTitleLeft, 0, kTitleRight, client.Height());
    dc.DrawText(CTextRes::GetInstance()->LoadStringW(kTitleText), &title, DT_SINGLELINE | DT_VCENTER);
    if (previous != nullptr)
        dc.SelectObject(previous);
}
