/*
 * Stores the demo or real choice in the configuration singleton as 1 or 0.
 */
#include "SessionEnvironmentSupport.h"

#include "foundation/Config.h"

namespace pxr9::trading::testing {

void SetDemoSession(bool demo)
{
    CConfig::GetInstance()->m_byEnvironment = demo ? 1 : 0;
}

} // namespace pxr9::trading::testing
