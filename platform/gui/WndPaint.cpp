// CWnd: painting and the window's own scroll bars.
#include "platform/gui/Wnd.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/Surface.h"
#include "platform/gui/InputState.h"
#include "platform/gui/ScrollBarBridge.h"
#include "platform/gui/WndInternal.h"

#include <QScrollBar>

#include <algorithm>

using pxr9::gui::detail::InputState;
using pxr9::gui::detail::Surface;
using pxr9::gui::detail::ToQRect;

// ---------------------------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase)
{
    // Passing null makes InvalidateRect take the whole client area.
    InvalidateRect(nullptr, bErase);
}

// Marks part of the client area as needing paint, or all of it when lpRect is null. The rectangle
// is clipped first: with a 200 by 100 client, (150, 50, 300, 300) marks only x 150 to 200 and y 50
// to 100. A rectangle wholly outside marks nothing.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (m_surface == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const QRect area = lpRect != nullptr ? ToQRect(*lpRect).intersected(ToQRect(client)) : ToQRect(client);
    if (!area.isEmpty()) {
        m_surface->Invalidate(QRegion(area), bErase != FALSE);
    }
}

// A null region, or one without a GDI handle, means the whole client area. A real region goes to
// the surface as it is, without the clipping that InvalidateRect does.
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    if (pRgn == nullptr || pRgn->GetSafeHandle() == nullptr) {
        Invalidate(bErase);
        return;
    }
    if (m_surface != nullptr) {
        m_surface->Invalidate(pxr9::gui::detail::RgnDataOf(static_cast<HRGN>(*pRgn))->region, bErase != FALSE);
    }
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    if (m_surface == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_surface->Validate(QRegion(lpRect != nullptr ? ToQRect(*lpRect) : ToQRect(client)));
}

// Paints pending areas before returning instead of waiting for the event loop. While this window
// or a parent up its child chain is hidden, it returns early and the update region stays pending.
void CWnd::UpdateWindow()
{
    if (m_surface == nullptr || m_surface->UpdateRegion().isEmpty() || !IsWindowVisible()) {
        return;
    }
    if (!m_surface->IsSelfPainted()) {
        // Qt's repaint() paints synchronously, unlike update(), so the pending area is drawn when
        // this call returns.
        m_surface->Widget()->repaint(m_surface->UpdateRegion());
        return;
    }
    // WM_PAINT now, into the picture; the widget shows what was invalid on its next paint.
    m_surface->FitPicture();
    // A copy is taken before WM_PAINT, because the handler may validate areas while it draws.
    // Present() must still cover everything that was invalid when painting began.
    const QRegion region = m_surface->UpdateRegion();
    SendMessage(WM_PAINT);
    m_surface->TakeUpdateRegion();
    m_surface->Present(region);
}

// Shows a bitmap, with optional patches over parts of it, in place of the window's own picture. It
// is all or nothing: one patch without image data or without an area makes the call fall back and
// return FALSE. The surface is given pointers to the images inside the bitmaps' own data, not
// copies.
BOOL CWnd::ShowBitmapAsPicture(CBitmap* pBitmap, BOOL bKeepPicture, const std::vector<PicturePatch>& patches)
{
    if (m_surface == nullptr || !m_surface->IsSelfPainted()) {
        return FALSE;
    }
    const auto imageOf = [](CBitmap* bitmap) -> const QImage* {
        pxr9::gui::detail::BitmapData* data =
            bitmap != nullptr ? pxr9::gui::detail::BitmapDataOf(static_cast<HBITMAP>(*bitmap)) : nullptr;
        return data != nullptr ? &data->image : nullptr;
    };
    const QImage* image = imageOf(pBitmap);
    std::vector<Surface::Patch> shownPatches;
    for (const PicturePatch& patch : patches) {
        const QImage* patchImage = imageOf(patch.bitmap);
        if (image == nullptr || patchImage == nullptr || patch.area == nullptr) {
            image = nullptr; // a patch that cannot show: the window's picture instead
            break;
        }
        shownPatches.push_back({patchImage, pxr9::gui::detail::RgnDataOf(static_cast<HRGN>(*patch.area))->region});
    }
    // This runs on failure too, then with a null image and an empty list, so patches gathered
    // before the bad one are dropped and a half-patched bitmap is not shown.
    m_surface->ShowImage(image, bKeepPicture != FALSE,
                         image != nullptr ? std::move(shownPatches) : std::vector<Surface::Patch>());
    return image != nullptr && m_surface->ShowsImage() ? TRUE : FALSE;
}

BOOL CWnd::HoldsOwnPicture() const
{
    return m_surface != nullptr && m_surface->HasPicture() ? TRUE : FALSE;
}

// Invalidates first, then handles the children, then paints this window, so with RDW_UPDATENOW the
// children paint before their parent. A region takes precedence over a rectangle when both are
// given.
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    if ((flags & RDW_INVALIDATE) != 0) {
        if (prgnUpdate != nullptr) {
            InvalidateRgn(prgnUpdate, (flags & RDW_ERASE) != 0);
        } else {
            InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
        }
    }
    if ((flags & RDW_ALLCHILDREN) != 0) {
        for (CWnd* child : m_children) {
            // The caller's area is in this window's coordinates and means nothing to a child, so
            // each child gets null for both and invalidates its whole client area.
            child->RedrawWindow(nullptr, nullptr, flags);
        }
    }
    if ((flags & RDW_UPDATENOW) != 0) {
        UpdateWindow();
    }
    return TRUE;
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL /*bErase*/)
{
    const QRect bounds = m_surface != nullptr ? m_surface->UpdateRegion().boundingRect() : QRect();
    // QRect::right() and bottom() name the last pixel inside, while a CRect edge lies one past it.
    // A region from x 10 that is 5 wide has right() 14 and must give 15.
    if (lpRect != nullptr) {
        *lpRect =
            bounds.isEmpty() ? CRect() : CRect(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
    }
    return bounds.isEmpty() ? FALSE : TRUE;
}

// Each call makes a new DC that the window owns until ReleaseDC. The list holds unique_ptrs, so
// the returned pointer stays valid when the list grows.
CDC* CWnd::GetDC()
{
    m_handedOutDcs.push_back(std::make_unique<CClientDC>(this));
    return m_handedOutDcs.back().get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    const auto found = std::find_if(m_handedOutDcs.begin(), m_handedOutDcs.end(),
                                    [pDC](const std::unique_ptr<CDC>& dc) { return dc.get() == pDC; });
    if (found == m_handedOutDcs.end()) {
        return 0;
    }
    // Erasing the entry destroys the DC, so pDC must not be used afterwards. A pointer this window
    // did not hand out, or has already released, is not found and gives 0 above.
    m_handedOutDcs.erase(found);
    return 1;
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    if (m_surface == nullptr) {
        return m_hWnd != nullptr ? TRUE : FALSE;
    }
    // Opacity applies to top-level widgets only. An alpha of 128 becomes 128 / 255, about 0.5.
    // Without LWA_ALPHA the earlier opacity stays.
    if ((dwFlags & LWA_ALPHA) != 0 && m_surface->Widget()->isWindow()) {
        m_surface->Widget()->setWindowOpacity(bAlpha / 255.0);
    }
    // Unlike the opacity, the colour key is replaced on every call: leaving out LWA_COLORKEY
    // removes a key set before.
    m_surface->SetColourKey((dwFlags & LWA_COLORKEY) != 0 ? std::optional<COLORREF>(crKey) : std::nullopt);
    Invalidate(FALSE);
    return TRUE;
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
    // The window takes over hRgn. This local CRgn deletes the handle on each return path, also
    // when there is no surface, so the caller must not use or delete it after the call.
    CRgn owned;
    if (hRgn != nullptr) {
        owned.Attach(static_cast<HGDIOBJ>(static_cast<void*>(hRgn)));
    }
    if (m_surface == nullptr) {
        return m_hWnd != nullptr ? 1 : 0;
    }
    if (hRgn == nullptr) {
        m_surface->Widget()->clearMask();
    } else {
        // The mask keeps its own QRegion, so it outlives the handle that is deleted on return.
        m_surface->Widget()->setMask(pxr9::gui::detail::RgnDataOf(hRgn)->region);
    }
    if (bRedraw) {
        Invalidate();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The window's own scroll bars

void CWnd::UpdateScrollBarVisibility(int nBar)
{
    if (m_surface == nullptr) {
        return;
    }
    QScrollBar* bar = m_surface->ScrollBar(nBar, false);
    if (bar == nullptr) {
        return;
    }
    // A bar is needed when at least one step remains beyond the page. For the range 0 to 99, a
    // page of 100 covers it all and hides the bar, while a page of 99 keeps it. A page of 0 means
    // no page size is set, so any non-empty range scrolls.
    const SCROLLINFO& info = m_scrollInfo[nBar];
    const bool scrollable =
        info.nMax > info.nMin && (info.nPage == 0 || static_cast<int>(info.nPage) <= info.nMax - info.nMin);
    const DWORD style = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // ClientSize() leaves out the room the bars take, so it is measured before and after the
    // layout. WM_SIZE goes out only on a difference: a handler that calls SetScrollInfo comes back
    // here and gets no further message unless the size changes again.
    const CSize before = ClientSize();
    bar->setVisible((m_style & style) != 0 && scrollable);
    m_surface->LayoutScrollBars();
    const CSize after = ClientSize();
    if (!(before == after)) {
        Invalidate();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(after.cx), static_cast<WORD>(after.cy)));
    }
}

// Merges the fields chosen by fMask into the stored state and returns the resulting position,
// which may differ from the one asked for. A return of 0 can mean position 0 as well as a bad
// argument.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL /*bRedraw*/)
{
    if ((nBar != SB_HORZ && nBar != SB_VERT) || lpScrollInfo == nullptr) {
        return FALSE;
    }
    SCROLLINFO& info = m_scrollInfo[nBar];
    if ((lpScrollInfo->fMask & SIF_RANGE) != 0) {
        info.nMin = lpScrollInfo->nMin;
        info.nMax = lpScrollInfo->nMax;
    }
    if ((lpScrollInfo->fMask & SIF_PAGE) != 0) {
        info.nPage = lpScrollInfo->nPage;
    }
    if ((lpScrollInfo->fMask & SIF_POS) != 0) {
        info.nPos = lpScrollInfo->nPos;
    }
    // The last position is the one where the page ends at nMax: range 0 to 99 with page 10 gives
    // 90, so 95 becomes 90. A page larger than the range would give a limit below nMin; std::max
    // prevents that, because std::clamp needs its bounds in order.
    const int highest = std::max(info.nMin, info.nPage > 0 ? info.nMax - static_cast<int>(info.nPage) + 1 : info.nMax);
    info.nPos = std::clamp(info.nPos, info.nMin, highest);
    // The values are already stored at this point, so without a surface or bar they wait for
    // ShowScrollBar to apply them.
    if (m_surface != nullptr) {
        const DWORD style = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        if (QScrollBar* bar = m_surface->ScrollBar(nBar, (m_style & style) != 0); bar != nullptr) {
            pxr9::gui::detail::ApplyScrollInfo(*bar, info);
            UpdateScrollBarVisibility(nBar);
        }
    }
    return info.nPos;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if ((nBar != SB_HORZ && nBar != SB_VERT) || lpScrollInfo == nullptr) {
        return FALSE;
    }
    const SCROLLINFO& info = m_scrollInfo[nBar];
    // The mask in the structure wins; nMask counts only when that one is zero. Fields that are not
    // asked for keep the caller's values.
    const UINT mask = lpScrollInfo->fMask != 0 ? lpScrollInfo->fMask : nMask;
    if ((mask & SIF_RANGE) != 0) {
        lpScrollInfo->nMin = info.nMin;
        lpScrollInfo->nMax = info.nMax;
    }
    if ((mask & SIF_PAGE) != 0) {
        lpScrollInfo->nPage = info.nPage;
    }
    if ((mask & SIF_POS) != 0) {
        lpScrollInfo->nPos = info.nPos;
    }
    if ((mask & SIF_TRACKPOS) != 0) {
        QScrollBar* bar = m_surface != nullptr ? m_surface->ScrollBar(nBar, false) : nullptr;
        // During a drag the slider can be ahead of the stored position. Without a bar the two are
        // the same.
        lpScrollInfo->nTrackPos = bar != nullptr ? bar->sliderPosition() : info.nPos;
    }
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    const int previous = GetScrollPos(nBar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    // SIF_POS alone leaves range and page as they were, and SetScrollInfo clamps the position. The
    // caller gets the old position, or 0 for an invalid bar.
    SetScrollInfo(nBar, &info, bRedraw);
    return previous;
}

int CWnd::GetScrollPos(int nBar) const
{
    return nBar == SB_HORZ || nBar == SB_VERT ? m_scrollInfo[nBar].nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    // A narrower range can move the position too: at 50 with no page set, a new range of 0 to 20
    // leaves it at 20.
    SetScrollInfo(nBar, &info, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (nBar != static_cast<UINT>(bar) && nBar != static_cast<UINT>(SB_BOTH)) {
            continue;
        }
        const DWORD style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        // The style bit must be set first, because UpdateScrollBarVisibility reads it. Showing is
        // a permission only: a bar with nothing to scroll stays hidden.
        m_style = bShow ? (m_style | style) : (m_style & ~style);
        if (m_surface != nullptr && m_surface->ScrollBar(bar, bShow != FALSE) != nullptr) {
            pxr9::gui::detail::ApplyScrollInfo(*m_surface->ScrollBar(bar, false), m_scrollInfo[bar]);
            UpdateScrollBarVisibility(bar);
        }
    }
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (nSBFlags != bar && nSBFlags != SB_BOTH) {
            continue;
        }
        if (QScrollBar* widget = m_surface != nullptr ? m_surface->ScrollBar(bar, false) : nullptr; widget != nullptr) {
            // Only zero enables. Any other value disables the whole bar, even if it names a single
            // arrow.
            widget->setEnabled(nArrowFlags == 0);
        }
    }
    return TRUE;
}
