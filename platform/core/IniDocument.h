#pragma once
// The text of one ini file as lines, with an index of its sections and entries, kept up to date by
// the common edits (a value changed or added, a section appended) without reading the file again, so
// many edits of a large file in one pass cost little each. Reads follow the
// private-profile rules (case-insensitive names, trimmed names and values, quotes removed, ';'
// comments, first occurrence wins); edits change only the lines they must, so comments, blank lines
// and unknown lines survive a write. Not thread-safe: callers copy or lock.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pxr9::core::detail {

class IniDocument final
{
public:
    using KeyValue = std::pair<std::wstring, std::wstring>;

    IniDocument() = default;
    [[nodiscard]] static IniDocument Parse(std::wstring_view text);
    // The lines joined with the file's line ending ("\r\n" for a new document), ending with one.
    [[nodiscard]] std::wstring Serialize() const;

    // The value of the first matching key of the first matching section, trimmed and unquoted.
    [[nodiscard]] std::optional<std::wstring_view> FindValue(std::wstring_view section, std::wstring_view key) const;
    // Names in file order, each once (its first spelling).
    [[nodiscard]] std::vector<std::wstring> SectionNames() const;
    [[nodiscard]] std::vector<std::wstring> KeyNames(std::wstring_view section) const;
    // The section's entries as written, each "key=value" with the value trimmed, quotes kept.
    [[nodiscard]] std::vector<std::wstring> SectionEntries(std::wstring_view section) const;

    // Edits; each returns true when the document changed. Line breaks in names and values become
    // blanks, so a value can never add lines (keys or sections) of its own.
    bool SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    bool DeleteKey(std::wstring_view section, std::wstring_view key);
    bool DeleteSection(std::wstring_view section);
    // Replaces every entry of the section (comments stay), creating the section when missing.
    bool ReplaceSection(std::wstring_view section, const std::vector<KeyValue>& entries);

private:
    struct Entry
    {
        std::wstring key;      // trimmed, as spelled in the file
        std::wstring rawValue; // trimmed
        std::wstring value;    // trimmed and unquoted
        std::size_t line;
    };
    enum class LineKind
    {
        Other, // blank, comment, outside any section or not an entry
        Header,
        Entry,
    };
    struct ParsedLine
    {
        LineKind kind = LineKind::Other;
        std::wstring_view name;     // trimmed section name or key
        std::wstring_view rawValue; // trimmed entry value, quotes kept
    };
    struct Section
    {
        std::wstring name;
        std::size_t headerLine;
        std::size_t endLine; // one past the section's last line
        std::vector<Entry> entries;
        std::unordered_map<std::wstring, std::size_t> firstEntryByFoldedKey;
    };

    [[nodiscard]] static ParsedLine ParseLine(std::wstring_view text);
    void Reindex();
    // Reads lines [from, end) into the index, continuing the last section; the lines before `from`
    // must be indexed already.
    void IndexLines(std::size_t from);
    static void AddEntry(Section& section, const ParsedLine& line, std::size_t index);
    // After a line was inserted at `line` inside or after section `sectionIndex`: moves the line
    // numbers of that section and the ones after it.
    void ShiftLinesFrom(std::size_t sectionIndex, std::size_t line);
    [[nodiscard]] std::optional<std::size_t> SectionIndex(std::wstring_view name) const;
    [[nodiscard]] static std::optional<std::size_t> EntryIndex(const Section& section, std::wstring_view key);
    [[nodiscard]] const Section* FindSection(std::wstring_view name) const;
    [[nodiscard]] static const Entry* FindEntry(const Section& section, std::wstring_view key);
    // Where a new entry of the section goes: after its last non-blank line.
    [[nodiscard]] std::size_t InsertionLine(const Section& section) const;
    void AppendSection(std::wstring_view name, const std::vector<KeyValue>& entries);

    std::vector<std::wstring> m_lines;
    std::wstring m_lineEnding = L"\r\n";
    std::vector<Section> m_sections;
    std::unordered_map<std::wstring, std::size_t> m_firstSectionByFoldedName;
};

} // namespace pxr9::core::detail
