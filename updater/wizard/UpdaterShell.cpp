/*
 * Carries out the start-up code's two window requests, each modal, so a call returns once its
 * window has closed.
 */
#include "updater/wizard/UpdaterShell.h"

#include "updater/lib/PackageSignature.h"
#include "updater/wizard/DlgUpdate.h"
#include "updater/wizard/DlgUpdateMessage.h"

namespace pxr9::updater {

void UpdaterShell::ShowMessage(const std::string& text, int language, int theme)
{
    ShowUpdateMessage(CString(text), language, theme);
}

void UpdaterShell::RunWizard(UpdateContext& context)
{
    UpdateTaskOptions options;
    // The key must be set before the options are moved into the wizard.
    options.publicKey = ConfiguredPublicKey();
    CDlgUpdate wizard(context, std::move(options));
    wizard.DoModal();
}

} // namespace pxr9::updater
