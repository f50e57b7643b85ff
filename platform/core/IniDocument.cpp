/*
 * Holds an ini text as its lines plus an index of the sections and entries in them, so that edits
 * leave comments and unrelated lines as they were. Parse splits the text and builds the index,
 * lookups go through maps from folded names to the first section or key of that name, and
 * Serialize joins the lines again. The index stores line numbers into m_lines, so each edit must
 * either patch it, as SetValue and AppendSection can, or rebuild it with Reindex, which
 * invalidates pointers to sections and entries.
 */
#include "platform/core/IniDocument.h"

#include <algorithm>

namespace pxr9::core::detail {
namespace {

constexpr std::wstring_view kBlanks = L" \t\v\f";

std::wstring_view Trim(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Names compare case-insensitively; the ASCII letters are the ones ini names use.
std::wstring Fold(std::wstring_view name)
{
    std::wstring folded(Trim(name));
    for (wchar_t& ch : folded) {
        if (ch >= L'A' && ch <= L'Z') {
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
        }
    }
    return folded;
}

// Takes off one matching pair only: "a" in double quotes gives a, while a lone quote or a
// mismatched pair stays as it is.
std::wstring_view Unquote(std::wstring_view value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A name or value as one line: line breaks become blanks, outer blanks go.
std::wstring OneLine(std::wstring_view text)
{
    std::wstring line(Trim(text));
    std::replace_if(
        line.begin(), line.end(), [](wchar_t ch) { return ch == L'\r' || ch == L'\n'; }, L' ');
    return line;
}

// Builds the one form in which entries are written: key " a " with value "x", a line break and "y"
// becomes "a=x y". A line break left in would split the entry in two at the next Parse.
std::wstring EntryLine(std::wstring_view key, std::wstring_view value)
{
    return OneLine(key) + L"=" + OneLine(value);
}

bool IsBlank(std::wstring_view line)
{
    return Trim(line).empty();
}

} // namespace

IniDocument IniDocument::Parse(std::wstring_view text)
{
    IniDocument document;
    // Only a text with line feeds and no CR LF at all switches to "\n"; mixed or single-line texts
    // keep the default ending.
    if (text.find(L"\r\n") == std::wstring_view::npos && text.find(L'\n') != std::wstring_view::npos) {
        document.m_lineEnding = L"\n";
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') {
            line.remove_suffix(1);
        }
        document.m_lines.emplace_back(line);
        // Steps over the line break. A text that ends in one gets no extra empty line: "a\n" is
        // one line, "a\n\n" two.
        start = end + 1;
    }
    document.Reindex();
    return document;
}

std::wstring IniDocument::Serialize() const
{
    std::wstring text;
    // The last line gets an ending too, even if the parsed text had none there.
    for (const std::wstring& line : m_lines) {
        text += line;
        text += m_lineEnding;
    }
    return text;
}

// The name and value returned are views into the given text, so they must be used or copied before
// that text changes. Blank lines, comments and lines without a key come back as the default kind.
IniDocument::ParsedLine IniDocument::ParseLine(std::wstring_view text)
{
    const std::wstring_view line = Trim(text);
    if (line.empty() || line.front() == L';') {
        return {};
    }
    if (line.front() == L'[') {
        const std::size_t close = line.find(L']');
        // "[ab] x" closes at 3 and gives "ab"; without a closing bracket the rest of the line is
        // the name.
        const std::wstring_view inner = line.substr(1, close == std::wstring_view::npos ? close : close - 1);
        return {LineKind::Header, Trim(inner), {}};
    }
    // The first equals sign divides the line, so "a=b=c" is key "a" with value "b=c".
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) {
        return {};
    }
    const std::wstring_view key = Trim(line.substr(0, equals));
    if (key.empty()) {
        return {};
    }
    return {LineKind::Entry, key, Trim(line.substr(equals + 1))};
}

void IniDocument::Reindex()
{
    m_sections.clear();
    m_firstSectionByFoldedName.clear();
    IndexLines(0);
}

// Reads the lines from the given one on and adds to the index, so the lines before it must be
// indexed already. Entries join the last section seen.
void IniDocument::IndexLines(std::size_t from)
{
    for (std::size_t index = from; index < m_lines.size(); ++index) {
        const ParsedLine line = ParseLine(m_lines[index]);
        if (line.kind == LineKind::Header) {
            if (!m_sections.empty()) {
                m_sections.back().endLine = index;
            }
            // The end is set to the last line for now and moved back when the next header turns
            // up.
            m_sections.push_back(Section{std::wstring(line.name), index, m_lines.size(), {}, {}});
            // emplace leaves an existing name alone, so of several sections with one name the
            // first is the one found.
            m_firstSectionByFoldedName.emplace(Fold(line.name), m_sections.size() - 1);
        } else if (line.kind == LineKind::Entry && !m_sections.empty()) {
            // Text outside any section, and lines that are no entry, are kept but never read.
            AddEntry(m_sections.back(), line, index);
        }
    }
    if (!m_sections.empty()) {
        m_sections.back().endLine = m_lines.size();
    }
}

void IniDocument::AddEntry(Section& section, const ParsedLine& line, std::size_t index)
{
    section.entries.push_back(
        Entry{std::wstring(line.name), std::wstring(line.rawValue), std::wstring(Unquote(line.rawValue)), index});
    // As with sections, the first of several equal keys wins; later ones stay in entries but are
    // not found by key.
    section.firstEntryByFoldedKey.emplace(Fold(line.name), section.entries.size() - 1);
}

// Adjusts the index after one line was inserted at the given position. Sections before
// sectionIndex lie wholly above it and need no change.
void IniDocument::ShiftLinesFrom(std::size_t sectionIndex, std::size_t line)
{
    for (std::size_t index = sectionIndex; index < m_sections.size(); ++index) {
        Section& section = m_sections[index];
        if (section.headerLine >= line) {
            ++section.headerLine;
        }
        // The end lies one past the section, so an end equal to the inserted line moves as well;
        // otherwise the new line would fall outside its section.
        if (section.endLine >= line) {
            ++section.endLine;
        }
        for (Entry& entry : section.entries) {
            if (entry.line >= line) {
                ++entry.line;
            }
        }
    }
}

std::optional<std::size_t> IniDocument::SectionIndex(std::wstring_view name) const
{
    const auto found = m_firstSectionByFoldedName.find(Fold(name));
    return found == m_firstSectionByFoldedName.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::size_t> IniDocument::EntryIndex(const Section& section, std::wstring_view key)
{
    const auto found = section.firstEntryByFoldedKey.find(Fold(key));
    return found == section.firstEntryByFoldedKey.end() ? std::nullopt : std::optional(found->second);
}

const IniDocument::Section* IniDocument::FindSection(std::wstring_view name) const
{
    const auto index = SectionIndex(name);
    return index ? &m_sections[*index] : nullptr;
}

const IniDocument::Entry* IniDocument::FindEntry(const Section& section, std::wstring_view key)
{
    const auto index = EntryIndex(section, key);
    return index ? &section.entries[*index] : nullptr;
}

// The view points into the stored entry and holds only until the document is next changed. An
// entry with no text after the equals sign gives an empty view, not an empty optional.
std::optional<std::wstring_view> IniDocument::FindValue(std::wstring_view section, std::wstring_view key) const
{
    const Section* found = FindSection(section);
    const Entry* entry = found ? FindEntry(*found, key) : nullptr;
    if (entry == nullptr) {
        return std::nullopt;
    }
    return std::wstring_view(entry->value);
}

std::vector<std::wstring> IniDocument::SectionNames() const
{
    std::vector<std::wstring> names;
    for (std::size_t index = 0; index < m_sections.size(); ++index) {
        // Lists a repeated name once, at its first place, by keeping only the section the map
        // points to.
        if (m_firstSectionByFoldedName.at(Fold(m_sections[index].name)) == index) {
            names.push_back(m_sections[index].name);
        }
    }
    return names;
}

std::vector<std::wstring> IniDocument::KeyNames(std::wstring_view section) const
{
    std::vector<std::wstring> names;
    if (const Section* found = FindSection(section)) {
        for (std::size_t index = 0; index < found->entries.size(); ++index) {
            if (found->firstEntryByFoldedKey.at(Fold(found->entries[index].key)) == index) {
                names.push_back(found->entries[index].key);
            }
        }
    }
    return names;
}

std::vector<std::wstring> IniDocument::SectionEntries(std::wstring_view section) const
{
    std::vector<std::wstring> entries;
    if (const Section* found = FindSection(section)) {
        for (const Entry& entry : found->entries) {
            // Uses the raw value, so quotes are kept, and unlike KeyNames it includes repeated
            // keys.
            entries.push_back(entry.key + L"=" + entry.rawValue);
        }
    }
    return entries;
}

// Finds the place after the section's last line that is not blank, so the blank lines before the
// next header stay there. With the header at 3, entries at 4 and 5, a blank at 6 and the end at 7,
// the answer is 6. It never goes above the line after the header.
std::size_t IniDocument::InsertionLine(const Section& section) const
{
    std::size_t line = section.endLine;
    while (line > section.headerLine + 1 && IsBlank(m_lines[line - 1])) {
        --line;
    }
    return line;
}

void IniDocument::AppendSection(std::wstring_view name, const std::vector<KeyValue>& entries)
{
    const std::size_t from = m_lines.size();
    // Sets the new section apart with a blank line, unless the text is empty or already ends in
    // one.
    if (!m_lines.empty() && !IsBlank(m_lines.back())) {
        m_lines.emplace_back();
    }
    m_lines.push_back(L"[" + OneLine(name) + L"]");
    for (const auto& [key, value] : entries) {
        m_lines.push_back(EntryLine(key, value));
    }
    IndexLines(from); // the lines above are unchanged: only the new ones need reading
}

// Answers whether the text changed, and touches only the first section and first key of the given
// names.
bool IniDocument::SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    const auto sectionIndex = SectionIndex(section);
    if (!sectionIndex) {
        AppendSection(section, {{std::wstring(key), std::wstring(value)}});
        return true;
    }
    Section& found = m_sections[*sectionIndex];
    if (const auto entryIndex = EntryIndex(found, key)) {
        Entry& entry = found.entries[*entryIndex];
        std::wstring line = EntryLine(entry.key, value);
        // Compares whole lines, so "Key = 1" set to "1" becomes "Key=1" and counts as a change.
        if (line == m_lines[entry.line]) {
            return false;
        }
        // The key keeps its spelling, so the line stays the same entry: only its value changes.
        const ParsedLine parsed = ParseLine(line);
        // Both values are copied out while line still holds its text, since parsed only points
        // into it; they must be set before the move below. Parsing the finished line gives the
        // same values a reload would.
        entry.rawValue = parsed.rawValue;
        entry.value = Unquote(parsed.rawValue);
        m_lines[entry.line] = std::move(line);
        return true;
    }
    const std::size_t at = InsertionLine(found);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), EntryLine(key, value));
    const ParsedLine parsed = ParseLine(m_lines[at]);
    if (parsed.kind != LineKind::Entry) {
        Reindex(); // a key that reads as a header or a comment: the file's structure changed
        return true;
    }
    // The new line follows every entry of its section, and the sections after it move down a line.
    ShiftLinesFrom(*sectionIndex, at);
    // Must follow the shift: added earlier, the entry would be moved one line past its own text.
    AddEntry(found, parsed, at);
    return true;
}

// Removes the first entry with this key. If the key is repeated, the rebuilt index then finds the
// next one.
bool IniDocument::DeleteKey(std::wstring_view section, std::wstring_view key)
{
    const Section* found = FindSection(section);
    const Entry* entry = found ? FindEntry(*found, key) : nullptr;
    if (entry == nullptr) {
        return false;
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry->line));
    Reindex();
    return true;
}

bool IniDocument::DeleteSection(std::wstring_view section)
{
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return false;
    }
    // Takes the header and everything up to the next header, comments and blank lines included. A
    // later section of the same name becomes the one that is found.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(found->headerLine),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(found->endLine));
    Reindex();
    return true;
}

// Exchanges the entries of the first section of this name and keeps its header, comments and other
// lines.
bool IniDocument::ReplaceSection(std::wstring_view section, const std::vector<KeyValue>& entries)
{
    const Section* found = FindSection(section);
    if (found == nullptr) {
        AppendSection(section, entries);
        return true;
    }
    const std::vector<std::wstring> before = m_lines;
    // Entry lines go from the last to the first, so earlier indexes stay valid.
    for (auto entry = found->entries.rbegin(); entry != found->entries.rend(); ++entry) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry->line));
    }
    Reindex();
    // Reindex rebuilt the sections, so the old pointer is no longer valid; the header is still
    // there, so the search succeeds.
    found = FindSection(section);
    auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(InsertionLine(*found));
    for (const auto& [key, value] : entries) {
        // insert returns the position of the new line, and stepping past it keeps the entries in
        // their given order.
        at = m_lines.insert(at, EntryLine(key, value)) + 1;
    }
    Reindex();
    // Compared with the copy taken at the start, so writing back the same entries in the same form
    // reports no change.
    return m_lines != before;
}

} // namespace pxr9::core::detail
