/*
 * Passes the update window's requests on to the message box, a detached process and the main
 * frame, keeping only the frame reference.
 */
#include "app/AppUpdateHost.h"

#include "app/AppMessages.h"
#include "app/DlgMessage.h"
#include "app/MainFrame.h"
#include "ui/LangPublic.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>

namespace pxr9::app {

bool AppUpdateHost::AskToUpdate(const CString& text, const CString& caption, bool forced)
{
    // A forced update offers no Cancel button; 1 is IDOK.
    return ShowMessageDlgEx(text, caption, forced ? MB_OK : MB_OKCANCEL) == 1;
}

bool AppUpdateHost::StartUpdater(const CString& program, const std::vector<std::string>& arguments)
{
    std::error_code error;
    // The error_code overload turns an unreadable path into false instead of an exception.
    if (!std::filesystem::is_regular_file(program.ToUtf8(), error))
        return false;
    QStringList list;
    for (const std::string& argument : arguments)
        list.push_back(QString::fromStdString(argument));
    return QProcess::startDetached(QString::fromStdWString(program.GetString()), list);
}

void AppUpdateHost::EndTerminal()
{
    // Posted, so the caller returns before the frame handles the stop.
    PostMessage(m_frame.GetSafeHwnd(), WM_APP_STOP_SIGNAL, 0, 0);
}

int AppUpdateHost::LanguageId() const
{
    return CLangPublic::CurrentLanguage();
}

int AppUpdateHost::Theme() const
{
    return m_frame.GetTheme();
}

} // namespace pxr9::app
