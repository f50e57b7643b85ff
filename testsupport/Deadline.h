#pragma once
// The end of a wait, read from the steady clock. A wait that counts its polls lasts as long as its
// polls take (a grab of the screen or a run of an X tool takes from a few to several hundred
// milliseconds, more on a busy machine), not the time it names: a wait polls until its condition
// holds or its deadline has passed.

#include <chrono>

namespace pxr9::testing {

class Deadline final
{
public:
    explicit Deadline(std::chrono::milliseconds limit) : m_end(std::chrono::steady_clock::now() + limit) {}
    explicit Deadline(int limitMs) : Deadline(std::chrono::milliseconds(limitMs)) {}

    [[nodiscard]] bool Passed() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

} // namespace pxr9::testing
