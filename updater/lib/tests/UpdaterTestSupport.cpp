/*
 * Supplies the file trees, hashes, keys and recording sink that the updater tests share. OldFiles
 * is the one source for both the old installation on disk and its expected hashes, and
 * NewVersionEntries feeds the expected hashes of the new one. HashTree turns a real folder into
 * the same kind of map, from relative path to SHA-256 in hex, so a test can compare a whole
 * installation at once.
 */
#include "UpdaterTestSupport.h"

#include "platform/core/Paths.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>

namespace pxr9::updater::testing {

namespace fs = std::filesystem;

namespace {

std::string Sha256Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The upper four bits give the first digit and the lower four the second: 0x3a becomes "3"
        // and then "a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::map<std::string, std::string> OldFiles()
{
    return {
        {"PXR9", "#!/bin/sh\nexit 0\n"},
        {"Update", "old updater"},
        {"config/qksvr.ini", "[Version]\r\nMajor=1\r\nMinor=2\r\nThirdVer=3\r\n"},
        {"config/user-kept.ini", "kept by the user"},
        {"img/logo.png", "old logo"},
        {"KData/Real/XAUUSD.dat", "cached bars"},
    };
}

} // namespace

std::map<std::string, std::string> HashTree(const fs::path& root)
{
    std::map<std::string, std::string> hashes;
    // Written with an explicit iterator because skipping a folder is a call on the iterator, not
    // on the entry.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        const fs::path relative = it->path().lexically_relative(root);
        // Matches only directly under the root; a folder of that name further down is still
        // hashed.
        if (relative == ".pxr9-update") {
            it.disable_recursion_pending();
            continue;
        }
        // Folders are not recorded, so an empty one left behind does not show in a comparison.
        if (it->is_regular_file() && relative != "Update2.log")
            hashes[relative.generic_string()] = Sha256Hex(ReadFile(it->path()));
    }
    return hashes;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened gives an empty string, which lets tests poll for a file that does
// not exist yet.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Overwrites the old files but removes nothing else, so a test that wants a clean old version
// deletes the folder first.
void WriteOldVersion(const fs::path& install)
{
    for (const auto& [name, bytes] : OldFiles())
        WriteFile(install / name, bytes);
}

std::vector<packaging::PackageEntry> NewVersionEntries()
{
    std::vector<packaging::PackageEntry> entries = {
        {"PXR9", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n", 0755, true},
        {"Update", "new updater", 0755, true},
        {"config/qksvr.ini", "[Version]\r\nMajor=9\r\nMinor=9\r\nThirdVer=9\r\n", 0644, true},
        {"img/logo.png", std::string(250000, 'n'), 0644, false},
        {"img/new/icon.png", "a new icon", 0644, true},
    };
    // Gives each file its own size and letter: file0.bin is 1000 times "a", file5.bin 1005 times
    // "f".
    for (int i = 0; i < 6; ++i)
        entries.push_back({"data/file" + std::to_string(i) + ".bin", std::string(1000 + i, char('a' + i)), 0644, true});
    return entries;
}

std::map<std::string, std::string> ExpectedOldHashes()
{
    std::map<std::string, std::string> hashes;
    for (const auto& [name, bytes] : OldFiles())
        hashes[name] = Sha256Hex(bytes);
    return hashes;
}

std::map<std::string, std::string> ExpectedNewHashes()
{
    // Starts from the old hashes because files the package does not name stay as they are. Of the
    // 6 old files 5 remain, 4 of them with new content, and 7 are added, which makes 12.
    std::map<std::string, std::string> hashes = ExpectedOldHashes();
    hashes.erase("KData/Real/XAUUSD.dat"); // the cached chart data goes with every install
    for (const packaging::PackageEntry& entry : NewVersionEntries())
        hashes[entry.name] = Sha256Hex(entry.bytes);
    return hashes;
}

const packaging::SigningKeyPair& TestKey()
{
    // Generated on the first call and kept, so everything signed and checked within one process
    // uses the same pair.
    static const packaging::SigningKeyPair key = *packaging::GenerateSigningKey();
    return key;
}

fs::path TestSetFolder()
{
    return fs::path(GetAppDir().ToUtf8()) / "updater-testset";
}

std::string TestSetPublicKey()
{
    std::string key = ReadFile(TestSetFolder() / "test-public.txt");
    // Strips line ends from the end of the text only, so a key stored with a final "\r\n" compares
    // and parses as the bare key.
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
        key.pop_back();
    return key;
}

void RecordingSink::OnStatus(bool failure, const std::string& text)
{
    // The lock covers reports from different threads; the tests read the lists without it, after
    // the task has returned.
    std::lock_guard guard(m_lock);
    statuses.push_back({failure, text});
}

void RecordingSink::OnProgress(std::int64_t total, std::int64_t doneBytes)
{
    std::lock_guard guard(m_lock);
    progress.emplace_back(total, doneBytes);
}

void RecordingSink::OnPhase(UpdatePhase phase)
{
    std::lock_guard guard(m_lock);
    phases.push_back(phase);
}

void RecordingSink::OnDone()
{
    std::lock_guard guard(m_lock);
    // A counter and not a flag, so a second report of the same end would be noticed.
    ++done;
}

void RecordingSink::OnFailed()
{
    std::lock_guard guard(m_lock);
    ++failed;
}

} // namespace pxr9::updater::testing
