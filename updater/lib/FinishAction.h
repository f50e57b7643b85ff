#pragma once
// The last steps of an update: install the staged package (mode 2) or start the terminal again
// (mode 3).

#include "updater/lib/UpdateContext.h"

#include <cstdint>
#include <string>

namespace pxr9::updater {

enum FinishMode : int
{
    kFinishApplyUpdate = 2,
    kFinishRestartTerminal = 3,
};

// Waits (at most terminalWaitMs) for the running terminal to end, then installs the staged package
// all or nothing. Empty text on success, otherwise the error text.
[[nodiscard]] std::string ApplyUpdate(const UpdateContext& context, std::int64_t terminalWaitMs);
// Starts installFolder/restartExe without arguments.
bool RestartTerminal(const UpdateContext& context);
// Mode 2: ApplyUpdate's text; mode 3: RestartTerminal and empty text; other modes: empty text.
std::string RunFinishAction(int mode, const UpdateContext& context, std::int64_t terminalWaitMs);

} // namespace pxr9::updater
