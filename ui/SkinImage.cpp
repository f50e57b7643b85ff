/*
 * Pairs each CSkinImage with a PictureWindow that it owns and that refers back to it for the
 * picture, the link and first refusal of messages. Destroying the window, from either side, runs
 * OnDestroy, which releases the owner's picture and link. The window object itself stays until
 * DestroyControlWindow drops it.
 */
#include "ui/SkinImage.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/PaintDC.h"
#include "ui/PictureWindow.h"
#include "ui/PngImage.h"

#include "platform/gui/DesktopBrowser.h"

bool OpenWebLink(const CString& link)
{
    return pxr9::gui::OpenWebAddress(link);
}

namespace pxr9::ui::detail {

PictureWindow::~PictureWindow()
{
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

LRESULT PictureWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Painting and destruction are not offered to the owner, so an OnMessage override cannot
    // suppress OnPaint or the release in OnDestroy.
    if (message != WM_PAINT && message != WM_DESTROY && m_owner.OnMessage(message, wParam, lParam)) {
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void PictureWindow::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawPngImageRect(&dc, m_owner.GetPicture(), 0, 0, client.Width(), client.Height());
}

BOOL PictureWindow::OnEraseBkgnd(CDC* pDC)
{
    // OnPaint stretches the picture over the whole client area, so erasing first would only add
    // flicker.
    return TRUE;
}

BOOL PictureWindow::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

void PictureWindow::OnLButtonUp(UINT nFlags, CPoint point)
{
    OpenWebLink(m_owner.m_strLink);
    CWnd::OnLButtonUp(nFlags, point);
}

void PictureWindow::OnDestroy()
{
    m_owner.Release();
    CWnd::OnDestroy();
}

} // namespace pxr9::ui::detail

CSkinImage::CSkinImage() = default;

CSkinImage::~CSkinImage()
{
    DestroyControlWindow();
}

void CSkinImage::DestroyControlWindow()
{
    // The parent may already have destroyed the window; then only the object is left to drop.
    if (m_window != nullptr && m_window->GetSafeHwnd() != nullptr) {
        m_window->DestroyWindow();
    }
    m_window.reset();
}

BOOL CSkinImage::LoadImage(const CString& path)
{
    if (m_window != nullptr) {
        DestroyControlWindow();
    }
    // Release also empties m_strLink, so a link set before LoadImage is lost.
    Release();
    m_path = path;
    m_picture.LoadFromFile(path);
    return TRUE;
}

int CSkinImage::FrameCount() const
{
    return m_picture.GetSafeHandle() != nullptr ? 1 : 0;
}

BOOL CSkinImage::Create(HWND hParent, int x, int y, int width, int height)
{
    CWnd* parent = CWnd::FromHandle(hParent);
    // A window object left after its parent destroyed the window also refuses here, until
    // LoadImage clears it.
    if (FrameCount() == 0 || parent == nullptr || m_window != nullptr) {
        return FALSE;
    }
    const CSize natural = m_picture.GetSize();
    // Each side is chosen separately: width 0 and height 40 on a 120 x 80 picture give 120 x 40.
    const int w = width < 1 ? natural.cx : width;
    const int h = height < 1 ? natural.cy : height;
    m_window = std::make_unique<pxr9::ui::detail::PictureWindow>(*this);
    if (!m_window->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(x, y, x + w, y + h), parent, 0)) {
        // Keeping the object would make the next Create refuse.
        m_window.reset();
        return FALSE;
    }
    // The link is read once here; setting one after Create does not make the window take clicks.
    if (m_strLink.IsEmpty()) {
        // Without a link the picture is only shown: clicks and the cursor belong to the parent.
        m_window->SetMouseTransparent(true);
    }
    return TRUE;
}

BOOL CSkinImage::Release()
{
    m_picture.DeleteObject();
    m_strLink.Empty();
    return TRUE;
}

BOOL CSkinImage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return FALSE;
}

HWND CSkinImage::GetWindow() const
{
    return m_window != nullptr ? m_window->GetSafeHwnd() : nullptr;
}
