// The whole terminal at the size of a busy market: PXR9 on an X server (Xvfb with openbox), logged
// in against pxr9-sim listing 10,000 symbols, its default page with the quote board on the page of
// the 9,979 synthetic contracts beside four charts (K-line, weekly K-line, intraday, tick) and the
// positions panel below. Measured over SECONDS (default 60) while the broker sends 100,000 quotes a
// second, beside the same program with the broker sending none (the baseline). The terminal writes
// its figures a second at a time (PXR9_UI_FIGURES); the broker tells what it sent (stats).
//
//     bench_app_market_scale [SECONDS]

#include "app/UiFigures.h"
#include "marketdata/QuoteArrivals.h"
#include "testsupport/ProgramSandbox.h"
#include "testsupport/XDisplay.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using pxr9::app::testing::ProgramSandbox;
using pxr9::testing::XDisplay;

constexpr const char* kShown = "ShowMainFrameAfterLogin: the main frame is shown";
constexpr const char* kProgramTitle = "^PXR9";
constexpr int kSettleSeconds = 15;
// The quote board's tab of the stock indices, which files the synthetic contracts, on the
// 1600x1000 main frame.
constexpr int kIndicesTabX = 236;
constexpr int kIndicesTabY = 730;

// The kinds of quote windows, in the order of the figures file's columns.
constexpr std::array<const char*, pxr9::marketdata::kQuoteScreenCount> kScreenNames{
    "board", "tiles", "K-line", "intraday", "tick", "tick list", "positions"};

// One second of the terminal's figures (a line of its figures file).
struct Second
{
    std::int64_t wallMs = 0;
    std::int64_t spanMs = 1000; // since the line before: more than a second when the UI thread stalled
    std::int64_t busyMs = 0;
    std::int64_t longestStallMs = 0;
    std::uint64_t quotes = 0;
    std::uint64_t quotesTotal = 0;
    std::int64_t ageMaxMs = 0;
    std::int64_t ageMedianMs = 0;
    std::int64_t residentKiB = 0;
    int longStalls = 0;
    std::array<std::int64_t, pxr9::marketdata::kQuoteScreenCount> screenAgeMs{}; // -1: none shown
};

// The age of the newest quote on screen for one kind of window: the longest, and the median of
// each second's longest; -1 when it showed none.
struct ScreenAge
{
    std::int64_t longestMs = -1;
    std::int64_t medianMs = -1;
};

struct Figures
{
    double busyShare = 0;
    std::int64_t longestStallMs = 0;
    std::uint64_t receivedPerSecond = 0;
    // Over the whole run, counted once the broker stopped sending and the terminal had read all.
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    std::uint64_t heldBack = 0;
    std::int64_t ageMaxMs = 0;
    std::int64_t ageMedianMs = 0;
    double residentMiB = 0;
    double growthMiB = 0;
    int longStalls = 0;
    std::array<ScreenAge, pxr9::marketdata::kQuoteScreenCount> screens;
};

std::int64_t WallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<Second> ReadSeconds(const std::filesystem::path& file, std::int64_t fromMs, std::int64_t toMs)
{
    std::vector<Second> seconds;
    std::ifstream in(file);
    std::string line;
    std::int64_t previousMs = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        Second second;
        if (!(fields >> second.wallMs >> second.busyMs >> second.longestStallMs >> second.quotes >>
              second.quotesTotal >> second.ageMaxMs >> second.ageMedianMs >> second.residentKiB >> second.longStalls))
            continue;
        for (std::int64_t& age : second.screenAgeMs) {
            if (!(fields >> age))
                age = -1;
        }
        if (previousMs > 0)
            second.spanMs = second.wallMs - previousMs;
        previousMs = second.wallMs;
        if (second.wallMs > fromMs && second.wallMs <= toMs)
            seconds.push_back(second);
    }
    return seconds;
}

std::uint64_t StatsField(const std::string& reply, const char* name)
{
    std::smatch match;
    return std::regex_search(reply, match, std::regex(std::string(name) + "=([0-9]+)")) ? std::stoull(match[1].str())
                                                                                        : 0;
}

Figures Summarise(const std::vector<Second>& seconds)
{
    Figures figures;
    if (seconds.empty())
        return figures;
    std::int64_t busy = 0;
    std::int64_t span = 0;
    std::vector<std::int64_t> medians;
    for (const Second& second : seconds) {
        busy += second.busyMs;
        span += second.spanMs;
        figures.longestStallMs = std::max(figures.longestStallMs, second.longestStallMs);
        figures.longStalls += second.longStalls;
        figures.receivedPerSecond += second.quotes;
        figures.ageMaxMs = std::max(figures.ageMaxMs, second.ageMaxMs);
        medians.push_back(second.ageMedianMs);
    }
    span = std::max<std::int64_t>(span, 1);
    figures.receivedPerSecond = figures.receivedPerSecond * 1000 / static_cast<std::uint64_t>(span);
    std::sort(medians.begin(), medians.end());
    figures.ageMedianMs = medians[medians.size() / 2];
    figures.busyShare = static_cast<double>(busy) / static_cast<double>(span);
    for (std::size_t kind = 0; kind < figures.screens.size(); ++kind) {
        std::vector<std::int64_t> ages;
        for (const Second& second : seconds) {
            if (second.screenAgeMs[kind] >= 0)
                ages.push_back(second.screenAgeMs[kind]);
        }
        if (ages.empty())
            continue;
        std::sort(ages.begin(), ages.end());
        figures.screens[kind] = ScreenAge{ages.back(), ages[ages.size() / 2]};
    }
    figures.residentMiB = static_cast<double>(seconds.back().residentKiB) / 1024;
    figures.growthMiB = static_cast<double>(seconds.back().residentKiB - seconds.front().residentKiB) / 1024;
    return figures;
}

// Logs the demo account in from the keyboard; false when the main frame never showed.
bool LogIn(ProgramSandbox& sandbox, XDisplay& display)
{
    if (!display.WaitForWindow(kProgramTitle))
        return false;
    display.Type("80001");
    display.Key("Tab");
    display.Type("123456");
    display.Key("Return");
    return sandbox.WaitForRunLog(kShown, 180'000);
}

std::optional<Figures> Measure(XDisplay& display, int seconds, const std::vector<std::string>& brokerArguments,
                               const std::string& name)
{
    ProgramSandbox sandbox;
    if (!sandbox.StartBroker(brokerArguments)) {
        std::fprintf(stderr, "%s: pxr9-sim did not start\n%s\n", name.c_str(), sandbox.BrokerOutput().c_str());
        return std::nullopt;
    }
    // Four charts on the default page; the disclaimer already agreed to.
    sandbox.WriteUserSetting("80001", "[DefaultMode]\nChartMode=4\n");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pxr9-market-scale-" + std::to_string(::getpid()) + "-" + name);
    ::setenv(pxr9::app::UiFigures::kEnvironmentVariable, file.c_str(), 1);
    pxr9::app::testing::TerminalProcess& terminal = sandbox.StartTerminal({}, &display);
    ::unsetenv(pxr9::app::UiFigures::kEnvironmentVariable);
    if (!LogIn(sandbox, display)) {
        std::fprintf(stderr, "%s: the main frame never showed\n", name.c_str());
        return std::nullopt;
    }
    const std::optional<std::string> frame = display.WaitForWindow(kProgramTitle);
    if (frame)
        display.ClickIn(*frame, kIndicesTabX, kIndicesTabY);
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    if (const char* picture = std::getenv("PXR9_MARKET_SCALE_PICTURE"))
        display.Grab().save(QString::fromStdString(std::string(picture) + "-" + name + ".png"));

    // The terminal stamps its figures with the sandbox's shifted wall clock.
    const std::int64_t shiftMs = sandbox.ClockShiftSeconds() * 1000;
    const std::int64_t from = WallMs() + shiftMs;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const std::int64_t to = WallMs() + shiftMs;
    // The broker stops sending; once the terminal has read what is on its way, its count of the
    // whole run is held against the broker's.
    sandbox.Control("feed stall");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string stats = sandbox.Control("stats");
    Figures figures = Summarise(ReadSeconds(file, from, to));
    const std::vector<Second> all = ReadSeconds(file, 0, WallMs() + shiftMs);
    figures.received = all.empty() ? 0 : all.back().quotesTotal;
    figures.sent = StatsField(stats, "sent");
    figures.heldBack = StatsField(stats, "held");
    terminal.Signal(SIGTERM);
    terminal.WaitForExit();
    std::filesystem::remove(file);
    return figures;
}

void Print(const Figures& idle, const Figures& load, int seconds)
{
    std::printf("over %d s                        idle      100,000 quotes/s\n", seconds);
    std::printf("UI thread busy                 %6.1f %%   %6.1f %%\n", idle.busyShare * 100, load.busyShare * 100);
    std::printf("longest UI stall               %6" PRId64 " ms  %6" PRId64 " ms\n", idle.longestStallMs,
                load.longestStallMs);
    std::printf("UI stalls over %2" PRId64 " ms              %6d     %6d\n", pxr9::app::UiFigures::kLongStallMs,
                idle.longStalls, load.longStalls);
    std::printf("quotes received a second       %9" PRIu64 "  %9" PRIu64 "\n", idle.receivedPerSecond,
                load.receivedPerSecond);
    std::printf("whole run: quotes sent by pxr9-sim      %9" PRIu64 "  %9" PRIu64 "\n", idle.sent, load.sent);
    std::printf("whole run: quotes held back by pxr9-sim %9" PRIu64 "  %9" PRIu64 "\n", idle.heldBack, load.heldBack);
    std::printf("whole run: quotes received by PXR9      %9" PRIu64 "  %9" PRIu64 "\n", idle.received, load.received);
    std::printf("quote age, longest             %6" PRId64 " ms  %6" PRId64 " ms\n", idle.ageMaxMs, load.ageMaxMs);
    std::printf("quote age, median of seconds   %6" PRId64 " ms  %6" PRId64 " ms\n", idle.ageMedianMs,
                load.ageMedianMs);
    for (std::size_t kind = 0; kind < load.screens.size(); ++kind) {
        // Arrival to on screen of the oldest quote each repaint showed: longest / median of seconds.
        std::printf("newest quote on screen, %-9s %5" PRId64 " / %4" PRId64 " ms  %5" PRId64 " / %4" PRId64 " ms\n",
                    kScreenNames[kind], idle.screens[kind].longestMs, idle.screens[kind].medianMs,
                    load.screens[kind].longestMs, load.screens[kind].medianMs);
    }
    std::printf("resident memory at the end     %6.1f MiB %6.1f MiB\n", idle.residentMiB, load.residentMiB);
    std::printf("resident memory growth         %+6.1f MiB %+6.1f MiB\n", idle.growthMiB, load.growthMiB);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    XDisplay display;
    std::string error;
    if (!display.Start(error)) {
        std::fprintf(stderr, "no X server: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> symbols{"--synthetic-symbols", "9979"};
    std::vector<std::string> idleBroker = symbols;
    idleBroker.insert(idleBroker.end(), {"--quote-rate-ms", "3600000"});
    std::vector<std::string> busyBroker = symbols;
    busyBroker.insert(busyBroker.end(), {"--quotes-per-second", "100000"});
    const std::optional<Figures> idle = Measure(display, seconds, idleBroker, "idle");
    const std::optional<Figures> load = Measure(display, seconds, busyBroker, "load");
    if (!idle || !load)
        return 1;
    Print(*idle, *load, seconds);
    return 0;
}
