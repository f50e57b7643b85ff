#pragma once
// The broker's feed service in this process with the two download libraries connected to it over
// loopback and the market-data stores behind the feed adapter, as the terminal runs them; for the
// end-to-end tests of windows that show live data. Make it after the test's MarketSandbox (on the
// system clock) and before the windows; it waits for the dictionary in Start.

#include "marketdata/DataNotifyKinds.h"
#include "outside/barfetch/KDataClient.h"
#include "sim/lib/SimServer.h"
#include "testsupport/MarketTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace pxr9::marketdata::testing {

class LoopbackFeedRig
{
public:
    // The seed of the broker's price paths (a test may rebuild the broker's history from it).
    static constexpr std::uint64_t kSeed = 7;

    LoopbackFeedRig();
    ~LoopbackFeedRig();
    LoopbackFeedRig(const LoopbackFeedRig&) = delete;
    LoopbackFeedRig& operator=(const LoopbackFeedRig&) = delete;

    // Starts the broker and connects the feed; false (with the reason) when either fails or the
    // dictionary does not arrive.
    bool Start(std::string& error);
    // Delivers posted messages (the stores' notices reach the windows this way) until `done`;
    // waits for the feed's threads between rounds, at least every 50 ms to run the quote flush.
    bool Until(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20));
    // How many times the market library's dictionary has arrived (once per login).
    [[nodiscard]] int DictionaryLoads() const { return m_dictWindow.Count(DN_DICT_LOADED); }
    // Runs a control command of the broker (a fault, say); its reply line.
    std::string RunControl(const std::string& line) { return m_server->RunControl(line); }

private:
    std::unique_ptr<sim::SimServer> m_server;
    barfetch::KDataClient m_history{FastFeedOptions(barfetch::LibraryRole::History)};
    barfetch::KDataClient m_market{FastFeedOptions(barfetch::LibraryRole::Market)};
    RecordingWindow m_dictWindow;
    std::mutex m_wakeMutex;
    std::condition_variable m_woken;
    bool m_wake = false;
};

} // namespace pxr9::marketdata::testing
