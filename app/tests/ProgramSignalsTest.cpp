// End-to-end: the signals the real PXR9 program reads. Every thread of the running terminal (Qt's,
// the feed's, the gateway's, the UI thread) blocks the stop signals, and SIGUSR1 too when the
// environment asks for text audits; SIGUSR1 then writes the audit and the terminal runs on, and a
// stop signal still ends it in order. Without the variable SIGUSR1 is blocked by no thread.
//
// A thread is read at its own mask, never at the moment glibc blocks everything inside a call: a
// thread made by pthread_create starts with every signal blocked and takes its creator's mask only
// once it first runs, which on a loaded machine can be long after its creator has named it (the
// terminal's "http-task" threads were read so); its creator blocks everything while it clones.

#include "testsupport/ProgramSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::app::testing {
namespace {

const std::string kLoginLink = EncryptedLoginLink("login_name=80001&amp;pwd=123456&amp;account_type=demo&amp;lang=en");
const char* const kShown = "ShowMainFrameAfterLogin: the main frame is shown";

constexpr auto kMomentLimit = std::chrono::seconds(10);

struct ThreadSignals
{
    std::string name; // the thread's name, for the message of a failure
    std::uint64_t blocked = 0;
};

bool Blocks(std::uint64_t mask, int signal)
{
    return (mask >> (signal - 1) & 1U) != 0;
}

// glibc's own signals (SIGCANCEL 32 and SIGSETXID 33) are blocked only by glibc itself, in the
// moments it blocks every signal; no call of a program can block them.
bool IsGlibcsMomentaryMask(std::uint64_t mask)
{
    return Blocks(mask, 32) || Blocks(mask, 33);
}

// A thread's name and blocked-signal mask ("SigBlk" of its status); none once the thread is gone.
std::optional<ThreadSignals> ReadThread(const std::filesystem::path& task)
{
    std::ifstream status(task / "status");
    std::optional<ThreadSignals> thread;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Name:", 0) == 0)
            thread.emplace().name = line.substr(line.find_first_not_of(" \t", 5));
        if (line.rfind("SigBlk:", 0) == 0 && thread)
            thread->blocked = std::stoull(line.substr(7), nullptr, 16);
    }
    return thread;
}

// The mask of each thread of the process, read again while glibc's moment lasts (up to a limit).
std::vector<ThreadSignals> BlockedSignalsOfEachThread(long long processId)
{
    std::vector<ThreadSignals> threads;
    const std::filesystem::path tasks = "/proc/" + std::to_string(processId) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        const auto limit = std::chrono::steady_clock::now() + kMomentLimit;
        std::optional<ThreadSignals> thread = ReadThread(task.path());
        while (thread && IsGlibcsMomentaryMask(thread->blocked) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            thread = ReadThread(task.path());
        }
        if (thread)
            threads.push_back(*thread);
    }
    return threads;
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

    const std::vector<ThreadSignals> threads = BlockedSignalsOfEachThread(terminal.ProcessId());
    ASSERT_GT(threads.size(), 1U) << "the logged-in terminal runs Qt's and the libraries' threads";
    for (const ThreadSignals& thread : threads) {
        EXPECT_TRUE(Blocks(thread.blocked, SIGTERM)) << thread.name << " " << std::hex << thread.blocked;
        EXPECT_TRUE(Blocks(thread.blocked, SIGINT)) << thread.name << " " << std::hex << thread.blocked;
        EXPECT_TRUE(Blocks(thread.blocked, SIGHUP)) << thread.name << " " << std::hex << thread.blocked;
        EXPECT_EQ(Blocks(thread.blocked, SIGUSR1), signals.asksForAudits)
            << thread.name << " " << std::hex << thread.blocked;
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
