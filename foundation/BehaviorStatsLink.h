#pragma once
// What the usage statistics ask of the layers above the foundation: the environment of the
// configuration, the logged-in account of the trade store and the size of the primary screen's work
// area. The application implements it and hands it over with CBehaviorStats::SetLink at start-up.
// Called on the thread that reports (the UI thread).

#include "platform/core/CString.h"

namespace pxr9::foundation {

class IBehaviorStatsLink
{
public:
    // True on the demo environment, false on the real one.
    [[nodiscard]] virtual bool IsDemoEnvironment() const = 0;
    // The account logged in to the trade server (empty before a login).
    [[nodiscard]] virtual CString GetLoginAccount() const = 0;
    // Width and height of the primary screen without the task bar.
    [[nodiscard]] virtual int GetWorkAreaWidth() const = 0;
    [[nodiscard]] virtual int GetWorkAreaHeight() const = 0;

protected:
    ~IBehaviorStatsLink() = default;
};

} // namespace pxr9::foundation
