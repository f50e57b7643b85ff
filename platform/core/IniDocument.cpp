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
        start = end + 1;
    }
    document.Reindex();
    return document;
}

std::wstring IniDocument::Serialize() const
{
    std::wstring text;
    for (const std::wstring& line : m_lines) {
        text += line;
        text += m_lineEnding;
    }
    return text;
}

void IniDocument::Reindex()
{
    m_sections.clear();
    m_firstSectionByFoldedName.clear();
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const std::wstring_view line = Trim(m_lines[index]);
        if (line.empty() || line.front() == L';') {
            continue;
        }
        if (line.front() == L'[') {
            if (!m_sections.empty()) {
                m_sections.back().endLine = index;
            }
            const std::size_t close = line.find(L']');
            const std::wstring_view inner = line.substr(1, close == std::wstring_view::npos ? close : close - 1);
            m_sections.push_back(Section{std::wstring(Trim(inner)), index, m_lines.size(), {}, {}});
            m_firstSectionByFoldedName.emplace(Fold(inner), m_sections.size() - 1);
            continue;
        }
        const std::size_t equals = line.find(L'=');
        if (m_sections.empty() || equals == std::wstring_view::npos) {
            continue; // text outside any section, or not an entry: kept, never read
        }
        const std::wstring_view key = Trim(line.substr(0, equals));
        if (key.empty()) {
            continue;
        }
        const std::wstring_view rawValue = Trim(line.substr(equals + 1));
        Section& section = m_sections.back();
        section.entries.push_back(
            Entry{std::wstring(key), std::wstring(rawValue), std::wstring(Unquote(rawValue)), index});
        section.firstEntryByFoldedKey.emplace(Fold(key), section.entries.size() - 1);
    }
}

const IniDocument::Section* IniDocument::FindSection(std::wstring_view name) const
{
    const auto found = m_firstSectionByFoldedName.find(Fold(name));
    return found == m_firstSectionByFoldedName.end() ? nullptr : &m_sections[found->second];
}

const IniDocument::Entry* IniDocument::FindEntry(const Section& section, std::wstring_view key)
{
    const auto found = section.firstEntryByFoldedKey.find(Fold(key));
    return found == section.firstEntryByFoldedKey.end() ? nullptr : &section.entries[found->second];
}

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
            entries.push_back(entry.key + L"=" + entry.rawValue);
        }
    }
    return entries;
}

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
    if (!m_lines.empty() && !IsBlank(m_lines.back())) {
        m_lines.emplace_back();
    }
    m_lines.push_back(L"[" + OneLine(name) + L"]");
    for (const auto& [key, value] : entries) {
        m_lines.push_back(EntryLine(key, value));
    }
    Reindex();
}

bool IniDocument::SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    const Section* found = FindSection(section);
    if (found == nullptr) {
        AppendSection(section, {{std::wstring(key), std::wstring(value)}});
        return true;
    }
    if (const Entry* entry = FindEntry(*found, key)) {
        std::wstring line = EntryLine(entry->key, value);
        if (line == m_lines[entry->line]) {
            return false;
        }
        m_lines[entry->line] = std::move(line);
    } else {
        const auto at = static_cast<std::ptrdiff_t>(InsertionLine(*found));
        m_lines.insert(m_lines.begin() + at, EntryLine(key, value));
    }
    Reindex();
    return true;
}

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
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(found->headerLine),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(found->endLine));
    Reindex();
    return true;
}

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
    found = FindSection(section);
    auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(InsertionLine(*found));
    for (const auto& [key, value] : entries) {
        at = m_lines.insert(at, EntryLine(key, value)) + 1;
    }
    Reindex();
    return m_lines != before;
}

} // namespace pxr9::core::detail
