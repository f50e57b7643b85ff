/*
 * Turns each call from the worker thread into a posted message, so the worker does not wait for
 * the window to handle it.
 */
#include "updater/wizard/WizardTaskSink.h"

#include "updater/wizard/UpdateMessages.h"

#include <memory>

namespace pxr9::updater {

void WizardTaskSink::OnStatus(bool failure, const std::string& text)
{
    // The text is copied to the heap because the caller's string may be gone when the message is
    // handled.
    core::PostPayload(m_wizard, WM_UPDATE_STATUS, failure ? 1 : 0, std::make_unique<std::string>(text));
}

void WizardTaskSink::OnProgress(std::int64_t total, std::int64_t done)
{
    // An unknown total of -1 becomes the largest WPARAM; casting back to a signed type of that
    // width restores it.
    PostMessage(m_wizard, WM_UPDATE_PROGRESS, static_cast<WPARAM>(total), static_cast<LPARAM>(done));
}

void WizardTaskSink::OnPhase(UpdatePhase phase)
{
    PostMessage(m_wizard, WM_UPDATE_PHASE, static_cast<WPARAM>(phase), 0);
}

void WizardTaskSink::OnDone()
{
    PostMessage(m_wizard, WM_UPDATE_DONE, 0, 0);
}

void WizardTaskSink::OnFailed()
{
    PostMessage(m_wizard, WM_UPDATE_FAILED, 0, 0);
}

void WizardTaskSink::OnTaskEnded()
{
    PostMessage(m_wizard, WM_UPDATE_TASK_ENDED, 0, 0);
}

} // namespace pxr9::updater
