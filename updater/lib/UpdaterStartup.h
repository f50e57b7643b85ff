#pragma once
// The updater's start-up (CUpdateApp::InitInstance): recovers an interrupted install, then runs one
// of three modes. Stage 1 (-first) copies the updater into a private temporary folder and starts
// the copy; stage 2 (no mode switch) checks its parameters, shows the wizard and finally starts
// the installed updater with -clean; clean mode deletes the temporary copy.

#include "updater/lib/UpdateContext.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pxr9::updater {

// What the start-up needs of the windows.
class IUpdaterShell
{
public:
    virtual ~IUpdaterShell() = default;
    // A message box with an OK button, in the language (0..2) and theme (0 dark, 1 light) of the
    // command line.
    virtual void ShowMessage(const std::string& text, int language, int theme) = 0;
    // Shows the wizard modally; returns when it has ended.
    virtual void RunWizard(UpdateContext& context) = 0;
};

// Starts a program with an argument list; the default calls the framework's "exec".
using ProgramStarter = bool (*)(const std::string& program, const std::vector<std::string>& arguments);
bool StartProgramWithFramework(const std::string& program, const std::vector<std::string>& arguments);

enum class StartupMode
{
    None,
    Clean,
    StageOne,
    StageTwo,
    Refused, // a parameter error or a failed copy was shown
};

// Runs the start-up with the arguments after the program name. moduleFolder is the running
// updater's folder (ending with '/').
StartupMode RunUpdaterStartup(const std::vector<std::string>& arguments, const std::string& moduleFolder,
                              IUpdaterShell& shell, ProgramStarter start = &StartProgramWithFramework);

} // namespace pxr9::updater
