// End-to-end: the signals the real PXR9 program reads. Every thread of the running terminal (Qt's,
// the feed's, the gateway's, the UI thread) blocks the stop signals, and SIGUSR1 too when the
// environment asks for text audits; SIGUSR1 then writes the audit and the terminal runs on, and a
// stop signal still ends it in order. Without the variable SIGUSR1 is blocked by no thread.

#include "testsupport/ProgramSandbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pxr9::app::testing {
namespace {

const std::string kLoginLink = EncryptedLoginLink("login_name=80001&amp;pwd=123456&amp;account_type=demo&amp;lang=en");
const char* const kShown = "ShowMainFrameAfterLogin: the main frame is shown";

// The blocked-signal mask of each thread of the process ("SigBlk" of its status), by thread.
std::vector<std::uint64_t> BlockedSignalsOfEachThread(long long processId)
{
    std::vector<std::uint64_t> masks;
    const std::filesystem::path tasks = "/proc/" + std::to_string(processId) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0)
                masks.push_back(std::stoull(line.substr(7), nullptr, 16));
        }
    }
    return masks;
}

bool Blocks(std::uint64_t mask, int signal)
{
    return (mask >> (signal - 1) & 1U) != 0;
}

struct SignalCase
{
    const char* name;
    bool asksForAudits;
    int stopSignal;
};

class ProgramSignals : public ::testing::TestWithParam<SignalCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(sandbox.StartBroker()) << sandbox.BrokerOutput(); }

    ProgramSandbox sandbox;
};

TEST_P(ProgramSignals, EveryThreadBlocksTheWatchedSignalsWhichTheUiThreadThenReads)
{
    const SignalCase& signals = GetParam();
    if (signals.asksForAudits)
        sandbox.SetTerminalEnvironment("PXR9_TEXT_AUDIT", sandbox.TerminalFolder() + "text-audit.txt");
    TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog(kShown)) << sandbox.RunLog();

    const std::vector<std::uint64_t> masks = BlockedSignalsOfEachThread(terminal.ProcessId());
    ASSERT_GT(masks.size(), 1U) << "the logged-in terminal runs Qt's and the libraries' threads";
    for (const std::uint64_t mask : masks) {
        EXPECT_TRUE(Blocks(mask, SIGTERM)) << std::hex << mask;
        EXPECT_TRUE(Blocks(mask, SIGINT)) << std::hex << mask;
        EXPECT_EQ(Blocks(mask, SIGUSR1), signals.asksForAudits) << std::hex << mask;
    }

    if (signals.asksForAudits) {
        terminal.Signal(SIGUSR1);
        ASSERT_TRUE(sandbox.WaitForRunLog("Text audit written to")) << sandbox.RunLog();
        EXPECT_NE(sandbox.ReadFile("text-audit.txt").find("end of the text audit:"), std::string::npos);
    }
    terminal.Signal(signals.stopSignal);
    ASSERT_TRUE(terminal.WaitForExit()) << sandbox.RunLog();
    EXPECT_EQ(0, terminal.ExitCode());
    EXPECT_TRUE(AppearInOrder(
        sandbox.RunLog(), {"Stop signal " + std::to_string(signals.stopSignal) + " received.", "ExitInstance: done."}))
        << sandbox.RunLog();
}

INSTANTIATE_TEST_SUITE_P(AuditsAskedOrNot, ProgramSignals,
                         ::testing::Values(SignalCase{"WithTextAuditsStoppedBySigint", true, SIGINT},
                                           SignalCase{"WithoutTextAuditsStoppedBySigterm", false, SIGTERM}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

} // namespace
} // namespace pxr9::app::testing
