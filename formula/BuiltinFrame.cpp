/*
 * Manages the working memory of one operator or function step. A function checks its arguments,
 * fixes the result's range, then reads operands and writes the result line. Temporaries and
 * scratch lines stay with the frame until ReleaseOperands, so pointers from Line or Scratch must
 * not be used after it.
 */
#include "formula/BuiltinFrame.h"

#include "formula/FormulaMath.h"

#include <algorithm>

namespace pxr9::formula {

BuiltinFrame::BuiltinFrame(BufferPool& pool, SeriesSlot& result, const KLineBar* bars, int periodKey,
                           int dataSourceBarCount)
    : m_pool(pool), m_result(result), m_bars(bars), m_periodKey(periodKey), m_dataSourceBarCount(dataSourceBarCount)
{
}

BuiltinFrame::~BuiltinFrame()
{
    ReleaseOperands();
}

const double* BuiltinFrame::Line(int index)
{
    Operand& operand = Arg(index);
    if (!operand.IsScalar()) {
        return operand.values;
    }
    double* line = Scratch();
    const int first = std::max(operand.begin, 0);
    const int last = std::min(operand.end, BarCount() - 1);
    std::fill(line + first, line + std::max(first, last + 1), operand.scalar);
    operand.values = line;
    // The operand now counts as a line, so a later call returns this same one; code that branches
    // on IsScalar must test it before calling Line.
    operand.isScalar = false;
    return line;
}

double* BuiltinFrame::Scratch()
{
    m_scratch.push_back(m_pool.Acquire());
    return m_scratch.back().get();
}

bool BuiltinFrame::ArgumentsValid(int count) const
{
    for (int index = 0; index < count; ++index) {
        if (!m_args[static_cast<std::size_t>(index)].HasValidRange(BarCount())) {
            return false;
        }
    }
    return true;
}

// Stops at the first match; the result's former line moves into that operand and returns to the
// pool with it.
void BuiltinFrame::AdoptOperandLine(int count)
{
    for (int index = 0; index < count; ++index) {
        Operand& operand = Arg(index);
        if (operand.owned && operand.owned->buffer) {
            // The operand keeps reading the same memory through its values pointer.
            std::swap(m_result.buffer, operand.owned->buffer);
            m_result.series.values = m_result.buffer.get();
            operand.owned->series.values = operand.owned->buffer.get();
            return;
        }
    }
}

bool BuiltinFrame::SetRange(std::int64_t begin, std::int64_t end)
{
    // The range is stored even when invalid, so a caller that stops on false leaves it in the
    // result.
    m_result.series.begin = detail::ClampIndex(begin);
    m_result.series.end = detail::ClampIndex(end);
    return m_result.series.HasValidRange(BarCount());
}

void BuiltinFrame::ReleaseOperands()
{
    for (Operand& operand : m_args) {
        if (operand.owned) {
            operand.owned->ReleaseBuffer(m_pool);
            operand.owned.reset();
        }
        operand.values = nullptr;
        operand.series = nullptr;
    }
    for (SeriesBuffer& line : m_scratch) {
        m_pool.Release(std::move(line));
    }
    // Without this, the destructor would release the same lines again after an explicit call.
    m_scratch.clear();
}

} // namespace pxr9::formula
