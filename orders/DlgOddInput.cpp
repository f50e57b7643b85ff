// The order dialog's input handlers: keys, edits, radios, check boxes, the expand button, the
// quick-lot buttons, the product list, the header tabs and the spin parts beside the edits.

#include "orders/DlgOdd.h"
#include "orders/ProductListOrder.h"

#include "foundation/DecimalCompare.h"
#include "marketdata/CodeKey.h"
#include "marketdata/PriceText.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"

#include <algorithm>
#include <cmath>

namespace {

// HitTest in DlgOddPaint.cpp returns the two tabs as plain 1 and 2, so these values have to match
// it.
constexpr int kMarketTabItem = 1;
constexpr int kPendingTabItem = 2;
// The parts run from 50 to 57: half the offset picks the edit and an even offset means up, so 55
// is the stop-loss's down arrow.
constexpr int kSpinUpPrice = 50; // the spin parts: price, lots, stop-loss, take-profit (up, down)
constexpr LPARAM kKeyRepeatBit = 1 << 30;

} // namespace

// Looks at keys before the focused control gets them: TRUE swallows a message, while the base call
// at the end lets it go on.
BOOL CDlgOdd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_HOTKEY)
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // Only a fresh press submits: the repeats of a held key would otherwise leave the result
        // page and send the next order.
        if ((pMsg->lParam & kKeyRepeatBit) == 0 && m_model.State() != pxr9::orders::kWaiting)
            OnSubmit();
        // Swallowed even when nothing was submitted, so a repeated or early Enter doesn't fall
        // through to the dialog's default button.
        return TRUE;
    }
    // No return here: after the step the arrow key still goes on through the base class.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
        StepFocusedField(pMsg->wParam == VK_UP);
    return IBaseSkinDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgOdd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // A single-line edit also sends EN_CHANGE for SetWindowText, so values written by the code
    // itself recolour the edits and renew the margin too.
    if (code == EN_CHANGE &&
        (id == kPriceEditId || id == kLotsEditId || id == kStopLossEditId || id == kTakeProfitEditId)) {
        OnEditChanged();
        return TRUE;
    }
    // Focus clears a level that reads as zero, including text that yields no number, so typing
    // starts in an empty edit; a plain "0" stays. Leaving an empty edit or a "0" puts the not-set
    // text back.
    if ((code == EN_SETFOCUS || code == EN_KILLFOCUS) && (id == kStopLossEditId || id == kTakeProfitEditId)) {
        CTradeEdit2& edit = id == kStopLossEditId ? m_editStopLoss : m_editTakeProfit;
        const CString text = ItemText(edit);
        if (code == EN_SETFOCUS && text != L"0" &&
            CompareDecimal(4, pxr9::orders::ReadNumber(text).value_or(0), 0) == 0)
            edit.SetWindowText(L"");
        else if (code == EN_KILLFOCUS && (text.IsEmpty() || text == L"0"))
            edit.SetWindowText(m_strNotSet);
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == kProductComboId) {
        OnProductChanged();
        return TRUE;
    }
    return IBaseSkinDialog::OnCommand(wParam, lParam);
}

void CDlgOdd::OnEditChanged()
{
    UpdateEditColours();
    UpdateMargin();
    Invalidate(FALSE);
}

void CDlgOdd::OnDirection(bool buy)
{
    if (m_model.State() != pxr9::orders::kEditing || m_model.IsModify())
        return;
    m_model.SetBuy(buy);
    ShowDirection();
    // Both levels change sides with the direction: a buy's stop-loss lies below the reference and
    // a sell's above it, so they are filled only after SetBuy.
    FillLevelDefault(true);
    FillLevelDefault(false);
    UpdateMargin();
    UpdateSubmitImage();
    Invalidate(FALSE);
}

void CDlgOdd::OnPendingKind(int kind)
{
    if (m_model.State() != pxr9::orders::kEditing || m_model.IsModify())
        return;
    m_model.SetPendingKind(kind);
    ShowDirection();
    // The price comes before the levels, because the reference that levels are measured from is
    // taken with the price edit's text.
    SetDefaultPendingPrice();
    FillLevelDefault(true);
    FillLevelDefault(false);
    UpdateMargin();
    UpdateSubmitImage();
    Invalidate(FALSE);
}

void CDlgOdd::OnLevelCheck(bool stopLoss)
{
    CMySkinCheckBox& check = stopLoss ? m_chkStopLoss : m_chkTakeProfit;
    CTradeEdit2& edit = stopLoss ? m_editStopLoss : m_editTakeProfit;
    if (check.m_bChecked) {
        edit.EnableWindow(TRUE);
        FillLevelDefault(stopLoss);
    } else {
        edit.EnableWindow(FALSE);
        edit.SetWindowText(m_strNotSet);
    }
    m_chkPoints.EnableWindow(m_chkStopLoss.m_bChecked || m_chkTakeProfit.m_bChecked);
    Invalidate(FALSE);
}

// The points box already shows the new mode when this runs, while the edits still hold the old
// unit, so each checked level is converted once. Another call without a change of the box would
// convert a converted number again.
void CDlgOdd::OnPointsModeCheck()
{
    SetStopEditLimits();
    const auto& figures = m_model.Figures();
    const double reference = m_model.LevelReference(ItemText(m_editPrice));
    for (bool stopLoss : {true, false}) {
        CMySkinCheckBox& check = stopLoss ? m_chkStopLoss : m_chkTakeProfit;
        CTradeEdit2& edit = stopLoss ? m_editStopLoss : m_editTakeProfit;
        if (!check.m_bChecked)
            continue;
        const double value = pxr9::orders::ReadNumber(ItemText(edit)).value_or(0.0);
        if (CompareDecimal(4, value, 0) == 0)
            continue;
        // True for a buy's stop-loss and a sell's take-profit. With a reference of 1.1000, a buy's
        // stop-loss at 1.0950 and a pip size of 0.0001, the distance is 50 points.
        const bool below = stopLoss == m_model.IsBuy();
        CString text;
        if (m_chkPoints.m_bChecked) {
            const double points = (below ? reference - value : value - reference) / figures.pipSize;
            text.Format(L"%.*f", pxr9::orders::GetPointsDecimals(figures.pipsRatio), points);
        } else {
            text = FormatPrice(figures.digits, pxr9::orders::StopPointsToPrice(stopLoss, m_model.IsBuy(), reference,
                                                                               value, figures.pipSize));
        }
        edit.SetWindowText(text);
    }
    Invalidate(FALSE);
}

void CDlgOdd::OnExpand()
{
    m_bExpanded = !m_bExpanded;
    // Only the height changes; the resulting WM_SIZE lets OnSize move the bottom buttons to the
    // new edge.
    SetWindowPos(nullptr, 0, 0, kWidth, m_bExpanded ? kExpandedHeight : kCollapsedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btnExpand.SetText(m_bExpanded ? L"\u25B2" : L"\u25BC");
    UpdateItemStates();
}

void CDlgOdd::OnQuickLot(int index)
{
    if (index < 0 || index >= m_model.QuickLotCount() || m_model.State() != pxr9::orders::kEditing)
        return;
    // A quick lot below the product's minimum is raised to it: 0.01 with a minimum of 0.1 writes
    // 0.1.
    m_editLots.SetWindowText(FormatLots(std::max(m_model.Figures().minLots, m_model.QuickLots()[index])));
}

void CDlgOdd::OnProductChanged()
{
    const int selected = m_comboProduct.GetCurSel();
    if (selected < 0)
        return;
    const DWORD_PTR symbolId = m_comboProduct.GetItemData(selected);
    for (const auto& [name, product] : m_model.Store().Products().GetBySymbolName()) {
        if (!product || !product->symbol || product->symbol->id != symbolId)
            continue;
        const TradeProductPtr current = m_model.Product();
        const bool sameProduct = current && current->symbol && current->symbol->id == symbolId;
        // Choosing the same product again, or any product while an order is modified or a request
        // or result is up, must not wipe the inputs, so only the figures are renewed.
        // OnSymbolUpdate relies on this path for the selected product.
        if (sameProduct || m_model.IsModify() || m_model.State() != pxr9::orders::kEditing) {
            RefreshProductFigures(product.get());
            return;
        }
        const int codeId = product->codeId != 0 ? product->codeId : KeyToId(product->source);
        m_model.ChangeProduct(codeId, product->name);
        m_quotes.Follow(m_model.CodeId());
        ResetLevels();
        SetPriceEditForMode();
        LoadQuickLots();
        ApplyRememberedInputs(true);
        if (m_model.IsPending())
            SetDefaultPendingPrice();
        UpdateMargin();
        UpdateItemStates();
        return;
    }
}

void CDlgOdd::RefreshProductFigures(const TradeProduct* product)
{
    // The order being modified or typed, the request out and the result shown stay as they are;
    // only the product's figures are new. A typed slippage above the new largest takes the largest.
    m_model.ApplyProduct(product);
    LoadQuickLots();
    SetPriceEditForMode();
    // In market mode the price edit holds the slippage. A pending price must not be cut to this
    // limit, hence the first test.
    if (!m_model.IsPending() && m_model.State() == pxr9::orders::kEditing &&
        m_editPrice.GetValue() > m_model.Figures().maxSlippage) {
        CString largest;
        largest.Format(L"%d", m_model.Figures().maxSlippage);
        m_editPrice.SetWindowText(largest);
    }
    UpdateMargin();
    Invalidate(FALSE);
}

void CDlgOdd::OnSymbolUpdate(DWORD_PTR symbolId)
{
    const int selected = m_comboProduct.GetCurSel();
    if (selected >= 0 && m_comboProduct.GetItemData(selected) == symbolId) {
        OnProductChanged();
        UpdateCaption();
        return;
    }
    const auto record = CInterfaceSymbol::GetInstance()->FindSymbol(static_cast<std::uint32_t>(symbolId));
    if (record && record->type == pxr9::orders::kListedLastClass) {
        // A product listed last joins the list once it may be traded; the rest stay as listed.
        if (record->tradestate == pxr9::orders::kFullTradingState)
            AddProductByName(CString(record->name.Get().c_str()));
        return;
    }
    UpdateCaption();
}

void CDlgOdd::SwitchTab(bool pending)
{
    // The model may refuse the switch, and then no control is touched. The steps after this line
    // work on the new mode.
    if (pending == m_model.IsPending() || !m_model.SwitchPending(pending))
        return;
    SetPriceEditForMode();
    ApplyRememberedInputs(false);
    ShowDirection();
    if (pending)
        SetDefaultPendingPrice();
    FillLevelDefault(true);
    FillLevelDefault(false);
    UpdateItemStates();
    UpdateMargin();
}

void CDlgOdd::StepFocusedField(bool up)
{
    const CWnd* focus = CWnd::GetFocus();
    const int offset = up ? 0 : 1;
    if (focus == &m_editPrice)
        StepSpin(kSpinUpPrice + offset);
    else if (focus == &m_editLots)
        StepSpin(kSpinUpPrice + 2 + offset);
    else if (focus == &m_editStopLoss)
        StepSpin(kSpinUpPrice + 4 + offset);
    else if (focus == &m_editTakeProfit)
        StepSpin(kSpinUpPrice + 6 + offset);
}

// Called for the arrow keys and for whatever a mouse press hit, so part can be -1 or a tab; the
// range test drops those.
void CDlgOdd::StepSpin(int part)
{
    if (m_model.State() != pxr9::orders::kEditing || part < kSpinUpPrice || part > kSpinUpPrice + 7)
        return;
    const auto& figures = m_model.Figures();
    const bool up = (part - kSpinUpPrice) % 2 == 0;
    switch ((part - kSpinUpPrice) / 2) {
    case 0: {
        const double step = m_model.IsPending() ? figures.pipSize : 1.0;
        up ? m_editPrice.AddValue(step) : m_editPrice.MinusValue(step);
        break;
    }
    case 1: {
        if (m_model.IsModify())
            break;
        // Stepping down stops at the minimum. With a minimum and a step of 0.1, 0.15 would fall to
        // 0.05 and is set to 0.1 instead, while 0.2 steps normally; the 0.0001 absorbs rounding in
        // that comparison.
        const double lots = pxr9::orders::ReadNumber(ItemText(m_editLots)).value_or(0.0);
        if (up)
            m_editLots.AddValue(figures.lotStep);
        else if (std::fabs(lots - figures.minLots) < 0.001)
            break;
        else if (figures.minLots > lots - figures.lotStep + 0.0001)
            m_editLots.SetWindowText(FormatLots(figures.minLots));
        else
            m_editLots.MinusValue(figures.lotStep);
        break;
    }
    default: {
        const bool stopLoss = part < kSpinUpPrice + 6;
        CMySkinCheckBox& check = stopLoss ? m_chkStopLoss : m_chkTakeProfit;
        CTradeEdit2& edit = stopLoss ? m_editStopLoss : m_editTakeProfit;
        if (!check.m_bChecked)
            break;
        if (m_chkPoints.m_bChecked) {
            up ? edit.AddValue(1.0) : edit.MinusValue(1.0);
            break;
        }
        const double value = pxr9::orders::ReadNumber(ItemText(edit)).value_or(0.0);
        // A price steps down only while the result stays above this margin, and otherwise becomes
        // 0. With a pip size of 0.01, a stop-loss of 0.02 goes to 0.01, but a take-profit of 0.02
        // goes straight to 0.
        const double margin = stopLoss ? 0.0001 : 0.01001;
        if (up)
            edit.AddValue(figures.pipSize);
        else if (value - figures.pipSize > margin)
            edit.MinusValue(figures.pipSize);
        else
            edit.SetWindowText(L"0");
        break;
    }
    }
}

void CDlgOdd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        TrackMouseEvent(TME_LEAVE);
        m_bTracking = true;
    }
    const int hover = m_rcClose.PtInRect(point) ? kCloseItem : HitTest(point);
    if (hover != m_nHotItem) {
        m_nHotItem = hover;
        Invalidate(FALSE);
    }
    // OnLButtonUp decides about the tabs from this field and not from its own point, so it follows
    // the mouse even when nothing is redrawn.
    m_nHover = hover;
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgOdd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nHover = m_rcClose.PtInRect(point) ? kCloseItem : HitTest(point);
    m_nHotItem = m_nHover;
    m_bRepeatActive = true;
    SetTimer(kRepeatTimer, 300, nullptr);
    StepSpin(m_nHover);
    if (m_nHover == kCloseItem || m_nHover >= kSpinUpPrice) {
        m_bPressed = true;
        Invalidate(FALSE);
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgOdd::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bRepeatActive = false;
    KillTimer(kRepeatTimer);
    if (m_model.State() == pxr9::orders::kEditing && !m_model.IsModify() &&
        (m_nHover == kMarketTabItem || m_nHover == kPendingTabItem))
        SwitchTab(m_nHover == kPendingTabItem);
    // Worked out before the flag is cleared: the dialog closes only if a press set the flag and
    // the button is released over the close box.
    const bool closePressed = m_bPressed && m_nHover == kCloseItem && m_rcClose.PtInRect(point);
    m_bPressed = false;
    Invalidate(FALSE);
    if (closePressed)
        OnCancel();
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CDlgOdd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The two tabs take a click while a new order is edited: the hand says so.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int item = HitTest(point);
    if (item == kMarketTabItem || item == kPendingTabItem) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CDlgOdd::OnNcHitTest(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    // Empty parts of the dialog answer as caption, so the window can be dragged by them. The close
    // box, tabs and spin parts are left out, since a caption point gets non-client mouse messages
    // instead of the ones handled above.
    if (rect.PtInRect(client) && !m_rcClose.PtInRect(client) && HitTest(client) < 0)
        return HTCAPTION;
    return CDialog::OnNcHitTest(point);
}
