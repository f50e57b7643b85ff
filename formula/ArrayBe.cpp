/*
 * Copies series and does element-wise arithmetic on them. Each operation first has a header method
 * settle range, kind and name in the result, and a kernel fills the values only when that method
 * returns true. A distribution operand makes it return false, so the result gets a freshly
 * allocated box and no kernel runs. Value lines are neither allocated nor freed here, so the
 * caller attaches one before it expects numbers.
 */
#include "formula/ArrayBe.h"

#include "formula/SeriesKernels.h"

#include <algorithm>
#include <functional>

using namespace pxr9::formula::detail;

ARRAY_BE::~ARRAY_BE() = default;

namespace {

// The extra per-bar array of kind 3 or 7: none when end < 0, else end + 1 entries copied from
// the source's array as far as it reaches (zero beyond).
template <class T>
void CopyExtraArray(std::vector<T>& target, const std::vector<T>& source, int end)
{
    if (end < 0) {
        target.clear();
        return;
    }
    // end is an index, hence the + 1: end = 4 gives five entries, and with three in the source,
    // entries 3 and 4 stay zero.
    std::vector<T> copy(static_cast<std::size_t>(end) + 1, T{});
    const std::size_t shared = std::min(copy.size(), source.size());
    std::copy_n(source.begin(), shared, copy.begin());
    target = std::move(copy);
}

} // namespace

ARRAY_BE& ARRAY_BE::operator=(const ARRAY_BE& source)
{
    begin = source.begin;
    end = source.end;
    kind = source.kind;
    drawWord1 = source.drawWord1;
    drawWord2 = source.drawWord2;
    if (this != &source) {
        name = source.name;
        // begin and end already hold the source's range here, so this line must reach the source's
        // end. The copy's upper bound is exclusive: 2..5 copies four values. When the test fails,
        // the range is still taken over but the values stay as they were.
        if (values && source.values && begin >= 0 && begin <= end) {
            std::copy(source.values + begin, source.values + end + 1, values + begin);
        }
    }
    if (kind == kSeriesDistribution) {
        box.Reallocate();
    }
    // A plain source leaves the points already held here in place, so kind decides whether they
    // mean anything.
    if (kind >= 1 && this != &source) {
        points = source.points;
    }
    if (kind == kSeriesSticks && this != &source) {
        CopyExtraArray(stickWidths, source.stickWidths, end);
    }
    if (kind == kSeriesPartLine && this != &source) {
        CopyExtraArray(partColours, source.partColours, end);
    }
    hollow = source.hollow;
    rewritten = source.rewritten;
    return *this;
}

bool ARRAY_BE::SetBinaryHeader(int aBegin, int aEnd, int aKind, const CString& aName, int bBegin, int bEnd, int bKind,
                               const CString& bName)
{
    // Ranges 3..20 and 5..18 give 5..18. Disjoint ranges such as 0..4 and 7..9 give begin 7 and
    // end 4, which is the empty form.
    begin = std::max(aBegin, bBegin);
    end = std::min(aEnd, bEnd);
    if (!aName.IsEmpty()) {
        name = aName;
    }
    if (!bName.IsEmpty()) {
        name = bName;
    }
    // Tested before the larger kind is taken, because kSeriesPartLine (7) would otherwise win over
    // the distribution (6) and no box would be allocated.
    if (aKind == kSeriesDistribution || bKind == kSeriesDistribution) {
        kind = kSeriesDistribution;
        box.Reallocate();
        return false;
    }
    kind = std::max(aKind, bKind);
    // The length of the value line is unknown here, so the caller must guarantee end + 1 entries.
    return values != nullptr && begin >= 0 && begin <= end;
}

bool ARRAY_BE::SetUnaryHeader(int xBegin, int xEnd, int xKind, const CString& xName)
{
    begin = xBegin;
    end = xEnd;
    if (!xName.IsEmpty()) {
        name = xName;
    }
    kind = xKind;
    if (xKind == kSeriesDistribution) {
        box.Reallocate();
        return false;
    }
    return values != nullptr && begin >= 0 && begin <= end;
}

namespace {

template <class Operation>
bool ApplySeries(ARRAY_BE& result, const ARRAY_BE& a, const ARRAY_BE& b, Operation operation)
{
    if (result.SetBinaryHeader(a.begin, a.end, a.kind, a.name, b.begin, b.end, b.kind, b.name) && a.values &&
        b.values) {
        ApplyBinary(ArrayValues{a.values}, ArrayValues{b.values}, result.values, result.begin, result.end, operation);
    }
    // True comes back even when nothing was computed; an empty result shows only in its range.
    return true;
}

} // namespace

bool ARRAY_BE::Add(const ARRAY_BE& a, const ARRAY_BE& b)
{
    return ApplySeries(*this, a, b, std::plus<>());
}

bool ARRAY_BE::Subtract(const ARRAY_BE& a, const ARRAY_BE& b)
{
    return ApplySeries(*this, a, b, std::minus<>());
}

bool ARRAY_BE::Multiply(const ARRAY_BE& a, const ARRAY_BE& b)
{
    return ApplySeries(*this, a, b, std::multiplies<>());
}

bool ARRAY_BE::Divide(const ARRAY_BE& a, const ARRAY_BE& b)
{
    // Division does not go through ApplySeries, because repeating the previous result needs more
    // than the two values of the current bar.
    if (SetBinaryHeader(a.begin, a.end, a.kind, a.name, b.begin, b.end, b.kind, b.name) && a.values && b.values) {
        ApplyDivide(ArrayValues{a.values}, ArrayValues{b.values}, values, begin, end);
    }
    return true;
}

bool ARRAY_BE::SubtractFrom(float scalar, const ARRAY_BE& x)
{
    const double s = scalar;
    if (SetUnaryHeader(x.begin, x.end, x.kind, x.name) && x.values) {
        ApplyUnary(ArrayValues{x.values}, values, begin, end, [s](double v) { return s - v; });
    }
    return true;
}

bool ARRAY_BE::MultiplyBy(float scalar, const ARRAY_BE& x)
{
    const double s = scalar;
    if (SetUnaryHeader(x.begin, x.end, x.kind, x.name) && x.values) {
        ApplyUnary(ArrayValues{x.values}, values, begin, end, [s](double v) { return s * v; });
    }
    return true;
}

bool ARRAY_BE::DivideBy(const ARRAY_BE& x, float scalar)
{
    if (SetUnaryHeader(x.begin, x.end, x.kind, x.name) && x.values) {
        ApplyDivideByScalar(ArrayValues{x.values}, scalar, values, begin, end);
    }
    return true;
}
