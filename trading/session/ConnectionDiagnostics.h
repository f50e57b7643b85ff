#pragma once
// The connection diagnostics the session uses: the MAC address sent with every trade login and the
// process and memory figures written to the run log when the trade channel drops. SystemDiagnostics
// reads them from the system (the dialog's default).

#include "platform/core/CString.h"
#include "trading/ProcessLoad.h"

namespace pxr9::trading::session {

using pxr9::trading::MemoryStatus;

class IConnectionDiagnostics
{
public:
    // The first adapter's address ("%02X-%02X-..."); 0 on success, else an error code with the
    // text left empty.
    virtual int GetMacAddress(CString& address) = 0;
    // The process's CPU use in percent since the previous call (0 on the first); false on failure.
    virtual bool GetProcessCpuUsage(double& percent) = 0;
    [[nodiscard]] virtual MemoryStatus GetMemoryStatus() = 0;

protected:
    ~IConnectionDiagnostics() = default;
};

class SystemDiagnostics final : public IConnectionDiagnostics
{
public:
    int GetMacAddress(CString& address) override;
    bool GetProcessCpuUsage(double& percent) override;
    [[nodiscard]] MemoryStatus GetMemoryStatus() override;
};

} // namespace pxr9::trading::session
