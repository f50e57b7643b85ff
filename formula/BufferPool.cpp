/*
 * Hands out value lines, the last released first. Lines carry no length, so only lines of this
 * pool's bar count may be released into it.
 */
#include "formula/BufferPool.h"

#include <algorithm>

namespace pxr9::formula {

SeriesBuffer BufferPool::Acquire()
{
    if (!m_free.empty()) {
        SeriesBuffer buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
    }
    return SeriesBuffer(new double[static_cast<std::size_t>(std::max(m_barCount, 1))]);
}

void BufferPool::Release(SeriesBuffer buffer)
{
    if (buffer) {
        m_free.push_back(std::move(buffer));
    }
}

} // namespace pxr9::formula
