#pragma once
// What the domain service's update window asks of the running terminal: the question in the
// terminal's own message box, the updater started as a program with its argument list (never
// through a shell), and the terminal's orderly end (the main frame's stop path: feed, market data,
// gateway logout, settings saved) once the updater runs. UI thread.

#include "login/DlgDomainUpdateMgr.h"

namespace pxr9::app {

class CMainFrame;

class AppUpdateHost final : public login::IUpdateHost
{
public:
    // The frame must outlive the host.
    explicit AppUpdateHost(CMainFrame& frame) : m_frame(frame) {}

    bool AskToUpdate(const CString& text, const CString& caption, bool forced) override;
    bool StartUpdater(const CString& program, const std::vector<std::string>& arguments) override;
    void EndTerminal() override;
    [[nodiscard]] int LanguageId() const override;
    [[nodiscard]] int Theme() const override;

private:
    CMainFrame& m_frame;
};

} // namespace pxr9::app
