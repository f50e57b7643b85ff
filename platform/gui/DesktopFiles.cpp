/*
 * Checks that a path names an existing regular file and passes it, with the wanted action, to one
 * replaceable handler. The handler sits in a function-local static and starts out as the real
 * desktop hand-off, which tries the session bus for showing a file and a plain URL open for the
 * rest. ScopedDesktopFileOpener swaps the handler and puts the earlier one back, so nested scopes
 * must end in reverse order.
 */
#include "platform/gui/DesktopFiles.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace pxr9::gui {

namespace {

constexpr const char* kFileManagerService = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

QString ToQString(const CString& path)
{
    return QString::fromStdWString(path.Str());
}

// The session's file manager selects the file; false when the session bus offers no such service.
bool SelectInFileManager(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (daemon == nullptr)
        return false;
    const QString service = QString::fromLatin1(kFileManagerService);
    // A file manager that is not running still counts when the bus can start it on demand.
    if (!daemon->isServiceRegistered(service).value() && !daemon->activatableServiceNames().value().contains(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kFileManagerPath), service,
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Sent without waiting: the file manager may take its time to start.
    return bus.send(call);
}

// The folder is opened only when the request could not be sent; a later error reply from the file
// manager does not lead there.
bool HandToDesktop(DesktopFileAction action, const CString& path)
{
    const QString file = ToQString(path);
    if (action == DesktopFileAction::ShowInFolder)
        return SelectInFileManager(file) ||
               QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

DesktopFileOpener& CurrentOpener()
{
    static DesktopFileOpener opener = HandToDesktop;
    return opener;
}

bool IsExistingFile(const CString& path)
{
    return !path.IsEmpty() && QFileInfo(ToQString(path)).isFile();
}

} // namespace

bool OpenDesktopFile(const CString& path)
{
    return IsExistingFile(path) && CurrentOpener()(DesktopFileAction::Open, path);
}

bool ShowFileInFileManager(const CString& path)
{
    return IsExistingFile(path) && CurrentOpener()(DesktopFileAction::ShowInFolder, path);
}

ScopedDesktopFileOpener::ScopedDesktopFileOpener(DesktopFileOpener opener)
    : m_previous(std::exchange(CurrentOpener(), std::move(opener)))
{
}

ScopedDesktopFileOpener::~ScopedDesktopFileOpener()
{
    CurrentOpener() = std::move(m_previous);
}

} // namespace pxr9::gui
