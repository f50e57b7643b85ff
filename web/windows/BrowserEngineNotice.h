#pragma once
// The notice every embedded page shows in place of its page when the browser engine cannot be
// loaded, in the interface language. The browser is a platform part without the language
// library, so the program installs this text at start. UI thread.

#include "platform/core/CString.h"

namespace pxr9::web {

// The notice in the interface language, naming why the engine could not be loaded.
[[nodiscard]] CString BrowserEngineNoticeText(const CString& error);
// Has every web view take its missing-engine notice from BrowserEngineNoticeText.
void InstallBrowserEngineNotice();

} // namespace pxr9::web
