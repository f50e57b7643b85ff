// Operators and numeric functions: element-wise passes over the intersection of the operands'
// ranges (or the one operand's range).

#include "formula/BuiltinFunctions.h"

#include "formula/FormulaMath.h"
#include "formula/FormulaResult.h"
#include "formula/FormulaTokenId.h"
#include "formula/SeriesKernels.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pxr9::formula::detail {

namespace Id = FormulaTokenId;
using FormulaResult::kEmptyResult;
using FormulaResult::kOk;

namespace {

// The error code is the function's distance from the first built-in word, so different ids give
// different codes.
int ErrorOf(int id)
{
    return id - Id::kFirstBuiltinWord;
}

// A distribution result carries its data in the box; its value line holds zeros.
void FillDistributionValues(ARRAY_BE& result)
{
    std::fill(result.values + result.begin, result.values + result.end + 1, 0.0);
}

// Runs operation(a, b) over two operands, whatever mix of lines and scalars they are.
template <class Operation>
void ForBoth(BuiltinFrame& frame, Operation operation)
{
    const Operand& a = frame.Arg(0);
    const Operand& b = frame.Arg(1);
    ARRAY_BE& result = frame.Result();
    // The nested visits pass each operand on in its own type, so the choice between line and
    // scalar is made once and not per bar. The result's range must be set before this call, since
    // it is read here.
    a.Visit([&](auto aValues) {
        b.Visit([&](auto bValues) { operation(aValues, bValues, result.values, result.begin, result.end); });
    });
}

// "+", "-", "*": the result takes range, name and kind by the two-operand rule of ARRAY_BE.
template <class Operation>
int Arithmetic(BuiltinFrame& frame, Operation operation)
{
    frame.AdoptOperandLine(2);
    const Operand& a = frame.Arg(0);
    const Operand& b = frame.Arg(1);
    ARRAY_BE& result = frame.Result();
    const bool compute = result.SetBinaryHeader(a.begin, a.end, a.kind, a.name, b.begin, b.end, b.kind, b.name);
    // The header returns false both for an empty range and for a distribution operand, so the
    // range is tested on its own. This test also checks end against the bar count, which the
    // header does not know: with 100 bars, an end of 100 is rejected.
    if (!result.HasValidRange(frame.BarCount())) {
        return kEmptyResult;
    }
    // The range is known to be valid here, so for a result that has a value line, false means a
    // distribution operand.
    if (compute) {
        ForBoth(frame, [&](auto aValues, auto bValues, double* out, int begin, int end) {
            ApplyBinary(aValues, bValues, out, begin, end, operation);
        });
    } else {
        FillDistributionValues(result);
    }
    return kOk;
}

int Division(BuiltinFrame& frame, bool negate)
{
    frame.AdoptOperandLine(2);
    const Operand& a = frame.Arg(0);
    const Operand& b = frame.Arg(1);
    ARRAY_BE& result = frame.Result();
    const bool compute = result.SetBinaryHeader(a.begin, a.end, a.kind, a.name, b.begin, b.end, b.kind, b.name);
    if (!result.HasValidRange(frame.BarCount())) {
        return kEmptyResult;
    }
    if (compute) {
        ForBoth(frame, [](auto aValues, auto bValues, double* out, int begin, int end) {
            ApplyDivide(aValues, bValues, out, begin, end);
        });
        // The sign is turned in a second pass, after the division has finished repeating earlier
        // results. Dividing 6 and 5 by 3 and 0 gives 2 and a repeated 2, and this pass makes both
        // -2. Working in place is fine because each value depends only on itself.
        if (negate) {
            ApplyUnary(ArrayValues{result.values}, result.values, result.begin, result.end,
                       [](double v) { return -v; });
        }
    } else {
        FillDistributionValues(result);
    }
    return kOk;
}

// Operations of several operands whose result is a plain series over the intersection.
bool SetIntersection(BuiltinFrame& frame, int count)
{
    // Operands covering 0..99, 5..99 and 2..80 give 5..80. Callers turn a false return into
    // kEmptyResult before they touch any value.
    int begin = frame.Arg(0).begin;
    int end = frame.Arg(0).end;
    for (int index = 1; index < count; ++index) {
        begin = std::max(begin, frame.Arg(index).begin);
        end = std::min(end, frame.Arg(index).end);
    }
    return frame.SetRange(begin, end);
}

// Unlike Arithmetic, this passes on neither the kind nor the name of the operands, so a
// distribution operand is read through its value line like any other.
template <class Operation>
int PlainBinary(BuiltinFrame& frame, Operation operation)
{
    frame.AdoptOperandLine(2);
    if (!SetIntersection(frame, 2)) {
        return kEmptyResult;
    }
    ForBoth(frame, [&](auto aValues, auto bValues, double* out, int begin, int end) {
        ApplyBinary(aValues, bValues, out, begin, end, operation);
    });
    return kOk;
}

template <class Predicate>
int Comparison(BuiltinFrame& frame, Predicate predicate)
{
    // Truth is stored as 1.0 or 0.0, so the result of a comparison can be used directly as an
    // operand of the logical operators or as the condition of FunctionIf.
    return PlainBinary(frame, [predicate](double a, double b) { return predicate(a, b) ? 1.0 : 0.0; });
}

template <class Operation>
int PlainUnary(BuiltinFrame& frame, Operation operation)
{
    frame.AdoptOperandLine(1);
    const Operand& x = frame.Arg(0);
    if (!frame.SetRange(x.begin, x.end)) {
        return kEmptyResult;
    }
    ARRAY_BE& result = frame.Result();
    x.Visit([&](auto values) { ApplyUnary(values, result.values, result.begin, result.end, operation); });
    return kOk;
}

// ln and log: a value that is not above 0 stops with the function's error; the values before it
// stay.
template <class Logarithm>
int LogarithmOf(BuiltinFrame& frame, int id, Logarithm logarithm)
{
    const Operand& x = frame.Arg(0);
    if (!frame.SetRange(x.begin, x.end)) {
        return kEmptyResult;
    }
    double* out = frame.Out();
    for (int i = x.begin; i <= x.end; ++i) {
        const double value = x.At(i);
        // Written as a negated test so that NaN also stops with the error. For the base-10
        // logarithm of 1, 10 and 0, the results 0 and 1 are written before the third value ends
        // the loop.
        if (!(value > 0.0)) {
            return ErrorOf(id);
        }
        out[i] = logarithm(value);
    }
    return kOk;
}

} // namespace

int OperatorOr(BuiltinFrame& frame)
{
    // Any nonzero value counts as true, so 0.5 is true here and in OperatorAnd, while FunctionNot
    // and FunctionIf truncate first and take 0.5 as false.
    return Comparison(frame, [](double a, double b) { return a != 0.0 || b != 0.0; });
}

int OperatorAnd(BuiltinFrame& frame)
{
    return Comparison(frame, [](double a, double b) { return a != 0.0 && b != 0.0; });
}

int OperatorGreater(BuiltinFrame& frame)
{
    return Comparison(frame, std::greater<>());
}

int OperatorLess(BuiltinFrame& frame)
{
    return Comparison(frame, std::less<>());
}

int OperatorGreaterEqual(BuiltinFrame& frame)
{
    return Comparison(frame, std::greater_equal<>());
}

int OperatorLessEqual(BuiltinFrame& frame)
{
    return Comparison(frame, std::less_equal<>());
}

int OperatorEqual(BuiltinFrame& frame)
{
    // The comparison is exact, with no tolerance: in doubles, 0.1 + 0.2 does not equal 0.3.
    return Comparison(frame, std::equal_to<>());
}

int OperatorNotEqual(BuiltinFrame& frame)
{
    // NaN differs from everything, itself included, so this gives 1 for it where the other five
    // comparisons give 0.
    return Comparison(frame, std::not_equal_to<>());
}

int OperatorPlus(BuiltinFrame& frame)
{
    return Arithmetic(frame, std::plus<>());
}

int OperatorMinus(BuiltinFrame& frame)
{
    return Arithmetic(frame, std::minus<>());
}

int OperatorMultiply(BuiltinFrame& frame)
{
    return Arithmetic(frame, std::multiplies<>());
}

int OperatorMultiplyNegated(BuiltinFrame& frame)
{
    // A product of 0 turns into -0.0, which still compares equal to 0.
    return Arithmetic(frame, [](double a, double b) { return -(a * b); });
}

int OperatorDivide(BuiltinFrame& frame)
{
    return Division(frame, false);
}

int OperatorDivideNegated(BuiltinFrame& frame)
{
    return Division(frame, true);
}

int FunctionMax(BuiltinFrame& frame)
{
    // If either value is NaN the test is false and b is taken, so operand order matters in that
    // case. FunctionMin behaves the same way.
    return PlainBinary(frame, [](double a, double b) { return a > b ? a : b; });
}

int FunctionMin(BuiltinFrame& frame)
{
    return PlainBinary(frame, [](double a, double b) { return a < b ? a : b; });
}

int FunctionPow(BuiltinFrame& frame)
{
    // A negative base with a fractional exponent, such as -8 to the power 0.5, gives NaN and not
    // an error code, unlike the logarithms, which stop on values outside their domain.
    return PlainBinary(frame, [](double a, double b) { return std::pow(a, b); });
}

// The remainder of the truncated values (sign of the dividend); a truncated divisor of 0 is the
// function's error.
int FunctionMod(BuiltinFrame& frame)
{
    if (!SetIntersection(frame, 2)) {
        return kEmptyResult;
    }
    const Operand& a = frame.Arg(0);
    const Operand& b = frame.Arg(1);
    ARRAY_BE& result = frame.Result();
    for (int i = result.begin; i <= result.end; ++i) {
        // Held in 64 bits so that the remainder of the smallest 32-bit value by -1 cannot
        // overflow. A divisor of 0.9 truncates to 0 and ends the function, with the results of
        // earlier bars already written.
        const std::int64_t divisor = TruncateToInt32(b.At(i));
        if (divisor == 0) {
            return ErrorOf(Id::kMod);
        }
        // For 7.9 and 3.2 this is 7 % 3 = 1; for -7.9 and 3.2 it is -1.
        result.values[i] = static_cast<double>(TruncateToInt32(a.At(i)) % divisor);
    }
    return kOk;
}

int FunctionIf(BuiltinFrame& frame)
{
    // The range is limited by all three operands, so a bar missing from the branch that is not
    // chosen is left out as well.
    if (!SetIntersection(frame, 3)) {
        return kEmptyResult;
    }
    const Operand& condition = frame.Arg(0);
    const Operand& whenTrue = frame.Arg(1);
    const Operand& whenFalse = frame.Arg(2);
    ARRAY_BE& result = frame.Result();
    for (int i = result.begin; i <= result.end; ++i) {
        // The condition is truncated before the test, so 0.7 and -0.7 both select whenFalse.
        result.values[i] = TruncateToInt32(condition.At(i)) != 0 ? whenTrue.At(i) : whenFalse.At(i);
    }
    return kOk;
}

int FunctionAbs(BuiltinFrame& frame)
{
    // The lambda is needed because std::fabs is overloaded, and its bare name would leave the
    // template argument undeducible. The same holds for std::exp and the logarithms.
    return PlainUnary(frame, [](double v) { return std::fabs(v); });
}

int FunctionExp(BuiltinFrame& frame)
{
    return PlainUnary(frame, [](double v) { return std::exp(v); });
}

int FunctionNot(BuiltinFrame& frame)
{
    // Everything strictly between -1 and 1 truncates to 0 and therefore gives 1.
    return PlainUnary(frame, [](double v) { return TruncateToInt32(v) == 0 ? 1.0 : 0.0; });
}

int FunctionSgn(BuiltinFrame& frame)
{
    return PlainUnary(frame, [](double v) {
        const std::int32_t t = TruncateToInt32(v);
        // The difference of the two tests is 1, 0 or -1. Truncation comes first, so 0.9 gives 0
        // and -3.5 gives -1.
        return static_cast<double>((t > 0) - (t < 0));
    });
}

// 0 - x, taking the operand's range, name and kind.
int FunctionReverse(BuiltinFrame& frame)
{
    const Operand& x = frame.Arg(0);
    ARRAY_BE& result = frame.Result();
    // Goes through the header, not PlainUnary, because that would drop the kind and name and would
    // not give a distribution operand its fresh box.
    const bool compute = result.SetUnaryHeader(x.begin, x.end, x.kind, x.name);
    if (!result.HasValidRange(frame.BarCount())) {
        return kEmptyResult;
    }
    if (compute) {
        x.Visit([&](auto values) {
            // Subtracting from 0.0 keeps a zero positive, where plain negation would turn it into
            // -0.0.
            ApplyUnary(values, result.values, result.begin, result.end, [](double v) { return 0.0 - v; });
        });
    } else {
        FillDistributionValues(result);
    }
    return kOk;
}

int FunctionLn(BuiltinFrame& frame)
{
    return LogarithmOf(frame, Id::kLn, [](double v) { return std::log(v); });
}

int FunctionLog(BuiltinFrame& frame)
{
    return LogarithmOf(frame, Id::kLog, [](double v) { return std::log10(v); });
}

// A negative value at the first index is the function's error (12); later ones repeat the
// previous result.
int FunctionSqrt(BuiltinFrame& frame)
{
    constexpr int kNegativeFirstValue = 12;
    const Operand& x = frame.Arg(0);
    if (!frame.SetRange(x.begin, x.end)) {
        return kEmptyResult;
    }
    double* out = frame.Out();
    for (int i = x.begin; i <= x.end; ++i) {
        const double value = x.At(i);
        if (value < 0.0) {
            // The first index has no earlier result to repeat, and reading out[i - 1] there would
            // leave the valid range. The values 4, -1 and 9 give 2, 2 and 3, while -1 in first
            // place returns the error.
            if (i == x.begin) {
                return kNegativeFirstValue;
            }
            out[i] = out[i - 1];
        } else {
            out[i] = std::sqrt(value);
        }
    }
    return kOk;
}

} // namespace pxr9::formula::detail
