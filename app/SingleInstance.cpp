#include "app/SingleInstance.h"

#include <QDir>
#include <QObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>

namespace pxr9::app {
namespace {

constexpr int kConnectTimeoutMs = 2000;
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
        std::replace(line.begin(), line.end(), '\n', ' ');
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes.append('\n');
    }
    return bytes;
}

std::vector<std::string> Decode(const QByteArray& bytes)
{
    std::vector<std::string> arguments;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            arguments.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
    return arguments;
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

std::string SingleInstance::LockFilePath()
{
    return (RuntimeFolder() + QStringLiteral("/pxr9-terminal.lock")).toStdString();
}

std::string SingleInstance::ServerPath()
{
    return (RuntimeFolder() + QStringLiteral("/pxr9-terminal.socket")).toStdString();
}

bool SingleInstance::AcquireFirst(CommandLineHandler handler)
{
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(LockFilePath()));
    // A lock whose process is gone is stale at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_handler = std::move(handler);
    const QString serverPath = QString::fromStdString(ServerPath());
    QLocalServer::removeServer(serverPath); // a socket file left by a crashed first start
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(serverPath);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto received = std::make_shared<QByteArray>();
            const auto take = [socket, received] {
                received->append(socket->readAll());
                if (static_cast<std::size_t>(received->size()) > kMaxCommandLineBytes)
                    received->truncate(static_cast<qsizetype>(kMaxCommandLineBytes));
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, take, received] {
                take();
                if (m_handler)
                    m_handler(Decode(*received));
            });
        }
    });
    return true;
}

bool SingleInstance::SendToFirst(const std::vector<std::string>& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(ServerPath()));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(Encode(arguments));
    const bool written = socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeoutMs);
    return written;
}

} // namespace pxr9::app
