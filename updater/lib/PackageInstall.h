#pragma once
// Installs an unpacked package over the installation all or nothing.
//
// Everything lives in the work folder <install>/.pxr9-update/ on the installation's own file
// system: staging/ holds the unpacked package, backup/ the installed files it replaces, and
// "journal" the list of files being installed with the install's state. Each file is placed by two
// renames (installed file into backup/, staged file into place), so at any moment every file is
// either the old or the new one. The journal is written atomically before the first rename
// ("installing") and after the last ("committed"). RecoverInterruptedInstall, run at each start of
// the updater, rolls an "installing" journal back from backup/ and finishes a "committed" one, so a
// kill at any point leaves the old or the new version, file for file.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace pxr9::updater {

class PackageInstall final
{
public:
    explicit PackageInstall(std::filesystem::path installFolder);

    [[nodiscard]] const std::filesystem::path& InstallFolder() const { return m_install; }
    [[nodiscard]] std::filesystem::path WorkFolder() const;
    // Where the package is unpacked before Install.
    [[nodiscard]] std::filesystem::path StagingFolder() const;

    // Called after each step of the install: every rename (an installed file into backup/, a
    // staged file into place) and the commit of the journal. Shows progress; tests stop the
    // process at each step.
    using Observer = std::function<void(std::size_t stepsDone, std::size_t stepsTotal)>;

    // Moves every staged file into the installation, logging to Update2.log in the installation.
    // Empty text on success; otherwise the error text, with the installation rolled back. The
    // terminal's cached chart data (KData) is deleted after a successful install.
    [[nodiscard]] std::string Install(const Observer& observer = {});

    enum class Recovery
    {
        NothingToDo,
        RolledBack,
        Completed,
    };
    // Finishes or rolls back an install a previous process left; removes a left-over work folder.
    Recovery RecoverInterruptedInstall();

    // Deletes the work folder (staging included).
    void DiscardWork() const;

private:
    struct Entry
    {
        std::filesystem::path relative;
        bool existed = false;
    };

    [[nodiscard]] std::filesystem::path BackupFolder() const;
    [[nodiscard]] std::filesystem::path JournalPath() const;
    bool WriteJournal(const char* state, const std::vector<Entry>& entries) const;
    bool PlaceFile(const Entry& entry, const std::function<void()>& afterRename) const;
    void RollBack(const std::vector<Entry>& entries) const;
    void Finish() const;

    std::filesystem::path m_install;
};

inline constexpr const char* kInstallErrorText = "Failed to copy file, destination: ";

} // namespace pxr9::updater
