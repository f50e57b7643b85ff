#pragma once
// The terminal's own figures under load, written only when the environment variable
// PXR9_UI_FIGURES names a file: one line a second with the UI thread's busy time (its processor
// time) and its longest stall (how late a 5 ms timer came), the live quotes received in that second
// and since the start, the age of quotes when the UI thread next went idle (by then what they
// changed is handled and painted), and the resident memory. A benchmark reads the lines of the
// seconds it measures. Made and used on the UI thread, after the application object.

#include "marketdata/QuoteArrivals.h"

#include <QObject>
#include <QTimer>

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
    std::uint64_t m_quotesBefore = 0;
    std::vector<std::int64_t> m_ages; // this second's quote ages, ms
};

} // namespace pxr9::app
