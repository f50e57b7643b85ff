// pxr9-package: makes and signs update packages.
//
//   pxr9-package keygen <private.pem> <public.txt>   a new Ed25519 key pair
//   pxr9-package pack <folder> <package.zip>         a package of every file below folder
//   pxr9-package sign <private.pem> <package.zip>    writes <package.zip>.sig
//   pxr9-package testset <folder>                    the test key pair and the test packages the
//                                                    simulator serves (built with the project)
//   pxr9-package demokey <folder> <keys.ini>         the demo's signing key pair in folder (made
//                                                    once, kept afterwards), its public half set
//                                                    as keys.ini's "update-public-key"

#include "updater/packaging/PackageBuilder.h"

#include "platform/core/CString.h"
#include "platform/core/Profile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pxr9::updater::packaging;

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "pxr9-package: %s\n", message.c_str());
    return 1;
}

// Writes a new key pair, the private half readable by its owner only.
bool WriteKeyPair(const fs::path& privatePem, const fs::path& publicText)
{
    const auto key = GenerateSigningKey();
    if (!key || !WriteFileBytes(privatePem, key->privatePem) ||
        !WriteFileBytes(publicText, key->publicKeyBase64 + "\n"))
        return false;
    fs::permissions(privatePem, fs::perms::owner_read | fs::perms::owner_write);
    return true;
}

bool WriteSigned(const fs::path& zip, const std::vector<PackageEntry>& entries, const std::string& privatePem)
{
    if (!WritePackage(zip, entries))
        return false;
    const std::string signature = SignBytes(ReadFileBytes(zip), privatePem);
    return !signature.empty() && WriteFileBytes(zip.string() + ".sig", signature);
}

// Bytes that do not compress, so the package is large enough to arrive in many pieces.
std::string NoiseBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 0x9E3779B9u;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The version the test packages install: a terminal stand-in that records that it started, a
// version file, a nested text file and a data file that does not compress.
std::vector<PackageEntry> TestVersionEntries()
{
    return {
        {"PXR9", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n", 0755, true},
        {"config/qksvr.ini", "[Version]\r\nMajor=9\r\nMinor=9\r\nThirdVer=9\r\n", 0644, true},
        {"img/readme.txt", std::string(300000, 'x'), 0644, true},
        {"data/noise.bin", NoiseBytes(256 * 1024), 0644, false},
    };
}

// The resource package of the test set: files the main package does not carry, one of them large
// enough to arrive in many pieces.
std::vector<PackageEntry> TestResourceEntries()
{
    return {
        {"img/skin/resource.txt", "resource package\n", 0644, true},
        {"data/resource.bin", NoiseBytes(128 * 1024), 0644, false},
    };
}

int MakeTestSet(const fs::path& folder)
{
    fs::create_directories(folder);
    const auto key = GenerateSigningKey();
    if (!key)
        return Fail("cannot generate a key");
    if (!WriteFileBytes(folder / "test-signing.pem", key->privatePem) ||
        !WriteFileBytes(folder / "test-public.txt", key->publicKeyBase64 + "\n"))
        return Fail("cannot write the key pair");
    if (!WriteSigned(folder / "package.zip", TestVersionEntries(), key->privatePem))
        return Fail("cannot write the package");
    std::vector<PackageEntry> slip = TestVersionEntries();
    slip.push_back({"../escaped.txt", "outside", 0644, true});
    if (!WriteSigned(folder / "zipslip.zip", slip, key->privatePem))
        return Fail("cannot write the zip-slip package");
    if (!WriteSigned(folder / "resource.zip", TestResourceEntries(), key->privatePem))
        return Fail("cannot write the resource package");
    return 0;
}

// The demo's key pair is made once and kept, so packages the broker signed stay valid across
// builds; the program folder's keys.ini (copied afresh from the resources by every build) is pointed
// at its public half each time.
int TrustDemoKey(const fs::path& folder, const fs::path& keysIni)
{
    const fs::path privatePem = folder / kDemoSigningKeyFile;
    const fs::path publicText = folder / "demo-public.txt";
    fs::create_directories(folder);
    if (!fs::exists(privatePem) && !WriteKeyPair(privatePem, publicText))
        return Fail("cannot write the demo key pair");
    std::string publicKey = ReadFileBytes(publicText);
    while (!publicKey.empty() && (publicKey.back() == '\n' || publicKey.back() == '\r'))
        publicKey.pop_back();
    if (publicKey.empty())
        return Fail("no public key in " + publicText.string());
    const CString file = CString(keysIni.string());
    if (!WritePrivateProfileString(L"keys", L"update-public-key", CString(publicKey), file))
        return Fail("cannot write " + keysIni.string());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "keygen")
        return WriteKeyPair(args[1], args[2]) ? 0 : Fail("cannot write the key pair");
    if (args.size() == 3 && args[0] == "pack")
        return WritePackage(args[2], EntriesOfFolder(args[1])) ? 0 : Fail("cannot write " + args[2]);
    if (args.size() == 3 && args[0] == "sign") {
        const std::string signature = SignBytes(ReadFileBytes(args[2]), ReadFileBytes(args[1]));
        if (signature.empty() || !WriteFileBytes(args[2] + ".sig", signature))
            return Fail("cannot sign " + args[2]);
        return 0;
    }
    if (args.size() == 2 && args[0] == "testset")
        return MakeTestSet(args[1]);
    if (args.size() == 3 && args[0] == "demokey")
        return TrustDemoKey(args[1], args[2]);
    return Fail("usage: keygen <private.pem> <public.txt> | pack <folder> <zip> | sign <private.pem> <zip> | "
                "testset <folder> | demokey <folder> <keys.ini>");
}
