/*
 * Measures how the UI thread copes with load and writes a line of figures each second. A short
 * probe timer shows how late events run, the event dispatcher's notice before it blocks gives the
 * quote ages, and a one-second timer writes what both gathered and resets it. All three run on the
 * measured thread, so a stall also delays the line, which can then cover more than a second.
 */
#include "app/UiFigures.h"

#include "marketdata/QuoteArrivals.h"
#include "platform/core/Clock.h"

#include <QAbstractEventDispatcher>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace pxr9::app {
namespace {

constexpr int kProbeMs = 5;

// Resident memory in KiB; 0 when it cannot be read.
long long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // The second field of statm counts pages: with 4096-byte pages, 2500 resident pages give 10000
    // KiB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The processor time the calling thread has used, in microseconds.
std::int64_t ThreadProcessorUs()
{
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000 + time.tv_nsec / 1000;
}

} // namespace

std::unique_ptr<UiFigures> UiFigures::FromEnvironment()
{
    const char* file = std::getenv(kEnvironmentVariable);
    if (file == nullptr || *file == '\0')
        return nullptr;
    auto figures = std::make_unique<UiFigures>(file);
    // The constructor shows a failed open only in the stream's state, so it is tested here and the
    // useless object is destroyed.
    return figures->m_out ? std::move(figures) : nullptr;
}

UiFigures::UiFigures(const std::string& file) : m_out(file, std::ios::trunc)
{
    if (!m_out)
        return;
    m_out << "# ms busy_ms longest_stall_ms quotes quotes_total age_max_ms age_median_ms resident_kib long_stalls"
             " age_board_ms age_tiles_ms age_kline_ms age_intraday_ms age_tick_ms age_ticklist_ms age_positions_ms\n"
          << std::flush;
    // The zeros from the member's initializer would read as real ages.
    m_screenAges.fill(-1);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { OnAboutToBlock(); });
    m_processorUsAtSecond = ThreadProcessorUs();
    m_lastProbeMs = core::NowMs();
    m_probe.setTimerType(Qt::PreciseTimer);
    m_probe.setInterval(kProbeMs);
    connect(&m_probe, &QTimer::timeout, this, [this] { OnProbe(); });
    m_probe.start();
    m_second.setInterval(1000);
    connect(&m_second, &QTimer::timeout, this, [this] { WriteSecond(); });
    m_second.start();
}

void UiFigures::OnProbe()
{
    // The timer comes late by as long as the thread could not turn to it.
    const std::int64_t now = core::NowMs();
    // A probe at 1000 ms followed by one at 1062 gives a stall of 57, which also counts as long.
    // An early probe gives a negative value, which cannot change the maximum.
    const std::int64_t stall = now - m_lastProbeMs - kProbeMs;
    m_longestStall = std::max(m_longestStall, stall);
    if (stall >= kLongStallMs)
        ++m_longStalls;
    m_lastProbeMs = now;
}

void UiFigures::OnAboutToBlock()
{
    // Going idle, the thread has handled (and painted) everything posted to it.
    if (const auto arrival = m_arrivals.TakeOldestArrival())
        m_ages.push_back(core::NowMs() - *arrival);
    const auto screenAges = m_arrivals.TakeScreenAges();
    for (std::size_t kind = 0; kind < screenAges.size(); ++kind) {
        if (screenAges[kind])
            m_screenAges[kind] = std::max(m_screenAges[kind], *screenAges[kind]);
    }
}

void UiFigures::WriteSecond()
{
    const std::int64_t processorUs = ThreadProcessorUs();
    std::int64_t ageMax = 0;
    std::int64_t ageMedian = 0;
    if (!m_ages.empty()) {
        std::sort(m_ages.begin(), m_ages.end());
        ageMax = m_ages.back();
        // With an even count this is the upper of the two middle ages: 3, 5, 9 and 12 give 9.
        ageMedian = m_ages[m_ages.size() / 2];
    }
    const std::uint64_t quotes = m_arrivals.Total();
    m_out << core::WallNowMs() << ' ' << (processorUs - m_processorUsAtSecond) / 1000 << ' ' << m_longestStall << ' '
          << quotes - m_quotesBefore << ' ' << quotes << ' ' << ageMax << ' ' << ageMedian << ' ' << ResidentKiB()
          << ' ' << m_longStalls;
    for (const std::int64_t age : m_screenAges)
        m_out << ' ' << age;
    m_out << '\n' << std::flush;
    // The reading already written becomes the next baseline; a fresh one here would lose the time
    // spent on writing.
    m_processorUsAtSecond = processorUs;
    m_quotesBefore = quotes;
    m_longestStall = 0;
    m_longStalls = 0;
    m_ages.clear();
    m_screenAges.fill(-1);
}

} // namespace pxr9::app
