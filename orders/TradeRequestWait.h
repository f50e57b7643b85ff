#pragma once
// The submit state a trade dialog keeps for its one request: editing, waiting for the answer, or
// showing the result (0 success, kNoAnswerResult after the time-out, else the server's code; a server
// code equal to kNoAnswerResult is still an answer, never taken for the time-out). A request
// starts only from editing, so a second press sends nothing. An answer is taken while waiting and
// also after the time-out: the server may still have done the work, and the trader is shown what
// it did instead of a stale "no answer".

#include <cstdint>

namespace pxr9::orders {

enum class SubmitState
{
    kEditing = 0,
    kWaiting = 1,
    kResult = 2,
};

inline constexpr int kNoAnswerResult = -2;
inline constexpr unsigned kAnswerTimeoutMs = 60'000;
inline constexpr unsigned kProgressStepMs = 300;

class TradeRequestWait final
{
public:
    [[nodiscard]] SubmitState State() const { return m_state; }
    [[nodiscard]] bool IsEditing() const { return m_state == SubmitState::kEditing; }
    [[nodiscard]] bool IsWaiting() const { return m_state == SubmitState::kWaiting; }
    [[nodiscard]] bool IsResultShown() const { return m_state == SubmitState::kResult; }
    [[nodiscard]] bool IsTimedOut() const { return IsResultShown() && m_timedOut; }
    [[nodiscard]] bool IsSuccess() const { return IsResultShown() && m_result == 0; }
    // The request's answer may still come: waiting, or the time-out shown.
    [[nodiscard]] bool ExpectsAnswer() const { return IsWaiting() || IsTimedOut(); }
    [[nodiscard]] int Result() const { return m_result; }
    [[nodiscard]] std::uint32_t RequestNumber() const { return m_request; }

    // A request went out under the number.
    void Begin(std::uint32_t requestNumber);
    // An answer: true when it is taken (see the header).
    bool Answer(int result);
    // The time-out: true when the dialog was still waiting.
    bool TimeOut();
    // Back to editing (a new load, a retry).
    void Edit();

private:
    SubmitState m_state = SubmitState::kEditing;
    int m_result = 0;
    bool m_timedOut = false;
    std::uint32_t m_request = 0;
};

} // namespace pxr9::orders
