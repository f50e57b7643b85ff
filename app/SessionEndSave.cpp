/*
 * Ties one save callback to two triggers, the session manager's commit request and the
 * display-loss hook, and unties both on destruction.
 */
#include "app/SessionEndSave.h"

#include "app/DisplayLossWatch.h"
#include "foundation/RunLog.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace pxr9::app {

SessionEndSave::SessionEndSave(std::function<void()> save)
{
    m_commitData = QObject::connect(qApp, &QGuiApplication::commitDataRequest, [save](QSessionManager&) {
        WriteRunLog(1, L"The desktop session ends: the session is saved.");
        save();
    });
    // The lambda above holds its own copy, so moving the callback here leaves it intact.
    SetDisplayLossSave(std::move(save));
}

SessionEndSave::~SessionEndSave()
{
    QObject::disconnect(m_commitData);
    SetDisplayLossSave({});
}

} // namespace pxr9::app
