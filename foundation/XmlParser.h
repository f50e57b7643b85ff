#pragma once
// The one pass over CXmlDoc's text that builds its element index. Internal to the foundation
// library.

#include "foundation/XmlIndex.h"
#include "platform/core/CString.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::foundation::detail {

// One pass over the text building the element index: a stack of open elements, start tags
// appended as records and linked as the last child of the element on top of the stack.
class XmlParser final
{
public:
    XmlParser(const std::wstring& text, std::vector<XmlElemPos>& elems);

    // Appends a record per element to `elems` (which holds record 0) and links them; returns the
    // first error text (empty when none). Never stops at an error.
    CString Run();

private:
    std::size_t ParseMarkup(std::size_t at);
    std::size_t ParseStartTag(std::size_t at);
    std::size_t ParseEndTag(std::size_t at);
    std::size_t ParseDeclaration(std::size_t at);
    std::size_t SkipDoctype(std::size_t at);
    std::size_t SkipPast(std::size_t from, std::wstring_view terminator, const wchar_t* what, std::size_t markupStart);
    std::size_t Unterminated(const wchar_t* what, std::size_t at);
    std::size_t Incorrect(const wchar_t* what, std::size_t at);
    void Fail(const wchar_t* format, ...);
    int AppendRecord(int start, int startTagLength, bool empty);
    void MarkUnended(int elem);
    [[nodiscard]] std::wstring NameOf(int elem) const;
    [[nodiscard]] wchar_t CharAt(std::size_t at) const { return at < m_text.size() ? m_text[at] : 0; }

    const std::wstring& m_text;
    std::vector<XmlElemPos>& m_elems;
    std::vector<int> m_open; // stack of open elements
    CString m_error;
};

} // namespace pxr9::foundation::detail
