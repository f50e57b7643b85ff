#pragma once
// Runs pxr9-sim as a child process for end-to-end tests: starts it, reads the ports it reports on
// its standard output, and stops it with SIGTERM (SIGKILL when it does not end in time).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace pxr9::sim {

class SimProcess final
{
public:
    // Starts the program with the arguments and waits until it reports that it is ready; null with
    // the reason when it cannot be started or reports no feed port in time.
    [[nodiscard]] static std::unique_ptr<SimProcess>
    Start(const std::string& program, const std::vector<std::string>& arguments, std::string& error);
    // Stops the process when it still runs.
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    [[nodiscard]] std::uint16_t FeedPort() const { return Port("feed"); }
    // The port of a service as the program reported it ("feed", "trade", "market", "control"); 0
    // when it reported none.
    [[nodiscard]] std::uint16_t Port(const std::string& service) const;
    // Sends SIGTERM and waits; the exit status (-1 when it had to be killed or could not be read).
    int Stop();

private:
    SimProcess(pid_t pid, int output, std::map<std::string, std::uint16_t> ports);

    pid_t m_pid;
    int m_output;                                 // read end of the child's standard output
    std::map<std::string, std::uint16_t> m_ports; // service name -> port
};

} // namespace pxr9::sim
