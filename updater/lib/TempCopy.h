#pragma once
// The updater's private temporary copy: stage 1 copies the updater into a fresh folder of the
// user's temporary folder and starts it there; clean mode later deletes that folder, and only it.

#include "updater/lib/UpdateCommandLine.h"
#include "updater/lib/UpdateContext.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::updater {

// The name every copy folder starts with, below the temporary folder.
inline constexpr const char* kTempCopyPrefix = "zv_update_lm_";
// The updater's program file.
inline constexpr const char* kUpdaterProgram = "Update";
// The update notes page beside the updater; optional in the copy.
inline constexpr const char* kUpdateNotesPage = "updateInfo.html";

// The files the copy needs, relative to the updater's folder, in copy order.
[[nodiscard]] const std::vector<std::string>& UpdaterCopyFiles();

// Creates a fresh folder (mode 0700) below the temporary folder; empty on failure.
[[nodiscard]] std::filesystem::path CreateTempCopyFolder();

struct CopyFailure
{
    int error = 0;
    std::string file;
};
// Copies UpdaterCopyFiles from `from` to `to` (creating config/); the first failure, if any.
[[nodiscard]] std::optional<CopyFailure> CopyUpdaterFiles(const std::filesystem::path& from,
                                                          const std::filesystem::path& to);

// The argument list the copy is started with (stage 2).
[[nodiscard]] std::vector<std::string> StageTwoArguments(const CMyCommandLineInfo& info, const UpdateContext& context);

// True when `folder` is a copy folder of this user: a real folder (no link) directly below the
// temporary folder whose name starts with kTempCopyPrefix.
[[nodiscard]] bool IsOwnTempCopyFolder(const std::filesystem::path& folder);

} // namespace pxr9::updater
