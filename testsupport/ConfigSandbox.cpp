/*
 * Starts and ends each sandbox with the configuration singletons released, and puts language texts
 * where the next load finds them.
 */
#include "testsupport/ConfigSandbox.h"

#include "foundation/Config.h"

#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"

namespace pxr9::foundation::testing {

void ReleaseConfiguration()
{
    CConfig::ReleaseInstance();
}

void ConfigSandbox::WriteTexts(std::string_view lines) const
{
    Write("Glossa/GlossaGB.txt", lines);
    CTextRes::DestroyInstance();
}

CConfig& ConfigSandbox::Config()
{
    return *CConfig::GetInstance();
}

void ConfigSandbox::ResetSingletons()
{
    // The constructor runs this once m_app stands, the destructor while m_app still exists.
    ReleaseConfiguration();
    CStashbook::ReleaseInstance();
    CTextRes::DestroyInstance();
}

} // namespace pxr9::foundation::testing
