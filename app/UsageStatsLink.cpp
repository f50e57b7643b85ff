/*
 * Answers the statistics' questions by asking the configuration, the trade data or the window
 * system at each call; it keeps no state of its own.
 */
#include "app/UsageStatsLink.h"

#include "foundation/Config.h"
#include "platform/gui/SystemSettings.h"
#include "trading/TradeData.h"

namespace pxr9::app {

bool UsageStatsLink::IsDemoEnvironment() const
{
    return CConfig::GetInstance()->IsDemo();
}

CString UsageStatsLink::GetLoginAccount() const
{
    return CTradeData::GetInstance()->GetLoginAccount();
}

int UsageStatsLink::GetWorkAreaWidth() const
{
    return ::GetWorkArea().Width();
}

int UsageStatsLink::GetWorkAreaHeight() const
{
    return ::GetWorkArea().Height();
}

} // namespace pxr9::app
