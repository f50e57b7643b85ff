// PXR9: the trading terminal.

#include "app/HarbellaApp.h"
#include "app/StopSignalWatcher.h"

#include "platform/gui/Application.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Before any thread exists, so every thread inherits the mask and the UI thread reads them.
    pxr9::app::BlockStopSignals();
    pxr9::gui::Application application(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    pxr9::app::CHarbellaApp app(std::move(arguments));
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 0;
    }
    application.Run();
    return app.ExitInstance();
}
