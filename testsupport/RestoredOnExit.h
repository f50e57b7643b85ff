#pragma once
// A value a test changes gets its former value back when the scope ends, also when an ASSERT
// leaves the test early, so the change does not leak into the tests after it.

namespace pxr9::testing {

template <typename T>
class RestoredOnExit final
{
public:
    explicit RestoredOnExit(T& value) : m_value(value), m_saved(value) {}
    ~RestoredOnExit() { m_value = m_saved; }
    RestoredOnExit(const RestoredOnExit&) = delete;
    RestoredOnExit& operator=(const RestoredOnExit&) = delete;

private:
    T& m_value;
    T m_saved;
};

} // namespace pxr9::testing
