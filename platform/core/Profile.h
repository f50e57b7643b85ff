#pragma once
// The private-profile (ini) functions with the semantics of their Windows namesakes, and
// buffer-free wrappers for our own callers.
//
// File format: "[section]" lines open sections; "key=value" lines inside them are entries. Section
// and key names match case-insensitively; blanks around names and values are trimmed; a value in
// matching double or single quotes loses them; lines starting with ';' are comments. When a key is
// repeated in a section, the first one wins (reads and writes). Writes keep every other line as it
// was and go through a temporary file that replaces the original in one rename, so a crash never
// leaves a half-written file.
//
// Encoding: a UTF-16LE BOM means UTF-16LE; a UTF-8 BOM, or bytes that are valid UTF-8, mean UTF-8;
// anything else is GBK. Writes keep the file's encoding (and BOM); a new file is UTF-8 without BOM.
//
// Parsed files are cached by path and revalidated by size, modification time and inode, so repeated
// reads of an unchanged file cost a lookup. All functions are thread-safe; writes within the
// process are serialised.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <vector>

// Reads a value into buf (at most size characters including the terminating zero) and returns the
// number of characters copied without the zero. A missing key copies `def` (null: empty) with its
// trailing blanks removed. A value cut to fit returns size - 1.
// section null: all section names; key null: all key names of the section. Lists are written as
// zero-terminated strings followed by one more zero; a cut list ends with two zeros and returns
// size - 2.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR def, LPTSTR buf, DWORD size, LPCTSTR file);
// Reads a value as an integer: leading blanks, an optional sign, then decimal digits up to the first
// other character (none: 0). A missing key or an empty value returns `def`. Negative numbers come
// back as their two's complement, as on Windows.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT def, LPCTSTR file);
// Sets a value, creating the section, the key or the file as needed. value null deletes the key;
// key null deletes the whole section. FALSE when the folder is missing or the write fails.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file);
// Reads all "key=value" entries of a section as a list (same list format and truncation as above).
DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR buf, DWORD size, LPCTSTR file);
// Replaces all entries of a section with the "key=value" strings of a double-zero-terminated list,
// creating the section when missing.
BOOL WritePrivateProfileSection(LPCTSTR section, LPCTSTR entries, LPCTSTR file);
// Reads all section names as a list (same list format and truncation as above).
DWORD GetPrivateProfileSectionNames(LPTSTR buf, DWORD size, LPCTSTR file);

namespace pxr9::core {

[[nodiscard]] CString ReadProfileString(const CString& file, const CString& section, const CString& key,
                                        const CString& def = CString());
[[nodiscard]] int ReadProfileInt(const CString& file, const CString& section, const CString& key, int def);
// Sets a value; false when the folder is missing or the write fails.
bool WriteProfileString(const CString& file, const CString& section, const CString& key, const CString& value);
// One value of WriteProfileValues.
struct ProfileValue
{
    CString section;
    CString key;
    CString value;
};
// Sets many values, in order, each as WriteProfileString would, with one write of the file (none
// when nothing changes); false when the folder is missing or the write fails.
bool WriteProfileValues(const CString& file, const std::vector<ProfileValue>& values);
// Removes a key (false when the write fails; a missing key is no error).
bool DeleteProfileKey(const CString& file, const CString& section, const CString& key);
// Section names / key names of a section, in file order, each once.
[[nodiscard]] std::vector<CString> ReadSectionNames(const CString& file);
[[nodiscard]] std::vector<CString> ReadKeyNames(const CString& file, const CString& section);

} // namespace pxr9::core
