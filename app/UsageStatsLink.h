#pragma once
// UsageStatsLink: what the usage statistics read of the terminal for each event: the environment of
// the configuration, the account logged in to the trade server and the primary screen's work area.
// The application hands it to CBehaviorStats at start-up. UI thread.

#include "foundation/BehaviorStatsLink.h"

namespace pxr9::app {

class UsageStatsLink final : public pxr9::foundation::IBehaviorStatsLink
{
public:
    [[nodiscard]] bool IsDemoEnvironment() const override;
    [[nodiscard]] CString GetLoginAccount() const override;
    [[nodiscard]] int GetWorkAreaWidth() const override;
    [[nodiscard]] int GetWorkAreaHeight() const override;
};

} // namespace pxr9::app
