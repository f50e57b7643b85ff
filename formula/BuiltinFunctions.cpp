/*
 * Maps token ids to the functions that carry them out, together with the number of arguments each
 * one takes. A lookup yields an entry whose function is then called with a frame holding that many
 * operands. The table is the only link between an id and its code, so a new function needs a row
 * here as well as its declaration.
 */
#include "formula/BuiltinFunctions.h"

#include "formula/FormulaTokenId.h"

#include <unordered_map>

namespace pxr9::formula {

namespace Id = FormulaTokenId;
using namespace detail;

const BuiltinEntry* FindBuiltin(int id)
{
    // Built on the first call and never changed, so returned entry pointers stay valid while the
    // program runs normally. No count may exceed BuiltinFrame::kMaxArguments, since Arg indexes a
    // fixed array. Ids must be unique: of two rows with the same id only one would be kept,
    // without a compile error. Several ids may share a function, as the four bid and ask ids do.
    static const std::unordered_map<int, BuiltinEntry> kTable = {
        {Id::kOr, {OperatorOr, 2}},
        {Id::kAnd, {OperatorAnd, 2}},
        {Id::kGreater, {OperatorGreater, 2}},
        {Id::kLess, {OperatorLess, 2}},
        {Id::kGreaterEqual, {OperatorGreaterEqual, 2}},
        {Id::kLessEqual, {OperatorLessEqual, 2}},
        {Id::kEqual, {OperatorEqual, 2}},
        {Id::kNotEqual, {OperatorNotEqual, 2}},
        {Id::kPlus, {OperatorPlus, 2}},
        {Id::kMinus, {OperatorMinus, 2}},
        {Id::kMultiply, {OperatorMultiply, 2}},
        {Id::kDivide, {OperatorDivide, 2}},
        {Id::kMultiplyNegated, {OperatorMultiplyNegated, 2}},
        {Id::kDivideNegated, {OperatorDivideNegated, 2}},
        {Id::kMax, {FunctionMax, 2}},
        {Id::kAbs, {FunctionAbs, 1}},
        {Id::kExp, {FunctionExp, 1}},
        {Id::kMin, {FunctionMin, 2}},
        {Id::kMod, {FunctionMod, 2}},
        {Id::kReverse, {FunctionReverse, 1}},
        {Id::kIf, {FunctionIf, 3}},
        {Id::kLn, {FunctionLn, 1}},
        {Id::kNot, {FunctionNot, 1}},
        {Id::kSgn, {FunctionSgn, 1}},
        {Id::kLog, {FunctionLog, 1}},
        {Id::kPow, {FunctionPow, 2}},
        {Id::kSqrt, {FunctionSqrt, 1}},
        {Id::kAveDev, {FunctionAveDev, 2}},
        {Id::kCount, {FunctionCount, 2}},
        {Id::kCross, {FunctionCross, 2}},
        {Id::kDevSq, {FunctionDevSq, 2}},
        {Id::kEma, {FunctionEma, 2}},
        {Id::kHhv, {FunctionHhv, 2}},
        {Id::kLlv, {FunctionLlv, 2}},
        {Id::kSar, {FunctionSar, 3}},
        {Id::kSarTurn, {FunctionSarTurn, 3}},
        {Id::kRef, {FunctionRef, 2}},
        {Id::kMa, {FunctionMa, 2}},
        {Id::kStd, {FunctionStd, 2}},
        {Id::kStdp, {FunctionStdp, 2}},
        {Id::kSum, {FunctionSum, 2}},
        {Id::kVarp, {FunctionVarp, 2}},
        {Id::kVar, {FunctionVar, 2}},
        {Id::kSma, {FunctionSma, 3}},
        {Id::kSumBars, {FunctionSumBars, 2}},
        {Id::kBidPrice, {FunctionQuoteDepth, 1}},
        {Id::kBidVolume, {FunctionQuoteDepth, 1}},
        {Id::kAskPrice, {FunctionQuoteDepth, 1}},
        {Id::kAskVolume, {FunctionQuoteDepth, 1}},
        {Id::kFinance, {FunctionFinance, 1}},
        {Id::kDynaInfo, {FunctionFinance, 1}},
    };
    const auto found = kTable.find(id);
    return found == kTable.end() ? nullptr : &found->second;
}

} // namespace pxr9::formula
