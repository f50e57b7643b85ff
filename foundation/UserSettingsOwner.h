#pragma once
// The user whose settings a window read its choices from (the user current when it was made or
// last read them). A window still alive when another user logs in (the hidden pages of a relogin,
// until the new user's are built) neither checks its choices against that user's stores nor writes
// them into that user's settings. UI thread only.

#include "foundation/UserSetting.h"

namespace pxr9::foundation {

class UserSettingsOwner final
{
public:
    UserSettingsOwner() : m_dir(CurrentUserDir()) {}
    // The current user's settings are read: they are the window's from now on.
    void TakeCurrentUser() { m_dir = CurrentUserDir(); }
    // True while the user whose settings the window read is the current one.
    [[nodiscard]] bool IsCurrentUser() const { return m_dir == CurrentUserDir(); }

private:
    CString m_dir;
};

} // namespace pxr9::foundation
