#pragma once
// What the configuration asks of the application object (CHarbellaApp of the shell): whether the
// main window has been shown after a login, which decides whether the user configuration is saved
// at exit.

namespace pxr9::foundation {

class IAppStateLink
{
public:
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;

protected:
    ~IAppStateLink() = default;
};

} // namespace pxr9::foundation
