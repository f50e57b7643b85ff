/*
 * Turns a speed-test result into the cells, rating and sort order of a row. Answered decides first
 * whether a delay means anything, and RateResult, FormatDelay and RecordOf all rely on it.
 * RecordOf marks a missing delay with -1, and CompareSpeedRows looks for that same value to keep
 * such rows at the end.
 */
#include "login/windows/ServerSpeedRows.h"

#include <cwchar>

namespace pxr9::login {
namespace {

constexpr std::uint32_t kUnusableDelay = 10000;

struct RatingBand
{
    std::uint32_t below;
    UINT textId;
};

// The limits must rise, because RateResult takes the first band whose limit lies above the delay:
// 49 is excellent, 50 already fast. A delay of 10000 or more fits no band and is rated
// unavailable.
constexpr RatingBand kBands[] = {
    {50, kRatingExcellent}, {150, kRatingFast}, {300, kRatingGood}, {500, kRatingFair}, {kUnusableDelay, kRatingSlow},
};

int Sign(double value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

bool Answered(const SpeedTestResult& result)
{
    return result.countA > 0;
}

SpeedRating RateResult(const SpeedTestResult& result, bool marketList)
{
    // Tested before the answer count, so a market server that was reached still shows its source
    // as down and is not usable.
    if (marketList && result.status != 1) {
        return {kRatingSourceDown, true, false};
    }
    if (!Answered(result)) {
        return {kRatingUnavailable, false, false};
    }
    for (const RatingBand& band : kBands) {
        if (result.delay < band.below) {
            return {band.textId, false, true};
        }
    }
    return {kRatingUnavailable, false, false};
}

CString FormatDelay(const SpeedTestResult& result)
{
    if (!Answered(result)) {
        return L"---";
    }
    CString text;
    text.Format(L"%u", static_cast<unsigned>(result.delay));
    return text;
}

CString FormatPercent(std::uint32_t countA, std::uint32_t countB)
{
    if (countB == 0) {
        return L"---";
    }
    if (countA == 0) {
        return L"0";
    }
    const double percent = static_cast<double>(countA) / static_cast<double>(countB) * 100.0;
    // A small share must not look like none: 1 of 200 is 0.5 % and shows "1", while 2 of 3 shows
    // "66".
    if (percent < 1.0) {
        return L"1";
    }
    CString text;
    text.Format(L"%d", static_cast<int>(percent));
    return text;
}

int TruncatedPercent(int countA, int countB)
{
    if (countB <= 0 || countA < 0) {
        return -1;
    }
    // Unlike FormatPercent, this does not raise small shares: 1 of 200 gives 0.
    return static_cast<int>(static_cast<double>(countA) / static_cast<double>(countB) * 100.0);
}

TestSvrSpeed_Server RecordOf(const TestSvrSpeed_Server& listed, const SpeedTestResult& result)
{
    TestSvrSpeed_Server record = listed;
    record.delay = Answered(result) ? static_cast<int>(result.delay) : -1;
    record.countA = static_cast<int>(result.countA);
    record.countB = static_cast<int>(result.countB);
    return record;
}

int CompareSpeedRows(const SpeedRowKey& a, const SpeedRowKey& b, int column, int sortKind, bool ascending)
{
    if (column != 1) {
        const bool aNone = a.delay == -1;
        const bool bNone = b.delay == -1;
        if (aNone || bNone) {
            if (aNone && bNone) {
                return 0;
            }
            // Last in both directions: the grid reverses the answer of a descending sort.
            const int last = aNone ? 1 : -1;
            // For a descending sort with a lacking a delay, this gives -1, which the grid turns
            // into 1, so a still comes after b.
            return ascending ? last : -last;
        }
        if (column == 2 && a.delay == b.delay) {
            // With equal delays of 80, success rates of 60 and 90 give -1, so the 60 row comes
            // first when ascending.
            return Sign(a.percent - b.percent);
        }
    }
    switch (sortKind) {
    case kSortAsInteger:
        // Subtracting as doubles avoids the overflow that a difference of two long values could
        // have. Text without a leading number counts as 0.
        return Sign(static_cast<double>(std::wcstol(a.text.GetString(), nullptr, 10)) -
                    static_cast<double>(std::wcstol(b.text.GetString(), nullptr, 10)));
    case kSortAsFloat:
        return Sign(std::wcstod(a.text.GetString(), nullptr) - std::wcstod(b.text.GetString(), nullptr));
    default:
        return Sign(a.text.Compare(b.text));
    }
}

} // namespace pxr9::login
