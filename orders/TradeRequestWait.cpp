/*
 * Moves one request between editing, waiting and result; Answer and TimeOut refuse calls that do
 * not fit the current state.
 */
#include "orders/TradeRequestWait.h"

namespace pxr9::orders {

void TradeRequestWait::Begin(std::uint32_t requestNumber)
{
    m_request = requestNumber;
    m_result = 0;
    m_timedOut = false;
    m_state = SubmitState::kWaiting;
}

bool TradeRequestWait::Answer(int result)
{
    if (!ExpectsAnswer())
        return false;
    m_result = result;
    // Clearing the flag ends ExpectsAnswer, so a second answer to the same request is refused.
    m_timedOut = false;
    m_state = SubmitState::kResult;
    return true;
}

bool TradeRequestWait::TimeOut()
{
    if (!IsWaiting())
        return false;
    m_result = kNoAnswerResult;
    m_timedOut = true;
    m_state = SubmitState::kResult;
    return true;
}

void TradeRequestWait::Edit()
{
    m_state = SubmitState::kEditing;
    m_result = 0;
    m_timedOut = false;
}

} // namespace pxr9::orders
