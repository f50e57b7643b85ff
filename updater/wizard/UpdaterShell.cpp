#include "updater/wizard/UpdaterShell.h"

#include "updater/lib/PackageSignature.h"
#include "updater/wizard/DlgUpdate.h"

#include "platform/gui/MessageBox.h"

namespace pxr9::updater {

void UpdaterShell::ShowMessage(const std::string& text)
{
    AfxMessageBox(CString(text), MB_OK);
}

void UpdaterShell::RunWizard(UpdateContext& context)
{
    UpdateTaskOptions options;
    options.publicKey = ConfiguredPublicKey();
    CDlgUpdate wizard(context, std::move(options));
    wizard.DoModal();
}

} // namespace pxr9::updater
