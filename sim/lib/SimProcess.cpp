#include "sim/lib/SimProcess.h"

#include <cerrno>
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
constexpr std::string_view kListeningMark = "feed listening on ";

// Reads the child's output until the listening line; the port it names, or 0.
std::uint16_t ReadFeedPort(int output)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    for (;;) {
        const auto mark = text.find(kListeningMark);
        const auto lineEnd = mark == std::string::npos ? std::string::npos : text.find('\n', mark);
        if (lineEnd != std::string::npos) {
            const std::string address =
                text.substr(mark + kListeningMark.size(), lineEnd - mark - kListeningMark.size());
            const auto colon = address.rfind(':');
            return colon == std::string::npos ? 0 : static_cast<std::uint16_t>(std::stoul(address.substr(colon + 1)));
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        pollfd poller{output, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0)
            return 0;
        char buffer[256];
        const ssize_t read = ::read(output, buffer, sizeof buffer);
        if (read <= 0)
            return 0;
        text.append(buffer, static_cast<std::size_t>(read));
    }
}

constexpr int kTimedOut = -2;

// Waits for the child to end within the time: its exit status, -1 when it ended otherwise, or
// kTimedOut.
int WaitForExit(pid_t pid, int timeoutMs)
{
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
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return nullptr;
    }
    const std::uint16_t port = ReadFeedPort(pipeEnds[0]);
    std::unique_ptr<SimProcess> process(new SimProcess(pid, pipeEnds[0], port));
    if (port == 0) {
        error = program + " did not report its feed port";
        return nullptr; // the destructor stops the child
    }
    return process;
}

SimProcess::SimProcess(pid_t pid, int output, std::uint16_t feedPort)
    : m_pid(pid), m_output(output), m_feedPort(feedPort)
{
}

SimProcess::~SimProcess()
{
    Stop();
}

int SimProcess::Stop()
{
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
    close(m_output);
    return status;
}

} // namespace pxr9::sim
