#pragma once
// Sets the process time zone (TZ) for the object's lifetime and puts the former one back when the
// scope ends, also when an ASSERT leaves the test early.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace pxr9::testing {

class ScopedTimeZone final
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_previous) {
            setenv("TZ", m_previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace pxr9::testing
