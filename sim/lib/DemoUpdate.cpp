/*
 * Builds a signed ZIP that holds one version file, and serves it over HTTP. MakeDemoUpdate reads
 * the key first, writes the ZIP to disk, loads it back, deletes the file and signs the loaded
 * bytes. DemoUpdateRoutes keeps package and signature and answers from memory, so the ZIP on disk
 * is not needed afterwards.
 */
#include "sim/lib/DemoUpdate.h"

#include "sim/lib/SimLog.h"
#include "updater/packaging/PackageBuilder.h"

#include <httplib.h>

namespace pxr9::sim {
namespace {

namespace packaging = updater::packaging;

// The installed version's file as the program folder ships it, with the new numbers.
std::string VersionFile(const TerminalVersion& version)
{
    // Version 1.0.1 gives Major=1, Minor=0 and ThirdVer=1, each on its own line ended by CR LF.
    return "; The installed terminal's version.\r\n[Version]\r\nMajor=" + std::to_string(version.major) +
           "\r\nMinor=" + std::to_string(version.minor) + "\r\nThirdVer=" + std::to_string(version.third) + "\r\n";
}

} // namespace

std::optional<SignedPackage> MakeDemoUpdate(const TerminalVersion& version, const std::filesystem::path& signingKeyFile,
                                            const std::filesystem::path& workFolder, std::string& error)
{
    const std::string key = packaging::ReadFileBytes(signingKeyFile);
    if (key.empty()) {
        error = "no update signing key in " + signingKeyFile.string() + " (the build makes it)";
        return std::nullopt;
    }
    std::error_code ignored;
    std::filesystem::create_directories(workFolder, ignored);
    const std::filesystem::path zip = workFolder / "demo-update.zip";
    const bool written = packaging::WritePackage(zip, {{"config/qksvr.ini", VersionFile(version), 0644, true}});
    // These bytes are both signed and served, so the signature matches what is downloaded.
    SignedPackage signedPackage{packaging::ReadFileBytes(zip), {}};
    std::filesystem::remove(zip, ignored);
    if (!written || signedPackage.package.empty()) {
        error = "cannot write the update package in " + workFolder.string();
        return std::nullopt;
    }
    signedPackage.signature = packaging::SignBytes(signedPackage.package, key);
    if (signedPackage.signature.empty()) {
        error = "the update signing key in " + signingKeyFile.string() + " is unusable";
        return std::nullopt;
    }
    return signedPackage;
}

DemoUpdateRoutes::DemoUpdateRoutes(TerminalVersion version, SignedPackage package)
    : m_versionText(VersionText(version)), m_package(std::move(package))
{
}

void DemoUpdateRoutes::Mount(httplib::Server& server)
{
    const auto serve = [this, &server](const std::string& path, const std::string& bytes, const char* type) {
        // bytes refers to a member of this object, which must therefore outlive the server's
        // handlers. path is copied because serve's parameter is gone by the time a request comes.
        server.Get(path, [this, path, &bytes, type](const httplib::Request&, httplib::Response& response) {
            response.set_content(bytes, type);
            SimLog("update: sent " + path + " (version " + m_versionText + ")");
        });
    };
    serve(kDemoUpdatePath, m_package.package, "application/zip");
    serve(std::string(kDemoUpdatePath) + ".sig", m_package.signature, "application/octet-stream");
}

} // namespace pxr9::sim
