#pragma once
// Element-wise loops over value lines, shared by ARRAY_BE's members and the evaluator's operators.
// An operand is read through ArrayValues (one value per bar) or ScalarValue (the same value at
// every bar), so one template serves every combination and each loop is a plain indexed pass that
// the compiler can vectorise.

#include <cmath>

namespace pxr9::formula::detail {

struct ArrayValues
{
    const double* values;
    [[nodiscard]] double operator[](int index) const { return values[index]; }
};

struct ScalarValue
{
    double value;
    [[nodiscard]] double operator[](int) const { return value; }
};

// Quotients whose dividend or divisor is closer to zero than this are treated as zero.
inline constexpr double kDivisionEpsilon = 1e-7;

template <class A, class B, class Operation>
void ApplyBinary(A a, B b, double* out, int begin, int end, Operation operation)
{
    for (int i = begin; i <= end; ++i) {
        out[i] = operation(a[i], b[i]);
    }
}

template <class A, class Operation>
void ApplyUnary(A a, double* out, int begin, int end, Operation operation)
{
    for (int i = begin; i <= end; ++i) {
        out[i] = operation(a[i]);
    }
}

// a / b by the quotient rule: a near zero gives 0; b near zero repeats the previous result (0 at
// the first index of the range, where no previous result exists).
template <class A, class B>
void ApplyDivide(A a, B b, double* out, int begin, int end)
{
    double previous = 0.0;
    for (int i = begin; i <= end; ++i) {
        const double dividend = a[i];
        const double divisor = b[i];
        double result;
        if (std::fabs(dividend) < kDivisionEpsilon) {
            result = 0.0;
        } else if (std::fabs(divisor) < kDivisionEpsilon) {
            result = previous;
        } else {
            result = dividend / divisor;
        }
        out[i] = result;
        previous = result;
    }
}

// x / s for a scalar s: a divisor near zero repeats the previous result (0 at the first index).
template <class A>
void ApplyDivideByScalar(A a, double divisor, double* out, int begin, int end)
{
    if (std::fabs(divisor) > kDivisionEpsilon) {
        ApplyUnary(a, out, begin, end, [divisor](double x) { return x / divisor; });
        return;
    }
    for (int i = begin; i <= end; ++i) {
        out[i] = 0.0;
    }
}

} // namespace pxr9::formula::detail
