#pragma once
// Writes update packages (ZIP archives) and signs them with Ed25519, for the package tool and the
// tests. The signing key never ships with the updater: the updater holds only the public key.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::updater::packaging {

// The demo's signing key, made by the build beside the programs ("pxr9-package demokey"): the
// folder and its private key file. The local broker signs its demo update with it; the program
// folder's keys.ini trusts its public half. It ships nowhere.
inline constexpr const char* kDemoKeyFolder = "updater-demo";
inline constexpr const char* kDemoSigningKeyFile = "demo-signing.pem";

struct PackageEntry
{
    std::string name;  // stored as given (tests store hostile names on purpose)
    std::string bytes; // empty for a folder entry (a name ending with '/')
    unsigned mode = 0644;
    bool deflate = true;
};

// Writes the entries into a new ZIP file; false when it cannot be written.
bool WritePackage(const std::filesystem::path& zip, const std::vector<PackageEntry>& entries);
// The entries for every file below folder (names relative, '/' separated), with their modes.
[[nodiscard]] std::vector<PackageEntry> EntriesOfFolder(const std::filesystem::path& folder);

struct SigningKeyPair
{
    std::string privatePem;      // PKCS#8 PEM
    std::string publicKeyBase64; // the "update-public-key" setting's form
};
[[nodiscard]] std::optional<SigningKeyPair> GenerateSigningKey();
// The 64-byte signature of the bytes; empty when the key is unusable.
[[nodiscard]] std::string SignBytes(const std::string& bytes, const std::string& privatePem);

[[nodiscard]] std::string ReadFileBytes(const std::filesystem::path& path);
bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace pxr9::updater::packaging
