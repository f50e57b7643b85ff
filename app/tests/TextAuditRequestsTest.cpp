// The running terminal's text audit on request: SIGUSR1 has the UI thread write the audit of the
// shown windows to the file the environment names, anew at each request; without the variable the
// signal's handling stays as it was.

#include "app/TextAuditRequests.h"

#include "platform/gui/Static.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace pxr9::app {
namespace {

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
    for (int round = 0; round < 1000; ++round) {
        ui::testing::Pump();
        if (std::filesystem::exists(file))
            return ReadWhole(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// The handler SIGUSR1 has now.
void (*CurrentHandler())(int)
{
    struct sigaction now
    {};
    sigaction(SIGUSR1, nullptr, &now);
    return now.sa_handler;
}

TEST(TextAuditRequests, EachSignalHasTheUiThreadWriteTheAuditOfTheShownWindowsAnew)
{
    const core::testing::TemporaryFolder folder("pxr9-text-audit");
    const std::filesystem::path file = folder.Path() / "audit.txt";
    ui::testing::TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 80)));
    CStatic label;
    ASSERT_TRUE(label.Create(L"Audited caption", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 40), &frame));
    TextAuditRequests requests(file.string());
    ASSERT_TRUE(requests.IsListening());
    ui::testing::Pump();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before it is asked for";

    ASSERT_EQ(std::raise(SIGUSR1), 0);
    std::string audit = WaitForAudit(file);
    EXPECT_NE(audit.find("cut by its box in CStatic: \"Audited caption\""), std::string::npos) << audit;
    EXPECT_NE(audit.find("end of the text audit:"), std::string::npos) << audit;

    // The caption now fits: the next request writes an audit without it.
    label.MoveWindow(10, 10, 250, 30);
    std::filesystem::remove(file);
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    audit = WaitForAudit(file);
    EXPECT_NE(audit.find("end of the text audit:"), std::string::npos) << audit;
    EXPECT_EQ(audit.find("Audited caption"), std::string::npos) << audit;
}

TEST(TextAuditRequests, OnlyTheVariableInstallsAHandlerAndItsEndGivesTheOldOneBack)
{
    const core::testing::TemporaryFolder folder("pxr9-text-audit");
    const auto before = CurrentHandler();
    unsetenv(TextAuditRequests::kEnvironmentVariable);
    EXPECT_EQ(TextAuditRequests::FromEnvironment(), nullptr);
    EXPECT_EQ(CurrentHandler(), before);

    setenv(TextAuditRequests::kEnvironmentVariable, (folder.Path() / "audit.txt").c_str(), 1);
    auto requests = TextAuditRequests::FromEnvironment();
    unsetenv(TextAuditRequests::kEnvironmentVariable);
    ASSERT_NE(requests, nullptr);
    EXPECT_TRUE(requests->IsListening());
    EXPECT_NE(CurrentHandler(), before);
    requests.reset();
    EXPECT_EQ(CurrentHandler(), before);
}

} // namespace
} // namespace pxr9::app
