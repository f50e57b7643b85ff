#pragma once
// One running terminal per user and brand. The first start holds a lock file and listens on a local
// socket, both in the user's runtime folder ($XDG_RUNTIME_DIR, only the user can open it) and both
// named after the brand's instance name; a second start of the same brand finds the lock taken,
// hands its command line to the first through the socket and ends, while another brand's terminal
// starts beside it. The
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

    // `name`: the brand's instance name (BrandInstanceName), any text.
    explicit SingleInstance(std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the first: it holds the lock and listens from now on.
    [[nodiscard]] bool AcquireFirst(CommandLineHandler handler);
    // The second start: sends the arguments to the first; false when it cannot be reached.
    [[nodiscard]] bool SendToFirst(const std::vector<std::string>& arguments) const;

    [[nodiscard]] std::string LockFilePath() const;
    [[nodiscard]] std::string ServerPath() const;

private:
    std::string m_name;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    CommandLineHandler m_handler;
};

// The instance name of the brand the program starts with: the "wndclass-name" text of its client
// settings, or the terminal's default window class name when the brand names none.
[[nodiscard]] std::string BrandInstanceName();

// A text as one file-name part that keeps different texts apart: ASCII letters, digits, '-' and
// '_' stay, every other byte of its UTF-8 form becomes '%' and two hex digits; a long text is cut
// and ends with a hash of the whole, so that a socket path stays within its limit.
[[nodiscard]] std::string FileNamePart(const std::string& text);

} // namespace pxr9::app
