#pragma once
// The local pages of the risk statements (the login disclaimer, its viewer and the trading
// disclaimer): one per language and skin. Plain logic.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::ui {

// "htmlpage/<family><language><skin>.html": language 1 "_tr", 2 "_en", 3 "_vi", any other none;
// the light skin adds "_white". The login disclaimer's family is "Disclaimer", the viewer's
// "Disclaimer_meg", the trading disclaimer's "DisclaimerTrade".
[[nodiscard]] CString DisclaimerPage(const CString& family, int language, bool lightSkin);

// The background of the pages of each skin, which the windows around them continue.
inline constexpr COLORREF kDisclaimerPageDark = RGB(26, 26, 26);
inline constexpr COLORREF kDisclaimerPageLight = RGB(244, 244, 244);

} // namespace pxr9::ui
