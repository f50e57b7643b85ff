// CDlgSettingStopLoseWin: the position update, its answer and timers, and the dialog's input.

#include "orders/DlgSettingStopLoseWin.h"

#include "orders/TradeDialogSession.h"
#include "orders/TradeProgress.h"
#include "orders/TradeSound.h"

#include "foundation/DataBase.h"
#include "foundation/DecimalCompare.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/TradeData.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

#include <cmath>

using pxr9::orders::StopLevelKind;
using pxr9::orders::SubmitState;
using pxr9::trading::session::LangText;

namespace {

// Sends new stop-loss and take-profit levels for one position and leads the dialog through the
// states held in m_wait: editing, waiting and result. SubmitLevels checks the input, sends the
// request and starts two timers; OnSetSuccess or OnAnswerTimeout then ends the wait, and both
// finish in ShowResultPage. ShowControls and UpdateButtons read m_wait, so they must run after its
// state has changed, not before. The handlers further down turn clicks, keys, timer ticks and data
// notifications into these steps.
constexpr UINT kSubmitText = 9230;
constexpr UINT kCancelText = 9234;
constexpr UINT kSuccessSubmitText = 26932;
constexpr UINT kRetryText = 16428;
constexpr UINT kResultCancelText = 12597;
constexpr UINT kStopLossBandText = 13250;
constexpr UINT kTakeProfitBandText = 13258;
constexpr UINT kNothingToChangeText = 9262;
constexpr UINT kNotLoggedInText = 10697;
constexpr UINT kBadLevelText = 90605;
constexpr std::uint32_t kSymbolUpdate = 0x98;
constexpr std::uint32_t kHabitChanged = 181;

} // namespace

// The same button submits while editing and closes or retries on the result page. Doing nothing
// while waiting keeps a second click from sending the update twice.
void CDlgSettingStopLoseWin::OnSubmit()
{
    switch (m_wait.State()) {
    case SubmitState::kWaiting:
        return;
    case SubmitState::kResult:
        if (m_wait.IsSuccess()) {
            ShowWindow(SW_HIDE);
        } else if (m_wait.IsTimedOut()) {
            // The first update may still be carried out: no second one goes out, the lists are
            // reloaded instead.
            OnCancel();
        } else if (!m_session.IsTradeDialogFree()) {
            // A retry needs the trade dialog to be free. If it is not, that dialog comes to the
            // front and this one stays on its result page.
            m_session.BringTradeDialogToFront();
        } else {
            // A failed update goes back to editing, and nothing is sent until the trader submits
            // again.
            m_wait.Edit();
            ShowControls();
            UpdateButtons();
            m_editStopLoss.EnableWindow(m_boxStopLoss.m_bChecked);
            m_editTakeProfit.EnableWindow(m_boxTakeProfit.m_bChecked);
            RefreshAll();
        }
        return;
    case SubmitState::kEditing:
        SubmitLevels();
        return;
    }
}

void CDlgSettingStopLoseWin::SubmitLevels()
{
    // While the trade channel is down (a reconnect empties the lists) the trader is told so, and
    // nothing is sent.
    pxr9::trading::session::IGatewayLink* link = m_session.Link();
    // The null test also covers the later use of *link, where the request is sent.
    if (link == nullptr || !m_session.IsTradeLoggedIn()) {
        m_session.ShowMessage(LangText(kNotLoggedInText), pxr9::orders::kMessageWarning);
        return;
    }
    CTradeData* store = CTradeData::GetInstance();
    // The position is read from the book again at submit time, so the checks and the request start
    // from its current record. If it is no longer there, the submit ends without a message. The
    // record is a local copy; changing it below does not touch the book.
    _st_Data2_Pos position;
    if (m_position.id.Get().empty() ||
        !store->Book().FindPositionByIdText(CString(m_position.id.Get().c_str()), position))
        return;
    // A checked level holds input unless it is empty, not set or zero.
    const auto entered = [this](StopLevelKind kind) {
        const std::optional<double> value = EditValue(kind);
        // A value that is not finite counts as input. It then goes through the level checks
        // instead of being taken as a wish to remove both levels.
        return LevelOf(kind).box->m_bChecked && value && (!std::isfinite(*value) || CompareDecimal(4, *value, 0) != 0);
    };
    const bool anyInput = entered(StopLevelKind::kStopLoss) || entered(StopLevelKind::kTakeProfit);
    // Zero means no level. With no input at all, both stay 0 and the request clears what the
    // position has, for example a stop loss whose box was unchecked.
    double levels[2] = {0, 0};
    if (!anyInput) {
        // Clearing is worth a request only if the position has at least one level set.
        if (!pxr9::orders::IsLevelSet(position.stoploss) && !pxr9::orders::IsLevelSet(position.takeprofit)) {
            m_session.ShowMessage(LangText(kNothingToChangeText), 0);
            return;
        }
    } else {
        // The stop loss is checked first, and the first failure ends the submit with its message.
        // Nothing is sent unless both levels pass.
        for (const StopLevelKind kind : {StopLevelKind::kStopLoss, StopLevelKind::kTakeProfit}) {
            const int index = kind == StopLevelKind::kStopLoss ? 0 : 1;
            levels[index] = LevelPrice(kind);
            if (!pxr9::orders::IsSendableLevel(levels[index])) {
                m_session.ShowMessage(LangText(kBadLevelText), pxr9::orders::kMessageWarning);
                return;
            }
            // A level of zero is not a price, so the band does not apply to it.
            if (levels[index] == 0 || !IsOutOfBand(kind))
                continue;
            const pxr9::orders::StopBand band = pxr9::orders::LevelBand(m_product, m_position.dir, kind, Reference());
            CString format;
            // Formatting runs twice because the number of decimals is itself variable. With 5
            // digits the first pass gives "%s", a line break and "(%.5f - %.5f)"; the second pass
            // fills in the text and the two limits.
            format.Format(L"%%s\r\n(%%.%df - %%.%df)", m_product.digits, m_product.digits);
            CString text;
            text.Format(
                format.GetString(),
                LangText(kind == StopLevelKind::kStopLoss ? kStopLossBandText : kTakeProfitBandText).GetString(),
                band.lower, band.upper);
            m_session.ShowMessage(text, 0);
            return;
        }
        // One request carries both levels, so it is held back only when neither of them differs
        // from the position's.
        if (pxr9::orders::AreLevelsUnchanged(m_product.digits, levels[0], levels[1], position.stoploss,
                                             position.takeprofit)) {
            m_session.ShowMessage(LangText(kNothingToChangeText), 0);
            return;
        }
    }
    // Both levels are written even if just one was edited. They are rounded to the product's
    // digits, so with 2 digits 1.23456 goes out as 1.23.
    position.stoploss = pxr9::trading::session::RoundToDigits(levels[0], m_product.digits);
    position.takeprofit = pxr9::trading::session::RoundToDigits(levels[1], m_product.digits);
    position.userkey = store->GetUser().userId;
    position.accountid = static_cast<std::uint32_t>(store->GetUser().loginAccountId);
    const std::uint32_t number = pxr9::trading::session::TradeRequestSender(*link, *store).SendStopLevels(position);
    // Begin comes first because the two calls after it choose controls and buttons by the waiting
    // state.
    m_wait.Begin(number);
    ShowControls();
    UpdateButtons();
    Invalidate(FALSE);
    // Windows repeats a timer until it is killed, so the answer timer has to be stopped both by an
    // answer and by its own first tick.
    SetTimer(kAnswerTimer, pxr9::orders::kAnswerTimeoutMs, nullptr);
    SetTimer(kProgressTimer, pxr9::orders::kProgressStepMs, nullptr);
}

void CDlgSettingStopLoseWin::OnSetSuccess(const _st_Data2_Pos* position, int result)
{
    // A record of another position says nothing about this update.
    if (position != nullptr && (position->posid == 0 || position->posid != PositionId()))
        return;
    // If m_wait does not take the answer, the timers and the page stay as they are.
    if (!m_wait.Answer(result))
        return;
    // The progress timer is left running on purpose of its own handler: the next OnProgressTick
    // sees the result, kills it and resets the progress text.
    KillTimer(kAnswerTimer);
    // An answer without a record clears m_resultPos, so the page cannot show the record of an
    // earlier update.
    m_resultPos = position != nullptr ? *position : _st_Data2_Pos{};
    ShowResultPage();
}

void CDlgSettingStopLoseWin::OnAnswerTimeout()
{
    KillTimer(kAnswerTimer);
    KillTimer(kProgressTimer);
    // KillTimer does not remove a tick that is already in the queue, so this can still run after
    // an answer. When TimeOut declines, the result page on show is kept.
    if (!m_wait.TimeOut())
        return;
    ShowResultPage();
}

// Shared end of an answer and a time-out. m_wait must already hold the result, because the
// controls and captions are chosen from it.
void CDlgSettingStopLoseWin::ShowResultPage()
{
    ShowControls();
    UpdateButtons();
    // Every result sounds, the time-out too: the trader may have turned away while it waited.
    pxr9::orders::PlayTradeSound(pxr9::orders::TradeSoundKind::StopLevelsResult);
    Invalidate(FALSE);
}

void CDlgSettingStopLoseWin::OnProgressTick()
{
    if (m_wait.IsResultShown()) {
        KillTimer(kProgressTimer);
        pxr9::orders::ResetProgress();
        return;
    }
    m_btnProgress.SetText(pxr9::orders::NextProgressText());
}

// While editing, the inputs are visible and the edits follow their check boxes. While waiting they
// stay visible but disabled, so the levels sent can still be read. On the result page they are
// hidden.
void CDlgSettingStopLoseWin::ShowControls()
{
    const bool result = m_wait.IsResultShown();
    const bool editing = m_wait.IsEditing();
    for (CWnd* control :
         {static_cast<CWnd*>(&m_boxPoints), static_cast<CWnd*>(&m_boxStopLoss), static_cast<CWnd*>(&m_boxTakeProfit),
          static_cast<CWnd*>(&m_editStopLoss), static_cast<CWnd*>(&m_editTakeProfit)})
        control->ShowWindow(result ? SW_HIDE : SW_SHOW);
    m_boxStopLoss.EnableWindow(editing);
    m_boxTakeProfit.EnableWindow(editing);
    // The points mode matters only to a checked level, so its box needs at least one of the two.
    m_boxPoints.EnableWindow(editing && (m_boxStopLoss.m_bChecked || m_boxTakeProfit.m_bChecked));
    m_editStopLoss.EnableWindow(editing && m_boxStopLoss.m_bChecked);
    m_editTakeProfit.EnableWindow(editing && m_boxTakeProfit.m_bChecked);
}

// Shows either the submit and cancel pair or the single progress button. While waiting, that
// button is disabled and only displays progress; after a time-out it is enabled, takes the submit
// caption and leads through OnProgressClicked to OnCancel.
void CDlgSettingStopLoseWin::UpdateButtons()
{
    const bool waiting = m_wait.IsWaiting();
    const bool timedOut = m_wait.IsTimedOut();
    const bool choices = !waiting && !timedOut;
    m_btnSubmit.ShowWindow(choices ? SW_SHOW : SW_HIDE);
    m_btnCancel.ShowWindow(choices ? SW_SHOW : SW_HIDE);
    m_btnProgress.ShowWindow(waiting || timedOut ? SW_SHOW : SW_HIDE);
    m_btnProgress.EnableWindow(timedOut ? TRUE : FALSE);
    if (timedOut)
        m_btnProgress.SetText(LangText(kSubmitText));
    if (m_wait.IsResultShown()) {
        m_btnSubmit.SetText(LangText(m_wait.IsSuccess() ? kSuccessSubmitText : kRetryText));
        m_btnCancel.SetText(LangText(kResultCancelText));
    } else {
        m_btnSubmit.SetText(LangText(kSubmitText));
        m_btnCancel.SetText(LangText(kCancelText));
    }
}

void CDlgSettingStopLoseWin::OnCancelClicked()
{
    // A request out keeps its state: its answer is routed here even while hidden.
    if (m_wait.IsResultShown() && !m_wait.IsTimedOut()) {
        // Leaving an answered result returns to editing first, so the hidden dialog does not keep
        // the old result page.
        m_wait.Edit();
        ShowControls();
        UpdateButtons();
    }
    ShowWindow(SW_HIDE);
}

// Cannot close a dialog that is waiting. After a time-out the outcome is unknown, so the lists are
// requested before the window hides.
void CDlgSettingStopLoseWin::OnCancel()
{
    if (m_wait.IsWaiting())
        return;
    if (m_wait.IsTimedOut())
        EndTimedOutResult();
    ShowWindow(SW_HIDE);
}

// Does nothing on a result page, so the default action can neither retry a failed update nor
// dismiss its message.
void CDlgSettingStopLoseWin::OnOK()
{
    if (!m_wait.IsResultShown())
        OnSubmit();
}

void CDlgSettingStopLoseWin::OnProgressClicked()
{
    if (m_wait.IsResultShown())
        OnCancel();
}

void CDlgSettingStopLoseWin::EndTimedOutResult()
{
    m_session.RequestAllIndentList();
}

// --- Messages and input ------------------------------------------------------------------------------

LRESULT CDlgSettingStopLoseWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kSubmitMessage:
        OnSubmit();
        return 0;
    case kCancelMessage:
        OnCancelClicked();
        return 0;
    case kPointsMessage:
        OnPointsModeChanged();
        return 0;
    case kStopLossMessage:
        OnLevelChecked(StopLevelKind::kStopLoss);
        return 0;
    case kTakeProfitMessage:
        OnLevelChecked(StopLevelKind::kTakeProfit);
        return 0;
    case kProgressMessage:
        OnProgressClicked();
        return 0;
    case WM_DATA_NOTIFY:
        // lParam carries the symbol id. Zero is refused so that it cannot match an m_nSymbolId
        // that is itself zero.
        if (IsWindowVisible() && lParam != 0 && lParam == m_nSymbolId) {
            // The product is reloaded before the refresh, which would otherwise work with the old
            // product data.
            if (wParam == kSymbolUpdate)
                ReloadProduct();
            if (wParam == kSymbolUpdate || wParam == kHabitChanged)
                RefreshAll();
        }
        return 0;
    default:
        return IBaseSkinDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDlgSettingStopLoseWin::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id != kStopLossEditId && id != kTakeProfitEditId)
        return IBaseSkinDialog::OnCommand(wParam, lParam);
    const StopLevelKind kind = id == kStopLossEditId ? StopLevelKind::kStopLoss : StopLevelKind::kTakeProfit;
    CTradeEdit2& edit = *LevelOf(kind).edit;
    CString text;
    edit.GetWindowText(text);
    switch (HIWORD(wParam)) {
    case EN_SETFOCUS:
        // On focus, a text whose value is zero is cleared to make room for typing, for example
        // "0.00". A plain "0" stays, as it may have been typed. Leaving the field empty puts
        // m_strNotSet back.
        if (text != L"0" && CompareDecimal(4, edit.GetValue(), 0) == 0)
            edit.SetWindowText(L"");
        break;
    case EN_KILLFOCUS:
        if (text.IsEmpty())
            edit.SetWindowText(m_strNotSet);
        break;
    case EN_CHANGE:
        // SetWindowText raises EN_CHANGE as well, so changes made by code also arrive here. The
        // flag holds the refresh back while it is false.
        if (m_bPaintAllowed)
            RefreshAll();
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CDlgSettingStopLoseWin::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_HOTKEY)
        return TRUE;
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            if (!m_wait.IsResultShown())
                OnSubmit();
            // Enter is consumed on the result page too, so it never reaches a focused button.
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            OnCancel();
            return TRUE;
        }
        // The arrow keys step a level only while its edit has the focus; otherwise they go on to
        // the base class.
        if (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) {
            CWnd* focus = CWnd::GetFocus();
            for (const StopLevelKind kind : {StopLevelKind::kStopLoss, StopLevelKind::kTakeProfit})
                if (focus == LevelOf(kind).edit) {
                    Step(kind, pMsg->wParam == VK_UP);
                    return TRUE;
                }
        }
    }
    return IBaseSkinDialog::PreTranslateMessage(pMsg);
}

void CDlgSettingStopLoseWin::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kAnswerTimer:
        OnAnswerTimeout();
        break;
    case kProgressTimer:
        OnProgressTick();
        break;
    case kStepTimer:
        OnRepeatStep();
        break;
    default:
        break;
    }
    IBaseSkinDialog::OnTimer(nIDEvent);
}

// Runs once on the press and then on each step timer tick. It reads the current hot area, so
// sliding from the up to the down arrow with the button held reverses the steps, and sliding off
// both pauses them.
void CDlgSettingStopLoseWin::OnRepeatStep()
{
    if (!m_bMouseHeld)
        return;
    switch (m_nHotArea) {
    case kStopLossUp:
    case kStopLossDown:
        Step(StopLevelKind::kStopLoss, m_nHotArea == kStopLossUp);
        break;
    case kTakeProfitUp:
    case kTakeProfitDown:
        Step(StopLevelKind::kTakeProfit, m_nHotArea == kTakeProfitUp);
        break;
    default:
        break;
    }
}

void CDlgSettingStopLoseWin::OnMouseMove(UINT nFlags, CPoint point)
{
    const int area = HitTest(point);
    // Repaints only when the area under the mouse changes, not on each move.
    if (area != m_nHotArea) {
        m_nHotArea = area;
        Invalidate(FALSE);
    }
    IBaseSkinDialog::OnMouseMove(nFlags, point);
}

void CDlgSettingStopLoseWin::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Tested again here because a press can come without a mouse move before it.
    m_nHotArea = HitTest(point);
    m_bMouseHeld = true;
    // The first step is made at once by OnRepeatStep and the next after 300 ms, so holding for one
    // second gives about four steps: at 0, 300, 600 and 900 ms.
    SetTimer(kStepTimer, 300, nullptr);
    OnRepeatStep();
    IBaseSkinDialog::OnLButtonDown(nFlags, point);
}

void CDlgSettingStopLoseWin::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bMouseHeld = false;
    KillTimer(kStepTimer);
    // Closing by the close button after a time-out must reload the lists as well. The base class
    // is skipped on this path, so m_bPressed is reset here.
    if (m_bPressed && m_rcClose.PtInRect(point) && m_wait.IsTimedOut()) {
        m_bPressed = false;
        EndTimedOutResult();
        ShowWindow(SW_HIDE);
        return;
    }
    IBaseSkinDialog::OnLButtonUp(nFlags, point);
}
