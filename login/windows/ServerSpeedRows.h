#pragma once
// What the server speed-test window shows for one tested server, worked out apart from the window:
// the delay and success cells, the rating by delay, and the order of the rows. Plain logic.

#include "outside/pingbench/Pingbench.h"
#include "platform/core/CString.h"

#include <cstdint>

namespace pxr9::login {

// One row of a list: the server as listed, and its last result (-1 before any result, and when
// the server gave no answer).
struct TestSvrSpeed_Server
{
    CString host;
    std::uint16_t port = 0;
    int delay = -1;
    int countA = -1;
    int countB = -1;
};

// Language text ids of the ratings.
inline constexpr UINT kRatingUnavailable = 26728;
inline constexpr UINT kRatingExcellent = 26764;
inline constexpr UINT kRatingFast = 26768;
inline constexpr UINT kRatingGood = 26772;
inline constexpr UINT kRatingFair = 26776;
inline constexpr UINT kRatingSlow = 26780;
// Shown instead of a rating for a market server whose data source did not answer.
inline constexpr UINT kRatingSourceDown = 26736;

struct SpeedRating
{
    UINT textId = kRatingUnavailable;
    bool sourceDown = false;
    bool usable = false;
};

// True when at least one attempt reached the server.
[[nodiscard]] bool Answered(const SpeedTestResult& result);
// The rating of a result; market servers also need their data source to answer.
[[nodiscard]] SpeedRating RateResult(const SpeedTestResult& result, bool marketList);
// The delay cell: "%d" ms, or "---" for a server that never answered.
[[nodiscard]] CString FormatDelay(const SpeedTestResult& result);
// The success cell, countA / countB x 100: "---" without attempts, "0" without answers, "1"
// below 1 %, else the truncated percentage.
[[nodiscard]] CString FormatPercent(std::uint32_t countA, std::uint32_t countB);
// The truncated percentage of a row's record; -1 without attempts.
[[nodiscard]] int TruncatedPercent(int countA, int countB);
// The record a result leaves on its row (an unanswered server keeps no delay, so it sorts last).
[[nodiscard]] TestSvrSpeed_Server RecordOf(const TestSvrSpeed_Server& listed, const SpeedTestResult& result);

// What the row order compares of two rows.
struct SpeedRowKey
{
    int delay = -1;   // the record's delay, -1 none
    int percent = -1; // TruncatedPercent of the record
    CString text;     // the cell of the sort column
};

inline constexpr int kSortAsText = 1;
inline constexpr int kSortAsInteger = 2;
inline constexpr int kSortAsFloat = 3;

// -1, 0 or 1 for the grid's sort of `column` (the grid reverses the answer for a descending
// sort). Rows without a delay stay last in both directions (except when sorting by server name);
// equal delays put the lower success rate first when ascending.
[[nodiscard]] int CompareSpeedRows(const SpeedRowKey& a, const SpeedRowKey& b, int column, int sortKind,
                                   bool ascending);

} // namespace pxr9::login
