/*
 * Turns the sections of an ini file into two maps keyed by type number, one of configuration blobs
 * and one of layout vectors, and answers lookups from them. Load takes the number from each
 * section name, decodes hex values through ParseHex and hands layout sections to LoadLayouts. The
 * lookup methods work on the maps alone and return copies, so callers cannot change the stored
 * items.
 */
#include "outside/stashbook/DefaultItems.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/ProfileCount.h"

#include <cwchar>

namespace pxr9::stashbook {

namespace {

constexpr const wchar_t* kConfigPrefix = L"config-";
constexpr const wchar_t* kLayoutPrefix = L"layout-";
// More shipped layouts of one kind than any page list holds means a damaged count.
constexpr int kMaxDefaultLayouts = 1000;

int HexDigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9') {
        return ch - L'0';
    }
    if (ch >= L'A' && ch <= L'F') {
        return ch - L'A' + 10;
    }
    if (ch >= L'a' && ch <= L'f') {
        return ch - L'a' + 10;
    }
    return -1;
}

// The type number after the prefix of a section name such as "config-3"; empty when the name has
// another form.
std::optional<int> TypeOfSection(const CString& section, const wchar_t* prefix)
{
    const int prefixLength = static_cast<int>(std::wcslen(prefix));
    // A name that is only the prefix is refused here, so the digits below are never empty.
    if (section.GetLength() <= prefixLength || section.Left(prefixLength).CompareNoCase(prefix) != 0) {
        return std::nullopt;
    }
    const CString digits = section.Mid(prefixLength);
    // Nine digits at most keep the value within int (999999999 fits), so std::stoi cannot throw.
    // Leading zeros are accepted: config-007 and config-7 are the same type.
    if (digits.SpanIncluding(L"0123456789") != digits || digits.GetLength() > 9) {
        return std::nullopt;
    }
    return std::stoi(digits.Str());
}

CString NumberedKey(const wchar_t* key, int index)
{
    CString name;
    name.Format(L"%s%d", key, index);
    return name;
}

} // namespace

CString DefaultItems::DefaultFilePath()
{
    return GetAppDir() + L"stashbook/defaults.ini";
}

std::optional<DefaultItems::Blob> DefaultItems::ParseHex(const CString& text)
{
    // The loop reads text[i + 1], which exists for every pair only when the length is even. An
    // empty text passes and gives an empty blob, which is not the same as no result.
    if (text.GetLength() % 2 != 0) {
        return std::nullopt;
    }
    Blob bytes;
    bytes.reserve(static_cast<std::size_t>(text.GetLength() / 2));
    for (int i = 0; i < text.GetLength(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For example, 1F gives 1 * 16 + 15 = 31.
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

DefaultItems DefaultItems::Load(const CString& file)
{
    DefaultItems items;
    for (const CString& section : core::ReadSectionNames(file)) {
        if (const auto type = TypeOfSection(section, kConfigPrefix)) {
            if (auto data = ParseHex(core::ReadProfileString(file, section, L"data"))) {
                // A later section of the same type replaces the earlier blob.
                items.m_configBlobs[*type] = std::move(*data);
            }
        } else if (const auto layoutType = TypeOfSection(section, kLayoutPrefix)) {
            items.LoadLayouts(file, section, *layoutType);
        }
    }
    return items;
}

void DefaultItems::LoadLayouts(const CString& file, const CString& section, int type)
{
    // Indexing creates the type's vector when missing; a second section of the same type appends
    // to it.
    std::vector<Layout>& layouts = m_layouts[type];
    const int count = core::ReadProfileCount(file, section, L"count", 0, kMaxDefaultLayouts);
    for (int i = 1; i <= count; ++i) {
        const CString name = core::ReadProfileString(file, section, NumberedKey(L"name", i));
        auto data = ParseHex(core::ReadProfileString(file, section, NumberedKey(L"data", i)));
        // A bad entry is skipped alone: with count 3 and broken data2, entries 1 and 3 are kept in
        // that order.
        if (name.IsEmpty() || !data) {
            continue;
        }
        const int id = core::ReadProfileInt(file, section, NumberedKey(L"id", i), 0);
        const int flag = core::ReadProfileInt(file, section, NumberedKey(L"flag", i), 0);
        layouts.push_back({{name, id, flag}, std::move(*data)});
    }
}

std::optional<DefaultItems::Blob> DefaultItems::ConfigBlob(int type) const
{
    const auto found = m_configBlobs.find(type);
    if (found == m_configBlobs.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::list<_LayoutInfo> DefaultItems::Layouts(int type) const
{
    std::list<_LayoutInfo> list;
    if (const auto found = m_layouts.find(type); found != m_layouts.end()) {
        for (const Layout& layout : found->second) {
            list.push_back(layout.info);
        }
    }
    return list;
}

std::optional<DefaultItems::Blob> DefaultItems::LayoutData(int type, const CString& name) const
{
    if (const auto found = m_layouts.find(type); found != m_layouts.end()) {
        for (const Layout& layout : found->second) {
            // The first layout wins when two of a type share a name.
            if (layout.info.strName == name) {
                return layout.data;
            }
        }
    }
    return std::nullopt;
}

} // namespace pxr9::stashbook
