/*
 * Builds and runs the main frame's toolbar from numbered entries in the settings. LoadButtons
 * fills m_buttons, ApplySkin loads the pictures of the theme, and LayOut measures the captions,
 * gives each button its rectangle and decides which ones overflow. Painting, hit testing and the
 * overflow menu then read those rectangles and flags, so a change of buttons, language or width
 * has to go through LayOut before they are right again. A click is posted to the parent window as
 * WM_COMMAND. One further entry is covered by a child button with its own picture and a rich tip,
 * placed and shown along with its slot.
 */
#include "app/QKToolBar.h"

#include "app/ThemePictureSource.h"

#include "app/ShellColors.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/IniValue.h"
#include "platform/core/Paths.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/NineSlice.h"
#include "platform/gui/PaintDC.h"
#include "ui/LangPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"
#include "ui/ThemeBitmaps.h"
#include "workspace/MainView.h"

#include <map>

namespace pxr9::app {
namespace {

// With these values a button covers y 6 to 36. Inside it the picture takes x 6 to 22 and the
// caption starts at 26, which leaves a 4-pixel gap.
constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 30;
constexpr int kImageLeft = 6;
constexpr int kImageSize = 16;
constexpr int kCaptionLeft = 26;
constexpr int kButtonPadding = 10;
// More buttons than this are not read (a damaged settings file cannot make the list endless).
constexpr int kMaxButtons = 64;

// The learn-more button: its caption leaves room for the scan-code mark of its background; the
// English interface reads it in English.
const wchar_t* const kLearnMoreCaption = L"    知道更多";
const wchar_t* const kLearnMoreEnglishCaption = L"    Learn more";

// The interface's language type; any language past the known ones reads as English, the brand's
// second texts.
int LanguageType()
{
    // The result also indexes the caption array of a button, so an unknown language must not pass
    // through unchanged.
    const int language = CLangPublic::CurrentLanguage();
    return language == CTextRes::kSimplifiedChinese || language == CTextRes::kTraditionalChinese ? language
                                                                                                 : CTextRes::kEnglish;
}

bool InEnglish()
{
    return LanguageType() == CTextRes::kEnglish;
}

const wchar_t* LearnMoreCaption()
{
    return InEnglish() ? kLearnMoreEnglishCaption : kLearnMoreCaption;
}
constexpr UINT kLearnMoreDarkBitmap = 126;
constexpr UINT kLearnMoreLightBitmap = 127;
constexpr int kLearnMoreLeftEdge = 26;
constexpr int kLearnMoreRightEdge = 4;
constexpr int kLearnMoreDrop = 2;
// The tip: the brand's text of the root client settings ([wx]), else this one.
const wchar_t* const kLearnMoreDefaultText =
    L"<br><br>交易回赠 &nbsp;&nbsp;&nbsp;入金优惠&nbsp;&nbsp;&nbsp;行情解读</br></br></br>"
    L"更多精彩，扫码自动绑定微信即享";
constexpr int kTipTextLimit = 259;
constexpr int kTipWidth = 212;
constexpr int kTipValue1 = 112;
constexpr int kTipValue2 = 12345;

// The brand's tip text of the interface language; traditional Chinese reads the simplified text
// where the brand gives none of its own.
CString LearnMoreTipText(const CString& settings)
{
    const auto read = [&settings](const wchar_t* key) { return foundation::ReadIniString(settings, L"wx", key); };
    switch (LanguageType()) {
    case CTextRes::kSimplifiedChinese:
        return read(L"tooltip-text");
    case CTextRes::kTraditionalChinese: {
        const CString traditional = read(L"tooltip-text1");
        return traditional.IsEmpty() ? read(L"tooltip-text") : traditional;
    }
    default:
        // English has no fallback to the simplified key. An empty result makes BuildLearnMoreTip
        // use kLearnMoreDefaultText.
        return read(L"tooltip-text2");
    }
}

CString NumberedKey(const wchar_t* name, int index)
{
    // Keys count from 1 and carry no padding, for example "buttonid" and 3 give "buttonid3".
    CString key;
    key.Format(L"%s%d", name, index);
    return key;
}

// The program's toolbar, while it lives.
CQKToolBar* g_toolbar = nullptr;

} // namespace

CQKToolBar::CQKToolBar()
{
    // The toolbar constructed last is the one RepaintToolbars reaches.
    g_toolbar = this;
}

CQKToolBar::~CQKToolBar()
{
    // Clears the pointer only if it still names this object, so destroying an older toolbar does
    // not drop a newer one.
    if (g_toolbar == this)
        g_toolbar = nullptr;
}

void CQKToolBar::SelectButton(UINT /*commandId*/)
{
    // No selected state is kept here. The id is ignored and both toolbars are simply repainted.
    RepaintToolbars();
}

void CQKToolBar::RestoreSelection()
{
    RepaintToolbars();
}

void CQKToolBar::RepaintToolbars()
{
    // The docked toolbar is repainted only while visible, the floating one whenever its window
    // exists.
    if (g_toolbar != nullptr && g_toolbar->GetSafeHwnd() != nullptr && g_toolbar->IsWindowVisible())
        g_toolbar->Invalidate(TRUE);
    if (CMainView* view = CMainView::GetMainView(); view != nullptr && view->FloatingToolbar().GetSafeHwnd() != nullptr)
        view->FloatingToolbar().Invalidate(TRUE);
}

BOOL CQKToolBar::Init(CWnd* frame)
{
    // The fonts come before the windows because LayOut measures with m_font and the learn-more
    // button keeps a pointer to it. m_font must therefore live as long as that button.
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_glyphFont.CreateFont(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    if (!Create(nullptr, L"Toolbar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, 59392))
        return FALSE;
    // Created with an empty rectangle; PlaceLearnMore gives it the slot's position once the
    // buttons are laid out.
    m_learnMore.Create(LearnMoreCaption(), CRect(), this, kLearnMoreButtonId, kLearnMoreMessage);
    m_learnMore.m_pFont = &m_font;
    m_learnMoreDark.LoadBitmap(kLearnMoreDarkBitmap);
    m_learnMoreLight.LoadBitmap(kLearnMoreLightBitmap);
    LoadButtons();
    // This button waits for the first rebuild.
    for (Button& button : m_buttons)
        button.hidden = button.hidden || button.commandId == kHiddenAtStartCommand;
    ApplySkin(CColorManager::GetInstance()->GetTheme());
    return TRUE;
}

void CQKToolBar::LoadButtons()
{
    // Pointers to buttons, such as the one from LearnMoreSlot, are invalid after this. The new
    // entries have no pictures or rectangles until ApplySkin and LayOut have run.
    m_buttons.clear();
    const CClientConfig* config = CClientConfig::GetInstance();
    for (int i = 1; i <= kMaxButtons; ++i) {
        // The first id that is zero or negative ends the list, so entries after a gap in the
        // numbering are not read.
        const int id = config->GetEnvServerIniInt(L"COMMONTOOLBAR", NumberedKey(L"buttonid", i));
        if (id <= 0)
            break;
        const CString shown = config->GetEnvServerIniString(L"COMMONTOOLBAR", NumberedKey(L"buttonshow", i));
        // Only the exact text "0" leaves an entry out; an empty value shows it. The settings
        // number and the position in m_buttons then differ: with entry 2 left out, entry 3 becomes
        // m_buttons[1] but still takes its captions and pictures from number 3.
        if (shown == L"0")
            continue;
        Button button;
        button.commandId = static_cast<UINT>(id);
        for (int language = 0; language < kLanguageTypes; ++language)
            button.captions[language] = config->GetToolbarButtonCaption(i, language);
        button.lightImagePath = config->GetToolbarButtonImageWhite(i);
        button.darkImagePath = config->GetToolbarButtonImageBlack(i);
        m_buttons.push_back(std::move(button));
    }
}

void CQKToolBar::RebuildButtons()
{
    // The order matters: ApplySkin works on the buttons just loaded and ends in LayOut, and the
    // tip needs to know whether the learn-more slot still exists.
    LoadButtons();
    ApplySkin(m_nTheme);
    BuildLearnMoreTip();
}

void CQKToolBar::ApplySkin(int theme)
{
    // Any theme other than 1 counts as 0, the dark pictures.
    m_nTheme = theme == 1 ? 1 : 0;
    for (Button& button : m_buttons) {
        // Dropped before loading, so that a failed load leaves no picture of the previous theme
        // behind.
        button.image.reset();
        // A missing picture leaves this button's slot empty; no other button moves.
        LoadImageFromFile(m_nTheme == 1 ? button.lightImagePath : button.darkImagePath, button.image);
    }
    DressLearnMore();
    LayOut();
}

void CQKToolBar::DressLearnMore()
{
    if (m_learnMore.GetSafeHwnd() == nullptr)
        return;
    // The button holds its own copies of these colours, so they must be set again on each theme
    // change; ApplySkin does that.
    m_learnMore.m_crBk = GetShellColor(ShellColor::Toolbar);
    const COLORREF text = GetShellColor(ShellColor::ToolbarText);
    m_learnMore.m_crText = m_learnMore.m_crTextChecked = m_learnMore.m_crTextDisabled = text;
    m_learnMore.SetBkBmp(m_nTheme == 1 ? &m_learnMoreLight : &m_learnMoreDark, kLearnMoreLeftEdge, kLearnMoreRightEdge,
                         FALSE);
    m_learnMore.Invalidate(FALSE);
}

const CQKToolBar::Button* CQKToolBar::LearnMoreSlot() const
{
    for (const Button& button : m_buttons)
        if (button.commandId == kLearnMoreSlotCommand)
            return &button;
    return nullptr;
}

void CQKToolBar::PlaceLearnMore()
{
    if (m_learnMore.GetSafeHwnd() == nullptr)
        return;
    // The button follows its slot: it disappears when the settings have no such entry or when the
    // slot is hidden, for example by the overflow.
    const Button* slot = LearnMoreSlot();
    if (slot == nullptr || slot->hidden) {
        m_learnMore.ShowWindow(SW_HIDE);
        return;
    }
    CRect rect = slot->rect;
    // Moves the button down within the bar without resizing it: a slot at y 6 to 36 puts it at 8
    // to 38.
    rect.OffsetRect(0, kLearnMoreDrop);
    m_learnMore.MoveWindow(&rect);
    m_learnMore.ShowWindow(SW_SHOW);
    // Windows passes mouse input over a disabled child to its parent. That is how the toolbar sees
    // the mouse over the slot and can rebuild the tip from OnMouseMove.
    m_learnMore.EnableWindow(FALSE);
}

void CQKToolBar::BuildLearnMoreTip()
{
    // Removed first because this runs repeatedly. It keeps one tool at most and leaves none when
    // the slot is gone.
    m_superTip.RemoveAllTools();
    if (LearnMoreSlot() == nullptr || m_learnMore.GetSafeHwnd() == nullptr)
        return;
    const CString settings = GetAppDir() + L"config/qkclt.ini";
    SuperTooltipInfo info;
    info.toolWindow = &m_learnMore;
    info.toolId = kLearnMoreToolId;
    info.width = kTipWidth;
    // The text is cut to the limit before the empty check, so the default text is used at its full
    // length.
    info.body = LearnMoreTipText(settings).Left(kTipTextLimit);
    if (info.body.IsEmpty())
        info.body = kLearnMoreDefaultText;
    info.bodyPicture = TRUE;
    info.backgroundStart = info.backgroundMiddle = info.backgroundEnd = RGB(255, 255, 255);
    info.value1 = kTipValue1;
    info.value2 = kTipValue2;
    // The brand's own picture, except in the demo environment.
    const bool brandPicture = !foundation::CurrentLogin().IsDemo() && pxr9::core::FileExists(GetAppDir() + L"wx2.bmp");
    m_superTip.m_strBodyBitmap = brandPicture ? L"wx2" : L"demo";
    m_superTip.BuildHtml(info);
}

void CQKToolBar::RefreshCaptions()
{
    if (m_learnMore.GetSafeHwnd() != nullptr)
        m_learnMore.SetWindowTextW(LearnMoreCaption());
    // Captions differ in width between languages, so every rectangle and the overflow may change.
    LayOut();
    BuildLearnMoreTip(); // the brand's text of the new language
}

CString CQKToolBar::CaptionOf(const Button& button)
{
    return button.captions[LanguageType()];
}

int CQKToolBar::CaptionWidth(const CString& caption)
{
    // A button without a caption still gets the fixed parts of its width, 26 + 0 + 10 = 36 pixels.
    if (GetSafeHwnd() == nullptr || caption.IsEmpty())
        return 0;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const int width = dc.GetTextExtent(caption, caption.GetLength()).cx;
    // The old font goes back before the device context is released, so m_font is not left selected
    // in it.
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
        // A caption 48 pixels wide gives a button of 26 + 48 + 10 = 84 pixels. As the first one it
        // spans x 0 to 84 and the next starts at 84.
        items.push_back({button.commandId, kCaptionLeft + caption + kButtonPadding, caption});
    }
    // items, m_overflow.hidden and m_buttons share the same indexes. Hidden buttons are passed in
    // too, which keeps them aligned.
    m_overflow = LayOutToolbar(items, client.Width());
    int left = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        Button& button = m_buttons[i];
        button.hidden = m_overflow.hidden[i] || (button.hidden && button.commandId == kHiddenAtStartCommand);
        if (button.hidden) {
            // An empty rectangle contains no point, and since left does not advance, the next
            // visible button closes the gap.
            button.rect.SetRectEmpty();
            continue;
        }
        button.rect = CRect(left, kButtonTop, left + items[i].width, kButtonTop + kButtonHeight);
        left = button.rect.right;
    }
    m_overflowRect =
        m_overflow.active ? CRect(left, kButtonTop, left + kOverflowButtonWidth, kButtonTop + kButtonHeight) : CRect();
    // Comes after the loop because it reads the slot's new rectangle and hidden flag.
    PlaceLearnMore();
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
    // The overflow button has the index just past the last button: with five buttons, 0 to 4 are
    // buttons, 5 is the overflow and -1 is nothing. Callers must compare with the size before
    // indexing m_buttons.
    if (m_overflow.active && m_overflowRect.PtInRect(point))
        return static_cast<int>(m_buttons.size());
    return -1;
}

void CQKToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows reports a leave once per request, so tracking is asked for again on the first move
    // after each leave.
    if (!m_bTracking) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = true;
    }
    const int hover = HitTest(point);
    // The tip is built again whenever the mouse is over the learn-more slot.
    if (hover >= 0 && hover < static_cast<int>(m_buttons.size()) &&
        m_buttons[static_cast<std::size_t>(hover)].commandId == kLearnMoreSlotCommand)
        BuildLearnMoreTip();
    // Repaints only when the hovered item changes, not on every mouse move.
    if (hover != m_nHover) {
        m_nHover = hover;
        Invalidate(FALSE);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CQKToolBar::OnMouseLeave()
{
    m_bTracking = false;
    // Leaving the toolbar also cancels a press, so a release after coming back sends no command.
    m_bPressed = false;
    m_nHover = -1;
    Invalidate(FALSE);
    CWnd::OnMouseLeave();
}

void CQKToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Tested again here because a press can arrive without a move before it, for example after a
    // new layout.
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
        // The learn-more slot lies under its disabled button, whose clicks come here.
        if (command != kLearnMoreSlotCommand)
            GetParent()->PostMessage(WM_COMMAND, command, 0);
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CQKToolBar::ShowOverflowMenu(CWnd* owner)
{
    if (!m_overflow.active || owner == nullptr)
        return;
    // The buttons the overflow hid, in ascending command-id order (not in toolbar order); the
    // learn-more slot carries no command of its own.
    std::map<UINT, const Button*> hidden;
    // Reads the overflow's own flags and not button.hidden, which is also set for the button held
    // back at start. The map keeps the first button if two share a command id.
    for (std::size_t i = 0; i < m_buttons.size() && i < m_overflow.hidden.size(); ++i)
        if (m_overflow.hidden[i] && m_buttons[i].commandId != kOverflowCommand &&
            m_buttons[i].commandId != kLearnMoreSlotCommand)
            hidden.emplace(m_buttons[i].commandId, &m_buttons[i]);
    CMenu menu;
    menu.CreatePopupMenu();
    for (const auto& [command, button] : hidden) {
        menu.AppendMenu(MF_STRING, command, CaptionOf(*button));
        // The button's picture of the current theme beside the item, checked or not; a button
        // without a picture shows none.
        if (button->image != nullptr)
            menu.SetMenuItemBitmaps(command, MF_BYCOMMAND, button->image.get(), button->image.get());
    }
    CPoint corner(m_overflowRect.left, m_overflowRect.bottom);
    ClientToScreen(&corner);
    // The corner was converted because the menu takes screen coordinates. The chosen command goes
    // to owner as WM_COMMAND, not through this toolbar's click handling. The menu does not own the
    // pictures set on its items; they stay with m_buttons.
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
        // The larger glyph font is selected only after all buttons are drawn, since their captions
        // rely on m_font being current.
        dc.SelectObject(&m_glyphFont);
        CRect glyph = m_overflowRect;
        dc.DrawText(L"»", &glyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CQKToolBar::DrawButton(CDC& dc, const Button& button, bool hover, bool pressed)
{
    // Pressed takes precedence over hover, so a pressed button has no hover fill, even when the
    // pressed picture is not available.
    if (pressed)
        DrawPressedFace(dc, button.rect);
    else if (hover)
        dc.FillSolidRect(&button.rect, GetShellColor(ShellColor::MenuHover));
    // The last two arguments are the right and bottom edges, not a size. For a button at y 6 to 36
    // the picture runs from 6 + 7 = 13 to 6 + 23 = 29, centred at 16 pixels high.
    if (button.image != nullptr)
        DrawPngImageRect(&dc, button.image.get(), button.rect.left + kImageLeft,
                         button.rect.top + (button.rect.Height() - kImageSize) / 2,
                         button.rect.left + kImageLeft + kImageSize,
                         button.rect.top + (button.rect.Height() + kImageSize) / 2);
    dc.SetTextColor(GetShellColor(ShellColor::ToolbarText));
    CRect caption(button.rect.left + kCaptionLeft, button.rect.top, button.rect.right, button.rect.bottom);
    dc.DrawText(CaptionOf(button), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CQKToolBar::DrawPressedFace(CDC& dc, const CRect& rect)
{
    // The theme's pressed-button picture keeps its face in the lower half. Its 4-pixel side rims
    // keep their width and the middle stretches over the button, whose width follows its caption;
    // the picture's grey key colour is left out.
    constexpr int kRim = 4;
    constexpr COLORREF kKeyColour = RGB(192, 192, 192);
    pxr9::app::ThemePictureSource picture(dc, ui::ThemeBitmaps::kToolbarPressedGroup);
    if (!picture.IsReady())
        return;
    const CSize size = picture.Size();
    const CRect lowerHalf(0, size.cy / 2, size.cx, size.cy);
    // The face starts 2 pixels below the button's top, so a button at y 6 to 36 gets a face from 8
    // to 36.
    const CRect face(rect.left, rect.top + 2, rect.right, rect.bottom);
    gui::StretchNineSlice(dc, face, picture.Source(), lowerHalf, CRect(kRim, 0, kRim, 0), kKeyColour);
}

} // namespace pxr9::app
