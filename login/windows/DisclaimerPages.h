#pragma once
// The local pages of the risk disclaimer: one per language and skin. Plain logic.

#include "platform/core/CString.h"

namespace pxr9::login {

// "htmlpage/<family><language><skin>.html": language 1 "_tr", 2 "_en", 3 "_vi", any other none;
// the light skin adds "_white". The login disclaimer's family is "Disclaimer", the viewer's
// "Disclaimer_meg".
[[nodiscard]] CString DisclaimerPage(const CString& family, int language, bool lightSkin);

} // namespace pxr9::login
