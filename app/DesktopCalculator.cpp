/*
 * Searches the listed names in order and launches the first one found.
 */
#include "app/DesktopCalculator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace pxr9::app {

bool StartDesktopCalculator()
{
    for (const char* name : kCalculatorPrograms) {
        const QString program = QStandardPaths::findExecutable(QString::fromUtf8(name));
        // A failed start ends the search; later names are not tried.
        if (!program.isEmpty())
            return QProcess::startDetached(program, QStringList());
    }
    return false;
}

} // namespace pxr9::app
