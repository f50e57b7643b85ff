/*
 * Implements the string operations on one std::wstring, m_text, and the printf-style formatter
 * behind Format and AppendFormat. Positions and counts are int on the outside and size_t inside,
 * so methods clamp or check them before calling std::wstring, which throws on a start past the
 * end. Formatting runs from FormatWide through ReadConversion, which parses one conversion, to
 * AppendConversion, which takes the argument of the matching type and hands it to AppendOne for
 * numbers or AppendText for text. These helpers share one va_list by reference, so arguments must
 * be taken strictly in format order.
 */
#include "platform/core/CString.h"

#include "platform/core/Utf8.h"

#include <cassert>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

CString::CString(const char* utf8) : m_text(utf8 ? pxr9::core::Utf8ToWide(utf8) : std::wstring()) {}

CString::CString(const std::string& utf8) : m_text(pxr9::core::Utf8ToWide(utf8)) {}

std::string CString::ToUtf8() const
{
    return pxr9::core::WideToUtf8(m_text);
}

wchar_t CString::GetAt(int index) const
{
    // The position of the terminator, GetLength(), is already out of range here; callers must keep
    // the index inside the text.
    assert(index >= 0 && index < GetLength());
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, wchar_t ch)
{
    assert(index >= 0 && index < GetLength());
    m_text[static_cast<std::size_t>(index)] = ch;
}

// Grows the text with zero characters but never shortens it. The added zeros count towards
// GetLength() until ReleaseBuffer cuts them off, so call that before using the string again.
wchar_t* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) {
        m_text.resize(static_cast<std::size_t>(minLength));
    }
    return m_text.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // Without a length, the text ends at the first zero the caller left in the buffer; c_str()
    // guarantees one at the end. A given length can shorten the text but not extend it: 10 on a
    // 4-character buffer leaves 4.
    if (newLength < 0) {
        m_text.resize(std::wcslen(m_text.c_str()));
    } else {
        m_text.resize(std::min(static_cast<std::size_t>(newLength), m_text.size()));
    }
}

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    // The new text is complete before m_text is replaced, so an argument may point into this same
    // string, as in s.Format(L"%s!", s.GetString()).
    m_text = pxr9::core::FormatWide(format, args);
}

void CString::AppendFormatV(const wchar_t* format, va_list args)
{
    m_text += pxr9::core::FormatWide(format, args);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const
{
    // Passing the whole length as the count is enough, since the other overload cuts it to what
    // remains after first.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // first must be clamped before count, because it sets count's upper limit and keeps that limit
    // from going negative. For "abcd", Mid(2, 10) gives first 2 and count 2, so "cd"; Mid(9, 1)
    // gives first 4 and count 0, so an empty string.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::SpanIncluding(const wchar_t* chars) const
{
    // When every character belongs to the set, end is npos and substr returns the whole text. A
    // null set counts as empty, which gives an empty result here and the whole text in
    // SpanExcluding.
    const auto end = m_text.find_first_not_of(chars ? chars : L"");
    return CString(m_text.substr(0, end));
}

CString CString::SpanExcluding(const wchar_t* chars) const
{
    const auto end = m_text.find_first_of(chars ? chars : L"");
    return CString(m_text.substr(0, end));
}

// Runs of delimiters are skipped, so no empty token comes from the middle of the text. For "a,,b"
// split at commas, the first call returns "a" and sets start to 2, the second returns "b" and sets
// it to 5, and the third sets it to -1. Test start rather than the returned string to see the end.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    const std::wstring_view delims(delimiters ? delimiters : L"");
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return {};
    }
    const auto first = m_text.find_first_not_of(delims, static_cast<std::size_t>(start));
    if (first == std::wstring::npos) {
        start = -1;
        return {};
    }
    auto last = m_text.find_first_of(delims, first);
    if (last == std::wstring::npos) {
        last = m_text.size();
    }
    // Steps over the delimiter that ended the token. After the last token this lies past the end,
    // which the next call's range check turns into -1.
    start = static_cast<int>(last) + 1;
    return CString(m_text.substr(first, last - first));
}

namespace {

int ToIndex(std::size_t position)
{
    return position == std::wstring::npos ? -1 : static_cast<int>(position);
}

} // namespace

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start >= GetLength()) {
        return -1;
    }
    return ToIndex(m_text.find(ch, static_cast<std::size_t>(start)));
}

int CString::Find(const wchar_t* text, int start) const
{
    // Unlike the search for one character, a start equal to the length is allowed, so an empty
    // text is found at the very end.
    if (!text || start < 0 || start > GetLength()) {
        return -1;
    }
    return ToIndex(m_text.find(text, static_cast<std::size_t>(start)));
}

int CString::ReverseFind(wchar_t ch) const
{
    return ToIndex(m_text.rfind(ch));
}

int CString::FindOneOf(const wchar_t* chars) const
{
    return ToIndex(m_text.find_first_of(chars ? chars : L""));
}

int CString::Replace(wchar_t from, wchar_t to)
{
    int count = 0;
    for (auto& ch : m_text) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    const std::wstring_view needle(from ? from : L"");
    const std::wstring_view replacement(to ? to : L"");
    // An empty needle matches at every position without moving forward, so the loop below would
    // never finish.
    if (needle.empty()) {
        return 0;
    }
    int count = 0;
    std::wstring result;
    std::size_t position = 0;
    // Searches the untouched m_text and builds the result apart, so replaced text is not searched
    // again and from or to may point into this string. Matches do not overlap: replacing "aa" with
    // "b" in "aaa" finds one at 0, continues at 2 and gives "ba".
    for (auto hit = m_text.find(needle); hit != std::wstring::npos; hit = m_text.find(needle, position)) {
        result.append(m_text, position, hit - position);
        result.append(replacement);
        position = hit + needle.size();
        ++count;
    }
    if (count > 0) {
        result.append(m_text, position);
        m_text = std::move(result);
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    const auto before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch)
{
    // An index outside the text inserts at the nearer end. Both Insert overloads return the new
    // length.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* text)
{
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), text ? text : L"");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // An index outside the text changes nothing, while a count reaching past the end is cut by
    // erase. The new length is returned either way.
    if (index >= 0 && index < GetLength() && count > 0) {
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    }
    return GetLength();
}

// Converts one character to one character, so the length stays the same. Which letters change
// depends on the LC_CTYPE locale in force, and the same goes for MakeLower and CompareNoCase.
CString& CString::MakeUpper()
{
    for (auto& ch : m_text) {
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    }
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& ch : m_text) {
        ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    }
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

namespace {

constexpr const wchar_t* kBlanks = L" \t\r\n\v\f";

} // namespace

CString& CString::Trim()
{
    // Cutting the right end first leaves fewer characters to move when the left end is erased.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(wchar_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const wchar_t* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    return TrimLeft(kBlanks);
}

CString& CString::TrimLeft(wchar_t ch)
{
    // Builds a zero-terminated set of one character for the general overload.
    const wchar_t chars[] = {ch, 0};
    return TrimLeft(chars);
}

CString& CString::TrimLeft(const wchar_t* chars)
{
    const auto first = m_text.find_first_not_of(chars ? chars : L"");
    // npos means that every character is in the set, or the text is empty, so everything goes.
    m_text.erase(0, first == std::wstring::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(kBlanks);
}

CString& CString::TrimRight(wchar_t ch)
{
    const wchar_t chars[] = {ch, 0};
    return TrimRight(chars);
}

CString& CString::TrimRight(const wchar_t* chars)
{
    const auto last = m_text.find_last_not_of(chars ? chars : L"");
    // Keeps the characters up to and including last: for "ab  " last is 1 and erasing starts at 2.
    m_text.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

int CString::Compare(const wchar_t* other) const
{
    return std::wcscmp(m_text.c_str(), other ? other : L"");
}

int CString::CompareNoCase(const wchar_t* other) const
{
    // Lowers copies of both sides, so neither original changes; a null other becomes an empty
    // string.
    return std::wcscmp(CString(*this).MakeLower().GetString(), CString(other).MakeLower().GetString());
}

namespace pxr9::core {
namespace {

enum class LengthModifier
{
    None,
    Short,
    Char,
    Long,
    LongLong,
    LongDouble,
    Size,
    IntMax,
    PtrDiff
};

// One parsed conversion. A width or precision of -1 means not given, which differs from 0: "%.0f"
// asks for no decimals, "%f" for the default number.
struct Conversion
{
    std::wstring flags;
    int width = -1;
    int precision = -1;
    LengthModifier length = LengthModifier::None;
    wchar_t kind = 0;
};

// Formats one value with a single-conversion wide format built from spec; the buffer grows until
// it fits.
template <class Value>
void AppendOne(std::wstring& out, const Conversion& spec, const wchar_t* lengthText, wchar_t kind, Value value)
{
    // The format is rebuilt instead of copied from the caller's, since forms such as I64 must
    // become ones swprintf knows. The type of value has to match lengthText and kind.
    std::wstring format = L"%" + spec.flags;
    if (spec.width >= 0) {
        format += std::to_wstring(spec.width);
    }
    if (spec.precision >= 0) {
        format += L"." + std::to_wstring(spec.precision);
    }
    format += lengthText;
    format += kind;
    std::vector<wchar_t> buffer(64);
    for (;;) {
        // swprintf returns a negative number when the buffer is too small, not the size it needs,
        // so larger buffers are tried in turn.
        const int written = std::swprintf(buffer.data(), buffer.size(), format.c_str(), value);
        if (written >= 0 && static_cast<std::size_t>(written) < buffer.size()) {
            out.append(buffer.data(), static_cast<std::size_t>(written));
            return;
        }
        // Ends the loop for a value that fails at any size; it then adds nothing to out. Sizes go
        // 64, 256, 1024 and so on, and the last try has 67108864 characters.
        if (buffer.size() > (1u << 24)) {
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

// Precision cuts the text first, then width pads what is left with blanks: "%-5.2s" with "abc"
// gives "ab" and three blanks. Both count wide characters, not UTF-8 bytes.
void AppendText(std::wstring& out, const Conversion& spec, std::wstring_view text)
{
    if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()) {
        text = text.substr(0, static_cast<std::size_t>(spec.precision));
    }
    const std::size_t padding =
        spec.width > static_cast<int>(text.size()) ? static_cast<std::size_t>(spec.width) - text.size() : 0;
    const bool leftAligned = spec.flags.find(L'-') != std::wstring::npos;
    if (!leftAligned) {
        out.append(padding, L' ');
    }
    out.append(text);
    if (leftAligned) {
        out.append(padding, L' ');
    }
}

// Reads the length modifier at format[i], MSVC's I64/I32/I forms included.
LengthModifier ReadLength(const wchar_t* format, std::size_t& i)
{
    // Looking ahead cannot pass the terminator, because the character at i + 2 is read only after
    // the one at i + 1 has matched.
    switch (format[i]) {
    case L'h':
        if (format[i + 1] == L'h') {
            i += 2;
            return LengthModifier::Char;
        }
        ++i;
        return LengthModifier::Short;
    case L'l':
        if (format[i + 1] == L'l') {
            i += 2;
            return LengthModifier::LongLong;
        }
        ++i;
        return LengthModifier::Long;
    case L'w':
        ++i;
        return LengthModifier::Long;
    case L'L':
        ++i;
        return LengthModifier::LongDouble;
    case L'z':
        ++i;
        return LengthModifier::Size;
    case L'j':
        ++i;
        return LengthModifier::IntMax;
    case L't':
        ++i;
        return LengthModifier::PtrDiff;
    case L'I':
        if (format[i + 1] == L'6' && format[i + 2] == L'4') {
            i += 3;
            return LengthModifier::LongLong;
        }
        if (format[i + 1] == L'3' && format[i + 2] == L'2') {
            i += 3;
            // A plain int already has 32 bits, so I32 needs no modifier.
            return LengthModifier::None;
        }
        ++i;
        return LengthModifier::Size;
    default:
        return LengthModifier::None;
    }
}

void AppendInteger(std::wstring& out, const Conversion& spec, va_list& args)
{
    // The type given to va_arg must match what the caller passed, both in size and in signedness,
    // or this and later arguments are misread.
    const bool isSigned = spec.kind == L'd' || spec.kind == L'i';
    switch (spec.length) {
    case LengthModifier::LongLong:
    case LengthModifier::IntMax:
        if (isSigned) {
            AppendOne(out, spec, L"ll", spec.kind, va_arg(args, long long));
        } else {
            AppendOne(out, spec, L"ll", spec.kind, va_arg(args, unsigned long long));
        }
        break;
    case LengthModifier::Long:
    case LengthModifier::Size:
    case LengthModifier::PtrDiff:
        if (isSigned) {
            AppendOne(out, spec, L"l", spec.kind, va_arg(args, long));
        } else {
            AppendOne(out, spec, L"l", spec.kind, va_arg(args, unsigned long));
        }
        break;
    case LengthModifier::Short:
        // A short or char arrives as an int through a variable argument list; the "h" or "hh"
        // makes swprintf narrow it again.
        AppendOne(out, spec, L"h", spec.kind, va_arg(args, int));
        break;
    case LengthModifier::Char:
        AppendOne(out, spec, L"hh", spec.kind, va_arg(args, int));
        break;
    default:
        if (isSigned) {
            AppendOne(out, spec, L"", spec.kind, va_arg(args, int));
        } else {
            AppendOne(out, spec, L"", spec.kind, va_arg(args, unsigned int));
        }
        break;
    }
}

// Reads "flags width .precision length kind" of the conversion after a '%' at `i`, taking '*'
// widths and precisions from the arguments. Leaves `i` after the kind; kind 0 at the format's end.
Conversion ReadConversion(const wchar_t* format, std::size_t& i, va_list& args)
{
    Conversion spec;
    // The test for zero is needed because wcschr also finds the terminator of its own string,
    // which would carry i past the end of the format.
    while (format[i] != 0 && std::wcschr(L"-+ #0", format[i])) {
        spec.flags.push_back(format[i++]);
    }
    if (format[i] == L'*') {
        spec.width = va_arg(args, int);
        // A negative width argument means left alignment, so -8 becomes the flag '-' and width 8.
        if (spec.width < 0) {
            spec.flags.push_back(L'-');
            spec.width = -spec.width;
        }
        ++i;
    } else {
        for (; std::iswdigit(static_cast<wint_t>(format[i])); ++i) {
            // max turns the unset -1 into 0 before the first digit: "12" gives 1, then 12.
            spec.width = std::max(spec.width, 0) * 10 + (format[i] - L'0');
        }
    }
    if (format[i] == L'.') {
        ++i;
        // A point without digits means precision 0. A negative value from '*' is kept, and later
        // counts as not given.
        spec.precision = 0;
        if (format[i] == L'*') {
            spec.precision = va_arg(args, int);
            ++i;
        } else {
            for (; std::iswdigit(static_cast<wint_t>(format[i])); ++i) {
                spec.precision = spec.precision * 10 + (format[i] - L'0');
            }
        }
    }
    spec.length = ReadLength(format, i);
    spec.kind = format[i];
    // At the end of the format i stays on the terminator, so that no caller reads beyond it.
    if (spec.kind != 0) {
        ++i;
    }
    return spec;
}

// %s and %S (and %c, %C) take narrow text with 'h', wide with 'l'; without either, %s is wide and
// %S narrow, as in the Windows C library.
bool IsNarrowText(const Conversion& spec, wchar_t lowerKind)
{
    // So "%hs" and "%S" are narrow, "%s" and "%ls" wide; passing lowerKind lets the same rule
    // serve 'c' and 'C'.
    return (spec.kind == lowerKind && spec.length == LengthModifier::Short) ||
           (spec.kind != lowerKind && spec.length != LengthModifier::Long);
}

void AppendConversion(std::wstring& out, const Conversion& spec, va_list& args)
{
    switch (spec.kind) {
    case L'd':
    case L'i':
    case L'o':
    case L'u':
    case L'x':
    case L'X':
        AppendInteger(out, spec, args);
        break;
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
        if (spec.length == LengthModifier::LongDouble) {
            AppendOne(out, spec, L"L", spec.kind, va_arg(args, long double));
        } else {
            AppendOne(out, spec, L"", spec.kind, va_arg(args, double));
        }
        break;
    case L's':
    case L'S':
        if (IsNarrowText(spec, L's')) {
            const char* text = va_arg(args, const char*);
            // Narrow text is converted before AppendText applies the precision, so it must be
            // zero-terminated even when a precision is given.
            AppendText(out, spec, text ? Utf8ToWide(text) : std::wstring(L"(null)"));
        } else {
            const wchar_t* text = va_arg(args, const wchar_t*);
            AppendText(out, spec, text ? std::wstring_view(text) : std::wstring_view(L"(null)"));
        }
        break;
    case L'c':
    case L'C': {
        const int value = va_arg(args, int);
        // Going through unsigned char keeps a byte above 127 positive: 0xE9 becomes character 0xE9
        // instead of a negative value.
        const wchar_t ch = IsNarrowText(spec, L'c') ? static_cast<wchar_t>(static_cast<unsigned char>(value))
                                                    : static_cast<wchar_t>(value);
        AppendText(out, spec, std::wstring_view(&ch, 1));
        break;
    }
    case L'p':
        AppendOne(out, spec, L"", L'p', va_arg(args, void*));
        break;
    case L'n':
        (void)va_arg(args, void*);
        break;
    default:
        // An unknown conversion is copied as text, as the C library leaves it undefined.
        out.push_back(L'%');
        // Flags, width and precision are dropped, so "%5y" comes out as "%y", and no argument is
        // taken for the kind itself.
        out.push_back(spec.kind);
        break;
    }
}

} // namespace

std::wstring FormatWide(const wchar_t* format, va_list input)
{
    std::wstring out;
    if (!format) {
        return out;
    }
    va_list args;
    // The copy leaves the caller's list where it was. It also gives the helpers a true va_list to
    // refer to, since a parameter of that type may have turned into a pointer where va_list is an
    // array.
    va_copy(args, input);
    for (std::size_t i = 0; format[i] != 0;) {
        if (format[i] != L'%') {
            out.push_back(format[i++]);
            continue;
        }
        ++i;
        if (format[i] == L'%') {
            out.push_back(L'%');
            ++i;
            continue;
        }
        const Conversion spec = ReadConversion(format, i, args);
        // The format ended inside a conversion, so the unfinished part is left out: "50%" gives
        // "50". Leaving by break still reaches va_end.
        if (spec.kind == 0) {
            break;
        }
        AppendConversion(out, spec, args);
    }
    va_end(args);
    return out;
}

} // namespace pxr9::core
