#pragma once
// Turns a token id taken off the operand stack into an operand: a data variable, constant,
// parameter, text, variable, output line, shared result or temporary. Every operand's range starts as
// [start index, bar count - 1]; variables, outputs and temporaries bring their own.

#include "formula/DataColumns.h"
#include "formula/FormulaSymbols.h"
#include "formula/Operand.h"
#include "formula/SeriesTables.h"

namespace pxr9::formula {

class OperandLoader
{
public:
    OperandLoader(const FormulaSymbols& symbols, DataColumns& columns, SeriesTables& tables, int startIndex,
                  int barCount)
        : m_symbols(symbols), m_columns(columns), m_tables(tables), m_startIndex(startIndex), m_barCount(barCount)
    {
    }

    // A temporary is consumed: it leaves the table and travels with the operand. An id that names
    // nothing (0 for an empty stack) gives an operand with an empty range.
    [[nodiscard]] Operand Load(int id);

private:
    void ReadSeries(Operand& operand, const ARRAY_BE& series) const;

    const FormulaSymbols& m_symbols;
    DataColumns& m_columns;
    SeriesTables& m_tables;
    int m_startIndex;
    int m_barCount;
};

} // namespace pxr9::formula
