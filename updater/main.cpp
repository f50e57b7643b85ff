// Update: installs a new version of the terminal (see updater/lib/UpdaterStartup.h for its three
// modes). The windows exist only while the wizard runs; the start-up ends the process.

#include "updater/lib/UpdaterStartup.h"
#include "updater/wizard/UpdaterShell.h"

#include "platform/core/Paths.h"
#include "platform/gui/Application.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    pxr9::gui::Application application(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    pxr9::updater::UpdaterShell shell;
    pxr9::updater::RunUpdaterStartup(arguments, GetAppDir().ToUtf8(), shell);
    return 0;
}
