/*
 * Reads an XML text once from front to back and records its elements, carrying on after errors.
 * Run jumps from one '<' to the next, ParseMarkup chooses a handler by the character behind it,
 * and the handler returns the offset to resume at, which lies past that '<', so the loop always
 * advances. Elements with content are pushed on a stack by their start tag and popped by their end
 * tag; the stack yields parents, levels and whatever was left unended. The table must already hold
 * record 0.
 */
#include "foundation/XmlParser.h"

#include "foundation/XmlText.h"

#include <cstdarg>
#include <cwchar>

namespace pxr9::foundation::detail {

XmlParser::XmlParser(const std::wstring& text, std::vector<XmlElemPos>& elems) : m_text(text), m_elems(elems)
{
    m_open.reserve(6);
}

// Returns the first error text (empty when none).
CString XmlParser::Run()
{
    const wchar_t* const begin = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t at = 0;
    while (at < size) {
        // Text between markup is passed over without a record; the index knows elements only.
        const wchar_t* lt = std::wmemchr(begin + at, L'<', size - at);
        if (!lt)
            break;
        at = static_cast<std::size_t>(lt - begin);
        at = ParseMarkup(at);
    }
    // Elements still open are reported from the innermost outward. "<a><b>" gives "Element 'b' at
    // offset 3 not ended", and both are marked.
    while (!m_open.empty()) {
        const int elem = m_open.back();
        Fail(L"Element '%s' at offset %d not ended", NameOf(elem).c_str(), m_elems[elem].start);
        MarkUnended(elem);
        m_open.pop_back();
    }
    return m_error;
}

// Parses the markup starting with the '<' at `at`; returns the offset to go on from.
std::size_t XmlParser::ParseMarkup(std::size_t at)
{
    const wchar_t next = CharAt(at + 1);
    if (next == L'/')
        return ParseEndTag(at);
    if (next == L'?')
        return SkipPast(at + 2, L"?>", L"Processing instruction", at);
    if (next == L'!')
        return ParseDeclaration(at);
    // Must come before the name test: CharAt gives 0 past the end and EndsTagName accepts 0, so a
    // '<' as the last character would be reported as a wrong name character.
    if (at + 1 >= m_text.size())
        return Unterminated(L"tag", at);
    if (EndsTagName(next))
        return Incorrect(L"tag name character", at);
    return ParseStartTag(at);
}

std::size_t XmlParser::ParseStartTag(std::size_t at)
{
    const std::size_t size = m_text.size();
    const wchar_t* text = m_text.data();
    std::size_t p = at + 1;
    while (p < size && !EndsTagName(text[p]))
        ++p;
    p = FindStartTagEnd(text, p, size);
    // Without an end no record is made, and the rest of the text is given up.
    if (p >= size)
        return Unterminated(L"Element tag", at);

    const bool empty = text[p - 1] == L'/';
    const int elem = AppendRecord(static_cast<int>(at), static_cast<int>(p + 1 - at), empty);
    // Pushed only after AppendRecord, which takes the parent from the top of the stack; pushed
    // earlier, the element would become its own parent.
    if (!empty)
        m_open.push_back(elem);
    return p + 1;
}

std::size_t XmlParser::ParseEndTag(std::size_t at)
{
    const std::size_t size = m_text.size();
    std::size_t nameEnd = at + 2;
    while (nameEnd < size && !EndsTagName(m_text[nameEnd]))
        ++nameEnd;
    const wchar_t* gt = std::wmemchr(m_text.data() + nameEnd, L'>', size - nameEnd);
    if (!gt)
        return Unterminated(L"Element end tag", at);
    const std::size_t end = static_cast<std::size_t>(gt - m_text.data()) + 1;
    const std::wstring_view name(m_text.data() + at + 2, nameEnd - at - 2);

    // Searches from the innermost open element outward. In "<a><b></a>" the end tag at 6 matches
    // a, so b at 3 is reported and marked unended, and a is closed with length 10 and an end tag
    // of 4.
    for (std::size_t depth = m_open.size(); depth-- > 0;) {
        if (NameOf(m_open[depth]) != name)
            continue;
        // Every element opened after the matching one ends here unended.
        for (std::size_t above = m_open.size() - 1; above > depth; --above) {
            const int unended = m_open[above];
            if (above == m_open.size() - 1)
                Fail(L"End tag '%s' at offset %d does not match start tag '%s' at offset %d",
                     std::wstring(name).c_str(), static_cast<int>(at), NameOf(unended).c_str(), m_elems[unended].start);
            MarkUnended(unended);
        }
        XmlElemPos& closed = m_elems[m_open[depth]];
        closed.length = static_cast<int>(end) - closed.start;
        closed.endTagLength = static_cast<int>(end - at);
        m_open.resize(depth);
        return end;
    }
    // A stray end tag leaves the stack alone, so the elements open around it can still be closed
    // by their own end tags.
    Fail(L"No start tag for end tag '%s' at offset %d", std::wstring(name).c_str(), static_cast<int>(at));
    return end;
}

// Comments, CDATA sections and document type declarations are skipped.
std::size_t XmlParser::ParseDeclaration(std::size_t at)
{
    const std::wstring_view rest(m_text.data() + at, m_text.size() - at);
    // The search starts behind the opener, so the dashes of "<!-->" cannot also serve as its end.
    // Tags inside a comment or CDATA section yield no elements.
    if (rest.starts_with(L"<!--"))
        return SkipPast(at + 4, L"-->", L"Comment", at);
    if (rest.starts_with(L"<!-"))
        return Incorrect(L"comment tag", at);
    if (rest.starts_with(L"<![CDATA["))
        return SkipPast(at + 9, L"]]>", L"CDATA Section", at);
    if (rest.starts_with(L"<!DOCTYPE"))
        return SkipDoctype(at);
    return Incorrect(L"! tag", at);
}

std::size_t XmlParser::SkipDoctype(std::size_t at)
{
    // An internal subset in brackets may hold '>' characters.
    bool inSubset = false;
    for (std::size_t p = at + 9; p < m_text.size(); ++p) {
        const wchar_t ch = m_text[p];
        if (ch == L'[')
            inSubset = true;
        else if (ch == L']')
            inSubset = false;
        else if (ch == L'>' && !inSubset)
            return p + 1;
    }
    return Unterminated(L"Doctype", at);
}

std::size_t XmlParser::SkipPast(std::size_t from, std::wstring_view terminator, const wchar_t* what,
                                std::size_t markupStart)
{
    // A failure is reported at the '<' where the markup began, not at the place the search started
    // from.
    const std::size_t found = m_text.find(terminator, from);
    if (found == std::wstring::npos)
        return Unterminated(what, markupStart);
    return found + terminator.size();
}

std::size_t XmlParser::Unterminated(const wchar_t* what, std::size_t at)
{
    Fail(L"%s at offset %d unterminated", what, static_cast<int>(at));
    // Resuming at the end of the text stops the loop in Run.
    return m_text.size();
}
std::size_t XmlParser::Incorrect(const wchar_t* what, std::size_t at)
{
    Fail(L"Incorrect %s at offset %d", what, static_cast<int>(at));
    // Only the '<' is skipped, so markup right behind it is still parsed.
    return at + 1;
}

void XmlParser::Fail(const wchar_t* format, ...)
{
    // ParseDoc takes its answer from this flag, not from the message.
    m_elems[0].flags |= XmlElemPos::kDocumentError;
    if (!m_error.IsEmpty())
        return;
    va_list args;
    va_start(args, format);
    m_error.FormatV(format, args);
    va_end(args);
}

int XmlParser::AppendRecord(int start, int startTagLength, bool empty)
{
    const int parent = m_open.empty() ? 0 : m_open.back();
    const int elem = static_cast<int>(m_elems.size());
    XmlElemPos record;
    record.start = start;
    // Provisional for an element with content: ParseEndTag extends it to the end tag.
    record.length = startTagLength;
    record.startTagLength = startTagLength;
    record.level = static_cast<int>(m_open.size());
    record.flags = empty ? XmlElemPos::kEmptyElement : 0u;
    record.parent = parent;
    m_elems.push_back(record);

    // Taken after push_back, which may move the records and leave older references dangling.
    XmlElemPos& owner = m_elems[parent];
    if (owner.firstChild == 0) {
        owner.firstChild = elem;
        m_elems[elem].flags |= XmlElemPos::kFirstChild;
        m_elems[elem].prev = elem;
    } else {
        XmlElemPos& first = m_elems[owner.firstChild];
        // For "<r><a/><b/></r>", adding b finds a as first and, through a's prev, as last. Then
        // a's next and prev both become b, and b's prev becomes a.
        const int last = first.prev;
        m_elems[last].next = elem;
        m_elems[elem].prev = last;
        first.prev = elem;
    }
    return elem;
}

// Cuts the element back to its start tag. Its children stay linked below it although they lie
// outside that length.
void XmlParser::MarkUnended(int elem)
{
    XmlElemPos& record = m_elems[elem];
    record.flags |= XmlElemPos::kUnended;
    record.length = record.startTagLength;
}

std::wstring XmlParser::NameOf(int elem) const
{
    const std::size_t start = static_cast<std::size_t>(m_elems[elem].start) + 1;
    std::size_t end = start;
    while (end < m_text.size() && !EndsTagName(m_text[end]))
        ++end;
    return m_text.substr(start, end - start);
}

} // namespace pxr9::foundation::detail
