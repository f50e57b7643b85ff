/*
 * Drives a tick list's life between its screen, its host window and the market store. Once a code
 * is taken, SetActive, UpdateData and the resize timer each lead to Refresh, which fills m_ticks,
 * and then to a repaint. OnCreate has to come first, because it stores the screen and starts the
 * timer that OnTimer serves. m_nRequestId carries the last market request from one read to the
 * next, so that it can be replaced or cancelled.
 */
#include "charts/intraday/TickListWnd.h"

#include "charts/intraday/CodeRequest.h"
#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TickListOwner.h"
#include "charts/intraday/TickPanelColours.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "platform/gui/DC.h"
#include "ui/VirtualScreen.h"

CTickListWnd::~CTickListWnd()
{
    if (m_bCodeSet != 0)
        pxr9::intraday::CancelCodeRequest(m_nRequestId, m_nCodeId);
}

void CTickListWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_width = width;
    m_height = height;
    m_bActive = 0;
    // A code taken earlier is dropped here, so TakeCode has to follow OnCreate.
    m_bCodeSet = 0;
    m_nRequestId = 0;
    m_bSizeChanged = 0;
    m_pScreen->SetChildTimer(this, kResizeTimer, kResizeTimerMs);
}

void CTickListWnd::OnSize(int width, int height)
{
    // Compared before m_height is overwritten below. A change of width alone asks for no new read.
    if (m_bCodeSet != 0 && height != m_height)
        m_bSizeChanged = 1;
    m_width = width;
    m_height = height;
}

void CTickListWnd::OnTimer(UINT timerId)
{
    if (timerId != kResizeTimer || m_bSizeChanged == 0)
        return;
    m_bSizeChanged = 0;
    Refresh(TRUE);
    Repaint();
}

void CTickListWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0 || pDC == nullptr)
        return;
    pDC->FillSolidRect(0, 0, m_width, m_height, pxr9::intraday::TickPanelColours::Current().background);
    if (m_bCodeSet != 0)
        PaintList(*pDC);
}

void CTickListWnd::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    if (pxr9::intraday::ITickListOwner* owner = Owner(); owner != nullptr)
        owner->OnTickListDoubleClick();
}

void CTickListWnd::SetActive(BOOL active)
{
    m_bActive = active != FALSE ? 1 : 0;
    if (m_bCodeSet == 0)
        return;
    if (m_bActive != 0) {
        Refresh(TRUE);
        Repaint();
        return;
    }
    // The id stays in m_nRequestId after the cancel, so NextRequest still names it as the previous
    // one.
    pxr9::intraday::CancelCodeRequest(m_nRequestId, m_nCodeId);
}

void CTickListWnd::UpdateData(int codeId, BOOL newRequest)
{
    // With code 7 shown, notices for 7 and for -1 go on, while one for 9 ends here.
    if (m_bCodeSet == 0 || (codeId != -1 && codeId != m_nCodeId))
        return;
    Refresh(newRequest);
    RepaintTicks();
}

void CTickListWnd::TakeCode(int codeId)
{
    m_bCodeSet = 1;
    m_nCodeId = codeId;
    m_nDigits = pxr9::intraday::GetSymbolDigits(codeId);
}

DataRequestInfo CTickListWnd::NextRequest(BOOL newRequest)
{
    DataRequestInfo slot;
    if (newRequest != FALSE) {
        // The old id has to be copied before m_nRequestId takes the new one: with 41 held and 42
        // taken, the slot says previous 41, current 42.
        slot.nPrevRequestId = m_nRequestId;
        slot.nRequestId = TakeRequestId();
        m_nRequestId = slot.nRequestId;
    }
    return slot;
}

bool CTickListWnd::HasQuote() const
{
    MarketItem quote;
    DataRequestInfo noRequest;
    return CData::GetInstance()->GetMarketData().GetOneMarket(m_nCodeId, quote, noRequest, false);
}

bool CTickListWnd::ShowNothing()
{
    m_ticks.nReturned = -1;
    return false;
}

int CTickListWnd::SymbolKind() const
{
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code);
    return code.nCategoryHigh;
}

pxr9::intraday::ITickListOwner* CTickListWnd::Owner() const
{
    // The cast gives null both for a missing parent and for one that does not implement the
    // interface, so callers test the result.
    return m_pScreen != nullptr ? dynamic_cast<pxr9::intraday::ITickListOwner*>(m_pScreen->GetParent()) : nullptr;
}

void CTickListWnd::Repaint()
{
    if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr)
        m_pScreen->InvalidateChild(0, this);
}
