/*
 * Resolves a token id by testing the id ranges in a fixed order; the first match decides how the
 * operand is filled. Scalars and bar columns keep the range set at the start, while table series
 * replace it with their own. Value lines are borrowed by pointer, so the columns and tables must
 * keep them alive while the operand is in use. Only a temporary changes hands.
 */
#include "formula/OperandLoader.h"

#include "formula/FormulaTokenId.h"
#include "formula/SharedSubexpressions.h"

namespace pxr9::formula {

namespace Id = FormulaTokenId;

namespace {

bool InTable(int id, int firstId, int count)
{
    // The upper end is exclusive, so an empty table (count 0) matches no id.
    return id >= firstId && id < firstId + count;
}

} // namespace

void OperandLoader::ReadSeries(Operand& operand, const ARRAY_BE& series) const
{
    operand.begin = series.begin;
    operand.end = series.end;
    operand.kind = series.kind;
    operand.name = series.name;
    operand.values = series.values;
    operand.series = &series;
}

Operand OperandLoader::Load(int id)
{
    Operand operand;
    operand.begin = m_startIndex;
    operand.end = m_barCount - 1;
    double constant = 0.0;

    // The zero operand skips the constant lookup, so its scalar stays at the initial 0.0.
    if (id == Id::kZeroOperand || DataColumns::ConstantValue(id, constant)) {
        operand.isScalar = true;
        operand.scalar = constant;
    } else if (DataColumns::IsBarVariable(id)) {
        operand.values = m_columns.Column(id);
        if (!operand.values) {
            // Ending one bar before the start makes the range empty, for example 5 to 4, so
            // HasValidRange fails and a begin-to-end loop does not run.
            operand.end = operand.begin - 1;
        }
    } else if (InTable(id, Id::kFirstVariable, static_cast<int>(m_tables.variables.size()))) {
        ReadSeries(operand, m_tables.variables[static_cast<std::size_t>(id - Id::kFirstVariable)]->series);
    } else if (InTable(id, Id::kFirstOutput, static_cast<int>(m_tables.outputs.size()))) {
        ReadSeries(operand, m_tables.outputs[static_cast<std::size_t>(id - Id::kFirstOutput)]->series);
    } else if (InTable(id, Id::kFirstDecimal, m_symbols.DecimalCount())) {
        operand.isScalar = true;
        operand.scalar = m_symbols.Decimal(id - Id::kFirstDecimal);
    } else if (InTable(id, Id::kFirstInteger, m_symbols.IntegerCount())) {
        operand.isScalar = true;
        operand.scalar = m_symbols.Integer(id - Id::kFirstInteger);
    } else if (InTable(id, Id::kFirstText, m_symbols.TextCount())) {
        // A text carries its words in the name; its values are 0.
        operand.isScalar = true;
        operand.kind = kSeriesText;
        operand.name = m_symbols.Text(id - Id::kFirstText);
    } else if (InTable(id, SharedSubexpressions::kFirstSharedResult, static_cast<int>(m_tables.shared.size())) &&
               m_tables.shared[static_cast<std::size_t>(id - SharedSubexpressions::kFirstSharedResult)]) {
        // A shared slot that is still null fails the condition above, and the id goes on to the
        // temporaries.
        ReadSeries(operand,
                   m_tables.shared[static_cast<std::size_t>(id - SharedSubexpressions::kFirstSharedResult)]->series);
    } else if (std::unique_ptr<SeriesSlot> temporary = m_tables.temporaries.Take(id)) {
        ReadSeries(operand, temporary->series);
        // Moving the pointer leaves the slot itself in place, so the series address stored by
        // ReadSeries stays valid.
        operand.owned = std::move(temporary);
    } else {
        operand.end = operand.begin - 1;
    }
    return operand;
}

} // namespace pxr9::formula
