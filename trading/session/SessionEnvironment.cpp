/*
 * Each call asks the configuration object afresh and keeps no copy.
 */
#include "trading/session/SessionEnvironment.h"

#include "foundation/Config.h"

namespace pxr9::trading {

bool IsDemoSession()
{
    return CConfig::GetInstance()->IsDemo();
}

} // namespace pxr9::trading
