// Start-up of the terminal: from the program's start to the login window's first picture, and to
// the main frame shown after a login against pxr9-sim on loopback with the resident memory at that
// moment; beside the same figures of an empty Qt window (the baseline: what any Qt program of one
// window costs on this machine), measured first in the same run. Each reports the median of its
// starts and, when the baseline ran, the median as a multiple of the baseline's.

#include "testsupport/ProgramSandbox.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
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
    for (auto _ : state) {
        QProcess process;
        const auto start = Clock::now();
        process.start(QString::fromStdString(program), {});
        while (!process.readAllStandardOutput().contains("shown") && process.waitForReadyRead(10'000)) {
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

// From the start (no link, as from the desktop's menu) to the login window's first picture.
void BM_Terminal_StartToLoginWindowPainted(benchmark::State& state)
{
    pxr9::app::testing::ProgramSandbox sandbox;
    if (!sandbox.StartBroker()) {
        state.SkipWithError("pxr9-sim did not start");
        return;
    }
    StartTimes times;
    for (auto _ : state) {
        sandbox.ClearRunLog();
        const auto start = Clock::now();
        pxr9::app::testing::TerminalProcess& terminal = sandbox.StartTerminal({});
        if (!sandbox.WaitForRunLog("The login window is painted.", 60'000, kRunLogPollMs)) {
            state.SkipWithError("the login window was never painted");
            return;
        }
        times.Add(state, Clock::now() - start);
        terminal.Signal(SIGTERM);
        terminal.WaitForExit();
    }
    ReportMedian(state, times);
}
BENCHMARK(BM_Terminal_StartToLoginWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);

void BM_Terminal_StartToMainFrameShown(benchmark::State& state)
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
        pxr9::app::testing::TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
        if (!sandbox.WaitForRunLog("the main frame is shown", 60'000, kRunLogPollMs)) {
            state.SkipWithError("the main frame was never shown");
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
BENCHMARK(BM_Terminal_StartToMainFrameShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kStarts);

} // namespace
