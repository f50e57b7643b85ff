#pragma once
// One running terminal per user. The first start holds a lock file and listens on a local socket,
// both in the user's runtime folder ($XDG_RUNTIME_DIR, only the user can open it); a second start
// finds the lock taken, hands its command line to the first through the socket and ends. The
// first start hands every command line it receives to its callback on the UI thread. A lock left
// by a terminal that crashed is taken over. UI thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLockFile;

namespace pxr9::app {

class SingleInstance final
{
public:
    using CommandLineHandler = std::function<void(const std::vector<std::string>& arguments)>;
    // A command line longer than this is cut off (the socket is local, but its peer is another
    // program).
    static constexpr std::size_t kMaxCommandLineBytes = 64 * 1024;

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the first: it holds the lock and listens from now on.
    [[nodiscard]] bool AcquireFirst(CommandLineHandler handler);
    // The second start: sends the arguments to the first; false when it cannot be reached.
    [[nodiscard]] static bool SendToFirst(const std::vector<std::string>& arguments);

    [[nodiscard]] static std::string LockFilePath();
    [[nodiscard]] static std::string ServerPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    CommandLineHandler m_handler;
};

} // namespace pxr9::app
