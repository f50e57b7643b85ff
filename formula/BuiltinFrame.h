#pragma once
// The frame of one operator or built-in function step: its operands (the first one taken off the
// stack is the first argument), the result series with its value line, and the computation's bars.
// Each built-in function is a plain function of a frame returning its result code.

#include "formula/BufferPool.h"
#include "formula/Operand.h"
#include "formula/KLineBar.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pxr9::formula {

class BuiltinFrame
{
public:
    static constexpr int kMaxArguments = 3;

    BuiltinFrame(BufferPool& pool, SeriesSlot& result, const KLineBar* bars, int periodKey, int dataSourceBarCount);
    ~BuiltinFrame();
    BuiltinFrame(const BuiltinFrame&) = delete;
    BuiltinFrame& operator=(const BuiltinFrame&) = delete;

    [[nodiscard]] Operand& Arg(int index) { return m_args[static_cast<std::size_t>(index)]; }
    [[nodiscard]] ARRAY_BE& Result() { return m_result.series; }
    [[nodiscard]] double* Out() { return m_result.series.values; }
    [[nodiscard]] int BarCount() const { return m_pool.BarCount(); }
    [[nodiscard]] const KLineBar* Bars() const { return m_bars; }
    [[nodiscard]] int PeriodKey() const { return m_periodKey; }
    // The bar count of the computation's data source; -1 when it has none.
    [[nodiscard]] int DataSourceBarCount() const { return m_dataSourceBarCount; }

    // The argument's values as a line; a scalar is spread over its range into a scratch line.
    [[nodiscard]] const double* Line(int index);
    // A line for intermediate values, given back to the pool with the operands.
    [[nodiscard]] double* Scratch();
    // True when the first count arguments all have valid ranges.
    [[nodiscard]] bool ArgumentsValid(int count) const;
    // For element-wise operations: when one of the first `count` operands is a consumed temporary,
    // its value line becomes the result's, so the result is written over it in place.
    void AdoptOperandLine(int count);
    // Sets the result's range (saturated into 32 bits); true when it is valid.
    bool SetRange(std::int64_t begin, std::int64_t end);
    // Gives the operands' consumed temporaries and the scratch lines back to the pool.
    void ReleaseOperands();

private:
    std::array<Operand, kMaxArguments> m_args;
    BufferPool& m_pool;
    SeriesSlot& m_result;
    const KLineBar* m_bars;
    int m_periodKey;
    int m_dataSourceBarCount;
    std::vector<SeriesBuffer> m_scratch;
};

} // namespace pxr9::formula
