#include "platform/gui/DesktopBrowser.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace pxr9::gui {

namespace {

constexpr const char* kDesktopOpener = "xdg-open";

QUrl ToUrl(const CString& url)
{
    return QUrl(QString::fromStdWString(url.Str()), QUrl::StrictMode);
}

WebAddressFailureNotice& FailureNotice()
{
    static WebAddressFailureNotice notice;
    return notice;
}

// The notice comes after what the caller is doing (a menu command, a page's link inside the
// engine's callback), from the event loop, so the message it shows never runs inside them.
void TellFailure(const CString& url)
{
    if (!FailureNotice())
        return;
    if (QCoreApplication::instance() == nullptr) {
        FailureNotice()(url);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [url] {
            if (FailureNotice())
                FailureNotice()(url);
        },
        Qt::QueuedConnection);
}

WebAddressOpener& CurrentOpener()
{
    static WebAddressOpener opener = [](const CString& url) { return OpenWithDesktopCommand(url, kDesktopOpener); };
    return opener;
}

} // namespace

bool IsHttpAddress(const CString& url)
{
    const QUrl parsed = ToUrl(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool OpenWebAddress(const CString& url)
{
    return IsHttpAddress(url) && CurrentOpener()(url);
}

void TellPageHasNoAddress()
{
    TellFailure(CString());
}

bool OpenWithDesktopCommand(const CString& url, const std::string& command)
{
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(command));
    if (program.isEmpty()) {
        TellFailure(url);
        return false;
    }
    // The opener ends once it has handed the address to the browser (or failed to): its exit code
    // says which. The process object goes with its end; it has no parent, so that the program's
    // end never ends an opener still waiting on the browser it started.
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, [process, url](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            TellFailure(url);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash or a time-out ends in finished
        TellFailure(url);
        process->deleteLater();
    });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, {QString::fromStdWString(url.Str())});
    return true;
}

ScopedWebAddressOpener::ScopedWebAddressOpener(WebAddressOpener opener)
    : m_previous(std::exchange(CurrentOpener(), std::move(opener)))
{
}

ScopedWebAddressOpener::~ScopedWebAddressOpener()
{
    CurrentOpener() = std::move(m_previous);
}

void SetWebAddressFailureNotice(WebAddressFailureNotice notice)
{
    FailureNotice() = std::move(notice);
}

} // namespace pxr9::gui
