#pragma once
// The operators and built-in functions of the formula language (ids 1001 .. 6004 and
// 8001 .. 8053, except the assignments, which the evaluator serves itself). Each is a plain
// function of its frame; its result code is 0, 999 for an empty result (the run goes on), or its
// own error, the function's id minus 8000 (the run stops).

#include "formula/BuiltinFrame.h"

namespace pxr9::formula {

using BuiltinFunction = int (*)(BuiltinFrame&);

struct BuiltinEntry
{
    BuiltinFunction function;
    int argumentCount;
};

// The operation of an operator or built-in function id; null for any other id.
[[nodiscard]] const BuiltinEntry* FindBuiltin(int id);

namespace detail {

// Operators.
int OperatorOr(BuiltinFrame& frame);
int OperatorAnd(BuiltinFrame& frame);
int OperatorGreater(BuiltinFrame& frame);
int OperatorLess(BuiltinFrame& frame);
int OperatorGreaterEqual(BuiltinFrame& frame);
int OperatorLessEqual(BuiltinFrame& frame);
int OperatorEqual(BuiltinFrame& frame);
int OperatorNotEqual(BuiltinFrame& frame);
int OperatorPlus(BuiltinFrame& frame);
int OperatorMinus(BuiltinFrame& frame);
int OperatorMultiply(BuiltinFrame& frame);
int OperatorDivide(BuiltinFrame& frame);
int OperatorMultiplyNegated(BuiltinFrame& frame);
int OperatorDivideNegated(BuiltinFrame& frame);

// Numeric functions.
int FunctionMax(BuiltinFrame& frame);
int FunctionMin(BuiltinFrame& frame);
int FunctionAbs(BuiltinFrame& frame);
int FunctionExp(BuiltinFrame& frame);
int FunctionMod(BuiltinFrame& frame);
int FunctionReverse(BuiltinFrame& frame);
int FunctionIf(BuiltinFrame& frame);
int FunctionLn(BuiltinFrame& frame);
int FunctionNot(BuiltinFrame& frame);
int FunctionSgn(BuiltinFrame& frame);
int FunctionLog(BuiltinFrame& frame);
int FunctionPow(BuiltinFrame& frame);
int FunctionSqrt(BuiltinFrame& frame);

// Moving averages and window statistics.
int FunctionMa(BuiltinFrame& frame);
int FunctionEma(BuiltinFrame& frame);
int FunctionSma(BuiltinFrame& frame);
int FunctionAveDev(BuiltinFrame& frame);
int FunctionDevSq(BuiltinFrame& frame);
int FunctionStd(BuiltinFrame& frame);
int FunctionStdp(BuiltinFrame& frame);
int FunctionVar(BuiltinFrame& frame);
int FunctionVarp(BuiltinFrame& frame);

// Counting, summing, extremes, references and crossing.
int FunctionCount(BuiltinFrame& frame);
int FunctionSum(BuiltinFrame& frame);
int FunctionHhv(BuiltinFrame& frame);
int FunctionLlv(BuiltinFrame& frame);
int FunctionRef(BuiltinFrame& frame);
int FunctionCross(BuiltinFrame& frame);

// Parabolic stop.
int FunctionSar(BuiltinFrame& frame);
int FunctionSarTurn(BuiltinFrame& frame);

// Served from the bars and placeholders for data this system does not supply.
int FunctionSumBars(BuiltinFrame& frame);
int FunctionQuoteDepth(BuiltinFrame& frame);
int FunctionFinance(BuiltinFrame& frame);

} // namespace detail
} // namespace pxr9::formula
