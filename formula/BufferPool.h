#pragma once
// Value lines of one computation (one double per bar), handed out and taken back so that a run
// reuses the lines of consumed temporaries instead of allocating one per step.

#include <memory>
#include <vector>

namespace pxr9::formula {

using SeriesBuffer = std::unique_ptr<double[]>;

class BufferPool
{
public:
    explicit BufferPool(int barCount) : m_barCount(barCount) {}
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // A line of barCount doubles; its values are unspecified.
    [[nodiscard]] SeriesBuffer Acquire();
    void Release(SeriesBuffer buffer);
    [[nodiscard]] int BarCount() const { return m_barCount; }

private:
    int m_barCount;
    std::vector<SeriesBuffer> m_free;
};

} // namespace pxr9::formula
