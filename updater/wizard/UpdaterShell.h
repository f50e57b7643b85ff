#pragma once
// The updater's windows for its start-up: message boxes and the modal wizard.

#include "updater/lib/UpdaterStartup.h"

namespace pxr9::updater {

class UpdaterShell final : public IUpdaterShell
{
public:
    // The updater's own message box (CDlgUpdateMessage).
    void ShowMessage(const std::string& text, int language, int theme) override;
    // Runs CDlgUpdate with the packages checked against the configured public key.
    void RunWizard(UpdateContext& context) override;
};

} // namespace pxr9::updater
