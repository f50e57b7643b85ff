/*
 * Implements the ini functions as a thin layer over ProfileFileCache and IniDocument. Reads fetch
 * a shared parsed document and copy the answer into the caller's buffer or into CStrings; a
 * document that could not be loaded reads like one without entries. Writes pass a callback to the
 * cache, which applies it to a document and saves the file if the callback reports a change. The
 * pxr9::core wrappers either call the Windows-style functions or use the same two helpers,
 * LoadProfile and EditProfile.
 */
#include "platform/core/Profile.h"

#include "platform/core/ProfileFileCache.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <string_view>

namespace pxr9::core {
namespace {

using detail::IniDocument;
using detail::ProfileFileCache;

std::string NativePath(LPCTSTR file)
{
    return WideToUtf8(file);
}

// The returned pointer shares ownership, so a reader can go on using its document after a write
// has dropped it from the cache.
std::shared_ptr<const IniDocument> LoadProfile(LPCTSTR file)
{
    return file ? ProfileFileCache::Instance().Load(NativePath(file)) : nullptr;
}

BOOL EditProfile(LPCTSTR file, const std::function<bool(IniDocument&)>& edit)
{
    return file && ProfileFileCache::Instance().Edit(NativePath(file), edit) ? TRUE : FALSE;
}

// Copies a string into a caller's buffer, cut to fit; returns the characters copied.
DWORD CopyString(std::wstring_view text, LPTSTR buf, DWORD size)
{
    // Callers have ruled out size 0, which would make size - 1 wrap to a huge count. "hello" with
    // size 4 stores "hel" and returns 3.
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buf);
    buf[count] = L'\0';
    return static_cast<DWORD>(count);
}

// Copies zero-terminated strings followed by one more zero. A list that does not fit is cut and
// ends with two zeros; the result is then size - 2.
DWORD CopyList(const std::vector<std::wstring>& items, LPTSTR buf, DWORD size)
{
    std::wstring joined;
    for (const std::wstring& item : items) {
        joined += item;
        joined += L'\0';
    }
    if (joined.empty() && size >= 2) {
        buf[0] = buf[1] = L'\0'; // an empty list still reads as a double zero
        return 0;
    }
    // The extra place is for the closing zero: "a" and "bc" join to 5 characters, zeros included,
    // so they need size 6 and return 5.
    if (joined.size() + 1 <= size) {
        std::copy(joined.begin(), joined.end(), buf);
        buf[joined.size()] = L'\0';
        return static_cast<DWORD>(joined.size());
    }
    if (size < 2) {
        buf[0] = L'\0';
        return 0;
    }
    // With size 5 the same list keeps "a", a zero and "b", then gets two zeros, and 3 is returned.
    std::copy_n(joined.begin(), size - 2, buf);
    buf[size - 2] = L'\0';
    buf[size - 1] = L'\0';
    return size - 2;
}

// The view points into the caller's text and is valid only as long as that text; null gives an
// empty view.
std::wstring_view WithoutTrailingBlanks(LPCTSTR text)
{
    std::wstring_view view = text ? std::wstring_view(text) : std::wstring_view();
    while (!view.empty() && (view.back() == L' ' || view.back() == L'\t')) {
        view.remove_suffix(1);
    }
    return view;
}

// The integer at the start of a value: blanks, an optional sign, decimal digits; wraps like UINT.
UINT LeadingInteger(std::wstring_view text)
{
    // For an empty or all-blank text the index is npos, which fails the loop's bound check below,
    // so the result is 0.
    std::size_t index = text.find_first_not_of(L" \t");
    bool negative = false;
    if (index != std::wstring_view::npos && (text[index] == L'-' || text[index] == L'+')) {
        negative = text[index] == L'-';
        ++index;
    }
    UINT value = 0;
    for (; index < text.size() && text[index] >= L'0' && text[index] <= L'9'; ++index) {
        value = value * 10 + static_cast<UINT>(text[index] - L'0');
    }
    // Unsigned arithmetic makes the wrap well defined: "-12abc" gives 4294967284, which reads as
    // -12 once cast to int.
    return negative ? 0u - value : value;
}

// Splits at the first '=', so "a=b=c" becomes key "a" with value "b=c". Strings without '=' or
// with nothing before it are dropped, while "c=" is kept with an empty value. The list must end
// with an empty string, since that is what stops the loop.
std::vector<IniDocument::KeyValue> ParseEntryList(LPCTSTR entries)
{
    std::vector<IniDocument::KeyValue> parsed;
    for (LPCTSTR entry = entries; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view line(entry);
        const std::size_t equals = line.find(L'=');
        if (equals != std::wstring_view::npos && equals > 0) {
            parsed.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return parsed;
}

std::vector<CString> ToCStrings(const std::vector<std::wstring>& names)
{
    return std::vector<CString>(names.begin(), names.end());
}

} // namespace

CString ReadProfileString(const CString& file, const CString& section, const CString& key, const CString& def)
{
    const auto document = LoadProfile(file);
    const auto value = document ? document->FindValue(section.Str(), key.Str()) : std::nullopt;
    return value ? CString(*value) : CString(WithoutTrailingBlanks(def));
}

int ReadProfileInt(const CString& file, const CString& section, const CString& key, int def)
{
    // A negative default survives the trip through UINT: -1 becomes 4294967295 and is cast back to
    // -1.
    return static_cast<int>(GetPrivateProfileInt(section, key, def, file));
}

bool WriteProfileString(const CString& file, const CString& section, const CString& key, const CString& value)
{
    return WritePrivateProfileString(section, key, value, file) != FALSE;
}

bool WriteProfileValues(const CString& file, const std::vector<ProfileValue>& values)
{
    return EditProfile(file, [&](IniDocument& document) {
               bool changed = false;
               for (const ProfileValue& value : values) {
                   // SetValue stands before the ||, so it still runs once an earlier value has
                   // changed something; the other way round, the remaining values would be
                   // skipped.
                   changed = document.SetValue(value.section.Str(), value.key.Str(), value.value.Str()) || changed;
               }
               return changed;
           }) != FALSE;
}

bool DeleteProfileKey(const CString& file, const CString& section, const CString& key)
{
    // The null value is what selects deletion in the called function.
    return WritePrivateProfileString(section, key, nullptr, file) != FALSE;
}

std::vector<CString> ReadSectionNames(const CString& file)
{
    const auto document = LoadProfile(file);
    return document ? ToCStrings(document->SectionNames()) : std::vector<CString>();
}

std::vector<CString> ReadKeyNames(const CString& file, const CString& section)
{
    const auto document = LoadProfile(file);
    return document ? ToCStrings(document->KeyNames(section.Str())) : std::vector<CString>();
}

} // namespace pxr9::core

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR def, LPTSTR buf, DWORD size, LPCTSTR file)
{
    using namespace pxr9::core;
    // The copy helpers write at least one terminating zero, so they need a buffer with room for
    // it.
    if (buf == nullptr || size == 0) {
        return 0;
    }
    const auto document = LoadProfile(file);
    // A null section is tested before the key, so it yields the section names whatever key was
    // passed.
    if (section == nullptr) {
        return CopyList(document ? document->SectionNames() : std::vector<std::wstring>(), buf, size);
    }
    if (key == nullptr) {
        return CopyList(document ? document->KeyNames(section) : std::vector<std::wstring>(), buf, size);
    }
    const auto value = document ? document->FindValue(section, key) : std::nullopt;
    return CopyString(value ? *value : WithoutTrailingBlanks(def), buf, size);
}

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT def, LPCTSTR file)
{
    using namespace pxr9::core;
    const auto document = section && key ? LoadProfile(file) : nullptr;
    const auto value = document ? document->FindValue(section, key) : std::nullopt;
    // An empty value takes the default, but one that merely has no leading digits, such as "abc",
    // gives 0.
    if (!value || value->empty()) {
        return static_cast<UINT>(def);
    }
    return LeadingInteger(*value);
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file)
{
    using namespace pxr9::core;
    if (section == nullptr) {
        return FALSE;
    }
    return EditProfile(file, [&](IniDocument& document) {
        // The key is tested before the value: with a null key the whole section goes, even if a
        // value was passed. The callback's result says whether the document changed, not whether
        // the call succeeded.
        if (key == nullptr) {
            return document.DeleteSection(section);
        }
        if (value == nullptr) {
            return document.DeleteKey(section, key);
        }
        return document.SetValue(section, key, value);
    });
}

DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR buf, DWORD size, LPCTSTR file)
{
    using namespace pxr9::core;
    if (buf == nullptr || size == 0) {
        return 0;
    }
    const auto document = section ? LoadProfile(file) : nullptr;
    return CopyList(document ? document->SectionEntries(section) : std::vector<std::wstring>(), buf, size);
}

BOOL WritePrivateProfileSection(LPCTSTR section, LPCTSTR entries, LPCTSTR file)
{
    using namespace pxr9::core;
    if (section == nullptr) {
        return FALSE;
    }
    return EditProfile(file, [&](IniDocument& document) {
        // Null entries delete the section, whereas a list that is empty from the start replaces
        // its entries with none.
        return entries ? document.ReplaceSection(section, ParseEntryList(entries)) : document.DeleteSection(section);
    });
}

DWORD GetPrivateProfileSectionNames(LPTSTR buf, DWORD size, LPCTSTR file)
{
    // A null section selects the list of section names, including its truncation rules.
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buf, size, file);
}
