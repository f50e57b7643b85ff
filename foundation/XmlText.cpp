/*
 * Holds the character rules of the XML text: which characters end a name, how values are escaped
 * and read back, and where a start tag ends. The parser uses FindStartTagEnd and EndsTagName to
 * cut the text into tags, while CXmlDoc uses the escaping pair for attribute values and for the
 * data of added elements. The functions keep no state. A malformed reference is not an error here:
 * it stays in the value as written.
 */
#include "foundation/XmlText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cwchar>

namespace pxr9::foundation::detail {

namespace {

// The character of a numeric reference "&#...;" at the start of `text`, or 0 when it is not one;
// `length` receives the reference's length. The ';' must come within seven characters of the '&'.
wchar_t NumericReference(std::wstring_view text, std::size_t& length)
{
    constexpr std::size_t kMaxReference = 8; // '&' and up to seven more characters through ';'
    // The length test also makes reading text[2] below valid.
    if (text.size() < 3 || text[1] != L'#')
        return 0;
    const bool hex = text[2] == L'x';
    std::size_t at = hex ? 3 : 2;
    unsigned long value = 0;
    const std::size_t firstDigit = at;
    for (; at < text.size() && at < kMaxReference; ++at) {
        const wchar_t ch = text[at];
        int digit = -1;
        if (ch >= L'0' && ch <= L'9')
            digit = ch - L'0';
        else if (hex && ch >= L'a' && ch <= L'f')
            digit = ch - L'a' + 10;
        else if (hex && ch >= L'A' && ch <= L'F')
            digit = ch - L'A' + 10;
        if (digit < 0)
            break;
        // At most six digits are read before the length limit stops the loop, so the value cannot
        // overflow.
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    // "&#65;" stops at index 4 on the ';' with value 65, giving 'A' and length 5. Zero is refused
    // because a return of 0 means that there is no reference.
    if (at == firstDigit || at >= text.size() || at >= kMaxReference || text[at] != L';' || value == 0 ||
        value > 0x10FFFF)
        return 0;
    length = at + 1;
    return static_cast<wchar_t>(value);
}

struct QuoteCounts
{
    std::size_t doubleQuotes = 0;
    std::size_t singleQuotes = 0;
};

// Counts the double and the single quotes in text[from, to), four characters at a time on x86-64.
QuoteCounts CountQuotes(const wchar_t* text, std::size_t from, std::size_t to)
{
    QuoteCounts counts;
    std::size_t at = from;
#if defined(__SSE2__)
    // The comparisons below work on four 32-bit lanes, so each character has to fill exactly one.
    static_assert(sizeof(wchar_t) == 4);
    const __m128i doubleQuote = _mm_set1_epi32(L'"');
    const __m128i singleQuote = _mm_set1_epi32(L'\'');
    __m128i doubleCounts = _mm_setzero_si128();
    __m128i singleCounts = _mm_setzero_si128();
    // Ten characters take two rounds here, and the last two are left to the plain loop below. That
    // loop does all the counting when SSE2 is absent.
    for (; at + 4 <= to; at += 4) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        doubleCounts = _mm_sub_epi32(doubleCounts, _mm_cmpeq_epi32(chars, doubleQuote)); // a match is -1
        singleCounts = _mm_sub_epi32(singleCounts, _mm_cmpeq_epi32(chars, singleQuote));
    }
    alignas(16) std::uint32_t lanes[2][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), doubleCounts);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), singleCounts);
    for (int lane = 0; lane < 4; ++lane) {
        counts.doubleQuotes += lanes[0][lane];
        counts.singleQuotes += lanes[1][lane];
    }
#endif
    for (; at < to; ++at) {
        counts.doubleQuotes += text[at] == L'"';
        counts.singleQuotes += text[at] == L'\'';
    }
    return counts;
}

} // namespace

bool IsXmlSpace(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n';
}

// Serves both to find the end of a name and, in ParseMarkup, to refuse a '<' that no name follows.
// The 0 covers reading past the end of the text.
bool EndsTagName(wchar_t ch)
{
    return IsXmlSpace(ch) || ch == L'<' || ch == L'>' || ch == L'=' || ch == L'\\' || ch == L'/' || ch == L'?' ||
           ch == L'!' || ch == 0;
}

// Applies to the name a caller searches for, not to the document's text; what follows the accepted
// character plays no part in the match.
bool EndsSearchedName(wchar_t ch)
{
    return ch == 0 || ch == L' ' || ch == L'=' || ch == L'/' || ch == L'[' || ch == L']';
}

std::wstring EscapeXml(const wchar_t* text, EscapeFor target)
{
    const bool attribute = target == EscapeFor::Attribute;
    std::wstring escaped;
    // Null gives an empty string. Reading the source once means that an '&' written here is not
    // escaped again, while "&lt;" in the source becomes "&amp;lt;" and UnescapeXml restores it.
    for (const wchar_t* p = text; p && *p; ++p) {
        switch (*p) {
        case L'<':
            escaped += L"&lt;";
            break;
        case L'&':
            escaped += L"&amp;";
            break;
        case L'>':
            escaped += L"&gt;";
            break;
        case L'\'':
            // Quotes need escaping only inside an attribute, where they could end the value; in
            // element data they stay readable.
            escaped += attribute ? L"&apos;" : L"'";
            break;
        case L'"':
            escaped += attribute ? L"&quot;" : L"\"";
            break;
        default:
            escaped += *p;
            break;
        }
    }
    return escaped;
}

std::wstring UnescapeXml(std::wstring_view text)
{
    static constexpr struct
    {
        std::wstring_view reference;
        wchar_t character;
    } kNamed[] = {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&apos;", L'\''}, {L"&quot;", L'"'}};

    std::wstring plain;
    // Enough for any input, since a reference is always longer than the one character it becomes.
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != L'&') {
            plain += text[at++];
            continue;
        }
        const std::wstring_view rest = text.substr(at);
        bool replaced = false;
        for (const auto& named : kNamed) {
            if (rest.starts_with(named.reference)) {
                plain += named.character;
                // Moving past the whole reference keeps its result from being read again, so
                // "&amp;lt;" becomes "&lt;" and not '<'.
                at += named.reference.size();
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        std::size_t length = 0;
        if (const wchar_t ch = NumericReference(rest, length)) {
            plain += ch;
            at += length;
        } else {
            // An '&' that starts no known reference is copied alone, so "&nbsp;" comes through
            // unchanged.
            plain += text[at++];
        }
    }
    return plain;
}

// Start tags are most of a file's text, so the common case runs on vectorised scans: the first '>'
// ends the tag when the text before it holds only double quotes, and an even number of them.
std::size_t FindStartTagEnd(const wchar_t* text, std::size_t from, std::size_t size)
{
    if (const wchar_t* gt = std::wmemchr(text + from, L'>', size - from)) {
        const std::size_t end = static_cast<std::size_t>(gt - text);
        const QuoteCounts quotes = CountQuotes(text, from, end);
        // In <a b="x>y"> the first '>' is at 7 with one quote before it, so the slow scan runs and
        // returns 10. Any single quote also forces that scan, because in "it's" it is plain text
        // and counting cannot tell.
        if (quotes.singleQuotes == 0 && quotes.doubleQuotes % 2 == 0)
            return end;
    }
    // Quote by quote.
    std::size_t at = from;
    while (at < size) {
        wchar_t ch = text[at];
        while (ch != L'>' && ch != L'"' && ch != L'\'' && ++at < size)
            ch = text[at];
        if (at >= size || ch == L'>')
            return at;
        // Inside quotes only the same quote character ends the stretch.
        ++at;
        while (at < size && text[at] != ch)
            ++at;
        ++at;
    }
    // An unclosed quote runs to the end of the text, where the last step can carry the position
    // one beyond it. Returning size tells the caller that the tag has no end.
    return size;
}

} // namespace pxr9::foundation::detail
