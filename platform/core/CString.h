#pragma once
// CString: the wide string of the user interface, with the MFC operations the terminal uses.
// Characters are wchar_t (UTF-32 on Linux). Narrow text given to it is taken as UTF-8 (the
// encoding of our sources and of most files); text in the ANSI code page (GBK) must go through the
// explicit conversions of the code-page helpers instead.
//
// Format() takes MFC's Unicode conventions: "%s" and "%c" are wide, "%S" and "%C" are narrow,
// "%I64d" is a 64-bit integer (see FormatWide).

#include "platform/core/WinTypes.h"

#include <algorithm>
#include <compare>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

class CString
{
public:
    CString() = default;
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(const wchar_t* text, int length)
        : m_text(text ? std::wstring(text, static_cast<std::size_t>(std::max(length, 0))) : std::wstring())
    {
    }
    CString(std::wstring text) : m_text(std::move(text)) {}
    CString(std::wstring_view text) : m_text(text) {}
    CString(wchar_t ch, int repeat = 1) : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch) {}
    CString(const char* utf8);
    CString(const std::string& utf8);

    // Length and access.
    [[nodiscard]] int GetLength() const { return static_cast<int>(m_text.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    [[nodiscard]] wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    [[nodiscard]] wchar_t operator[](int index) const { return GetAt(index); }
    [[nodiscard]] const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    [[nodiscard]] const std::wstring& Str() const { return m_text; }
    [[nodiscard]] std::string ToUtf8() const;

    // Raw buffer: GetBuffer(n) gives room for n characters plus a terminator; ReleaseBuffer(-1)
    // cuts at the first zero, ReleaseBuffer(n) sets the length to n.
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Formatting.
    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);

    // Pieces.
    [[nodiscard]] CString Left(int count) const;
    [[nodiscard]] CString Right(int count) const;
    [[nodiscard]] CString Mid(int first) const;
    [[nodiscard]] CString Mid(int first, int count) const;
    [[nodiscard]] CString SpanIncluding(const wchar_t* chars) const;
    [[nodiscard]] CString SpanExcluding(const wchar_t* chars) const;
    // Returns the next token after position start (advanced past it); -1 in start when done.
    [[nodiscard]] CString Tokenize(const wchar_t* delimiters, int& start) const;

    // Searching; -1 when not found.
    [[nodiscard]] int Find(wchar_t ch, int start = 0) const;
    [[nodiscard]] int Find(const wchar_t* text, int start = 0) const;
    [[nodiscard]] int ReverseFind(wchar_t ch) const;
    [[nodiscard]] int FindOneOf(const wchar_t* chars) const;

    // Changing in place; the counting ones return how many were changed.
    int Replace(wchar_t from, wchar_t to);
    int Replace(const wchar_t* from, const wchar_t* to);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* chars);

    // Comparing: <0, 0, >0 as wcscmp.
    [[nodiscard]] int Compare(const wchar_t* other) const;
    [[nodiscard]] int CompareNoCase(const wchar_t* other) const;

    CString& operator+=(const CString& other) { return m_text += other.m_text, *this; }
    CString& operator+=(const wchar_t* other) { return m_text += (other ? other : L""), *this; }
    CString& operator+=(wchar_t ch) { return m_text += ch, *this; }
    CString& operator+=(const char* utf8) { return *this += CString(utf8); }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_text + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_text); }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.m_text + b); }
    friend CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_text); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_text == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }

private:
    std::wstring m_text;
};

template <>
struct std::hash<CString>
{
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>{}(s.Str()); }
};

namespace pxr9::core {

// Formats with MFC Unicode conventions ("%s" wide, "%S" narrow UTF-8, "%I64d" 64-bit) into a new
// string of any length. Every conversion takes its argument by its own type, so a narrow string
// never depends on the process locale. "%n" is not supported: it consumes its argument and prints
// nothing.
[[nodiscard]] std::wstring FormatWide(const wchar_t* format, va_list args);

} // namespace pxr9::core
