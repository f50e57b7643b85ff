#pragma once
// Reading ini values the way the configuration files are read everywhere in the terminal: a
// string value is cut to 259 characters (the 260-character buffers of the file format's readers);
// a missing file, section or key yields the default.

#include "platform/core/CString.h"

namespace pxr9::foundation {

inline constexpr int kMaxIniValueLength = 259;

[[nodiscard]] CString ReadIniString(const CString& file, const CString& section, const CString& key,
                                    const CString& def = CString());
[[nodiscard]] int ReadIniInt(const CString& file, const CString& section, const CString& key, int def);
// "%d" of the value.
bool WriteIniInt(const CString& file, const CString& section, const CString& key, int value);
// True when the file has a section of the name (names compare ignoring case).
[[nodiscard]] bool HasIniSection(const CString& file, const CString& section);
// Removes a whole section; true also when the file or the section does not exist.
bool DeleteIniSection(const CString& file, const CString& section);
// "<prefix><n>", the numbered keys and sections of the configuration files.
[[nodiscard]] CString NumberedName(const wchar_t* prefix, int number);

} // namespace pxr9::foundation
