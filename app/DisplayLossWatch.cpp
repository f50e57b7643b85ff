#include "app/DisplayLossWatch.h"

#include "foundation/RunLog.h"

#include <QtGlobal>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pxr9::app {
namespace {

// The warning of Qt's X11 platform right before it calls exit().
constexpr char kConnectionBroke[] = "The X11 connection broke";
// The exit status of a terminal that lost its display.
constexpr int kDisplayLostStatus = 1;

QtMessageHandler g_previous = nullptr;
std::function<void()> g_save;
// Set once the stop has begun: a warning the save itself raises does not start it again.
bool g_stopping = false;

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previous != nullptr)
        g_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtWarningMsg || !message.startsWith(QLatin1String(kConnectionBroke)) || g_stopping)
        return;
    g_stopping = true;
    WriteRunLog(1, L"The connection to the display is lost: the session is saved and the terminal stops.");
    if (g_save)
        g_save();
    std::_Exit(kDisplayLostStatus);
}

} // namespace

void SetDisplayLossSave(std::function<void()> save)
{
    g_save = std::move(save);
}

void InstallDisplayLossWatch()
{
    static const bool installed = [] {
        g_previous = qInstallMessageHandler(Watch);
        return true;
    }();
    (void)installed;
}

} // namespace pxr9::app
