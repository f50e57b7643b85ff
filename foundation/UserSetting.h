#pragma once
// The current user's settings file, <program folder>UserData/<account>/setting.ini, where the
// account is the configuration's current login account. Windows of every subsystem read and write
// their own keys here.
//
// Reading never fails: a missing folder, file or key gives the default. Writing creates the user
// folder (with its parents) when missing; it fails (false) when the account is not a plain folder
// name (empty, "..", a separator) or the folder or file cannot be written. UI thread.

#include "platform/core/CString.h"

// The integer of a key; the default when the user folder or the key does not exist.
[[nodiscard]] int ReadUserSettingInt(const CString& section, const CString& key, int def);
// The text of a key (at most 259 characters); the default when the folder or the key does not exist.
[[nodiscard]] CString ReadUserSettingString(const CString& section, const CString& key, const CString& def);
// Writes the value with "%d" / the text as it is.
bool WriteUserSettingInt(const CString& section, const CString& key, int value);
bool WriteUserSettingString(const CString& section, const CString& key, const CString& text);

// Sections of the chart kinds: 0 "klineChart", 1 "fenshiChart", 2 "tickChart"; empty for others.
[[nodiscard]] CString GetChartSectionName(int chartKind);

// The hours of the user's display time zone ([GMT] TimeZone); the brand's configured zone (client
// settings [CONFIGVALUE] gmt-timezone, default 0) when the user has none.
[[nodiscard]] int GetUserTimeZone();
bool SetUserTimeZone(int hours);

namespace pxr9::foundation {

// <program folder>UserData/<account>/ of the current account; empty when the account is unusable.
[[nodiscard]] CString CurrentUserDir();
// True when the current user's folder exists.
[[nodiscard]] bool CurrentUserDirExists();
// Creates the current user's folder when missing; true when it exists afterwards.
bool EnsureCurrentUserDir();

} // namespace pxr9::foundation
