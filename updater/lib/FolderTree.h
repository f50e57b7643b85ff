#pragma once
// Folder operations of the installation: create a path, delete a tree, copy a tree with a log.

#include <filesystem>

namespace pxr9::updater {

// Creates every missing level of the path; failures are ignored.
void CreateFolderPath(const std::filesystem::path& path);
// Deletes the path with everything in it, following no symbolic link; errors are ignored.
void DeleteFolderTree(const std::filesystem::path& path);
// Copies the files of source into destination (created, one level), logging each folder and file to
// logFolder/Update2.log, then each subfolder in turn. Stops at the first failed copy (logged as
// "CopyFile error %d") and answers false.
bool CopyFolderTree(const std::filesystem::path& logFolder, const std::filesystem::path& source,
                    const std::filesystem::path& destination);

} // namespace pxr9::updater
