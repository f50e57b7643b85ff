#pragma once
// The series of one computation: output lines, local variables, evaluation temporaries and the
// kept results of repeated calls, with the pool their value lines come from.

#include "formula/BufferPool.h"
#include "formula/SeriesSlot.h"
#include "formula/TemporaryTable.h"

#include <memory>
#include <vector>

namespace pxr9::formula {

struct SeriesTables
{
    explicit SeriesTables(int barCount) : pool(barCount) {}

    BufferPool pool;
    std::vector<std::unique_ptr<SeriesSlot>> outputs;
    std::vector<std::unique_ptr<SeriesSlot>> variables;
    TemporaryTable temporaries;
    std::vector<std::unique_ptr<SeriesSlot>> shared; // by shared slot; null until computed
};

} // namespace pxr9::formula
