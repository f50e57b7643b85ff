/*
 * Replaces installed files by renaming and keeps a journal, so an install cut short can later be
 * undone or completed. Install expects the new files in the staging folder; it journals them as
 * installing, moves old files to the backup and new ones into place, then journals the commit and
 * cleans up. RollBack restores from the backup. RecoverInterruptedInstall reads the journal and
 * chooses between Finish and RollBack. Staging, backup and journal share one work folder.
 */
#include "updater/lib/PackageInstall.h"

#include "updater/lib/EntryName.h"
#include "updater/lib/FolderTree.h"
#include "updater/lib/UpdateLog.h"

#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace pxr9::updater {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalHeader = "PXR9 update journal 1";
constexpr const char* kStateInstalling = "installing";
constexpr const char* kStateCommitted = "committed";

// Flushes the file system of the folder, so the renames before a journal change reach the disk
// before it does (a power cut then still finds a journal that matches the files).
void SyncFileSystem(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::syncfs(descriptor);
    ::close(descriptor);
}

// A package entry made without Unix permission bits arrives at the default mode; the file it
// replaces keeps what made it runnable (the terminal, the updater, their scripts).
void KeepExecuteBits(const fs::path& replaced, const fs::path& replacement)
{
    std::error_code error;
    const fs::perms old = fs::status(replaced, error).permissions();
    if (error)
        return;
    // Bits are only added: a staged 0644 file replacing a 0755 one becomes 0755, while a
    // non-executable predecessor changes nothing.
    const fs::perms execute = old & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    if (execute != fs::perms::none)
        fs::permissions(replacement, execute, fs::perm_options::add, error);
}

bool RenameReplacing(const fs::path& from, const fs::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

PackageInstall::PackageInstall(fs::path installFolder) : m_install(std::move(installFolder)) {}

fs::path PackageInstall::WorkFolder() const
{
    // Kept below the install folder so that the moves normally stay within one file system;
    // std::rename does not copy across file systems.
    return m_install / ".pxr9-update";
}

fs::path PackageInstall::StagingFolder() const
{
    return WorkFolder() / "staging";
}

fs::path PackageInstall::BackupFolder() const
{
    return WorkFolder() / "backup";
}

fs::path PackageInstall::JournalPath() const
{
    return WorkFolder() / "journal";
}

bool PackageInstall::WriteJournal(const char* state, const std::vector<Entry>& entries) const
{
    // After the header and state comes one line per file: "1 bin/app" for a file that is replaced,
    // "0 bin/new" for one that is added. RecoverInterruptedInstall parses exactly this form.
    std::string text = std::string(kJournalHeader) + "\n" + state + "\n";
    for (const Entry& entry : entries)
        text += std::string(entry.existed ? "1 " : "0 ") + entry.relative.generic_string() + "\n";
    return core::WriteFileAtomically(CString(JournalPath().string()), text);
}

bool PackageInstall::PlaceFile(const Entry& entry, const std::function<void()>& afterRename) const
{
    const fs::path installed = m_install / entry.relative;
    std::error_code error;
    if (entry.existed) {
        // Must run before the renames, while the old file is still at its installed path.
        KeepExecuteBits(installed, StagingFolder() / entry.relative);
        const fs::path backup = BackupFolder() / entry.relative;
        fs::create_directories(backup.parent_path(), error);
        // From here until the second rename the backup holds the only copy of the old file. If
        // that second rename fails, RollBack finds the backup and returns it.
        if (!RenameReplacing(installed, backup))
            return false;
        afterRename();
    }
    fs::create_directories(installed.parent_path(), error);
    if (!RenameReplacing(StagingFolder() / entry.relative, installed))
        return false;
    afterRename();
    return true;
}

std::string PackageInstall::Install(const Observer& observer)
{
    const fs::path staging = StagingFolder();
    WriteUpdateLog(m_install, "copy folder, src folder path \"" + staging.string() + "\", dest folder path \"" +
                                  m_install.string() + "\"");
    std::vector<Entry> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(staging, error); !error && it != fs::end(it); it.increment(error)) {
        // Only regular files are installed. Links are skipped, and folders appear just as parents
        // of files, so an empty staged folder is not created.
        if (it->is_symlink(error) || !it->is_regular_file(error))
            continue;
        Entry entry{it->path().lexically_relative(staging), false};
        const fs::path installed = m_install / entry.relative;
        // symlink_status looks at the name itself, so even a dangling link counts as existing and
        // is backed up.
        entry.existed = fs::exists(fs::symlink_status(installed, error));
        entries.push_back(std::move(entry));
    }
    const std::string failure = kInstallErrorText + m_install.string();
    if (error)
        return failure;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.relative < b.relative; });

    SyncFileSystem(m_install);
    // The full list is on record before the first rename, so recovery knows every file that may
    // have moved. A failure here needs no rollback, since nothing has been moved yet.
    if (!WriteJournal(kStateInstalling, entries))
        return failure;
    std::size_t steps = 1; // the commit
    // A replaced file takes two renames and a new one takes one: with one of each, steps is 1 + 2
    // + 1 = 4, and the observer sees 4 of 4 only after the commit.
    for (const Entry& entry : entries)
        steps += entry.existed ? 2 : 1;
    std::size_t done = 0;
    const auto stepDone = [&] {
        if (observer)
            observer(++done, steps);
    };
    for (const Entry& entry : entries) {
        WriteUpdateLog(m_install, "copy file, src file path \"" + (staging / entry.relative).string() +
                                      "\", dest file path \"" + (m_install / entry.relative).string() + "\"");
        // A linked folder in the installation can lead a harmless-looking relative path elsewhere,
        // so the resolved target is tested right before each placement.
        if (!IsInsideFolder(m_install, m_install / entry.relative) || !PlaceFile(entry, stepDone)) {
            WriteUpdateLog(m_install, "CopyFile error " + std::to_string(errno));
            // The whole list is passed, including files not reached yet; RollBack works out from
            // the disk how far each one got.
            RollBack(entries);
            return failure;
        }
    }
    SyncFileSystem(m_install);
    // This write is the turning point: an interruption before it is rolled back by recovery, one
    // after it is finished.
    if (!WriteJournal(kStateCommitted, entries)) {
        RollBack(entries);
        return failure;
    }
    stepDone();
    Finish();
    return {};
}

void PackageInstall::RollBack(const std::vector<Entry>& entries) const
{
    std::error_code error;
    for (const Entry& entry : entries) {
        const fs::path installed = m_install / entry.relative;
        const fs::path backup = BackupFolder() / entry.relative;
        // A backup proves that the old file was moved away, so it goes back over whatever is
        // installed now. With no backup, a new file missing from staging must have been placed and
        // is removed; anything else was not touched. Running this again after an interruption
        // gives the same result.
        if (fs::exists(fs::symlink_status(backup, error))) {
            RenameReplacing(backup, installed);
        } else if (!entry.existed && !fs::exists(fs::symlink_status(StagingFolder() / entry.relative, error))) {
            fs::remove(installed, error); // a new file that was already placed
        }
    }
    // The restored names are flushed before the journal and backups are deleted, since recovery
    // could not repeat the work without them.
    SyncFileSystem(m_install);
    DiscardWork();
}

void PackageInstall::Finish() const
{
    // Done while the journal still says committed: if cleaning up is interrupted, recovery calls
    // Finish again, and folders already gone are no error.
    DeleteFolderTree(m_install / "KData");
    std::error_code error;
    fs::remove_all(BackupFolder(), error);
    fs::remove_all(StagingFolder(), error);
    fs::remove(JournalPath(), error);
    fs::remove_all(WorkFolder(), error);
}

void PackageInstall::DiscardWork() const
{
    std::error_code error;
    fs::remove_all(WorkFolder(), error);
}

PackageInstall::Recovery PackageInstall::RecoverInterruptedInstall()
{
    std::error_code error;
    // The journal's presence decides, because Install writes it before moving any file.
    if (!fs::exists(JournalPath(), error)) {
        if (fs::exists(WorkFolder(), error))
            DiscardWork(); // an unpacking or a finished install was cut short: nothing was placed
        return Recovery::NothingToDo;
    }
    std::ifstream journal(JournalPath());
    std::string header;
    std::string state;
    std::getline(journal, header);
    std::getline(journal, state);
    std::vector<Entry> entries;
    std::string line;
    bool valid = header == kJournalHeader;
    while (valid && std::getline(journal, line)) {
        // The shortest valid line has three characters, such as "1 a": flag, blank and a name.
        if (line.size() < 3 || (line[0] != '0' && line[0] != '1') || line[1] != ' ') {
            valid = false;
            break;
        }
        // Journal names pass the same check as package names, because RollBack renames and deletes
        // files by them.
        const std::optional<EntryPath> path = CheckEntryName(line.substr(2));
        if (!path) {
            valid = false;
            break;
        }
        entries.push_back(Entry{path->relative, line[0] == '1'});
    }
    // Only a readable journal marked committed is completed; every other state falls through to
    // RollBack.
    if (valid && state == kStateCommitted) {
        Finish();
        return Recovery::Completed;
    }
    if (!valid) {
        // A journal we cannot read (it is written atomically, so only outside damage does this):
        // every backed-up file goes back; files the package added stay.
        entries.clear();
        // These entries are marked as existing, so RollBack can restore them but never takes its
        // deleting branch. Without a backup folder the list stays empty and only the work folder
        // is removed.
        for (auto it = fs::recursive_directory_iterator(BackupFolder(), error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_regular_file(error))
                entries.push_back(Entry{it->path().lexically_relative(BackupFolder()), true});
        }
    }
    RollBack(entries);
    return Recovery::RolledBack;
}

} // namespace pxr9::updater
