/*
 * Carries one update through three runs of the same program and fills the UpdateContext that a run
 * works on. RunUpdaterStartup loads the script library first, because deleting a folder and, by
 * default, starting a program go through script functions, and then picks one Run function.
 * Control passes from process to process: stage one starts the copy, the copy's stage two starts
 * the installed program with -clean and its own folder, and that run deletes the folder. A refusal
 * shows one message and returns before anything is started.
 */
#include "updater/lib/UpdaterStartup.h"

#include "updater/lib/PackageInstall.h"
#include "updater/lib/ScriptFunctions.h"
#include "updater/lib/TempCopy.h"
#include "updater/lib/UpdateCommandLine.h"
#include "updater/lib/UpdateInfoPage.h"
#include "updater/lib/UpdateTexts.h"

#include "foundation/HttpTrustSetting.h"
#include "outside/zvbase/ZvBase.h"
#include "platform/core/CString.h"
#include "platform/core/Paths.h"

#include <cstdio>

namespace pxr9::updater {

namespace fs = std::filesystem;

namespace {

std::string WithTrailingSlash(std::string folder)
{
    // An empty folder stays empty instead of turning into "/", the root; RunStageTwo needs this to
    // notice a missing install folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

StartupMode RunClean(const CMyCommandLineInfo& info)
{
    // Stage two passes its module folder with a slash at the end, so one is taken off: "/tmp/x/"
    // is checked and deleted as "/tmp/x".
    std::string folder = StripQuotes(info.m_strFileName);
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    std::fprintf(stderr, "%s is to clean\n", folder.c_str());
    // Only the updater's own temporary copy may be deleted, whatever the command line says.
    if (IsOwnTempCopyFolder(folder))
        zv::CallScriptFunction("del_path", {folder});
    return StartupMode::Clean;
}

StartupMode RunStageOne(const CMyCommandLineInfo& info, UpdateContext& context, IUpdaterShell& shell,
                        ProgramStarter start)
{
    const fs::path copy = CreateTempCopyFolder();
    if (copy.empty()) {
        shell.ShowMessage("(0)Failed to copy " + std::string(kUpdaterProgram), context.language, context.theme);
        return StartupMode::Refused;
    }
    context.tempCopyFolder = WithTrailingSlash(copy.string());
    // The first file that fails ends the stage. The partial copy is deleted, so stage two never
    // starts from an incomplete folder.
    if (const auto failure = CopyUpdaterFiles(context.moduleFolder, copy)) {
        shell.ShowMessage("(" + std::to_string(failure->error) + ")Failed to copy " + failure->file, context.language,
                          context.theme);
        zv::CallScriptFunction("del_path", {copy.string()});
        return StartupMode::Refused;
    }
    start((copy / kUpdaterProgram).string(), StageTwoArguments(info, context));
    return StartupMode::StageOne;
}

StartupMode RunStageTwo(const CMyCommandLineInfo& info, UpdateContext& context, IUpdaterShell& shell,
                        ProgramStarter start)
{
    context.companyTag = info.m_strCmy;
    context.packageUrl = info.m_strUrl;
    context.comment = info.m_strComment;
    context.version = info.m_strVersion;
    // Quotes go before the slash is added; in the other order the closing quote would no longer be
    // the last character.
    context.installFolder = WithTrailingSlash(StripQuotes(info.m_strDes));
    std::error_code error;
    // These checks come before the trust setting, the recovery and the wizard, so a refused
    // command line leaves the installation as it was. The error_code overload makes an unreadable
    // folder count as no folder instead of throwing.
    if (!IsAcceptedPackageUrl(context.packageUrl) || !IsAcceptedVersion(context.version) ||
        context.installFolder.empty() || !fs::is_directory(context.installFolder, error) ||
        !core::IsSafePathComponent(CString(context.restartExe))) {
        shell.ShowMessage(kParameterErrorText, context.language, context.theme);
        return StartupMode::Refused;
    }
    // The package comes from the broker the installed terminal talks to: trust its authority.
    foundation::ApplyConfiguredHttpTrustOf(CString(context.installFolder));
    // This process runs from the temporary copy, so recovery is aimed at the install folder, not
    // at the module folder as in the other modes. It must come before the wizard can begin a new
    // install.
    PackageInstall(context.installFolder).RecoverInterruptedInstall();
    WriteUpdateInfoHtml(context.moduleFolder, context.version, context.comment);
    context.packageUrls.push_back(context.packageUrl);
    std::fprintf(stderr, "%s\n", info.m_strFileName.c_str());
    shell.RunWizard(context);
    // RunWizard is modal, so cleaning starts only after the wizard has ended, whatever its
    // outcome. The installed program does it because this one runs from the folder to be deleted.
    start(context.installFolder + kUpdaterProgram, {"-clean", context.moduleFolder});
    return StartupMode::StageTwo;
}

} // namespace

bool StartProgramWithFramework(const std::string& program, const std::vector<std::string>& arguments)
{
    // "exec" takes one flat list with the program first, for example {"/opt/a/Update", "-clean",
    // "/tmp/x/"}.
    std::vector<std::string> call{program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    return zv::CallScriptFunction("exec", call);
}

StartupMode RunUpdaterStartup(const std::vector<std::string>& arguments, const std::string& moduleFolder,
                              IUpdaterShell& shell, ProgramStarter start)
{
    // The command line is read first so that even the first message comes in its language and theme
    // (the message text itself is always the simplified Chinese one).
    const CMyCommandLineInfo info = ParseCommandLine(arguments);
    if (!zv::LoadScriptLibrary("zvslib.zvl")) {
        shell.ShowMessage(LoadLangString(kTextScriptLibraryMissing, 0), info.m_nLang, info.m_nTheme);
        return StartupMode::Refused;
    }
    // This follows the library check, so a missing library is reported even for a start without
    // arguments.
    if (arguments.empty())
        return StartupMode::None;
    UpdateContext context;
    // Declared after the context it refers to, so it is destroyed first, and kept to the end of
    // the function so that scripts can reach the context while the wizard runs.
    UpdaterScriptFunctions scriptFunctions(context);
    context.language = info.m_nLang;
    context.theme = info.m_nTheme;
    context.moduleFolder = WithTrailingSlash(moduleFolder);
    context.restartExe = info.m_strRestartExe.empty() ? kDefaultRestartExe : StripQuotes(info.m_strRestartExe);
    // Tested before -first, so clean mode wins when both switches are given.
    if (info.m_bClean) {
        // The installed updater runs in this mode: finish or undo an install a kill interrupted.
        PackageInstall(context.moduleFolder).RecoverInterruptedInstall();
        return RunClean(info);
    }
    if (info.m_bFirst) {
        // Recovery precedes the copying, so that stage two is not made from a half-replaced set of
        // files.
        PackageInstall(context.moduleFolder).RecoverInterruptedInstall();
        return RunStageOne(info, context, shell, start);
    }
    return RunStageTwo(info, context, shell, start);
}

} // namespace pxr9::updater
