// CDlgPingCang: the close request, its answers, its timers and the buttons of the result pages.

#include "orders/DlgPingCang.h"

#include "orders/CloseBandFile.h"
#include "orders/TradeDialogSession.h"
#include "orders/TradeProgress.h"
#include "orders/TradeSound.h"
#include "orders/TradeSummaryLines.h"

#include "foundation/TextConvert.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

#include <cmath>
#include <cwchar>

using pxr9::orders::CloseLotsCheck;
using pxr9::orders::SubmitState;
using pxr9::trading::session::LangText;
using pxr9::trading::session::PanelTab;

namespace {

constexpr UINT kLotStepText = 10417;
constexpr UINT kSlippageEmptyText = 10313;
constexpr UINT kSlippageRangeText = 10325;
constexpr UINT kNotLoggedInText = 10697;
constexpr UINT kSubmitText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kSuccessSubmitText = 12589;
constexpr UINT kSuccessCancelText = 12593;
constexpr UINT kRetryText = 16428;
constexpr UINT kFailureCancelText = 12597;
constexpr UINT kBelowMinimumText = 90601;
constexpr UINT kAbovePositionText = 90602;
constexpr UINT kLotsNotNumberText = 90603;
constexpr UINT kNoPriceText = 90604;
constexpr std::uint8_t kCloseOrderType = 8;
constexpr std::uint8_t kFirstClosingReason = 8; // deal reasons from 8 on close a position

// The language text is itself the format string, so each text passed here must hold exactly one
// floating-point conversion. Any other conversion would misread the double.
CString Formatted(UINT textId, double value)
{
    CString text;
    text.Format(LangText(textId).GetString(), value);
    return text;
}

} // namespace

// One button serves every page, so its action depends on the wait state: it finishes a success,
// hides itself after a timeout, leads back to the input after an error, and sends only while
// editing.
LRESULT CDlgPingCang::OnSubmit()
{
    switch (m_wait.State()) {
    case SubmitState::kResult:
        if (m_wait.IsSuccess()) {
            m_session.ShowPanelTab(PanelTab::Positions);
            ShowWindow(SW_HIDE);
        } else if (m_wait.IsTimedOut()) {
            m_btnSubmit.ShowWindow(SW_HIDE);
        } else if (!m_session.IsTradeDialogFree()) {
            m_session.BringTradeDialogToFront();
        } else {
            // After an error this press only brings the input page back; a further press validates
            // and sends again. Edit() has to come before the repaint, because OnPaint chooses the
            // page from m_wait.
            m_wait.Edit();
            SetState(SubmitState::kEditing);
            ApplyVisibility();
            Invalidate(FALSE);
        }
        return 0;
    case SubmitState::kWaiting:
        // A press while the answer is out only refreshes the controls, so the same close is not
        // sent twice.
        ApplyVisibility();
        return 0;
    case SubmitState::kEditing:
        if (ValidateInput())
            SendClose();
        return 0;
    }
    return 0;
}

// Stops at the first rule broken, so one press shows at most one message. A missing product or an
// empty position id fails silently. Lots are checked before slippage.
bool CDlgPingCang::ValidateInput()
{
    if (m_position.product == nullptr || m_position.id.Get().empty())
        return false;
    const double lots = TypedLots();
    switch (pxr9::orders::CheckCloseLots(LotRules(), lots)) {
    case CloseLotsCheck::kOk:
        break;
    case CloseLotsCheck::kNotPositive:
        m_session.ShowMessage(LangText(kLotsNotNumberText), pxr9::orders::kMessageWarning);
        return false;
    case CloseLotsCheck::kOffStep:
        m_session.ShowMessage(Formatted(kLotStepText, m_dLotStep), 0);
        return false;
    case CloseLotsCheck::kBelowMinimum:
        m_session.ShowMessage(Formatted(kBelowMinimumText, m_dMinLots), pxr9::orders::kMessageWarning);
        return false;
    case CloseLotsCheck::kAbovePosition:
        m_session.ShowMessage(Formatted(kAbovePositionText, m_dPositionLots), pxr9::orders::kMessageWarning);
        return false;
    }
    CString slippage;
    m_editSlippage.GetWindowText(slippage);
    slippage.Trim();
    if (slippage.IsEmpty()) {
        m_session.ShowMessage(LangText(kSlippageEmptyText), 0);
        return false;
    }
    // The allowed range is shown after the text: with a limit of 20 the message ends in "(0 20)".
    const int limit = m_slippageLimits.submit;
    if (!pxr9::orders::IsCloseSlippageAllowed(std::wcstod(slippage.GetString(), nullptr), limit)) {
        CString text;
        text.Format(L"%s(%d %d)", LangText(kSlippageRangeText).GetString(), 0, limit);
        m_session.ShowMessage(text, 0);
        return false;
    }
    return true;
}

// Expects input that ValidateInput has passed, and checks here what can change apart from it: the
// login and the price. The typed slippage is stored before the price check, so it is kept even
// when the send stops for want of a price.
void CDlgPingCang::SendClose()
{
    pxr9::trading::session::IGatewayLink* link = m_session.Link();
    if (link == nullptr || !m_session.IsTradeLoggedIn()) {
        m_session.ShowMessage(LangText(kNotLoggedInText), pxr9::orders::kMessageWarning);
        return;
    }
    CTradeData* store = CTradeData::GetInstance();
    const bool rangeOn = m_session.IsCloseRangeOn();
    const int closeMode = store->m_tradeSettings.closeMode;
    const int typed = static_cast<int>(m_editSlippage.GetValue());
    if (pxr9::orders::MayStoreCloseBand(closeMode, rangeOn)) {
        CString band;
        band.Format(L"%d", typed);
        pxr9::orders::WriteCloseBand(AnsiToCString(ProductKey()), band);
    }
    const double price = pxr9::orders::ClosePriceOf(m_position.dir, m_quote.sell, m_quote.buy);
    if (!pxr9::orders::IsSendableAmount(price)) {
        m_session.ShowMessage(LangText(kNoPriceText), pxr9::orders::kMessageWarning);
        return;
    }
    const double lots = TypedLots();
    // Only the id, direction and symbol are filled in; the lots, price and slippage to send are
    // handed over separately.
    _st_Data2_Pos position;
    position.posid = ShownPositionId();
    position.dr = m_position.dir;
    position.symbol.Set(AnsiToCString(m_position.code.Get()).GetString());
    // Only a product's own digits round the price: without symbol data it goes as quoted.
    const TradeProduct* product = m_position.product;
    const std::optional<int> digits =
        product != nullptr && product->symbol ? std::optional<int>(m_nDigits) : std::nullopt;
    PXR9_DATA_ORDER order = pxr9::trading::session::NewCloseRequest(
        *store, position, lots, price, digits, pxr9::orders::CloseSlippageToSend(closeMode, rangeOn, typed));
    const std::uint32_t number = pxr9::trading::session::TradeRequestSender(*link, *store).SendCloseOrder(order);
    // Kept for the success page and the last trade text, which must report the amount sent
    // whatever the edit holds later.
    m_dLotsSent = lots;
    // A record still awaited from an earlier close must not complete the page of this one.
    m_bRecordPending = false;
    // The wait is tied to the number the sender returned, so it can only begin after the send. It
    // must also begin before the repaint, which reads m_wait.
    m_wait.Begin(number);
    SetState(SubmitState::kWaiting);
    ApplyVisibility();
    Invalidate(FALSE);
    // Both timers repeat until killed. The answer timer is stopped by the answer or by its own
    // timeout; the progress timer stops on a tick that finds a result, or with the timeout.
    SetTimer(kProgressTimer, pxr9::orders::kProgressStepMs, nullptr);
    SetTimer(kAnswerTimer, pxr9::orders::kAnswerTimeoutMs, nullptr);
}

// Sets the button texts for a state but does not store it: the state lives in m_wait, which
// callers change first because the result branches read it. A timeout relabels only the progress
// button, the one that then closes the page.
void CDlgPingCang::SetState(SubmitState state)
{
    if (state == SubmitState::kResult && m_wait.IsTimedOut()) {
        m_btnProgress.SetText(LangText(kSubmitText));
    } else if (state == SubmitState::kResult) {
        m_btnSubmit.SetText(LangText(m_wait.IsSuccess() ? kSuccessSubmitText : kRetryText));
        m_btnCancel.SetText(LangText(m_wait.IsSuccess() ? kSuccessCancelText : kFailureCancelText));
    } else {
        m_btnSubmit.SetText(LangText(kSubmitText));
        m_btnCancel.SetText(LangText(kCancelText));
    }
    // The size is restored on every change of state, while SWP_NOMOVE and SWP_NOZORDER leave the
    // window where the user put it.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
}

// Takes any result code, not just success: 0 means closed, and other codes lead to the failure
// page. A null position is a bare answer and skips the id check; a record for another position is
// ignored.
void CDlgPingCang::OnCloseSuccess(const _st_Data2_Pos* position, int result)
{
    if (position != nullptr && !IsOfShownPosition(position->posid))
        return;
    // When Answer() does not take the result, the steps further down are skipped, so the sound,
    // the tab switch and the page change do not happen again.
    if (!m_wait.Answer(result)) {
        // A record that follows a success shown from a bare answer completes its page.
        if (m_bRecordPending && result == 0 && TakeClosingDeal()) {
            m_bRecordPending = false;
            NoteClosedPosition();
            Invalidate(FALSE);
        }
        ApplyVisibility();
        return;
    }
    KillTimer(kAnswerTimer);
    // A bare answer falls back on ShownPosition(), which may already hold the figures
    // ShowCloseDeal put into m_pendingPos. That copy is therefore cleared only at the end.
    m_closedPos = position != nullptr ? *position : ShownPosition().value_or(_st_Data2_Pos{});
    // On success the closing deal overwrites price, time and order id in m_closedPos. If the deal
    // is not listed yet, the page is shown without it and the flag lets a later call complete it.
    m_bRecordPending = result == 0 && !TakeClosingDeal();
    if (result == 0)
        m_session.ShowPanelTab(PanelTab::Positions);
    SaveBand();
    pxr9::orders::PlayTradeSound(pxr9::orders::TradeSoundKind::PositionClosed);
    SetState(SubmitState::kResult);
    ApplyVisibility();
    Invalidate(FALSE);
    // The trade text waits for the deal too, so it is written with the deal's price. While the
    // record is pending, the later call that finds the deal writes it.
    if (result == 0 && !m_bRecordPending)
        NoteClosedPosition();
    m_pendingOrder.reset();
    m_pendingPos.reset();
}

// Builds the line from m_closedPos and m_dLotsSent, so it must run after TakeClosingDeal has
// filled in the closing figures.
void CDlgPingCang::NoteClosedPosition()
{
    const CTradeData* store = CTradeData::GetInstance();
    const CString product =
        pxr9::trading::TradeShowNames(*store).GetShowNameW(CString(m_closedPos.symbol.Get().c_str()), nullptr);
    m_session.SetLastTradeText(
        pxr9::orders::PositionClosedLine(store->GetLoginAccount(), m_closedPos, m_dLotsSent, product),
        m_closedPos.posid, pxr9::trading::TradeTextKind::kPositionClosed);
}

// Searches from the end, so the last listed closing deal wins when a position was closed in parts.
// If its deals have reasons 0, 8 and 9 in that order, the one with 9 is taken; with reason 0 alone
// the result is false and m_closedPos stays unchanged.
bool CDlgPingCang::TakeClosingDeal()
{
    const std::uint32_t positionId = ShownPositionId();
    const auto& deals = CTradeData::GetInstance()->Book().GetDealList();
    for (auto deal = deals.rbegin(); deal != deals.rend(); ++deal) {
        if (*deal == nullptr || (*deal)->posid != positionId || (*deal)->Reason < kFirstClosingReason)
            continue;
        m_closedPos.closeprice = (*deal)->price;
        m_closedPos.close_time = (*deal)->time;
        m_closedPos.orderid = (*deal)->orderid;
        return true;
    }
    return false;
}

// Stores the slippage text as it stands in the edit, under the same product key and the same
// condition as SendClose, which stores it as a whole number.
void CDlgPingCang::SaveBand()
{
    const CTradeData* store = CTradeData::GetInstance();
    if (!pxr9::orders::MayStoreCloseBand(store->m_tradeSettings.closeMode, m_session.IsCloseRangeOn()))
        return;
    CString band;
    m_editSlippage.GetWindowText(band);
    pxr9::orders::WriteCloseBand(AnsiToCString(ProductKey()), band);
}

// The timers repeat, so both are killed before anything else. If TimeOut() reports no change, the
// page on show stays as it is.
void CDlgPingCang::OnAnswerTimeout()
{
    KillTimer(kAnswerTimer);
    KillTimer(kProgressTimer);
    if (!m_wait.TimeOut())
        return;
    SetState(SubmitState::kResult);
    ApplyVisibility();
    Invalidate(FALSE);
}

void CDlgPingCang::OnProgressTick()
{
    // An answer stops only the answer timer, so the next tick ends the progress timer here and
    // resets the progress text for the following request.
    if (m_wait.IsResultShown()) {
        KillTimer(kProgressTimer);
        pxr9::orders::ResetProgress();
        if (m_wait.IsTimedOut())
            return;
    }
    if (m_wait.IsWaiting())
        m_btnProgress.SetText(pxr9::orders::NextProgressText());
}

// After a success this leads to the deals tab, whereas the submit button leads to the positions.
// Unlike OnCancel, it also hides the dialog while an answer is out.
void CDlgPingCang::OnCloseButton()
{
    if (m_wait.IsSuccess())
        m_session.ShowPanelTab(PanelTab::Deals);
    HideOnSessionEnd();
}

void CDlgPingCang::HideOnSessionEnd()
{
    // A request still out keeps its keys: its answer is routed here even while hidden.
    if (!ExpectsAnswer()) {
        m_pendingOrder.reset();
        m_pendingPos.reset();
    }
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

// Returns true only if it hid a visible dialog that was still being edited. A waiting dialog or a
// result page stays open.
bool CDlgPingCang::CloseIfUnsent()
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible() || !m_wait.IsEditing())
        return false;
    ShowWindow(SW_HIDE);
    return true;
}

// Ignored while waiting, so the dialog stays up for its answer. After a timeout the outcome is
// unknown, so the order lists are requested again before hiding.
void CDlgPingCang::OnCancel()
{
    if (m_wait.IsWaiting())
        return;
    if (m_wait.IsTimedOut())
        EndTimedOutResult();
    ShowWindow(SW_HIDE);
}

// On the timeout page this button stands in for cancel; during the wait a press does nothing.
void CDlgPingCang::OnProgressButton()
{
    if (m_wait.IsResultShown())
        OnCancel();
}

void CDlgPingCang::EndTimedOutResult()
{
    m_session.RequestAllIndentList();
}

// Gives the keys by which an answer finds this dialog, or nothing when none is expected. For
// position 70 with a close copy of id 91, orderId is 91 and refId 70; without the copy both are
// 70.
std::optional<pxr9::trading::WaitingOrder> CDlgPingCang::WaitingOrder() const
{
    if (!ExpectsAnswer())
        return std::nullopt;
    pxr9::trading::WaitingOrder waiting;
    waiting.positionId = ShownPositionId();
    waiting.orderId = m_pendingOrder ? m_pendingOrder->id : waiting.positionId;
    waiting.refId = waiting.positionId;
    waiting.type = kCloseOrderType;
    return waiting;
}

// Prefers the copy in m_pendingPos, which may carry closing figures, and otherwise builds a record
// from m_position. An empty position id gives no record at all.
std::optional<_st_Data2_Pos> CDlgPingCang::ShownPosition() const
{
    if (m_position.id.Get().empty())
        return std::nullopt;
    if (m_pendingPos)
        return m_pendingPos;
    _st_Data2_Pos position;
    position.posid = ShownPositionId();
    position.accountid = static_cast<std::uint32_t>(CTradeData::GetInstance()->GetUser().loginAccountId);
    position.dr = m_position.dir;
    position.volume = m_position.lots;
    position.price = m_position.openprice;
    position.time = m_position.opentime;
    position.stoploss = m_position.stoploss;
    position.takeprofit = m_position.takeprofit;
    position.symbol.Set(AnsiToCString(m_position.code.Get()).GetString());
    return position;
}

void CDlgPingCang::SetCloseCopy(const PXR9_DATA_ORDER& order)
{
    m_pendingOrder = order;
}

void CDlgPingCang::SetShownPosition(const _st_Data2_Pos& position)
{
    if (IsOfShownPosition(position.posid))
        m_pendingPos = position;
}

// Merges the deal's price, time and order id into the shown position and keeps it in m_pendingPos,
// where an answer that comes without a record picks it up.
void CDlgPingCang::ShowCloseDeal(const PXR9_DATA_DEAL& deal)
{
    std::optional<_st_Data2_Pos> shown = ShownPosition();
    if (!shown || !IsOfShownPosition(deal.posid))
        return;
    shown->closeprice = deal.price;
    shown->close_time = deal.time;
    shown->orderid = deal.orderid;
    m_pendingPos = *shown;
}

// The id is held as text. A text without leading digits converts to 0, which therefore stands for
// no position.
std::uint32_t CDlgPingCang::ShownPositionId() const
{
    return static_cast<std::uint32_t>(std::wcstoul(CString(m_position.id.Get().c_str()).GetString(), nullptr, 10));
}

// Without the test for 0, a record with id 0 would match a dialog that shows no position.
bool CDlgPingCang::IsOfShownPosition(std::uint32_t positionId) const
{
    return positionId != 0 && positionId == ShownPositionId();
}
