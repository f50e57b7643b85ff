#pragma once
// The terminal's place in the user's desktop, per user and without any privilege: the "qkpxr9" URL
// scheme as an XDG desktop entry with the scheme's MIME type, and the autorun entry in the user's
// autostart folder; and the desktop launcher of an earlier installation, renamed. The entries point at the program in
// the given folder; an entry of a program that moved is rewritten.

#include "platform/core/CString.h"

#include <string>

namespace pxr9::app {

// The desktop entry's text that runs the program of the folder with `arguments` ("%u": the link).
[[nodiscard]] std::string MakeDesktopEntry(const CString& appDir, const CString& name, const char* arguments,
                                           const char* mimeType);

// $XDG_DATA_HOME/applications/pxr9-qkpxr9.desktop (default ~/.local/share): 2 when it is there
// already for this program, 1 when it was written (the XDG tools are then told of the scheme), 0
// when it could not be written.
int RegisterUrlScheme(const CString& appDir);
[[nodiscard]] CString UrlSchemeEntryPath();

// $XDG_CONFIG_HOME/autostart/pxr9-<autorun name>.desktop (default ~/.config; the name as a file-name
// part, FileNamePart): written when the system settings ask for autorun; nothing changes when they
// do not.
void ApplyAutorunSetting(const CString& appDir);
// Writes or deletes the autorun entry; false when the file could not be changed.
bool SetAutorunEntry(const CString& appDir, bool on);
[[nodiscard]] bool HasAutorunEntry();
[[nodiscard]] CString AutorunEntryPath();

// The launcher `oldName`.desktop on the user's desktop (XDG_DESKTOP_DIR of the user's folders, else
// ~/Desktop) of an earlier installation, whose program lies in the program's folder and has
// `sibling` in its path, gives way to `appName`.desktop for this program. True when it was replaced;
// any other launcher is left alone.
bool MigrateDesktopShortcut(const CString& appDir, const CString& appName, const std::string& sibling,
                            const CString& oldName);

} // namespace pxr9::app
