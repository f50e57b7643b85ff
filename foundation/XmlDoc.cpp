/*
 * Walks and edits an XML text through a table of element offsets; names and values are not stored
 * in it, so lookups read them from the text again. ParseDoc fills the table through XmlParser,
 * after which the navigation methods follow the links between its records. SetAttrib and AddElem
 * change the text through ReplaceText, which moves offsets and lengths along with it, because text
 * and table must stay in step. Loading a file replaces the text alone, so ParseDoc has to run
 * before positions are used again.
 */
#include "foundation/XmlDoc.h"

#include "foundation/XmlParser.h"
#include "foundation/XmlText.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>

using pxr9::foundation::detail::EndsSearchedName;
using pxr9::foundation::detail::EndsTagName;
using pxr9::foundation::detail::EscapeFor;
using pxr9::foundation::detail::EscapeXml;
using pxr9::foundation::detail::IsXmlSpace;
using pxr9::foundation::detail::UnescapeXml;
using pxr9::foundation::detail::XmlElemPos;
using pxr9::foundation::detail::XmlParser;

namespace {

constexpr const wchar_t* kLineBreak = L"\r\n";

// The system's text for errno, cut at its first line break.
CString SystemErrorText(int error)
{
    std::string text = std::strerror(error);
    if (const auto lineBreak = text.find_first_of("\r\n"); lineBreak != std::string::npos)
        text.resize(lineBreak);
    return CString(text);
}

// U+D800 to U+DFFF is the surrogate range, which has no valid UTF-8 form, so SaveFile replaces
// these values before converting.
bool IsSurrogate(wchar_t ch)
{
    return ch >= 0xD800 && ch <= 0xDFFF;
}

} // namespace

// Where an attribute's name and value lie in the document text.
struct CXmlDoc::AttributeSpan
{
    int valueStart = 0; // first character of the value, after its quote
    int valueLength = 0;
    int replaceStart = 0; // the quoted (or bare) value as written, quotes included
    int replaceLength = 0;
};

// Parsing the empty text gives the table its record 0, which AddElem needs, so a document can be
// built up without loading one first.
CXmlDoc::CXmlDoc()
{
    ParseDoc();
}

bool CXmlDoc::LoadFile(const wchar_t* path, CString& doc, CString& result)
{
    // Cleared so that an errno left by an earlier call is not reported. If it is still 0 after a
    // failure, as with a null path, the text for ENOENT is used.
    errno = 0;
    const std::optional<std::string> content =
        path ? pxr9::core::ReadFileBytes(CString(path), kMaxFileBytes) : std::nullopt;
    if (!content) {
        result = SystemErrorText(errno != 0 ? errno : ENOENT);
        return false;
    }
    const std::string& bytes = *content;
    std::wstring text = pxr9::core::Utf8ToWide(bytes);
    // The replacement runs only when the bytes are not valid UTF-8, so a U+FFFD that a valid file
    // really contains survives.
    if (!pxr9::core::IsValidUtf8(bytes)) {
        for (wchar_t& ch : text) {
            if (ch == 0xFFFD)
                ch = L'?';
        }
    }
    result.Format(L"%s%d bytes to %d wide chars", L"", static_cast<int>(bytes.size()), static_cast<int>(text.size()));
    doc = CString(std::move(text));
    return true;
}

bool CXmlDoc::SaveFile(const CString& doc, CString& result, const wchar_t* path)
{
    std::wstring text = doc.Str();
    // Each surrogate becomes exactly one '?', so the count in the result is also the length of the
    // document.
    for (wchar_t& ch : text) {
        if (IsSurrogate(ch))
            ch = L'?';
    }
    const std::string bytes = pxr9::core::WideToUtf8(text);
    // Binary mode writes the line breaks as they stand in the text. A null path opens nothing and
    // is reported as ENOENT.
    std::FILE* file = path ? std::fopen(CString(path).ToUtf8().c_str(), "wb") : nullptr;
    if (!file) {
        result = SystemErrorText(path ? errno : ENOENT);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which may set errno itself. The close is checked too, because buffered
    // bytes may reach the file only then and a full disk can show up there after fwrite has
    // succeeded.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        result = SystemErrorText(!written ? writeError : errno);
        return false;
    }
    result.Format(L"%d wide chars to %s%d bytes", static_cast<int>(text.size()), L"", static_cast<int>(bytes.size()));
    return true;
}

// On failure the old text stays and only the result changes. After a success the table still
// describes the old text, so ParseDoc must follow before walking or editing.
bool CXmlDoc::LoadFile(const wchar_t* path)
{
    CString doc;
    if (!LoadFile(path, doc, m_result))
        return false;
    m_doc = doc.Str();
    return true;
}

bool CXmlDoc::SaveFile(const wchar_t* path)
{
    return SaveFile(CString(m_doc), m_result, path);
}

bool CXmlDoc::SetDoc(const CString& doc)
{
    m_doc = doc.Str();
    return ParseDoc();
}

// Rebuilds the table from scratch, so element indexes kept by a caller from before lose their
// meaning. An earlier result text stays in front of a new error: a loaded file holding just "some
// text" ends with "9 bytes to 9 wide chars, No root element".
bool CXmlDoc::ParseDoc()
{
    const CString previousResult = m_result;
    m_result.Empty();
    m_elems.clear();
    m_elems.reserve(m_doc.size() / 64 + 8);
    // Record 0 must exist before the parser runs, which flags errors on it and links the root as
    // its first child.
    m_elems.emplace_back();

    CString error;
    if (m_doc.empty()) {
        error = L"Empty document";
    } else {
        error = XmlParser(m_doc, m_elems).Run();
        const int root = m_elems[0].firstChild;
        // A second top-level element is linked as the root's next sibling, which is how "<a/><b/>"
        // is noticed. An error from the parser is reported in preference to either of these.
        const CString structureError = root == 0                 ? CString(L"No root element")
                                       : m_elems[root].next != 0 ? CString(L"Root element has sibling")
                                                                 : CString();
        if (error.IsEmpty())
            error = structureError;
    }
    m_elems[0].length = static_cast<int>(m_doc.size());
    // The old positions were indexes into the discarded table, so navigation starts again above
    // the root.
    m_parentPos = m_currentPos = m_childPos = 0;

    if (previousResult.IsEmpty())
        m_result = error;
    else if (!error.IsEmpty())
        m_result = previousResult + L", " + error;
    else
        m_result = previousResult;

    const int root = m_elems[0].firstChild;
    // The structure errors set no flag on record 0, so the root is tested here as well as the
    // parser's flag.
    return (m_elems[0].flags & XmlElemPos::kDocumentError) == 0 && root != 0 && m_elems[root].next == 0;
}

// The search begins behind the current element, or at the parent's first child when there is none.
// A loop over this call therefore meets the matches in order and ends with the last match still
// current.
bool CXmlDoc::FindElem(const wchar_t* name)
{
    const int found = FindNextElem(m_parentPos, m_currentPos, name);
    if (found == 0)
        return false;
    m_currentPos = found;
    m_childPos = 0;
    return true;
}

int CXmlDoc::FindNextElem(int parent, int elem, const wchar_t* name) const
{
    if (m_elems.empty() || parent < 0 || parent >= static_cast<int>(m_elems.size()))
        return 0;
    // Only elem 0 asks for the first child; an index outside the table gives 0 instead of starting
    // over.
    int candidate = elem ? (IsElement(elem) ? m_elems[elem].next : 0) : m_elems[parent].firstChild;
    if (!name || !*name)
        return candidate;
    while (candidate != 0 && !NameMatches(candidate, name))
        candidate = m_elems[candidate].next;
    return candidate;
}

bool CXmlDoc::FindChildElem(const wchar_t* name)
{
    // Right after ParseDoc this makes the root current, so the search runs over the root's
    // children.
    if (m_currentPos == 0 && !FindElem())
        return false;
    const int found = FindNextElem(m_currentPos, m_childPos, name);
    if (found == 0)
        return false;
    m_childPos = found;
    return true;
}

bool CXmlDoc::IntoElem()
{
    if (!IsElement(m_currentPos))
        return false;
    // The child position may be 0 here. There is then no current element, and the next FindElem
    // begins at the first child of the new parent.
    m_parentPos = m_currentPos;
    m_currentPos = m_childPos;
    m_childPos = 0;
    return true;
}

bool CXmlDoc::OutOfElem()
{
    if (!IsElement(m_parentPos))
        return false;
    // Each position is handed down before it is overwritten, so the order matters. The element
    // just left becomes the child position, and FindChildElem goes on with the sibling after it.
    m_childPos = m_currentPos;
    m_currentPos = m_parentPos;
    m_parentPos = m_elems[m_currentPos].parent;
    return true;
}

CString CXmlDoc::GetAttrib(const wchar_t* name) const
{
    return GetAttribOf(m_currentPos, name);
}

CString CXmlDoc::GetAttribOf(int elem, const wchar_t* name) const
{
    AttributeSpan span;
    if (!FindAttribute(elem, name, span))
        return {};
    return CString(UnescapeXml(std::wstring_view(m_doc).substr(static_cast<std::size_t>(span.valueStart),
                                                               static_cast<std::size_t>(span.valueLength))));
}

bool CXmlDoc::SetAttrib(const wchar_t* name, const wchar_t* value)
{
    if (!IsElement(m_currentPos) || !name || !*name)
        return false;
    // EscapeXml turns a null value into empty text, so null writes an empty pair of quotes. Quotes
    // inside the value are escaped and cannot end it early.
    const std::wstring quoted = L"\"" + EscapeXml(value, EscapeFor::Attribute) + L"\"";
    AttributeSpan span;
    std::wstring replacement;
    if (FindAttribute(m_currentPos, name, span)) {
        replacement = quoted;
    } else {
        // Appended after the last attribute (or the name), before any blanks and the tag's end.
        const XmlElemPos& elem = m_elems[m_currentPos];
        int end = elem.start + elem.startTagLength - 1; // the '>'
        if ((elem.flags & XmlElemPos::kEmptyElement) && m_doc[static_cast<std::size_t>(end) - 1] == L'/')
            --end;
        // In <a b="1" /> the '>' is at 10 and the '/' at 9; stepping back over the blank leaves 8,
        // so adding c gives <a b="1" c="2" />.
        while (end > elem.start + 1 && IsXmlSpace(m_doc[static_cast<std::size_t>(end) - 1]))
            --end;
        span.replaceStart = end;
        span.replaceLength = 0;
        replacement = L" " + std::wstring(name) + L"=" + quoted;
    }
    ReplaceText(span.replaceStart, span.replaceLength, replacement, m_currentPos);
    // ReplaceText corrects starts and whole lengths but not tag lengths. Without this line the
    // next attribute search would take the wrong character for the tag's '>'.
    m_elems[m_currentPos].startTagLength += static_cast<int>(replacement.size()) - span.replaceLength;
    return true;
}

bool CXmlDoc::AddElem(const wchar_t* name, const wchar_t* data)
{
    if (!name || !*name || m_elems.empty())
        return false;
    const std::wstring tagName(name);
    std::wstring element = data && *data
                               ? L"<" + tagName + L">" + EscapeXml(data, EscapeFor::Data) + L"</" + tagName + L">"
                               : L"<" + tagName + L"/>";
    const int elementLength = static_cast<int>(element.size());

    const int parent = m_parentPos;
    // An empty-element parent has no room for content, so it is split into start and end tag
    // first. This must precede the offset calculations below, because it changes the text and the
    // parent's lengths.
    if (parent != 0 && (m_elems[parent].flags & XmlElemPos::kEmptyElement))
        OpenEmptyElement(parent);
    const int before = IsElement(m_currentPos) ? m_currentPos : LastChild(parent);

    // Where the new line goes: after the line of the previous sibling, else inside the parent just
    // before its end tag, else at the end of the document.
    const std::wstring& text = m_doc;
    int offset = 0;
    if (before != 0) {
        offset = m_elems[before].start + m_elems[before].length;
    } else if (parent != 0) {
        offset = m_elems[parent].start + m_elems[parent].length - m_elems[parent].endTagLength;
    } else {
        offset = static_cast<int>(text.size());
    }
    // Adding a to "<r></r>" inserts at 3 with a break on both sides, which puts a at 5. Adding b
    // next finds the break behind a at 9, so b goes in at 11 and brings only its own trailing
    // break.
    const bool breakBefore =
        before != 0 ? !std::wstring_view(text).substr(static_cast<std::size_t>(offset)).starts_with(kLineBreak)
                    : offset > 0 && text[static_cast<std::size_t>(offset) - 1] != L'\n';
    if (before != 0 && !breakBefore)
        offset += 2; // after the previous sibling's line break
    std::wstring inserted = breakBefore ? kLineBreak + element + kLineBreak : element + kLineBreak;
    const int elementStart = offset + (breakBefore ? 2 : 0);
    // Done before the new record joins the table; otherwise the record's start would be shifted by
    // its own insertion.
    ReplaceText(offset, 0, inserted, parent);

    XmlElemPos record;
    record.start = elementStart;
    record.length = elementLength;
    record.startTagLength = data && *data ? static_cast<int>(tagName.size()) + 2 : elementLength;
    record.endTagLength = data && *data ? static_cast<int>(tagName.size()) + 3 : 0;
    record.level = parent == 0 ? 0 : m_elems[parent].level + 1;
    record.flags = data && *data ? 0u : XmlElemPos::kEmptyElement;
    record.parent = parent;
    m_elems.push_back(record);
    // A new element takes the highest index wherever it stands in the text. Existing indexes stay
    // valid, and document order has to be read from the links, not from the indexes.
    const int added = static_cast<int>(m_elems.size()) - 1;
    LinkAfter(added, parent, before);

    m_currentPos = added;
    m_childPos = 0;
    return true;
}

void CXmlDoc::Close()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do. With record
    // 0 gone, AddElem also fails until ParseDoc has run.
    std::vector<XmlElemPos>().swap(m_elems);
    m_parentPos = m_currentPos = m_childPos = 0;
}

// The element's name must be a prefix of the wanted one, which must then end or continue with a
// character that EndsSearchedName accepts. For <Item>, "Items" fails at its 's', while "Item[2]"
// matches and the bracketed part is ignored.
bool CXmlDoc::NameMatches(int elem, const wchar_t* name) const
{
    const int nameLength = TagNameLength(elem);
    const wchar_t* tagName = m_doc.c_str() + m_elems[elem].start + 1;
    if (std::wcsncmp(tagName, name, static_cast<std::size_t>(nameLength)) != 0)
        return false;
    return std::wcslen(name) >= static_cast<std::size_t>(nameLength) && EndsSearchedName(name[nameLength]);
}

int CXmlDoc::TagNameLength(int elem) const
{
    const std::wstring& text = m_doc;
    std::size_t end = static_cast<std::size_t>(m_elems[elem].start) + 1;
    while (end < text.size() && !EndsTagName(text[end]))
        ++end;
    return static_cast<int>(end) - m_elems[elem].start - 1;
}

// Scans from behind the tag name to the '>' and takes the first attribute whose name is equal,
// case included. An attribute written without '=' is passed over and counts as absent. The span is
// written only on success.
bool CXmlDoc::FindAttribute(int elem, const wchar_t* name, AttributeSpan& span) const
{
    if (!IsElement(elem) || !name || !*name)
        return false;
    const std::wstring_view wanted(name);
    const std::wstring& text = m_doc;
    const XmlElemPos& record = m_elems[elem];
    std::size_t at = static_cast<std::size_t>(record.start) + 1 + static_cast<std::size_t>(TagNameLength(elem));
    const std::size_t end = static_cast<std::size_t>(record.start + record.startTagLength) - 1; // the '>'
    while (at < end) {
        while (at < end && (IsXmlSpace(text[at]) || text[at] == L'/'))
            ++at;
        const std::size_t nameStart = at;
        while (at < end && !IsXmlSpace(text[at]) && text[at] != L'=' && text[at] != L'/')
            ++at;
        const std::wstring_view attributeName(text.data() + nameStart, at - nameStart);
        while (at < end && IsXmlSpace(text[at]))
            ++at;
        if (at >= end || text[at] != L'=') {
            if (attributeName.empty())
                ++at; // a stray character: step over it
            continue; // an attribute without a value
        }
        ++at;
        while (at < end && IsXmlSpace(text[at]))
            ++at;
        AttributeSpan found;
        found.replaceStart = static_cast<int>(at);
        if (at < end && (text[at] == L'"' || text[at] == L'\'')) {
            const wchar_t quote = text[at];
            const std::size_t close = text.find(quote, at + 1);
            // In <a b="1"> the quotes are at 5 and 7, so the value is one character at 6 and the
            // replaced part is three characters from 5. If the closing quote is missing or lies
            // beyond the '>', the value stops at the '>'.
            const std::size_t valueEnd = close == std::wstring::npos || close > end ? end : close;
            found.valueStart = static_cast<int>(at + 1);
            found.valueLength = static_cast<int>(valueEnd - at - 1);
            at = valueEnd < end ? valueEnd + 1 : end;
        } else {
            const std::size_t valueStart = at;
            // A '/' directly before the '>' belongs to the tag, so b=c/> yields c, while the slash
            // in b=x/y stays part of the value.
            while (at < end && !IsXmlSpace(text[at]) && !(text[at] == L'/' && at + 1 == end))
                ++at;
            found.valueStart = static_cast<int>(valueStart);
            found.valueLength = static_cast<int>(at - valueStart);
        }
        found.replaceLength = static_cast<int>(at) - found.replaceStart;
        if (attributeName == wanted) {
            span = found;
            return true;
        }
    }
    return false;
}

int CXmlDoc::LastChild(int parent) const
{
    const int first = m_elems[parent].firstChild;
    return first == 0 ? 0 : m_elems[first].prev;
}

void CXmlDoc::ReplaceText(int offset, int removeLength, const std::wstring& text, int owner)
{
    m_doc.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(removeLength), text);
    const int delta = static_cast<int>(text.size()) - removeLength;
    const int shiftFrom = offset + removeLength;
    // Elements are tested by offset because added ones are not in index order. One that starts
    // exactly where the replaced part ends has to move too, as text inserted there pushes it back.
    for (std::size_t index = 1; index < m_elems.size(); ++index) {
        if (m_elems[index].start >= shiftFrom)
            m_elems[index].start += delta;
    }
    // The walk up ends with record 0, so the document's length keeps matching the text.
    for (int elem = owner;; elem = m_elems[elem].parent) {
        m_elems[elem].length += delta;
        if (elem == 0)
            break;
    }
}

void CXmlDoc::OpenEmptyElement(int elem)
{
    // "<name .../>" becomes "<name ...></name>".
    XmlElemPos& record = m_elems[elem];
    // For "<a/>" at 0 the slash is at 2. Removing it leaves a start tag of 3 characters, and
    // inserting "</a>" at 3 brings the whole length from 4 to 7.
    const int slash = record.start + record.startTagLength - 2;
    const std::wstring endTag =
        L"</" +
        m_doc.substr(static_cast<std::size_t>(record.start) + 1, static_cast<std::size_t>(TagNameLength(elem))) + L">";
    ReplaceText(slash, 1, L"", elem);
    record.startTagLength -= 1;
    ReplaceText(record.start + record.startTagLength, 0, endTag, elem);
    record.endTagLength = static_cast<int>(endTag.size());
    record.flags &= ~static_cast<unsigned>(XmlElemPos::kEmptyElement);
}

void CXmlDoc::LinkAfter(int elem, int parent, int before)
{
    XmlElemPos& record = m_elems[elem];
    XmlElemPos& owner = m_elems[parent];
    // AddElem falls back to the parent's last child, so 0 arrives here only when the parent has no
    // children yet. A lone child is its own prev, which keeps LastChild right.
    if (before == 0) {
        owner.firstChild = elem;
        record.flags |= XmlElemPos::kFirstChild;
        record.prev = elem;
        return;
    }
    const int next = m_elems[before].next;
    record.prev = before;
    record.next = next;
    m_elems[before].next = elem;
    if (next != 0)
        m_elems[next].prev = elem;
    else
        m_elems[owner.firstChild].prev = elem; // the new last child
}
