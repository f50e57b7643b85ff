#include "charts/intraday/FenBiWnd.h"

#include "charts/intraday/CodeRequest.h"
#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TickListOwner.h"
#include "charts/intraday/TickPanelColours.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "marketdata/PriceText.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/DC.h"
#include "ui/ConfigTables.h"
#include "ui/VirtualScreen.h"

namespace {

using namespace pxr9::intraday;

constexpr int kHeaderFont = 5;
constexpr int kHeaderTextColour = 23;
constexpr int kTimeFont = 2;
constexpr int kValueFont = 3;
constexpr int kTimeColour = 5;
constexpr int kVolumeColour = 6;
constexpr UINT kPriceCaption = 20740;
constexpr UINT kVolumeCaption = 20744;
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE;
constexpr UINT kValueFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

CString UiText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

CFenBiWnd::~CFenBiWnd()
{
    if (m_bCodeSet == 0)
        return;
    CDataInterface* feed = CDataInterface::GetInstance();
    feed->Unsubscribe(m_nCodeId, false);
    feed->SendSubscription(false);
    CancelCodeRequest(m_nRequestId, m_nCodeId);
}

void CFenBiWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_width = width;
    m_height = height;
    m_bActive = 0;
    m_bCodeSet = 0;
    m_nRequestId = 0;
    m_bSizeChanged = 0;
    m_pScreen->SetChildTimer(this, kResizeTimer, kResizeTimerMs);
}

void CFenBiWnd::OnSize(int width, int height)
{
    if (m_bCodeSet != 0 && height != m_height)
        m_bSizeChanged = 1;
    m_width = width;
    m_height = height;
}

void CFenBiWnd::OnTimer(UINT timerId)
{
    if (timerId != kResizeTimer || m_bSizeChanged == 0)
        return;
    m_bSizeChanged = 0;
    Refresh(TRUE);
    Repaint();
}

void CFenBiWnd::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    if (m_pScreen == nullptr)
        return;
    if (auto* owner = dynamic_cast<ITickListOwner*>(m_pScreen->GetParent()); owner != nullptr)
        owner->OnTickListDoubleClick();
}

void CFenBiWnd::SetCode(int codeId)
{
    if (m_bCodeSet == 0 || codeId != m_nCodeId)
        CDataInterface::GetInstance()->ChangeSubscription(m_bCodeSet != 0 ? m_nCodeId : 0, codeId, false);
    m_bCodeSet = 1;
    m_nCodeId = codeId;
    m_nDigits = GetSymbolDigits(codeId);
    Refresh(TRUE);
    Repaint();
}

void CFenBiWnd::SetActive(BOOL active)
{
    m_bActive = active != FALSE ? 1 : 0;
    if (m_bCodeSet == 0)
        return;
    if (m_bActive != 0) {
        Refresh(TRUE);
        Repaint();
        return;
    }
    CancelCodeRequest(m_nRequestId, m_nCodeId);
}

void CFenBiWnd::UpdateData(int codeId, BOOL newRequest)
{
    if (m_bCodeSet == 0 || (codeId != -1 && codeId != m_nCodeId))
        return;
    Refresh(newRequest);
    Repaint();
}

int CFenBiWnd::RowsFor(int height)
{
    const int rows = height >= kHeaderHeight ? (height - kHeaderHeight) / kRowHeight : 0;
    return rows != 0 ? rows : 1;
}

bool CFenBiWnd::Refresh(BOOL newRequest)
{
    m_ticks.bEarlierTick = 0;
    if (m_bActive == 0) {
        m_ticks.nReturned = -1;
        return false;
    }
    const int rows = RowsFor(m_height);
    DataRequestInfo slot;
    if (newRequest != FALSE) {
        slot.nPrevRequestId = m_nRequestId;
        slot.nRequestId = TakeRequestId();
        m_nRequestId = slot.nRequestId;
    }
    CData* data = CData::GetInstance();
    const bool read =
        data->GetDetailData().GetOneDetail(m_nCodeId, -1, -(rows + 1), m_ticks, slot, newRequest != FALSE, 0, 0);
    MarketItem quote;
    DataRequestInfo noRequest;
    if (!read || !data->GetMarketData().GetOneMarket(m_nCodeId, quote, noRequest, false)) {
        m_ticks.nReturned = -1;
        return false;
    }
    if (m_ticks.nReturned == rows + 1) {
        ++m_ticks.nStart;
        --m_ticks.nReturned;
        m_ticks.bEarlierTick = 1;
    }
    return true;
}

void CFenBiWnd::Repaint()
{
    if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr)
        m_pScreen->InvalidateChild(0, this);
}

void CFenBiWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0 || pDC == nullptr)
        return;
    pDC->FillSolidRect(0, 0, m_width, m_height, TickPanelColours::Current().background);
    if (m_bCodeSet == 0)
        return;
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code);
    PaintHeader(*pDC, code.nCategoryHigh);
    if (m_ticks.nReturned != -1)
        PaintRows(*pDC, m_ticks.nCategoryHigh);
}

void CFenBiWnd::PaintHeader(CDC& dc, int symbolKind) const
{
    CFont font;
    CreateConfigFont(kHeaderFont, font);
    CFont* previous = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(pxr9::ui::GetConfigColour(kHeaderTextColour));
    dc.FillSolidRect(0, 0, m_width, kHeaderHeight, TickPanelColours::Current().header);
    const bool priceOnly = IsPriceOnlyKind(symbolKind);
    const int column = (m_width - 12) / (priceOnly ? 2 : 3);
    CRect cell(6, 0, column + 6, kHeaderHeight);
    dc.DrawText(TickTimeCaption(), &cell, DT_LEFT | kCellFormat);
    cell.SetRect(column + 6, 0, 2 * column + 6, kHeaderHeight);
    dc.DrawText(UiText(kPriceCaption), &cell, DT_CENTER | kCellFormat);
    if (!priceOnly) {
        cell.SetRect(2 * column + 6, 0, 3 * column + 6, kHeaderHeight);
        dc.DrawText(UiText(kVolumeCaption), &cell, DT_CENTER | kCellFormat);
    }
    dc.SelectObject(previous);
}

void CFenBiWnd::PaintRows(CDC& dc, int symbolKind) const
{
    CFont timeFont;
    CFont valueFont;
    CreateConfigFont(kTimeFont, timeFont);
    CreateConfigFont(kValueFont, valueFont);
    CFont* previous = dc.SelectObject(&timeFont);
    dc.SetBkMode(TRANSPARENT);
    const bool priceOnly = IsPriceOnlyKind(symbolKind);
    const int column = (m_width - 40) / (priceOnly ? 2 : 3);
    const bool oldestFirst = IsTickListOldestFirst();
    const TickArrows& arrows = TickArrows::Get();
    const TickPanelColours colours = TickPanelColours::Current();
    const TickPriceColours priceColours(m_nCodeId);
    const int count = m_ticks.nReturned;
    for (int j = 0; j < count; ++j) {
        const int i = m_ticks.nStart + j;
        const TickItem& tick = m_ticks.ticks[static_cast<std::size_t>(i)];
        const int row = oldestFirst ? j : count - 1 - j;
        const int top = kHeaderHeight + kRowHeight * row;
        const int bottom = top + kRowHeight;
        const CRect rowRect(1, top, m_width - 1, bottom);
        dc.FillSolidRect(&rowRect, j % 2 == 0 ? colours.alternate : colours.row);

        dc.SelectObject(&timeFont);
        dc.SetTextColor(pxr9::ui::GetConfigColour(kTimeColour));
        CRect cell(6, top, column + 6, bottom);
        dc.DrawText(TickTimeText(tick.nTime), &cell, DT_LEFT | kCellFormat);

        COLORREF priceColour = colours.unchanged;
        int direction = 0;
        if (j > 0 || m_ticks.bEarlierTick != 0) {
            const TickItem& before = m_ticks.ticks[static_cast<std::size_t>(i - 1)];
            priceColour = priceColours.Of(tick.fPrice, before.fPrice);
            direction = TickDirection(tick.fPrice, before.fPrice, m_nDigits);
        }
        dc.SelectObject(&valueFont);
        dc.SetTextColor(priceColour);
        cell.SetRect(column + 6, top, 2 * column - 9, bottom);
        dc.DrawText(FormatFloatPrice(m_nDigits, tick.fPrice, false), &cell, kValueFormat);
        arrows.Draw(&dc, direction, 2 * column + 1, top + 5, 2 * column + 8, top + 18);
        if (!priceOnly) {
            dc.SetTextColor(pxr9::ui::GetConfigColour(kVolumeColour));
            cell.SetRect(2 * column + 6, top, 3 * column + 6, bottom);
            dc.DrawText(TickVolumeText(tick, symbolKind), &cell, kValueFormat);
        }
    }
    dc.SelectObject(previous);
}
