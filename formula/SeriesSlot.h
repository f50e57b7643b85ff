#pragma once
// A series together with the value line it owns: an output line, a local variable, an evaluation
// temporary or an argument of an extended function.

#include "formula/ArrayBe.h"
#include "formula/BufferPool.h"

namespace pxr9::formula {

struct SeriesSlot
{
    ARRAY_BE series;
    SeriesBuffer buffer;

    // Gives the slot a value line from the pool when it has none.
    void EnsureBuffer(BufferPool& pool)
    {
        if (!buffer) {
            buffer = pool.Acquire();
        }
        series.values = buffer.get();
    }
    // Returns the value line to the pool.
    void ReleaseBuffer(BufferPool& pool)
    {
        series.values = nullptr;
        pool.Release(std::move(buffer));
    }
};

} // namespace pxr9::formula
