/*
 * Runs the broker program as a child whose standard output goes into a pipe, and learns its
 * services' ports from what it prints there. Start spawns the child, ReadPorts collects output up
 * to the ready line, and ListeningPorts turns that text into the map that Port searches. The
 * object then owns the process id and the pipe's read end until Stop, which the destructor also
 * calls, ends the child and collects its status.
 */
#include "sim/lib/SimProcess.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pxr9::sim {
namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 10000;
constexpr std::string_view kListeningMark = " listening on ";
constexpr std::string_view kReadyLine = "pxr9-sim ready\n";
constexpr std::string_view kProgramPrefix = "pxr9-sim ";

// The "pxr9-sim <service> listening on <address>:<port>" lines of the text, by service.
std::map<std::string, std::uint16_t> ListeningPorts(const std::string& text)
{
    std::map<std::string, std::uint16_t> ports;
    std::size_t lineStart = 0;
    // Only text ended by a newline counts, so a line cut off when reading stopped cannot yield a
    // shortened port.
    for (std::size_t lineEnd = text.find('\n'); lineEnd != std::string::npos;
         lineStart = lineEnd + 1, lineEnd = text.find('\n', lineStart)) {
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        const auto mark = line.find(kListeningMark);
        const auto colon = line.rfind(':');
        if (!line.starts_with(kProgramPrefix) || mark == std::string_view::npos || colon == std::string_view::npos ||
            colon < mark)
            continue;
        unsigned port = 0;
        const std::string_view digits = line.substr(colon + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The number must fill the rest of the line and fit a port: "18003x" and "70000" are
        // dropped. A service reported twice keeps its last port.
        if (error == std::errc() && end == digits.data() + digits.size() && port <= 65535)
            ports[std::string(line.substr(kProgramPrefix.size(), mark - kProgramPrefix.size()))] =
                static_cast<std::uint16_t>(port);
    }
    return ports;
}

// Reads the child's output until it reports that it is ready (or ends, or the time is up); the
// ports it reported.
std::map<std::string, std::uint16_t> ReadPorts(int output)
{
    std::string text;
    // One deadline covers all the reads: when output arrives after 4 s, the next poll waits at
    // most 11 s more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (text.find(kReadyLine) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd poller{output, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[256];
        const ssize_t read = ::read(output, buffer, sizeof buffer);
        if (read <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(read));
    }
    return ListeningPorts(text);
}

// Differs from the 0 to 255 that WEXITSTATUS gives and from the -1 of an abnormal end.
constexpr int kTimedOut = -2;

// Waits for the child to end within the time: its exit status, -1 when it ended otherwise, or
// kTimedOut.
int WaitForExit(pid_t pid, int timeoutMs)
{
    // waitpid has no timeout, but a pidfd turns readable when its process ends, so poll does the
    // timed wait and waitpid then collects the status.
    const int processHandle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (processHandle >= 0) {
        pollfd poller{processHandle, POLLIN, 0};
        const int ready = poll(&poller, 1, timeoutMs);
        close(processHandle);
        if (ready <= 0)
            return kTimedOut;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::unique_ptr<SimProcess> SimProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                                              std::string& error)
{
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the dup2 below gives it a copy
    // without that flag as its standard output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end too, ReadPorts would not see the end of output when the
    // child dies early.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return nullptr;
    }
    std::map<std::string, std::uint16_t> ports = ReadPorts(pipeEnds[0]);
    std::unique_ptr<SimProcess> process(new SimProcess(pid, pipeEnds[0], std::move(ports)));
    if (process->FeedPort() == 0) {
        error = program + " did not report its feed port";
        return nullptr; // the destructor stops the child
    }
    return process;
}

SimProcess::SimProcess(pid_t pid, int output, std::map<std::string, std::uint16_t> ports)
    : m_pid(pid), m_output(output), m_ports(std::move(ports))
{
}

std::uint16_t SimProcess::Port(const std::string& service) const
{
    const auto found = m_ports.find(service);
    return found == m_ports.end() ? 0 : found->second;
}

SimProcess::~SimProcess()
{
    Stop();
}

int SimProcess::Stop()
{
    // A second call, such as the destructor's after an explicit Stop, ends here; kill with process
    // id 0 would signal the caller's own process group.
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    int status = WaitForExit(m_pid, kStopTimeoutMs);
    if (status == kTimedOut) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        status = -1;
    }
    m_pid = 0;
    // Closed only after the wait, since a child that writes to a pipe without a reader gets
    // SIGPIPE.
    close(m_output);
    return status;
}

} // namespace pxr9::sim
