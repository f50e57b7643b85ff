// pxr9-sim: the local broker the terminal and the end-to-end tests run against.

#include "sim/lib/DemoUpdate.h"
#include "sim/lib/PackageService.h"
#include "sim/lib/SimOptions.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/WebLiveRoomRoutes.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "updater/packaging/PackageBuilder.h"

#include <csignal>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <string>

namespace {

// The open-API signing key the terminal shares, from the keys file shipped beside both programs.
// A key the terminal shares with the broker's web services (config/keys.ini beside the program).
std::string ReadKey(const wchar_t* name)
{
    wchar_t value[128] = {};
    GetPrivateProfileString(L"keys", name, L"", value, 128, GetAppDir() + L"config/keys.ini");
    return CString(value).ToUtf8();
}

// The push service's signing key the terminal reads: the bootstrap client settings' [issListKey]
// "url" beside the program.
std::string PushSignKey()
{
    wchar_t value[128] = {};
    GetPrivateProfileString(L"issListKey", L"url", L"", value, 128, GetAppDir() + L"company/0/config/qkclt.ini");
    return CString(value).ToUtf8();
}

// The demo company's centre key file: company/1/<LoginName>.pem beside the program, named by its
// client settings; empty when the company is not installed or its login name is no plain file name.
std::string DemoCentreKeyFile()
{
    const CString company = GetAppDir() + L"company/1/";
    wchar_t loginName[128] = {};
    GetPrivateProfileString(L"PhoneAccount", L"LoginName", L"", loginName, 128, company + L"config/qkclt.ini");
    const CString fileName = CString(loginName) + L".pem";
    if (CString(loginName).IsEmpty() || !pxr9::core::IsSafePathComponent(fileName))
        return {};
    return (company + fileName).ToUtf8();
}

// The update offered with --offer-version, signed with the demo key the build made beside the
// program; none when no version is offered. False, with the reason, when it cannot be made.
bool MakeOfferedUpdate(const pxr9::sim::SimOptions& options, std::optional<pxr9::sim::DemoUpdateRoutes>& routes,
                       std::string& error)
{
    const std::optional<pxr9::sim::TerminalVersion> version = pxr9::sim::ParseTerminalVersion(options.offerVersion);
    if (!version)
        return true;
    namespace packaging = pxr9::updater::packaging;
    const std::filesystem::path key =
        std::filesystem::path(GetAppDir().ToUtf8()) / packaging::kDemoKeyFolder / packaging::kDemoSigningKeyFile;
    auto package = pxr9::sim::MakeDemoUpdate(*version, key, options.dataFolder, error);
    if (!package)
        return false;
    routes.emplace(*version, std::move(*package));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Block the stop signals before any thread starts, so every thread inherits the mask and the
    // signals wait for sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const pxr9::sim::ParsedCommandLine commandLine = pxr9::sim::ParseCommandLine(argc, argv);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "pxr9-sim: %s\n%s", commandLine.error.c_str(), pxr9::sim::CommandLineUsage().c_str());
        return 2;
    }
    if (commandLine.showHelp) {
        std::fputs(pxr9::sim::CommandLineUsage().c_str(), stdout);
        return 0;
    }

    pxr9::sim::SimOptions options = commandLine.options;
    if (options.dataFolder.empty())
        options.dataFolder = (GetAppDir() + L"sim-data").ToUtf8();
    if (options.centreKeyCopy.empty())
        options.centreKeyCopy = DemoCentreKeyFile();
    options.webSignKey = ReadKey(L"open-sign-key");
    options.webPushKey = PushSignKey();
    options.webAppKey = ReadKey(L"app-key");
    options.webLoginLogicKey = ReadKey(L"login-logic-key");
    // The update packages the build made beside the program (none in an installed copy); the
    // routes outlive the server that serves them.
    std::optional<pxr9::sim::UpdatePackageRoutes> packages;
    if (auto set = pxr9::sim::LoadUpdatePackageSet((GetAppDir() + L"updater-testset").ToUtf8()))
        packages.emplace(std::move(*set));
    std::optional<pxr9::sim::DemoUpdateRoutes> offeredUpdate;
    std::string error;
    if (!MakeOfferedUpdate(options, offeredUpdate, error)) {
        std::fprintf(stderr, "pxr9-sim: %s\n", error.c_str());
        return 1;
    }
    pxr9::sim::SimServer server(options);
    if (packages)
        server.MountWebRoutes(*packages);
    if (offeredUpdate)
        server.MountWebRoutes(*offeredUpdate);
    // The live-room page and its schedule, from the broker's own files beside the program.
    pxr9::sim::WebLiveRoomRoutes liveRoom((GetAppDir() + L"sim-pages/live-room").ToUtf8());
    server.MountWebRoutes(liveRoom);
    if (!server.Start(error)) {
        std::fprintf(stderr, "pxr9-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("pxr9-sim feed listening on %s:%u\n", server.BindAddress().c_str(), server.FeedPort());
    std::printf("pxr9-sim trade listening on %s:%u\n", server.BindAddress().c_str(), server.TradePort());
    std::printf("pxr9-sim market listening on %s:%u\n", server.BindAddress().c_str(), server.MarketPort());
    if (server.RealMarketPort() != 0)
        std::printf("pxr9-sim real-market listening on %s:%u\n", server.BindAddress().c_str(), server.RealMarketPort());
    if (pxr9::sim::WebServices* web = server.Web()) {
        std::printf("pxr9-sim web listening on %s:%u\n", server.BindAddress().c_str(), web->Port());
        std::printf("pxr9-sim web services on %s (trust %s)\n", web->BaseUrl().c_str(),
                    web->Certificates().caFile.c_str());
        if (offeredUpdate) {
            web->Version().SetVersion({options.offerVersion, "Version " + options.offerVersion + " of the terminal.",
                                       web->BaseUrl() + pxr9::sim::kDemoUpdatePath, "0"});
            std::printf("pxr9-sim offers version %s at %s%s\n", options.offerVersion.c_str(), web->BaseUrl().c_str(),
                        pxr9::sim::kDemoUpdatePath);
        }
    }
    if (server.ControlPort() != 0)
        std::printf("pxr9-sim control listening on 127.0.0.1:%u\n", server.ControlPort());
    std::printf("pxr9-sim ready\n");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "pxr9-sim: stopping on signal %d\n", signal);
    return 0;
}
