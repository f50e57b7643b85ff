// The signals the terminal reads on its UI thread: each watched signal, sent to the program from any
// thread, runs its own action on the UI thread and ends nothing; a signal some thread could still
// receive is refused. The text audit is written anew at each SIGUSR1 when the environment asks
// for audits, and not asked for without the variable. (This program's main blocks SIGUSR1 and
// SIGUSR2 before any thread exists, as the terminal's main blocks the signals it watches.)

#include "app/SignalWatcher.h"
#include "app/TextAuditFile.h"

#include "platform/gui/Static.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace pxr9::app {
namespace {

// Sends the signal to the whole program from a thread of its own, as `kill` from outside does: the
// kernel may hand it to any thread that does not block it.
void SendFromAnotherThread(int signal)
{
    std::thread([signal] { ::kill(::getpid(), signal); }).join();
}

// Delivers what the UI thread has to do until the condition holds; false after 10 s.
bool PumpUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 1000; ++round) {
        ui::testing::Pump();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

using ActionRun = std::pair<int, std::thread::id>; // the signal whose action ran, and the thread it ran on

TEST(SignalWatcher, EachSignalSentFromAnotherThreadRunsItsOwnActionOnTheUiThread)
{
    SignalWatcher watcher;
    std::vector<ActionRun> runs;
    for (const int signal : {SIGUSR1, SIGUSR2})
        ASSERT_TRUE(watcher.Watch(signal, [&runs, signal] { runs.emplace_back(signal, std::this_thread::get_id()); }));
    ui::testing::Pump();
    EXPECT_TRUE(runs.empty()) << "no action runs before its signal";

    const std::thread::id uiThread = std::this_thread::get_id();
    SendFromAnotherThread(SIGUSR2);
    ASSERT_TRUE(PumpUntil([&runs] { return !runs.empty(); }));
    SendFromAnotherThread(SIGUSR1);
    ASSERT_TRUE(PumpUntil([&runs] { return runs.size() == 2; }));
    SendFromAnotherThread(SIGUSR1);
    ASSERT_TRUE(PumpUntil([&runs] { return runs.size() == 3; }));
    EXPECT_EQ(runs, (std::vector<ActionRun>{{SIGUSR2, uiThread}, {SIGUSR1, uiThread}, {SIGUSR1, uiThread}}));
}

TEST(SignalWatcher, RefusesASignalTheThreadsDoNotBlock)
{
    // SIGHUP is not blocked here: a thread could receive it and end the program before the
    // descriptor is read.
    SignalWatcher watcher;
    bool ran = false;
    EXPECT_FALSE(watcher.Watch(SIGHUP, [&ran] { ran = true; }));
    EXPECT_TRUE(watcher.Watch(SIGUSR1, [] {})) << "a blocked signal is still taken after a refusal";
    EXPECT_FALSE(ran);
}

std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Delivers what the UI thread has to do until the audit file is there; its text (empty after 10 s).
std::string WaitForAudit(const std::filesystem::path& file)
{
    return PumpUntil([&file] { return std::filesystem::exists(file); }) ? ReadWhole(file) : std::string();
}

TEST(TextAuditFile, EachRequestHasTheUiThreadWriteTheAuditOfTheShownWindowsAnew)
{
    const core::testing::TemporaryFolder folder("pxr9-text-audit");
    const std::filesystem::path file = folder.Path() / "audit.txt";
    ui::testing::TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 80)));
    CStatic label; // a caption of no language: the audit holds it to its box alone
    ASSERT_TRUE(label.Create(L"AUDIT 0123456789", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 40), &frame));
    SignalWatcher watcher;
    const TextAuditFile audits(file.string());
    ASSERT_TRUE(audits.WriteOnRequest(watcher));
    ui::testing::Pump();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before it is asked for";

    SendFromAnotherThread(TextAuditFile::kRequestSignal);
    std::string audit = WaitForAudit(file);
    EXPECT_NE(audit.find("cut by its box in CStatic: \"AUDIT 0123456789\""), std::string::npos) << audit;
    EXPECT_NE(audit.find("end of the text audit:"), std::string::npos) << audit;

    // The caption now fits: the next request writes an audit without its fault, the caption listed
    // among the shown texts only.
    label.MoveWindow(10, 10, 250, 30);
    std::filesystem::remove(file);
    SendFromAnotherThread(TextAuditFile::kRequestSignal);
    audit = WaitForAudit(file);
    const std::size_t end = audit.find("end of the text audit:");
    ASSERT_NE(end, std::string::npos) << audit;
    EXPECT_EQ(audit.rfind("AUDIT 0123456789", end), std::string::npos) << audit;
    EXPECT_NE(audit.find("/CStatic: AUDIT 0123456789", end), std::string::npos) << audit;
}

TEST(TextAuditFile, OnlyAVariableNamingAFileAsksForAudits)
{
    const char* const previous = std::getenv(TextAuditFile::kEnvironmentVariable);
    const std::string kept = previous != nullptr ? previous : "";
    unsetenv(TextAuditFile::kEnvironmentVariable);
    EXPECT_EQ(TextAuditFile::FromEnvironment(), nullptr);
    setenv(TextAuditFile::kEnvironmentVariable, "", 1);
    EXPECT_EQ(TextAuditFile::FromEnvironment(), nullptr);
    setenv(TextAuditFile::kEnvironmentVariable, "audit.txt", 1);
    EXPECT_NE(TextAuditFile::FromEnvironment(), nullptr);
    if (previous != nullptr)
        setenv(TextAuditFile::kEnvironmentVariable, kept.c_str(), 1);
    else
        unsetenv(TextAuditFile::kEnvironmentVariable);
}

} // namespace
} // namespace pxr9::app
