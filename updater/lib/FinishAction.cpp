/*
 * Runs the closing step of an update chosen by mode: either put the staged files in place once the
 * terminal has exited, or start the terminal again.
 */
#include "updater/lib/FinishAction.h"

#include "updater/lib/PackageInstall.h"
#include "updater/lib/ProcessWait.h"
#include "updater/lib/UpdateTexts.h"
#include "updater/lib/UpdaterStartup.h"

#include "platform/core/CString.h"
#include "platform/core/Paths.h"

#include <filesystem>

namespace pxr9::updater {

namespace fs = std::filesystem;

namespace {

fs::path TerminalExecutable(const UpdateContext& context)
{
    return fs::path(context.installFolder) / context.restartExe;
}

} // namespace

std::string ApplyUpdate(const UpdateContext& context, std::int64_t terminalWaitMs)
{
    PackageInstall install(context.installFolder);
    const fs::path terminal = TerminalExecutable(context);
    // No file is replaced while the terminal runs. After a timeout the staged files are deleted
    // too, so another attempt needs the package unpacked again.
    if (!WaitForProgramExit(terminal, terminalWaitMs)) {
        install.DiscardWork();
        return LoadLangString(kTextTerminalRunning, context.language) + terminal.string();
    }
    return install.Install();
}

bool RestartTerminal(const UpdateContext& context)
{
    // Checked before the path is built, because joining an absolute restartExe with operator/
    // would discard installFolder.
    if (!core::IsSafePathComponent(CString(context.restartExe)))
        return false;
    return StartProgramWithFramework(TerminalExecutable(context).string(), {});
}

std::string RunFinishAction(int mode, const UpdateContext& context, std::int64_t terminalWaitMs)
{
    switch (mode) {
    case kFinishApplyUpdate:
        return ApplyUpdate(context, terminalWaitMs);
    case kFinishRestartTerminal:
        // Empty text here does not tell whether the program started.
        RestartTerminal(context);
        return {};
    default:
        return {};
    }
}

} // namespace pxr9::updater
