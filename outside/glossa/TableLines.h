#pragma once
// The line format shared by the language tables: UTF-8 text, one record per line, fields separated
// by tabs. Inside a field "\t", "\n", "\r" and "\\" stand for a tab, a line feed, a carriage return
// and a backslash; any other backslash stays as written. Empty lines and lines starting with '#'
// are skipped; a UTF-8 byte-order mark and a carriage return before the line feed are ignored;
// bytes that are not UTF-8 become U+FFFD.

#include "platform/core/CString.h"

#include <string_view>
#include <vector>

namespace pxr9::glossa::detail {

// One record: its fields, unescaped and decoded.
using TableRecord = std::vector<std::wstring>;

[[nodiscard]] std::vector<TableRecord> ParseTableLines(std::string_view bytes);

// The records of a table file; a missing or unreadable file has none.
[[nodiscard]] std::vector<TableRecord> ReadTableFile(const CString& path);

// A record's field as an unsigned decimal number of at most 32 bits; false for anything else
// (blanks, signs and other characters included).
[[nodiscard]] bool ParseTableId(const std::wstring& field, UINT& id);

} // namespace pxr9::glossa::detail
