#include "testsupport/XDisplay.h"

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <thread>

namespace pxr9::testing {

namespace {

// Window titles are UTF-8: the X tools convert them to the locale's code set, and a machine with
// no locale set (the C locale) has none for Chinese titles, so no title would match. The tools run
// in a UTF-8 locale whatever the machine's.
constexpr const char* kTitleLocale = "C.UTF-8";

// An X tool or a grab ends in milliseconds, but a busy machine may hold it for seconds; one cut
// short would answer nothing (no window, an empty rectangle that puts a click at the screen's
// corner, no picture).
constexpr int kProcessLimitMs = 60'000;
// A busy machine can take long to bring a display up: the server scans for a free display number
// and the window manager starts after it. The wait ends as soon as each is ready.
constexpr int kDisplayStartLimitMs = 60'000;
constexpr auto kPollInterval = std::chrono::milliseconds(100);

void Stop(QProcess* process)
{
    if (process == nullptr || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

} // namespace

XDisplay::XDisplay() = default;

XDisplay::~XDisplay()
{
    Stop(m_windowManager.get());
    Stop(m_server.get());
}

bool XDisplay::Start(std::string& error, int width, int height)
{
    // -displayfd: the server picks a free display and writes its number once it accepts clients.
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start("Xvfb", {"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(width).arg(height), "-nolisten",
                             "tcp", "-noreset"});
    if (!m_server->waitForStarted(kProcessLimitMs)) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDisplayStartLimitMs);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        m_server->waitForReadyRead(100);
        number += m_server->readAllStandardOutput().toStdString();
    }
    if (number.find('\n') == std::string::npos) {
        error = "Xvfb named no display: " + m_server->readAllStandardError().toStdString();
        return false;
    }
    m_name = ":" + number.substr(0, number.find('\n'));

    m_windowManager = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(m_name));
    m_windowManager->setProcessEnvironment(environment);
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    m_windowManager->start("openbox", {});
    if (!m_windowManager->waitForStarted(kProcessLimitMs)) {
        error = "openbox did not start (is the openbox package installed?)";
        return false;
    }
    // The window manager owns the root window's substructure once it runs; windows mapped before
    // that would be placed without it.
    const auto managed = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDisplayStartLimitMs);
    while (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") == std::string::npos) {
        if (std::chrono::steady_clock::now() >= managed) {
            error = "openbox did not take the display";
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

std::string XDisplay::Run(const std::string& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(m_name));
    environment.insert("LC_ALL", kTitleLocale);
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForFinished(kProcessLimitMs))
        process.kill();
    return process.readAllStandardOutput().toStdString();
}

std::vector<std::string> XDisplay::FindWindows(const std::string& titlePattern) const
{
    return Search({"--name", QString::fromStdString(titlePattern)});
}

std::vector<std::string> XDisplay::FindWindowsOfClass(const std::string& classPattern) const
{
    return Search({"--class", QString::fromStdString(classPattern)});
}

std::vector<std::string> XDisplay::FindWindowsOf(long long processId) const
{
    return Search({"--pid", QString::number(processId)});
}

std::vector<std::string> XDisplay::Search(const QStringList& criteria) const
{
    std::vector<std::string> windows;
    const std::string lines = Run("xdotool", QStringList{"search", "--onlyvisible"} + criteria);
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        const std::string line = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty())
            windows.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return windows;
}

std::optional<std::string> XDisplay::WaitForWindow(const std::string& titlePattern, int limitMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const std::vector<std::string> windows = FindWindows(titlePattern);
        if (!windows.empty())
            return windows.front();
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

long long XDisplay::ProcessOf(const std::string& window) const
{
    return std::atoll(Run("xdotool", {"getwindowpid", QString::fromStdString(window)}).c_str());
}

QRect XDisplay::Geometry(const std::string& window) const
{
    // xwininfo's "Absolute upper-left X:  640" is where the window's own area starts on the screen.
    // (xdotool's geometry adds the window manager's frame offset a second time, so a point taken from
    // it lies the height of the title bar too low in a window with a caption.)
    const std::string text = Run("xwininfo", {"-id", QString::fromStdString(window)});
    auto value = [&text](const std::string& label) {
        const std::size_t at = text.find("  " + label + ":");
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size() + 3);
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

std::string XDisplay::ActiveWindow() const
{
    std::string id = Run("xdotool", {"getactivewindow"});
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
        id.pop_back();
    return id;
}

void XDisplay::DragIn(const std::string& window, QPoint from, QPoint to) const
{
    const QPoint origin = Geometry(window).topLeft();
    const QPoint start = origin + from;
    const QPoint end = origin + to;
    const QPoint middle = (start + end) / 2;
    Run("xdotool", {"mousemove", "--sync", QString::number(start.x()), QString::number(start.y()), "mousedown", "1",
                    "mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y()), "mousemove",
                    "--sync", QString::number(end.x()), QString::number(end.y()), "mouseup", "1"});
}

void XDisplay::Click(int x, int y, int button) const
{
    // A pointer that already rests there is clicked in place: a synchronous move to where the pointer
    // is waits for a motion that never comes, and the click is never sent.
    const std::string location = Run("xdotool", {"getmouselocation", "--shell"});
    if (location.find("X=" + std::to_string(x) + "\n") != std::string::npos &&
        location.find("Y=" + std::to_string(y) + "\n") != std::string::npos) {
        Run("xdotool", {"click", QString::number(button)});
        return;
    }
    Run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", QString::number(button)});
}

void XDisplay::ClickIn(const std::string& window, int x, int y, int button) const
{
    const QRect place = Geometry(window);
    Click(place.x() + x, place.y() + y, button);
}

void XDisplay::MoveTo(const std::string& window, int x, int y) const
{
    const QRect place = Geometry(window);
    Run("xdotool", {"mousemove", QString::number(place.x() + x), QString::number(place.y() + y)});
}

void XDisplay::DoubleClickIn(const std::string& window, int x, int y) const
{
    const QRect place = Geometry(window);
    Run("xdotool", {"mousemove", "--sync", QString::number(place.x() + x), QString::number(place.y() + y), "click",
                    "--repeat", "2", "--delay", "80", "1"});
}

void XDisplay::Key(const std::string& keys) const
{
    Run("xdotool", {"key", "--delay", "60", QString::fromStdString(keys)});
}

void XDisplay::Type(const std::string& text) const
{
    Run("xdotool", {"type", "--delay", "60", QString::fromStdString(text)});
}

void XDisplay::ResizeWindow(const std::string& window, QSize size) const
{
    Run("xdotool",
        {"windowsize", QString::fromStdString(window), QString::number(size.width()), QString::number(size.height())});
}

QImage XDisplay::Grab(const std::string& window) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(m_name));
    environment.insert("LC_ALL", kTitleLocale);
    process.setProcessEnvironment(environment);
    process.start("import", {"-silent", "-window", QString::fromStdString(window), "png:-"});
    if (!process.waitForFinished(kProcessLimitMs)) {
        process.kill();
        return {};
    }
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

} // namespace pxr9::testing
