#include "app/DisplayLossWatch.h"

#include "foundation/RunLog.h"

#include <QtGlobal>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace pxr9::app {
namespace {

// The warning of Qt's X11 platform right before it calls exit().
constexpr char kConnectionBroke[] = "The X11 connection broke";
// The exit status of a terminal that lost its display.
constexpr int kDisplayLostStatus = 1;

QtMessageHandler g_previous = nullptr;

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previous != nullptr)
        g_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtWarningMsg || !message.startsWith(QLatin1String(kConnectionBroke)))
        return;
    WriteRunLog(1, L"The connection to the display is lost: the terminal stops at once.");
    std::_Exit(kDisplayLostStatus);
}

} // namespace

void InstallDisplayLossWatch()
{
    static const bool installed = [] {
        g_previous = qInstallMessageHandler(Watch);
        return true;
    }();
    (void)installed;
}

} // namespace pxr9::app
