/*
 * Creates and maintains a floating tool window that holds one toolbar of drawing tools. CreateBar
 * builds the window and the buttons, then ApplyLook fills in colours, pictures, tips and caption
 * and fits the window around the bar. ApplyLook reads the style and the texts afresh, so it can be
 * called again after either changes. Closing the window hides it and tells its creator through the
 * callback, and the same window can be shown again.
 */
#include "app/DrawBarFrame.h"

#include "charts/widgets/DrawToolButtons.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "platform/gui/Bitmap.h"
#include "ui/LangPublic.h"

#include <algorithm>

namespace pxr9::app {
namespace {

using pxr9::widgets::DrawToolButton;

// The tools in the bar's order: by tool index, so the commands run 699 to 726, then 729.
const DrawToolButton& ToolAt(int tool)
{
    // The table is searched by tool index, so its own order does not matter. The result is
    // dereferenced at once, so the index must be one the table holds.
    const auto& buttons = pxr9::widgets::DrawToolButtons();
    return *std::find_if(buttons.begin(), buttons.end(),
                         [tool](const DrawToolButton& button) { return button.tool == tool; });
}

// Filled by position in the two looks below, so the order of the fields must stay in step with
// them.
struct BarLook
{
    COLORREF face;
    COLORREF hover;
    COLORREF pressed;
    COLORREF edge;
};
constexpr BarLook kDarkLook{RGB(38, 38, 40), RGB(64, 64, 68), RGB(20, 20, 22), RGB(110, 110, 116)};
constexpr BarLook kLightLook{RGB(241, 246, 249), RGB(221, 233, 242), RGB(200, 214, 224), RGB(120, 150, 180)};
constexpr int kToolPicture = 20; // a tool picture's side; its files hold two states side by side
constexpr int kRightGap = 400;

} // namespace

BOOL CDrawBarFrame::CreateBar(CWnd* frame, std::function<void()> onClose)
{
    m_onClose = std::move(onClose);
    // On a screen of 1920 by 1080 the window starts at 1520, 270. Its size of 100 by 100 is
    // provisional until FitToBar runs.
    const int left = GetSystemMetrics(SM_CXSCREEN) - kRightGap;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 4;
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, LoadLangText(kCaptionText), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                  CRect(left, top, left + 100, top + 100), frame, 0))
        return FALSE;
    if (!m_bar.Create(this, WS_VISIBLE, kToolbarId))
        return FALSE;
    // The toolbar is a child of this window but reports to its owner, so the commands reach the
    // main frame.
    m_bar.SetOwner(frame);
    std::vector<UINT> commands;
    for (int tool = 0; tool < pxr9::widgets::kDrawToolCount; ++tool)
        commands.push_back(pxr9::widgets::DrawToolCommand(tool));
    m_bar.SetButtons(commands.data(), static_cast<int>(commands.size()));
    for (int index = 0; index < m_bar.GetCount(); ++index) {
        // A row ends at indexes 2, 5, 8 and so on. The wrap bit is cleared on the other buttons,
        // so the rows depend on this loop alone.
        const bool rowEnd = index % kButtonsPerRow == kButtonsPerRow - 1;
        const UINT style = m_bar.GetButtonStyle(index);
        m_bar.SetButtonStyle(index, rowEnd ? (style | TBBS_WRAPPED) : (style & ~TBBS_WRAPPED));
    }
    // The command numbers have a gap, so the tool is found by comparing, not by subtracting. The
    // text is loaded on each request and so follows the language; an unknown command gets an empty
    // tip.
    m_bar.SetTipSource([](UINT command) {
        for (int tool = 0; tool < pxr9::widgets::kDrawToolCount; ++tool) {
            if (pxr9::widgets::DrawToolCommand(tool) == command)
                return LoadLangText(pxr9::widgets::DrawToolTipTextId(tool));
        }
        return CString();
    });
    ApplyLook();
    return TRUE;
}

void CDrawBarFrame::ApplyLook()
{
    const BarLook& look = CConfig::GetInstance()->IsWhiteStyle() ? kLightLook : kDarkLook;
    m_bar.SetColors(look.face, look.hover, look.pressed, look.edge);
    LoadImages();
    m_bar.UpdateTips();
    SetWindowText(LoadLangText(kCaptionText));
    FitToBar();
}

void CDrawBarFrame::LoadImages()
{
    // Emptied first, so that a repeated call builds a new list in which a picture's index equals
    // its tool's index.
    m_images.DeleteImageList();
    m_images.Create(kToolPicture, kToolPicture, ILC_COLOR32, pxr9::widgets::kDrawToolCount, 0);
    const CString folder = CConfig::GetInstance()->GetSkinImgDir();
    for (int tool = 0; tool < pxr9::widgets::kDrawToolCount; ++tool) {
        CString path;
        path.Format(L"%stool-%d.png", static_cast<LPCTSTR>(folder), ToolAt(tool).image);
        CBitmap picture;
        const int first = picture.LoadFromFile(path) ? m_images.Add(&picture, CLR_NONE) : -1;
        // One unreadable picture gives up the whole list, since a gap would shift the later
        // pictures onto the wrong buttons.
        if (first < 0) {
            WriteRunLog(1, L"CDrawBarFrame cannot read %s", static_cast<LPCTSTR>(path));
            m_images.DeleteImageList();
            m_bar.SetImageList(nullptr);
            return;
        }
        // A file holds two pictures, so for tool 3 Add fills places 3 and 4; removing 4 makes the
        // next tool start there.
        m_images.Remove(first + 1); // the picture's pressed state
    }
    m_bar.SetImageList(&m_images);
}

void CDrawBarFrame::FitToBar()
{
    const CSize size = m_bar.CalcSize();
    m_bar.MoveWindow(0, 0, size.cx, size.cy);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    // The difference between window and client is the caption and border. A bar 90 wide in a
    // window of 100 with a client of 94 gives 96. The flags keep position, stacking and activation
    // as they are.
    SetWindowPos(nullptr, 0, 0, size.cx + window.Width() - client.Width(), size.cy + window.Height() - client.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDrawBarFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The message is not passed on, because the default handling would destroy the window.
        ShowWindow(SW_HIDE);
        if (m_onClose)
            m_onClose();
        return 0;
    case WM_SETTEXT: {
        // The caption is always the drawing-tools text.
        const CString caption = LoadLangText(kCaptionText);
        return CWnd::WindowProc(message, wParam, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(caption)));
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

} // namespace pxr9::app
