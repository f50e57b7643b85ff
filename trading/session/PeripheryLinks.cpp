// The system's implementations of the trading dialog's diagnostics, speed test and binding
// picture.

#include "trading/MacAddress.h"
#include "trading/ProcessLoad.h"
#include "trading/session/AccountBindingPicture.h"
#include "trading/session/ConnectionDiagnostics.h"
#include "trading/session/SpeedTest.h"
#include "trading/session/SpeedTestServerLists.h"
#include "trading/session/WxPic.h"

#include <string>

namespace pxr9::trading::session {

int SystemDiagnostics::GetMacAddress(CString& address)
{
    std::string text;
    // The leading colons pick the global function; without them the name would find this method
    // itself.
    const int result = ::GetMacAddress(text);
    // On failure the address is emptied, so no text from an earlier call survives; the result code
    // is passed on unchanged.
    address = result == 0 ? CString(text) : CString();
    return result;
}

bool SystemDiagnostics::GetProcessCpuUsage(double& percent)
{
    return ::GetProcessCpuUsage(percent);
}

MemoryStatus SystemDiagnostics::GetMemoryStatus()
{
    MemoryStatus status;
    ::GetMemoryStatus(status);
    return status;
}

void PingbenchSpeedTest::Init()
{
    // May yield nothing. The other methods test for that, so without a test object they do nothing
    // and Results returns an empty list.
    m_pingbench = OpenConfiguredPingbench();
    if (m_pingbench)
        m_pingbench->Init();
}

void PingbenchSpeedTest::SetResultTarget(HWND window, UINT message)
{
    if (m_pingbench)
        m_pingbench->SetResultWindow(window, message);
}

void PingbenchSpeedTest::SetDemo(bool demo)
{
    if (m_pingbench)
        m_pingbench->SetDemo(demo ? 1 : 0);
}

std::list<SpeedTestResult> PingbenchSpeedTest::Results(int kind)
{
    std::list<SpeedTestResult> results;
    // Test fills the list through the pointer, and the caller gets its own copy of the results.
    if (m_pingbench)
        m_pingbench->Test(0, kind, &results);
    return results;
}

void PingbenchSpeedTest::Stop()
{
    // Releasing shuts the interface down first.
    m_pingbench.reset();
}

void WxPicBindingPicture::Start(const CString& account, const CString& password, HWND notify)
{
    // The work belongs to the one shared CWxPic, not to this object, so every WxPicBindingPicture
    // starts the same instance.
    CWxPic::GetInstance().Start(account, password, notify);
}

} // namespace pxr9::trading::session
