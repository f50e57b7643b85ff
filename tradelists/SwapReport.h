#pragma once
// The swap report's query and answer: the address of one page of an account's swap (overnight
// interest) records between two dates, and the records and total count read from the report
// service's XML answer. Plain values, no window.

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::tradelists {

inline constexpr int kSwapRecordsPerPage = 10;

// One record: five texts shown as received.
struct SwapRow
{
    CString time, code, swapLong, swapShort, interestMode;
};

struct SwapAnswer
{
    bool accepted = false;          // Code "VQ_RET_OK"
    std::optional<long long> total; // TotalCount when it is a positive number
    std::vector<SwapRow> rows;      // document order
};

// "<report base>/rpt_swap.ucs?Login=..&page_no=..&page_count=10&BeginTime=..&EndTime=..&by=desc"; the
// login is URL-encoded, the dates are "%Y-%m-%d" of the local times.
[[nodiscard]] CString SwapQueryUrl(const CString& reportBase, const CString& login, int page, std::int64_t begin,
                                   std::int64_t end);
// The answer of the service (UTF-8 XML text); an unreadable text is an answer that was not accepted.
[[nodiscard]] SwapAnswer ParseSwapAnswer(const CString& document);
// The local time of 64-bit seconds formatted with a strftime pattern; empty when the time cannot be
// converted or the pattern yields nothing.
[[nodiscard]] CString FormatTime64(std::int64_t time, const char* format);

} // namespace pxr9::tradelists
