/*
 * Cuts the bytes of a table into lines, the lines into tab-separated fields, and unescapes and
 * decodes each field. The menu and text tables both build on these records and use ParseTableId
 * for their numbers. No errors are reported here: an unreadable file gives no records, and judging
 * field counts is left to the caller.
 */
#include "outside/glossa/TableLines.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Utf8.h"

#include <limits>
#include <optional>
#include <string>

namespace pxr9::glossa::detail {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Unescape(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has no partner and is copied like an ordinary character.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            text += raw[i];
            continue;
        }
        switch (raw[i + 1]) {
        case 't':
            text += '\t';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            text += raw[i];
            // Continues the for loop and so skips the ++i below: for "\q" the backslash is copied
            // now and the 'q' on the next pass.
            continue;
        }
        ++i;
    }
    return text;
}

TableRecord SplitRecord(std::string_view line)
{
    TableRecord fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view raw = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        // Unescaping after the split keeps an escaped tab inside its field instead of starting a
        // new one.
        fields.push_back(core::Utf8ToWide(Unescape(raw)));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

} // namespace

std::vector<TableRecord> ParseTableLines(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    }
    std::vector<TableRecord> records;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // On a last line without a line feed this empties bytes, which ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        records.push_back(SplitRecord(line));
    }
    return records;
}

std::vector<TableRecord> ReadTableFile(const CString& path)
{
    const std::optional<std::string> bytes = pxr9::core::ReadFileBytes(path);
    return bytes ? ParseTableLines(*bytes) : std::vector<TableRecord>{};
}

bool ParseTableId(const std::wstring& field, UINT& id)
{
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; larger ten-digit
    // values fail the range check below. Leading zeros count towards the ten.
    if (field.empty() || field.size() > 10) {
        return false;
    }
    std::uint64_t value = 0;
    for (const wchar_t ch : field) {
        if (ch < L'0' || ch > L'9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(ch - L'0');
    }
    if (value > std::numeric_limits<UINT>::max()) {
        return false;
    }
    id = static_cast<UINT>(value);
    return true;
}

} // namespace pxr9::glossa::detail
