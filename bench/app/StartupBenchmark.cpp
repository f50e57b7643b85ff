// Start-up of the terminal: from the program's start to the login window's first picture, and to
// the main frame shown after a login against pxr9-sim on loopback with the resident memory at that
// moment; beside the same figures of an empty Qt window (the baseline: what any Qt program of one
// window costs on this machine), measured first in the same run. Each reports the median of its
// starts and, when the baseline ran, the median as a multiple of the baseline's. Then the resident
// memory after a login on an X server (Xvfb, 1920x1080, 24-bit, with openbox), by part.

#include "testsupport/ProgramSandbox.h"
#include "testsupport/XDisplay.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStarts = 5;
// How often the run log is read while a start is timed.
constexpr int kRunLogPollMs = 2;

// The login window is filled from the encrypted link and the sandbox's terminal presses Login.
const std::string kLoginLink =
    pxr9::app::testing::EncryptedLoginLink("login_name=80001&amp;pwd=123456&amp;account_type=demo&amp;lang=en");

// VmRSS of the process in KiB; 0 when it cannot be read.
double ResidentKiB(long long pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6));
    return 0;
}

// The start times of one benchmark: each is the iteration's time; the median and the multiple of
// the baseline's median become counters.
class StartTimes
{
public:
    void Add(benchmark::State& state, Clock::duration elapsed)
    {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        state.SetIterationTime(seconds);
        m_seconds.push_back(seconds);
    }
    [[nodiscard]] double MedianMs()
    {
        std::sort(m_seconds.begin(), m_seconds.end());
        return m_seconds.empty() ? 0 : m_seconds[m_seconds.size() / 2] * 1000;
    }

private:
    std::vector<double> m_seconds;
};

// The empty window's median of this run (0 until its benchmark ran).
double g_emptyWindowMedianMs = 0;

void ReportMedian(benchmark::State& state, StartTimes& times)
{
    const double median = times.MedianMs();
    state.counters["median_ms"] = median;
    if (g_emptyWindowMedianMs > 0)
        state.counters["x_empty_window"] = median / g_emptyWindowMedianMs;
}

void BM_EmptyQtWindow_StartToShown(benchmark::State& state)
{
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_app_empty_window").string();
    StartTimes times;
    double residentKiB = 0;
    // On the platform the terminal's starts below run on (the sandbox's offscreen one).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        const auto start = Clock::now();
        process.start(QString::fromStdString(program), {});
        bool shown = false;
        while (!(shown = process.readAllStandardOutput().contains("shown")) && process.waitForReadyRead(10'000)) {
        }
        if (!shown) {
            // A program that ended (no display, say) is no baseline.
            state.SkipWithError("the empty window was never shown");
            return;
        }
        times.Add(state, Clock::now() - start);
        residentKiB = ResidentKiB(process.processId());
        process.terminate();
        process.waitForFinished(10'000);
    }
    g_emptyWindowMedianMs = times.MedianMs();
    state.counters["median_ms"] = g_emptyWindowMedianMs;
    state.counters["resident_MiB"] = residentKiB / 1024;
}
BENCHMARK(BM_EmptyQtWindow_StartToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);

// Starts the terminal with `arguments` again and again, timing each start until the run log says
// `line`; reports the median and the resident memory when it was said. Stops the run with an error
// when the broker does not start or the line never comes (`neverSaid`).
void TimeStartsUntil(benchmark::State& state, const std::vector<std::string>& arguments, const char* line,
                     const char* neverSaid)
{
    pxr9::app::testing::ProgramSandbox sandbox;
    if (!sandbox.StartBroker()) {
        state.SkipWithError("pxr9-sim did not start");
        return;
    }
    StartTimes times;
    double residentKiB = 0;
    for (auto _ : state) {
        sandbox.ClearRunLog();
        const auto start = Clock::now();
        pxr9::app::testing::TerminalProcess& terminal = sandbox.StartTerminal(arguments);
        if (!sandbox.WaitForRunLog(line, 60'000, kRunLogPollMs)) {
            state.SkipWithError(neverSaid);
            return;
        }
        times.Add(state, Clock::now() - start);
        residentKiB = ResidentKiB(terminal.ProcessId());
        terminal.Signal(SIGTERM);
        terminal.WaitForExit();
    }
    ReportMedian(state, times);
    state.counters["resident_MiB"] = residentKiB / 1024;
}

// From the start (no link, as from the desktop's menu) to the login window's first picture.
void BM_Terminal_StartToLoginWindowPainted(benchmark::State& state)
{
    TimeStartsUntil(state, {}, "The login window is painted.", "the login window was never painted");
}
BENCHMARK(BM_Terminal_StartToLoginWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);

void BM_Terminal_StartToMainFrameShown(benchmark::State& state)
{
    TimeStartsUntil(state, {kLoginLink}, "the main frame is shown", "the main frame was never shown");
}
BENCHMARK(BM_Terminal_StartToMainFrameShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);

// The resident memory of a process by part, in KiB, from the Rss of each mapping of
// /proc/PID/smaps: the part is named after the mapped file (or the kind of anonymous memory).
std::map<std::string, double> ResidentKiBByPart(long long pid)
{
    // Most specific first: the first pattern that matches the mapping's path names its part.
    static const std::vector<std::pair<std::regex, std::string>> kParts{
        {std::regex("libLLVM|libgallium|_dri\\.so|swrast|libGLX_mesa|libglapi"), "gl_driver"},
        {std::regex("libQt6WebEngineCore|qtwebengine|\\.pak$|icudtl"), "browser_engine"},
        {std::regex("\\.(ttf|ttc|otf|pfb)$"), "fonts"},
        {std::regex("/PXR9( \\(deleted\\))?$"), "program"},
        {std::regex("\\.so"), "other_libraries"},
        {std::regex("^\\[heap\\]$|^$"), "heap_and_anonymous"},
        {std::regex("^/(dev|memfd|SYSV)|\\(deleted\\)$"), "shared_memory"},
    };
    std::map<std::string, double> parts;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    std::string part = "other";
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            double kib = 0;
            fields >> kib;
            parts[part] += kib;
            continue;
        }
        if (first.find('-') == std::string::npos || first.back() == ':')
            continue;
        // A mapping's header: range, permissions, offset, device, inode, then the path.
        std::string skipped;
        for (int field = 0; field < 4; ++field)
            fields >> skipped;
        std::string path;
        std::getline(fields >> std::ws, path);
        part = "other";
        for (const auto& [pattern, name] : kParts) {
            if (std::regex_search(path, pattern)) {
                part = name;
                break;
            }
        }
    }
    return parts;
}

// After a login on an X server with the default page, once the terminal has settled: the resident
// memory, whole and by part. Argument 1: the account's first login, which shows the disclaimer
// (a web page) and is agreed to; 0: a returning user who is not asked again.
void BM_Terminal_ResidentAfterLoginOnXServer(benchmark::State& state)
{
    const bool firstLogin = state.range(0) == 1;
    pxr9::testing::XDisplay display;
    std::string error;
    if (!display.Start(error, 1920, 1080)) {
        state.SkipWithError(error.c_str());
        return;
    }
    pxr9::app::testing::ProgramSandbox sandbox;
    if (!sandbox.StartBroker()) {
        state.SkipWithError("pxr9-sim did not start");
        return;
    }
    if (firstLogin)
        sandbox.WriteFile("UserData/80001/setting.ini", "[DefaultMode]\nLastTime=1\n");
    std::map<std::string, double> parts;
    double residentKiB = 0;
    for (auto _ : state) {
        pxr9::app::testing::TerminalProcess& terminal = sandbox.StartTerminal({}, &display);
        if (!display.WaitForWindow("^PXR9")) {
            state.SkipWithError("the login window never showed");
            return;
        }
        display.Type("80001");
        display.Key("Tab");
        display.Type("123456");
        display.Key("Return");
        for (int wait = 0; firstLogin && wait < 600 && !sandbox.WaitForRunLog("the main frame is shown", 100); ++wait) {
            if (!display.FindWindows("^\u514D\u8D23\u58F0\u660E$").empty())
                display.Key("Return");
        }
        if (!sandbox.WaitForRunLog("the main frame is shown", 120'000)) {
            state.SkipWithError("the main frame was never shown");
            return;
        }
        // The default page's charts and lists load their data after the frame shows.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        residentKiB = ResidentKiB(terminal.ProcessId());
        parts = ResidentKiBByPart(terminal.ProcessId());
        terminal.Signal(SIGTERM);
        terminal.WaitForExit();
    }
    state.counters["resident_MiB"] = residentKiB / 1024;
    for (const auto& [part, kib] : parts)
        state.counters[part + "_MiB"] = kib / 1024;
}
BENCHMARK(BM_Terminal_ResidentAfterLoginOnXServer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
