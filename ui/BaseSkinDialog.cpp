#include "ui/BaseSkinDialog.h"

#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/TradeSkin.h"

namespace {
constexpr int kCaptionBandHeight = 19;
} // namespace

IBaseSkinDialog::IBaseSkinDialog(UINT nIDTemplate) : CDialog(nIDTemplate, nullptr)
{
    m_font.CreateFont(8, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

IBaseSkinDialog::~IBaseSkinDialog() = default;

BOOL IBaseSkinDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return CDialog::Create(nIDTemplate, pParentWnd);
}

BOOL IBaseSkinDialog::OnInitDialog()
{
    m_bPressed = false;
    m_bTracking = false;
    m_nHotItem = kNoHotItem;
    // The first WM_SIZE came before this message: place the close button for the current size
    // (an emptied rectangle would leave the button dead until the dialog is resized).
    PlaceCloseButton();
    return CDialog::OnInitDialog();
}

void IBaseSkinDialog::PlaceCloseButton()
{
    CRect client;
    GetClientRect(&client);
    m_rcClose.SetRect(client.right - 20, 3, client.right - 5, 18);
}

BOOL IBaseSkinDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_MOUSELEAVE) {
        m_bTracking = false;
        m_nHotItem = kNoHotItem;
        m_bPressed = false;
        Invalidate(FALSE);
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void IBaseSkinDialog::OnOK()
{
    EndDialog(IDOK);
}

void IBaseSkinDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void IBaseSkinDialog::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The dialogs close themselves by hiding (their close box, a result page's button, a closed
    // order): a modal one that hides ends its loop, or its owner would stay disabled behind an
    // invisible dialog.
    if (!bShow && ContinueModal())
        EndModalLoop(IDCANCEL);
}

BOOL IBaseSkinDialog::OnEraseBkgnd(CDC* pDC)
{
    return TRUE;
}

void IBaseSkinDialog::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    DrawSkinFrame(this, &dc, CurrentSkinFramePalette().body, TRUE);
}

void IBaseSkinDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceCloseButton();
}

void IBaseSkinDialog::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = true;
        Invalidate(FALSE);
    }
    const bool overClose = m_rcClose.PtInRect(point);
    if (overClose != (m_nHotItem == kCloseItem)) {
        m_nHotItem = overClose ? kCloseItem : kNoHotItem;
        Invalidate(FALSE);
    }
    CDialog::OnMouseMove(nFlags, point);
}

LRESULT IBaseSkinDialog::OnNcHitTest(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    if (client.y >= 0 && client.y < kCaptionBandHeight && !m_rcClose.PtInRect(client)) {
        return HTCAPTION;
    }
    return CDialog::OnNcHitTest(point);
}

void IBaseSkinDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nHotItem == kCloseItem) {
        m_bPressed = true;
        Invalidate(FALSE);
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void IBaseSkinDialog::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bPressed) {
        m_bPressed = false;
        Invalidate(FALSE);
        if (m_nHotItem == kCloseItem) {
            // Run modally, the close box cancels the dialog (its own cancel gives the result); a
            // reused modeless dialog only hides, whatever it is doing (an answer still reaches it).
            if (ContinueModal())
                OnCancel();
            else
                ShowWindow(SW_HIDE);
        }
    }
    CDialog::OnLButtonUp(nFlags, point);
}
