/*
 * Creates, deletes and copies folder trees for the updater, reporting failures only from the copy,
 * which also logs its progress.
 */
#include "updater/lib/FolderTree.h"

#include "updater/lib/UpdateLog.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace pxr9::updater {

namespace fs = std::filesystem;

void CreateFolderPath(const fs::path& path)
{
    std::error_code ignored;
    fs::create_directories(path, ignored);
}

void DeleteFolderTree(const fs::path& path)
{
    // An empty path is ignored; a path that does not exist is no error to remove_all either.
    if (path.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool CopyFolderTree(const fs::path& logFolder, const fs::path& source, const fs::path& destination)
{
    WriteUpdateLog(logFolder, "copy folder, src folder path \"" + source.string() + "\", dest folder path \"" +
                                  destination.string() + "\"");
    std::error_code error;
    // Creates one level only, so the parent must exist; a destination that is already a folder is
    // kept and merged into.
    fs::create_directory(destination, error);

    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error))
        entries.push_back(entry);
    // Sorting makes the copy order and the log independent of the order in which the file system
    // lists entries.
    std::sort(entries.begin(), entries.end());
    std::vector<fs::path> subfolders;
    for (const fs::directory_entry& entry : entries) {
        // A link to a folder is not entered, which keeps the recursion inside source.
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            subfolders.push_back(entry.path().filename());
            continue;
        }
        const fs::path target = destination / entry.path().filename();
        WriteUpdateLog(logFolder, "copy file, src file path \"" + entry.path().string() + "\", dest file path \"" +
                                      target.string() + "\"");
        // A read-only file of the installation is replaced like any other.
        if (fs::exists(target, error))
            ::chmod(target.c_str(), 0644);
        if (!fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error)) {
            WriteUpdateLog(logFolder, "CopyFile error " + std::to_string(error.value()));
            return false;
        }
    }
    // Subfolders wait until this level's files are copied. Destination exists by then, so each
    // recursive call needs to create just its own level.
    for (const fs::path& name : subfolders) {
        if (!CopyFolderTree(logFolder, source / name, destination / name))
            return false;
    }
    return true;
}

} // namespace pxr9::updater
