#pragma once
// The update the broker offers when it is started with a newer terminal version
// (--offer-version): a package that installs that version (its config/qksvr.ini [Version]),
// signed with the demo signing key the build made beside the programs, served at
// "/update/demo.zip" with its detached signature at "/update/demo.zip.sig". Each download is
// written to the broker's log ("update: sent /update/demo.zip (version 1.0.1)").

#include "sim/lib/TerminalVersion.h"
#include "sim/lib/WebServer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pxr9::sim {

inline constexpr const char* kDemoUpdatePath = "/update/demo.zip";

struct SignedPackage
{
    std::string package;
    std::string signature; // 64 raw bytes over the whole package
};

// The package installing the version, signed with the private key (PKCS#8 PEM) in signingKeyFile;
// workFolder holds the ZIP while it is written. None, with the reason, when the key is missing or
// unusable or the package cannot be written.
[[nodiscard]] std::optional<SignedPackage> MakeDemoUpdate(const TerminalVersion& version,
                                                          const std::filesystem::path& signingKeyFile,
                                                          const std::filesystem::path& workFolder, std::string& error);

// The two routes above as a part of the simulator's web services (SimServer::MountWebRoutes).
class DemoUpdateRoutes final : public IWebRoutes
{
public:
    DemoUpdateRoutes(TerminalVersion version, SignedPackage package);
    void Mount(httplib::Server& server) override;

private:
    const std::string m_versionText;
    const SignedPackage m_package;
};

} // namespace pxr9::sim
