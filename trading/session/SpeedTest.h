#pragma once
// The server speed test the trading dialog opens at start and stops at close: PingbenchSpeedTest
// over the speed-test library (the dialog's default).

#include "outside/pingbench/Pingbench.h"
#include "platform/core/WinTypes.h"

#include <list>

namespace pxr9::trading::session {

// The speed test's result message to the trading dialog.
inline constexpr UINT WM_SPEEDTEST_RESULT = 0x0400 + 222;

class ISpeedTest
{
public:
    virtual void Init() = 0;
    virtual void SetResultTarget(HWND window, UINT message) = 0;
    virtual void SetDemo(bool demo) = 0;
    virtual void Stop() = 0;
    // The last finished results of a test kind (kPingbenchTradeServers, ...), fastest first.
    [[nodiscard]] virtual std::list<SpeedTestResult> Results(int kind) = 0;

protected:
    ~ISpeedTest() = default;
};

class PingbenchSpeedTest final : public ISpeedTest
{
public:
    void Init() override;
    void SetResultTarget(HWND window, UINT message) override;
    void SetDemo(bool demo) override;
    void Stop() override;
    [[nodiscard]] std::list<SpeedTestResult> Results(int kind) override;

private:
    PingbenchHandle m_pingbench;
};

} // namespace pxr9::trading::session
