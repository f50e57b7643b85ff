/*
 * Decides by a lock file which process is the first, and carries the command lines of later starts
 * to it over a local socket. AcquireFirst takes the lock and then listens; a process that gets
 * false from it uses SendToFirst instead. The sender writes one line per argument and disconnects,
 * and that disconnect is the end mark on which the first decodes what it gathered and calls its
 * handler. Both sides derive the paths from the instance name, so they meet only when it is the
 * same.
 */
#include "app/SingleInstance.h"

#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"

#include <QDir>
#include <QObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace pxr9::app {
namespace {

constexpr int kConnectTimeoutMs = 2000;
// The window class name of a brand that names none.
constexpr char kDefaultInstanceName[] = "D013A969-DEAF-466b-B4B0-84570FE93EA0";
// The longest file-name part of an instance name (a socket path has at most 107 bytes).
constexpr std::size_t kMaxNamePart = 64;
// 47 kept characters, a '-' and 16 hex digits make exactly the 64 of kMaxNamePart.
constexpr std::size_t kKeptOfLongName = 47;
constexpr int kWriteTimeoutMs = 2000;

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// Arguments travel as one UTF-8 line each.
QByteArray Encode(const std::vector<std::string>& arguments)
{
    QByteArray bytes;
    for (const std::string& argument : arguments) {
        std::string line = argument;
        // A newline ends an argument on the wire, so one inside an argument is sent as a space:
        // "a\nb" arrives as "a b".
        std::replace(line.begin(), line.end(), '\n', ' ');
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes.append('\n');
    }
    return bytes;
}

std::vector<std::string> Decode(const QByteArray& bytes)
{
    std::vector<std::string> arguments;
    // "x\ny\n" splits into "x", "y" and an empty piece after the last newline. Empty pieces are
    // skipped, so an empty argument does not arrive.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            arguments.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
    return arguments;
}

// 64-bit FNV-1a: each byte is mixed in by XOR before the multiplication. Two processes must get
// the same value for the same text, which std::hash does not promise across runs.
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

std::string FileNamePart(const std::string& text)
{
    std::string part;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        // '%' is not among the kept characters and becomes "%25", so an escape cannot be mistaken
        // for plain text. "a b" gives "a%20b".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            part += byte;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            part += escaped;
        }
    }
    if (part.size() <= kMaxNamePart)
        return part;
    // Room for '-', 16 hex digits and the closing null. The hash covers the unescaped text, so
    // long names that share their first 47 characters still differ.
    char hash[18];
    std::snprintf(hash, sizeof(hash), "-%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return part.substr(0, kKeptOfLongName) + hash;
}

std::string BrandInstanceName()
{
    const CString clientSettings =
        pxr9::foundation::CompanyFile(pxr9::foundation::StartCompanyId(), L"config/qkclt.ini");
    const CString name = pxr9::foundation::ReadIniString(clientSettings, L"TEXT", L"wndclass-name");
    return name.IsEmpty() ? std::string(kDefaultInstanceName) : name.ToUtf8();
}

SingleInstance::SingleInstance(std::string name) : m_name(std::move(name)) {}

SingleInstance::~SingleInstance()
{
    // The socket closes while the lock is still held, so the next process to get the lock does not
    // find this server listening on the same path.
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

std::string SingleInstance::LockFilePath() const
{
    return RuntimeFolder().toStdString() + "/pxr9-" + FileNamePart(m_name) + ".lock";
}

std::string SingleInstance::ServerPath() const
{
    return RuntimeFolder().toStdString() + "/pxr9-" + FileNamePart(m_name) + ".socket";
}

bool SingleInstance::AcquireFirst(CommandLineHandler handler)
{
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(LockFilePath()));
    // A lock whose process is gone is stale at once.
    lock->setStaleLockTime(0);
    // Does not wait: a held lock means another instance is running, and this object stays
    // unchanged.
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_handler = std::move(handler);
    // Only the lock holder gets here, so the socket file removed next does not belong to a running
    // first instance.
    const QString serverPath = QString::fromStdString(ServerPath());
    QLocalServer::removeServer(serverPath); // a socket file left by a crashed first start
    m_server = std::make_unique<QLocalServer>();
    // The access option takes effect when listening starts, so it is set before.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(serverPath);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // deleteLater waits for the event loop, so the other disconnected handler below still
            // finds the socket alive.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto received = std::make_shared<QByteArray>();
            const auto take = [socket, received] {
                received->append(socket->readAll());
                // Checked after each read, so the buffer shrinks back to 65536 bytes whenever it
                // grows past them; the last argument may then be cut in the middle.
                if (static_cast<std::size_t>(received->size()) > kMaxCommandLineBytes)
                    received->truncate(static_cast<qsizetype>(kMaxCommandLineBytes));
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, take, received] {
                // Bytes that came with the disconnect may still be unread.
                take();
                if (m_handler)
                    m_handler(Decode(*received));
            });
        }
    });
    return true;
}

// Blocks the caller, at most about 2 seconds each for connecting, writing and disconnecting. True
// means that bytes were written, not that the first has handled them.
bool SingleInstance::SendToFirst(const std::vector<std::string>& arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(ServerPath()));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(Encode(arguments));
    const bool written = socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    // Waiting is only valid while the socket is not yet unconnected; a quick disconnect may
    // already be complete.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeoutMs);
    return written;
}

} // namespace pxr9::app
