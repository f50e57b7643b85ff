#pragma once
// One test of one server list: every server is probed at once on the io thread, and the results
// are handed over once, in list order, when the last probe has reported, unless cancelled first.
// An empty list reports at once (posted, so the starter never sees its callback re-entrantly).

#include "outside/pingbench/ServerProbe.h"

#include <functional>
#include <memory>
#include <vector>

namespace pxr9::pingbench {

class SpeedTestRound final : public std::enable_shared_from_this<SpeedTestRound>
{
public:
    using Done = std::function<void(std::vector<SpeedTestResult> results)>;

    // Call on the io thread.
    static std::shared_ptr<SpeedTestRound> Start(asio::io_context& context, const std::vector<ServerAddress>& servers,
                                                 const ProbeSettings& settings, Done done);

    explicit SpeedTestRound(Done done);
    // Abandons every probe; done is not called any more. Call on the io thread.
    void Cancel();

private:
    void OnProbeDone(std::size_t index, const SpeedTestResult& result);

    std::vector<std::shared_ptr<ServerProbe>> m_probes;
    std::vector<SpeedTestResult> m_results; // by list index
    std::size_t m_pending = 0;
    Done m_done;
};

} // namespace pxr9::pingbench
