// Start-up of the terminal: from the program's start to the main frame shown after a login against
// pxr9-sim on loopback, and the resident memory at that moment; beside the same figures of an empty
// Qt window (the baseline: what any Qt program of one window costs on this machine).

#include "testsupport/ProgramSandbox.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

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

void BM_Terminal_StartToMainFrameShown(benchmark::State& state)
{
    pxr9::app::testing::ProgramSandbox sandbox;
    if (!sandbox.StartBroker()) {
        state.SkipWithError("pxr9-sim did not start");
        return;
    }
    double residentKiB = 0;
    for (auto _ : state) {
        sandbox.ClearRunLog();
        const auto start = Clock::now();
        pxr9::app::testing::TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
        if (!sandbox.WaitForRunLog("the main frame is shown")) {
            state.SkipWithError("the main frame was never shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        residentKiB = ResidentKiB(terminal.ProcessId());
        terminal.Signal(SIGTERM);
        terminal.WaitForExit();
    }
    state.counters["resident_MiB"] = residentKiB / 1024;
}
BENCHMARK(BM_Terminal_StartToMainFrameShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EmptyQtWindow_StartToShown(benchmark::State& state)
{
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_app_empty_window").string();
    double residentKiB = 0;
    for (auto _ : state) {
        QProcess process;
        const auto start = Clock::now();
        process.start(QString::fromStdString(program), {});
        while (!process.readAllStandardOutput().contains("shown") && process.waitForReadyRead(10'000)) {
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        residentKiB = ResidentKiB(process.processId());
        process.terminate();
        process.waitForFinished(10'000);
    }
    state.counters["resident_MiB"] = residentKiB / 1024;
}
BENCHMARK(BM_EmptyQtWindow_StartToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
