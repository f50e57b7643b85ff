#pragma once
// The session values the gateway library hands the trade store from its answers: written on the
// library's thread, read on the UI thread, so every access takes the holder's own lock.

#include "platform/core/CString.h"

#include <cstdint>
#include <mutex>

namespace pxr9::trading {

struct SessionValues
{
    CString text1;          // the trade login answer's session token
    CString text4;          // the trade login answer's comment
    std::int32_t value = 0; // the trade login answer's login id
    std::uint8_t flagA = 0; // the trade login answer's result byte
    std::uint8_t flagB = 0; // the market channel's login result
};

class GatewaySessionValues final
{
public:
    void SetText1(const CString& text)
    {
        Write([&](SessionValues& values) { values.text1 = text; });
    }
    void SetText4(const CString& text)
    {
        Write([&](SessionValues& values) { values.text4 = text; });
    }
    void SetValue(std::int32_t value)
    {
        Write([&](SessionValues& values) { values.value = value; });
    }
    void SetFlagA(std::uint8_t flag)
    {
        Write([&](SessionValues& values) { values.flagA = flag; });
    }
    void SetFlagB(std::uint8_t flag)
    {
        Write([&](SessionValues& values) { values.flagB = flag; });
    }

    [[nodiscard]] SessionValues Get() const
    {
        std::lock_guard lock(m_lock);
        return m_values;
    }

private:
    template <typename Change>
    void Write(Change change)
    {
        std::lock_guard lock(m_lock);
        change(m_values);
    }

    mutable std::mutex m_lock;
    SessionValues m_values;
};

} // namespace pxr9::trading
