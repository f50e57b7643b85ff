/*
 * Runs DownloadUpdateTask against a local HTTPS server and an old installation on disk, then
 * checks the returned result, the reports given to the sink and the files left behind. The fixture
 * prepares server, key and context once per test; Run turns routes into package addresses and
 * starts the task. Success is read from IsNewVersion, and an untouched installation is proved by
 * comparing HashTree with the hashes from before. A successful run changes the folder, so tests
 * that loop over several successes rewrite the old version before each case. RunningTerminal
 * supplies a live process for the tests in which the task meets a running terminal.
 */
#include "updater/lib/UpdateTask.h"

#include "updater/lib/FinishAction.h"
#include "updater/lib/PackageInstall.h"
#include "updater/lib/ProcessWait.h"
#include "updater/lib/UpdateTexts.h"

#include "UpdaterTestSupport.h"
#include "foundation/HttpTrust.h"
#include "testsupport/LocalHttpServer.h"
#include "sim/lib/PackageService.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using foundation::testing::LocalHttpServer;
using testing::ExpectedOldHashes;
using testing::HashTree;
using testing::ReadFile;
using testing::RecordingSink;

// The simulator's package routes on a local HTTPS server whose test CA the downloads trust, and an
// installation of the old version.
class UpdateTaskTest : public ::testing::Test
{
protected:
    // A constructor cannot use the ASSERT macros, which return from the function, so a test set
    // that does not load is recorded as a failed expectation and the package routes are left out.
    UpdateTaskTest()
    {
        const auto set = sim::LoadUpdatePackageSet(testing::TestSetFolder());
        EXPECT_TRUE(set) << "the build makes the test set in " << testing::TestSetFolder();
        if (set)
            sim::RegisterPackageRoutes(m_server.Server(), *set);
        // The routes are registered before the server starts, so no request can arrive ahead of
        // them.
        m_server.Start();
        foundation::SetHttpCaFile(m_server.CaFile());
        testing::WriteOldVersion(m_install);
        m_context.installFolder = m_install.string() + "/";
        m_context.restartExe = "PXR9";
        // Language 2 is English, and the expected texts are loaded with the same number.
        m_context.language = 2;
        m_options.publicKey = testing::TestSetPublicKey();
        // Zero waits keep the tests quick. With no time granted to the terminal, a task that finds
        // it running fails instead of holding the test up.
        m_options.pauseAfterDownloadMs = 0;
        m_options.terminalWaitMs = 0;
    }
    // The CA file is a setting of the whole process; clearing it keeps a later test from
    // inheriting this server's authority.
    ~UpdateTaskTest() override { foundation::SetHttpCaFile({}); }

    // Reports go to m_sink, which is not emptied between calls, so its counters add up over all
    // runs of one test.
    UpdateTaskResult Run(const std::vector<std::string>& routes) { return Run(routes, m_sink); }
    UpdateTaskResult Run(const std::vector<std::string>& routes, IUpdateTaskSink& sink)
    {
        // Only the package addresses are replaced here. Resource package addresses stay as the
        // test set them, so they must be set before Run.
        m_context.packageUrls.clear();
        // A route such as "/update/package.zip" gets the server's address in front, while one that
        // begins with "http" is passed on unchanged, which lets a test name an address outside the
        // server.
        for (const std::string& route : routes)
            m_context.packageUrls.push_back(route.rfind("http", 0) == 0 ? route : m_server.Url(route));
        return DownloadUpdateTask(m_context, m_options, sink);
    }
    [[nodiscard]] bool IsNewVersion() const
    {
        // Two marks must agree: the version file holds the new major number, where the old one has
        // Major=1, and the old KData folder is gone. A missing version file reads as empty text
        // and so counts as not new.
        return ReadFile(m_install / "config/qksvr.ini").find("Major=9") != std::string::npos &&
               !fs::exists(m_install / "KData");
    }

    LocalHttpServer m_server{LocalHttpServer::Scheme::Https};
    core::testing::TemporaryFolder m_folder{"pxr9-task"};
    // Initialised from m_folder, so it has to stay declared after it.
    fs::path m_install = m_folder.Path() / "install";
    UpdateContext m_context;
    UpdateTaskOptions m_options;
    RecordingSink m_sink;
};

TEST_F(UpdateTaskTest, InstallsASignedPackageWithProgressAndTheNewVersionStarts)
{
    const UpdateTaskResult result = Run({"/update/package.zip"});
    EXPECT_FALSE(result.failed) << result.text;
    EXPECT_EQ(result.text, LoadLangString(kTextCompleted, 2));
    EXPECT_EQ(m_sink.done, 1);
    EXPECT_EQ(m_sink.failed, 0);
    EXPECT_TRUE(IsNewVersion());
    // The old version has this file and the update must leave it as it was, since it belongs to
    // the user.
    EXPECT_EQ(ReadFile(m_install / "config/user-kept.ini"), "kept by the user");
    ASSERT_FALSE(m_sink.progress.empty());
    const std::int64_t size = static_cast<std::int64_t>(fs::file_size(testing::TestSetFolder() / "package.zip"));
    // Each progress entry is total first, then bytes done; the last one has to show the full size
    // in both places.
    EXPECT_EQ(m_sink.progress.back(), std::make_pair(size, size));
    ASSERT_EQ(m_sink.statuses.size(), 1u);
    EXPECT_EQ(m_sink.statuses[0].text, LoadLangString(kTextDownloaded, 2));
    EXPECT_EQ(m_sink.phases,
              (std::vector<UpdatePhase>{UpdatePhase::Downloading, UpdatePhase::Unpacking, UpdatePhase::Installing}));

    // The old PXR9 only exits, so the text in started.txt can come only from the newly installed
    // program. The loop compares the content and not just the file's existence, because the shell
    // creates the file before it writes to it. It gives up after 200 rounds of 25 ms, about 5
    // seconds.
    ASSERT_TRUE(RestartTerminal(m_context));
    // The started terminal is a process of its own; wait (bounded) for what it writes.
    for (int i = 0; i < 200 && ReadFile(m_install / "started.txt") != "started\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(ReadFile(m_install / "started.txt"), "started\n");
}

TEST_F(UpdateTaskTest, ServerFaultsFallBackToTheNextAddress)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> routes;
    };
    // Cases with two routes must recover from a bad first address. The slow server and the one
    // without a length stand alone, so there the single address itself has to succeed.
    const Case cases[] = {
        {"404 then 200", {"/update/missing.zip", "/update/package.zip"}},
        {"dropped connection then a good address", {"/update/dropped.zip", "/update/package.zip"}},
        {"slow server", {"/update/slow.zip"}},
        {"no Content-Length streams to the end", {"/update/nolength.zip"}},
        {"tampered then a good address", {"/update/tampered.zip", "/update/package.zip"}},
    };
    for (const Case& c : cases) {
        // Without a fresh old version, IsNewVersion would still be true from the case before and
        // prove nothing.
        fs::remove_all(m_install);
        testing::WriteOldVersion(m_install);
        const UpdateTaskResult result = Run(c.routes);
        EXPECT_FALSE(result.failed) << c.name << ": " << result.text;
        EXPECT_TRUE(IsNewVersion()) << c.name;
    }
    // The shared sink has collected all the cases, so one check shows that none of them reported
    // failure, not even before moving on to a second address.
    EXPECT_EQ(m_sink.failed, 0);
}

// With a resource package the progress counts bytes and percent over the whole update: one total,
// the sum of both packages, from the first report to the last.
TEST_F(UpdateTaskTest, ProgressSumsThePackageAndTheResourcePackage)
{
    const auto sizeOf = [](const char* name) {
        return static_cast<std::int64_t>(fs::file_size(testing::TestSetFolder() / name));
    };
    const std::int64_t mainSize = sizeOf("package.zip");
    // The expected total comes from the files on disk, not from what the server announces, so it
    // also holds for the route that sends no length.
    const std::int64_t whole = mainSize + sizeOf("resource.zip");
    struct Case
    {
        const char* name;
        std::vector<std::string> main;
        std::vector<std::string> resource;
    };
    const Case cases[] = {
        {"first addresses", {"/update/package.zip"}, {"/update/resource.zip"}},
        {"the main package from its second address",
         {"/update/missing.zip", "/update/package.zip"},
         {"/update/resource.zip"}},
        {"a resource address that answers 404 first",
         {"/update/package.zip"},
         {"/update/missing.zip", "/update/resource.zip"}},
        {"a download without a length counts with its measured size",
         {"/update/nolength.zip", "/update/package.zip"},
         {"/update/resource.zip"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_install);
        testing::WriteOldVersion(m_install);
        // The context outlives the case and Run does not touch this list, so the previous case's
        // addresses are cleared here.
        m_context.resourcePackageUrls.clear();
        for (const std::string& route : c.resource)
            m_context.resourcePackageUrls.push_back(m_server.Url(route));
        // A sink for each case keeps its progress list apart, so the check for falling values can
        // start from zero.
        RecordingSink sink;
        const UpdateTaskResult result = Run(c.main, sink);
        EXPECT_FALSE(result.failed) << c.name << ": " << result.text;
        EXPECT_TRUE(IsNewVersion()) << c.name;
        EXPECT_EQ(ReadFile(m_install / "img/skin/resource.txt"), "resource package\n") << c.name;
        // Must end the test when it fails, because back() below is undefined on an empty list.
        ASSERT_FALSE(sink.progress.empty()) << c.name;
        std::int64_t previous = 0;
        bool sawResourceBytes = false;
        for (const auto& [total, done] : sink.progress) {
            EXPECT_EQ(total, whole) << c.name << ": one total over the whole update";
            // Equal values in a row are allowed; only a step back is an error, such as counting
            // from zero again when the second package begins.
            EXPECT_GE(done, previous) << c.name << ": never backwards";
            EXPECT_LE(done, whole) << c.name;
            // Strictly between the two marks: with packages of 900 and 100 bytes, a report of 950
            // sets the flag, but 900 and 1000 do not. Jumping straight from the first package to
            // the end would therefore be noticed.
            sawResourceBytes = sawResourceBytes || (done > mainSize && done < whole);
            previous = done;
        }
        EXPECT_TRUE(sawResourceBytes) << c.name << ": the resource package continues after the package's bytes";
        EXPECT_EQ(sink.progress.back(), std::make_pair(whole, whole)) << c.name << ": 100 % at the end";
    }
}

TEST_F(UpdateTaskTest, AResourcePackageNoAddressCanMeasureFailsWithRetryAndChangesNothing)
{
    // Neither address yields a size, one because it answers 404 and the other because it sends no
    // length. The total of the whole update is then unknown, so the task has to fail before
    // fetching even the good main package.
    m_context.resourcePackageUrls = {m_server.Url("/update/missing.zip"), m_server.Url("/update/nolength.zip")};
    RecordingSink sink;
    const UpdateTaskResult result = Run({"/update/package.zip"}, sink);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.text, LoadLangString(kTextAllAddressesFailed, 2));
    EXPECT_EQ(sink.failed, 1) << "the wizard offers a retry";
    EXPECT_TRUE(sink.progress.empty()) << "nothing was downloaded";
    EXPECT_EQ(HashTree(m_install), ExpectedOldHashes());
}

TEST_F(UpdateTaskTest, RefusedPackagesChangeNothing)
{
    struct Case
    {
        const char* name;
        const char* route;
        bool allAddressesFailed; // a retry may help: the wizard offers it
        const char* text;
    };
    // A bad signature or a broken transfer counts against the address, so with one address all of
    // them have failed and OnFailed is called. The zip-slip package gets as far as unpacking and
    // fails there, which ends the task without that call.
    const Case cases[] = {
        {"tampered", "/update/tampered.zip", true, "Network Error"},
        {"unsigned", "/update/unsigned.zip", true, "Network Error"},
        {"truncated", "/update/truncated.zip", true, "Network Error"},
        {"dropped", "/update/dropped.zip", true, "Network Error"},
        {"plain http", "http://127.0.0.1:1/update/package.zip", true, "Network Error"},
        {"zip-slip", "/update/zipslip.zip", false, "Failed to extract update package"},
    };
    // The installation is not rewritten between cases, since each one must leave it exactly as it
    // found it.
    for (const Case& c : cases) {
        RecordingSink sink;
        const UpdateTaskResult result = Run({c.route}, sink);
        EXPECT_TRUE(result.failed) << c.name;
        EXPECT_NE(result.text.find(c.text), std::string::npos) << c.name << ": " << result.text;
        EXPECT_EQ(sink.failed, c.allAddressesFailed ? 1 : 0) << c.name;
        EXPECT_EQ(sink.done, 0) << c.name;
        // HashTree leaves out .pxr9-update, so traces of a refused package need the separate
        // checks that follow.
        EXPECT_EQ(HashTree(m_install), ExpectedOldHashes()) << c.name;
        EXPECT_FALSE(fs::exists(PackageInstall(m_install).WorkFolder())) << c.name;
        EXPECT_FALSE(fs::exists(m_install / ".pxr9-update/escaped.txt")) << c.name;
    }
}

TEST_F(UpdateTaskTest, ARetryStartsAgainFromTheFirstAddress)
{
    // With a single address its 404 is the failure of all addresses. The second run gets the same
    // list, so it succeeds only if the task asks again and does not remember the address as bad.
    EXPECT_TRUE(Run({"/update/flaky.zip"}).failed); // 404 the first time
    EXPECT_EQ(m_sink.failed, 1);
    EXPECT_EQ(HashTree(m_install), ExpectedOldHashes());
    const UpdateTaskResult retry = Run({"/update/flaky.zip"});
    EXPECT_FALSE(retry.failed) << retry.text;
    EXPECT_TRUE(IsNewVersion());
}

// A copy of a real program, started as the installation's terminal, that runs until it is ended.
class RunningTerminal final
{
public:
    // The copy lies at the terminal's own path, so the process can be found by that path. A shell
    // script would not do, because the running program would then be the shell. The argument 30
    // makes the copied sleep end by itself after 30 seconds.
    explicit RunningTerminal(const fs::path& program) : m_program(program)
    {
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        // The child does nothing but exec. If that fails, _exit leaves at once, so the child never
        // goes on to run the rest of the tests or their destructors.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl(program.c_str(), "PXR9", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RunningTerminal() { End(); }
    // Two owners of one pid would each kill it and wait for it.
    RunningTerminal(const RunningTerminal&) = delete;
    RunningTerminal& operator=(const RunningTerminal&) = delete;

    // True once the process runs the program (after its exec); false when it still does not after a
    // minute of the clock, however slowly a busy machine gets it going.
    [[nodiscard]] bool WaitUntilRunning() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // Between fork and exec the child is still the test program, so a task started too early
        // would find no terminal and replace the files.
        while (FindProcessesOf(m_program).empty()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Can be called repeatedly: the pid is reset after the first time, so the destructor does not
    // signal a number that may by then belong to another process. waitpid returns once the process
    // has ended, so an update started afterwards no longer meets it.
    void End()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    fs::path m_program;
    pid_t m_pid = -1;
};

TEST_F(UpdateTaskTest, WaitsForTheRunningTerminalBeforeReplacingFiles)
{
    RunningTerminal terminal(m_install / "PXR9");
    ASSERT_TRUE(terminal.WaitUntilRunning());
    // Taken after the terminal starts, because PXR9 is now a copy of sleep and the tree no longer
    // matches ExpectedOldHashes.
    const auto before = HashTree(m_install);
    const UpdateTaskResult result = Run({"/update/package.zip"});
    EXPECT_TRUE(result.failed);
    EXPECT_NE(result.text.find("The terminal is still running"), std::string::npos) << result.text;
    EXPECT_EQ(HashTree(m_install), before);

    terminal.End();
    const UpdateTaskResult afterExit = Run({"/update/package.zip"});
    EXPECT_FALSE(afterExit.failed) << afterExit.text;
    EXPECT_TRUE(IsNewVersion());
}

// The wizard shows the task's last text as its status: the running terminal is named in the
// wizard's language, followed by the program's path.
TEST_F(UpdateTaskTest, TheRunningTerminalIsReportedInTheWizardsLanguage)
{
    RunningTerminal terminal(m_install / "PXR9");
    ASSERT_TRUE(terminal.WaitUntilRunning());
    const std::string program = (m_install / "PXR9").string();
    const auto before = HashTree(m_install);
    const struct
    {
        int language;
        const char* text;
    } cases[] = {
        {0, "交易终端仍在运行："},
        {1, "交易終端仍在運行："},
        {2, "The terminal is still running: "},
    };
    // One process serves all three languages, because each run is refused and leaves it alone.
    for (const auto& c : cases) {
        m_context.language = c.language;
        const UpdateTaskResult result = Run({"/update/package.zip"});
        EXPECT_TRUE(result.failed) << c.language;
        // The whole text is compared, so nothing may follow the program's path.
        EXPECT_EQ(result.text, c.text + program) << c.language;
    }
    EXPECT_EQ(HashTree(m_install), before);
}

TEST_F(UpdateTaskTest, KilledDuringTheDownloadTheInstallationStaysOld)
{
    // The number counts reports from zero: 0 kills at the first progress report, 3 at the fourth
    // and 10 at the eleventh.
    for (const int killAtProgress : {0, 3, 10}) {
        // The task runs in a child so that SIGKILL ends it with no cleanup at all. The server
        // keeps answering from the parent, and the child's changes to the context stay in its own
        // copy.
        const pid_t child = ::fork();
        if (child == 0) {
            class KillingSink final : public IUpdateTaskSink
            {
            public:
                explicit KillingSink(int at) : m_at(at) {}
                void OnStatus(bool, const std::string&) override {}
                void OnProgress(std::int64_t, std::int64_t) override
                {
                    if (m_calls++ == m_at)
                        ::raise(SIGKILL);
                }
                void OnPhase(UpdatePhase) override {}
                void OnDone() override {}
                void OnFailed() override {}

            private:
                int m_at;
                int m_calls = 0;
            } sink(killAtProgress);
            m_context.packageUrls = {m_server.Url("/update/slow.zip")};
            DownloadUpdateTask(m_context, m_options, sink);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that finished the download without reaching the chosen report exits normally and
        // fails here, so the test cannot pass without a kill.
        EXPECT_TRUE(WIFSIGNALED(status)) << killAtProgress;
        // Recovery runs before the comparison, so the check covers the kill and the recovery
        // together: neither may alter the old files.
        PackageInstall(m_install).RecoverInterruptedInstall();
        EXPECT_EQ(HashTree(m_install), ExpectedOldHashes()) << killAtProgress;
    }
}

} // namespace
} // namespace pxr9::updater
