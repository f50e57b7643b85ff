/*
 * Probes all servers of a list side by side and gathers the answers by list index, so the order of
 * arrival does not matter. A count of open probes falls with each report and releases the results
 * at zero.
 */
#include "outside/pingbench/SpeedTestRound.h"

#include <asio/post.hpp>

#include <utility>

namespace pxr9::pingbench {

std::shared_ptr<SpeedTestRound> SpeedTestRound::Start(asio::io_context& context,
                                                      const std::vector<ServerAddress>& servers,
                                                      const ProbeSettings& settings, Done done)
{
    auto round = std::make_shared<SpeedTestRound>(std::move(done));
    round->m_results.resize(servers.size());
    // The full count is set before the loop, because an entry that is not dialled reports while
    // its probe is being started.
    round->m_pending = servers.size();
    if (servers.empty()) {
        asio::post(context, [round] { round->OnProbeDone(0, {}); });
        return round;
    }
    // The round owns its probes; a strong pointer in their callbacks would form a cycle.
    std::weak_ptr<SpeedTestRound> weak = round;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        round->m_probes.push_back(
            ServerProbe::Start(context, servers[i], settings, [weak, i](const SpeedTestResult& result) {
                if (auto self = weak.lock()) {
                    self->OnProbeDone(i, result);
                }
            }));
    }
    return round;
}

SpeedTestRound::SpeedTestRound(Done done) : m_done(std::move(done)) {}

void SpeedTestRound::Cancel()
{
    m_done = nullptr;
    for (const auto& probe : m_probes) {
        probe->Cancel();
    }
}

void SpeedTestRound::OnProbeDone(std::size_t index, const SpeedTestResult& result)
{
    // An empty list reports index 0 of 0, which skips the decrement and keeps the count from
    // wrapping below zero.
    if (index < m_results.size()) {
        m_results[index] = result;
        --m_pending;
    }
    if (m_pending == 0 && m_done) {
        std::exchange(m_done, nullptr)(std::move(m_results));
    }
}

} // namespace pxr9::pingbench
