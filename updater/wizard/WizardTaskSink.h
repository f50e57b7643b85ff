#pragma once
// Hands the update task's reports to the wizard's window as posted messages (UpdateMessages.h).
// Only the window handle is kept: once the window is gone the posts fail and their payloads are
// freed, so the task never touches a destroyed wizard.

#include "updater/lib/UpdateTaskSink.h"

#include "platform/core/WinTypes.h"

namespace pxr9::updater {

class WizardTaskSink final : public IUpdateTaskSink
{
public:
    explicit WizardTaskSink(HWND wizard) : m_wizard(wizard) {}

    void OnStatus(bool failure, const std::string& text) override;
    void OnProgress(std::int64_t total, std::int64_t done) override;
    void OnPhase(UpdatePhase phase) override;
    void OnDone() override;
    void OnFailed() override;
    // The task has returned.
    void OnTaskEnded();

private:
    HWND m_wizard;
};

} // namespace pxr9::updater
