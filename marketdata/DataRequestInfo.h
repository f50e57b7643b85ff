#pragma once
// The request slot every quote-showing window keeps, and the process-wide feed request counter.

#include <atomic>
#include <cstdint>

// The process-wide feed request counter, 1 at start; requesters take its value and increment it.
extern std::atomic<std::int32_t> s_nRequestID;

// Takes the next request id (the counter's value before the increment).
[[nodiscard]] inline std::int32_t TakeRequestId()
{
    return s_nRequestID.fetch_add(1);
}

struct DataRequestInfo
{
    std::int32_t nPrevRequestId = 0; // 0 = none
    std::int32_t nPrevTypeId = 0;
    std::int32_t nRequestId = 0; // taken from s_nRequestID
};
