#pragma once
// Checks an update package against its detached Ed25519 signature (64 raw bytes over the whole
// package file) with the broker's public key, through OpenSSL. The key is the setting
// "update-public-key" of config/keys.ini: the Base64 of its DER SubjectPublicKeyInfo on one line.

#include <filesystem>
#include <string>
#include <string_view>

namespace pxr9::updater {

inline constexpr const wchar_t* kPublicKeySetting = L"update-public-key";

enum class SignatureCheck
{
    Valid,
    NoKey,      // the setting is missing or is no Ed25519 public key
    Malformed,  // the signature is not 64 bytes
    Unreadable, // the package cannot be read
    Mismatch,   // the signature does not match the package and key
};

[[nodiscard]] SignatureCheck VerifyPackageSignature(const std::filesystem::path& package, std::string_view signature,
                                                    std::string_view publicKeyBase64);

// The key of the setting (KeySettings), as Base64 text.
[[nodiscard]] std::string ConfiguredPublicKey();

[[nodiscard]] const char* SignatureCheckText(SignatureCheck check);

} // namespace pxr9::updater
