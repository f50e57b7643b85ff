/*
 * Makes, fills and later recognises the private folder that the updater runs from.
 * CreateTempCopyFolder has to come first, since CopyUpdaterFiles creates only config/ below its
 * target. StageTwoArguments then writes the settings back into the switch form that
 * ParseCommandLine reads, so the two must change together. IsOwnTempCopyFolder accepts a folder by
 * the prefix that the creation step gave it, along with its type, owner and place.
 */
#include "updater/lib/TempCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>

namespace pxr9::updater {

namespace fs = std::filesystem;

const std::vector<std::string>& UpdaterCopyFiles()
{
    static const std::vector<std::string> files = {kUpdaterProgram, "config/qksvr.ini", "config/keys.ini",
                                                   kUpdateNotesPage};
    return files;
}

fs::path CreateTempCopyFolder()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        return {};
    std::string pattern = (temporary / (std::string(kTempCopyPrefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data())) // mode 0700, a fresh name every time
        return {};
    return pattern;
}

std::optional<CopyFailure> CopyUpdaterFiles(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    // The error is not read here: if config/ cannot be made, copying config/qksvr.ini fails and is
    // reported instead.
    fs::create_directory(to / "config", error);
    for (const std::string& file : UpdaterCopyFiles()) {
        // The notes page is the terminal's (written at its version check); the copy writes its own
        // when it starts, so an updater started by hand goes on without one.
        if (file == kUpdateNotesPage && !fs::exists(from / file, error))
            continue;
        fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing, error);
        if (error)
            return CopyFailure{error.value(), file};
    }
    return std::nullopt;
}

std::vector<std::string> StageTwoArguments(const CMyCommandLineInfo& info, const UpdateContext& context)
{
    std::vector<std::string> arguments;
    // The file name goes without a switch, so the parser takes it as the first plain argument.
    if (!info.m_strFileName.empty())
        arguments.push_back(info.m_strFileName);
    arguments.push_back("-lang:" + std::to_string(context.language));
    arguments.push_back("-cmy:" + info.m_strCmy);
    arguments.push_back("-version:" + info.m_strVersion);
    arguments.push_back("-url:" + info.m_strUrl);
    arguments.push_back("-comment:" + info.m_strComment);
    arguments.push_back("-restart_exe:" + context.restartExe);
    arguments.push_back("-des:" + context.moduleFolder);
    arguments.push_back("-theme:" + std::to_string(context.theme));
    return arguments;
}

bool IsOwnTempCopyFolder(const fs::path& folder)
{
    std::error_code error;
    const fs::path temporary = fs::weakly_canonical(fs::temp_directory_path(error), error);
    if (error || folder.empty())
        return false;
    fs::path candidate = folder;
    // With a trailing slash the last name is empty and lstat would follow a link, so
    // "/tmp/zv_update_lm_a1/" becomes "/tmp/zv_update_lm_a1".
    if (!candidate.has_filename())
        candidate = candidate.parent_path();
    const std::string name = candidate.filename().string();
    if (name.rfind(kTempCopyPrefix, 0) != 0 || name.size() == std::string(kTempCopyPrefix).size())
        return false;
    struct stat status
    {};
    // lstat describes a link itself, so a link to a folder fails the directory test.
    if (::lstat(candidate.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    // Both sides are resolved, so a temporary folder reached through a link still compares equal.
    const fs::path parent = fs::weakly_canonical(candidate.parent_path(), error);
    return !error && parent == temporary;
}

} // namespace pxr9::updater
