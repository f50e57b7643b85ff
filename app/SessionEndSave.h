#pragma once
// Saves the trader's session at the ends of the program that may come without its ordered shutdown:
// the desktop session's end (the session manager asks the program to commit its data; it may end
// the program afterwards, or the log-out is cancelled and the program goes on) and a lost display
// (DisplayLossWatch stops the program at once). While the object lives, both run the save given.
// Made and used on the UI thread; the save must outlive it.

#include <QMetaObject>

#include <functional>

namespace pxr9::app {

class SessionEndSave final
{
public:
    explicit SessionEndSave(std::function<void()> save);
    ~SessionEndSave();
    SessionEndSave(const SessionEndSave&) = delete;
    SessionEndSave& operator=(const SessionEndSave&) = delete;

private:
    QMetaObject::Connection m_commitData;
};

} // namespace pxr9::app
