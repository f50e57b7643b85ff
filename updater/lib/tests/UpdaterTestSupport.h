#pragma once
// Shared pieces of the updater's tests: installation folders with known files, hashes of a whole
// tree, packages made on the spot and signed with a test key, and a sink that records what the
// update task reports.

#include "updater/lib/UpdateTaskSink.h"
#include "updater/packaging/PackageBuilder.h"

#include "testsupport/TemporaryFolder.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pxr9::updater::testing {

// relative path -> SHA-256 of the file, for every regular file below root except the update log
// and the updater's work folder.
[[nodiscard]] std::map<std::string, std::string> HashTree(const std::filesystem::path& root);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
[[nodiscard]] std::string ReadFile(const std::filesystem::path& path);

// The installed version every install test starts from.
void WriteOldVersion(const std::filesystem::path& install);
// The files of the new version the test packages carry (relative name -> bytes).
[[nodiscard]] std::vector<packaging::PackageEntry> NewVersionEntries();
// The old version with the new entries written over it: what a finished install must leave.
[[nodiscard]] std::map<std::string, std::string> ExpectedNewHashes();
[[nodiscard]] std::map<std::string, std::string> ExpectedOldHashes();

// A key pair made once per test program.
[[nodiscard]] const packaging::SigningKeyPair& TestKey();

// The build's test set: package.zip, zipslip.zip, their signatures and the public key.
[[nodiscard]] std::filesystem::path TestSetFolder();
[[nodiscard]] std::string TestSetPublicKey();

class RecordingSink final : public IUpdateTaskSink
{
public:
    struct Status
    {
        bool failure;
        std::string text;
    };
    void OnStatus(bool failure, const std::string& text) override;
    void OnProgress(std::int64_t total, std::int64_t done) override;
    void OnPhase(UpdatePhase phase) override;
    void OnDone() override;
    void OnFailed() override;

    std::vector<Status> statuses;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::vector<UpdatePhase> phases;
    int done = 0;
    int failed = 0;

private:
    std::mutex m_lock;
};

} // namespace pxr9::updater::testing
