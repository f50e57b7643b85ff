#pragma once
// What the trader is told when a web page meant for the desktop's browser cannot be opened there
// (no browser installed, or it failed): the terminal's message box naming the page; or, for a page
// the settings name no address for, one that says so. UI thread.

#include "platform/core/CString.h"

namespace pxr9::app {

// The message for the page's address (empty: the page has none), in the interface language.
[[nodiscard]] CString DesktopBrowserFailureText(const CString& url);
// Has every failed opening in the desktop's browser shown that message (the program, at start).
void InstallDesktopBrowserNotice();

} // namespace pxr9::app
