#pragma once
// The terminal's own figures under load, written only when the environment variable
// PXR9_UI_FIGURES names a file: one line a second with the UI thread's busy time (its processor
// time), its longest stall (how late a 5 ms timer came: what a trader feels as a frozen window) and
// how many times the timer came over 50 ms late, the live quotes received in that second and since
// the start, the age of quotes when the UI thread next went idle (by then what they changed is
// handled and painted), the resident memory, and for each kind of quote window the longest age of
// a quote it put on screen (-1 when it showed none). A benchmark reads the lines of the seconds it
// measures. Made and used on the UI thread, after the application object.

#include "marketdata/QuoteArrivals.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::app {

class UiFigures final : public QObject
{
public:
    static constexpr const char* kEnvironmentVariable = "PXR9_UI_FIGURES";
    // A stall at least this long is counted: the longest a trader should wait for the window.
    static constexpr std::int64_t kLongStallMs = 50;

    // The recorder when the variable names a file that can be written; otherwise none.
    [[nodiscard]] static std::unique_ptr<UiFigures> FromEnvironment();

    explicit UiFigures(const std::string& file);

private:
    void OnProbe();
    void OnAboutToBlock();
    void WriteSecond();

    std::ofstream m_out;
    marketdata::QuoteArrivals m_arrivals;
    QTimer m_second;
    QTimer m_probe;
    std::int64_t m_lastProbeMs = 0;
    std::int64_t m_processorUsAtSecond = 0;
    std::int64_t m_longestStall = 0; // this second's, ms
    int m_longStalls = 0;            // this second's stalls over kLongStallMs
    std::uint64_t m_quotesBefore = 0;
    std::vector<std::int64_t> m_ages;                                       // this second's quote ages, ms
    std::array<std::int64_t, marketdata::kQuoteScreenCount> m_screenAges{}; // this second's longest, ms; -1 none
};

} // namespace pxr9::app
