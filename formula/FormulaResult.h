#pragma once
// Result codes of a formula computation and of its steps.

namespace pxr9::formula::FormulaResult {

inline constexpr int kOk = 0;
// A step produced an empty or out-of-range result; the run goes on.
inline constexpr int kEmptyResult = 999;
// An extended function got an argument with an invalid range, or there are no bars.
inline constexpr int kBadArgumentRange = 800;
// A formula reference reached the evaluator.
inline constexpr int kReferenceStep = 1;
// Compile error, second run, or a failure raised during the run.
inline constexpr int kFailed = -100;

} // namespace pxr9::formula::FormulaResult
