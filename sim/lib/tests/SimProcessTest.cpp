/*
 * Starts the simulator as a real child process and checks both outcomes of a start: a process that
 * reports its feed port, serves a client and exits with 0, or a null process with an error text.
 */
#include "sim/lib/SimProcess.h"

#include "outside/barfetch/KDataClient.h"
#include "testsupport/RecordingCallBack.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::sim {
namespace {

using barfetch::testing::Recorded;

std::string ProgramPath()
{
    // On Linux this link names the running test binary, so the simulator is looked for beside it,
    // whatever the working directory.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxr9-sim").string();
}

TEST(SimProcess, ServesTheFeedOnTheReportedPortAndStopsCleanlyOnSigterm)
{
    std::string error;
    const core::testing::TemporaryFolder dataFolder("pxr9-sim-process");
    // Port 0 lets the system pick free ports, so the real feed port has to be read back from the
    // process.
    auto process = SimProcess::Start(ProgramPath(),
                                     {"--feed-port", "0", "--trade-port", "0", "--market-port", "0", "--web-port", "0",
                                      "--data-dir", dataFolder.Path().string(), "--seed", "3", "--quote-rate-ms", "20"},
                                     error);
    ASSERT_NE(process, nullptr) << error;
    ASSERT_NE(process->FeedPort(), 0);

    barfetch::testing::RecordingCallBack callBack;
    {
        // The inner scope destroys the client before the process is stopped, while the callback it
        // points to outlives it.
        barfetch::KDataClient market(
            {.role = barfetch::LibraryRole::Market, .reconnectDelay = std::chrono::milliseconds(20)});
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", process->FeedPort());
        ASSERT_EQ(market.Init(&callBack, &servers), 1);
        ASSERT_TRUE(callBack.WaitUntil([](const Recorded& r) { return !r.serverStates.empty(); }));
        ASSERT_EQ(market.Login(L"8001"), 1);
        EXPECT_TRUE(callBack.WaitUntil([](const Recorded& r) { return r.dictionaryDeliveries == 1; }));
    }
    EXPECT_EQ(process->Stop(), 0);
    EXPECT_TRUE(std::filesystem::exists(dataFolder.Path() / "ca.pem")) << "the web services made their authority";
}

TEST(SimProcess, ReportsAProgramThatEndsWithoutListening)
{
    std::string error;
    // The feed port argument is no number, so no port is reported.
    auto process = SimProcess::Start(ProgramPath(), {"--feed-port", "not-a-port"}, error);
    EXPECT_EQ(process, nullptr);
    EXPECT_NE(error.find("did not report its feed port"), std::string::npos);
}

} // namespace
} // namespace pxr9::sim
