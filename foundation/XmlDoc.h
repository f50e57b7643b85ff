#pragma once
// A small XML document kept as one wide text with, beside it, an index of its elements' positions:
// callers walk the elements, read and set attributes and add elements without a node tree. The
// trading-time files, the server-list replies, the swap-rate file and the chart drawing files are
// read and written with it, so its text form (one element per line with "\r\n", escaping, UTF-8
// without a byte-order mark) is those files' format.
//
// Parsing never stops at an error: the index is built as far as it can be, the first error text is
// kept (GetResult) and ParseDoc returns false; callers read whatever elements were found. Element
// indexes are positive; 0 means "none" (and, as a parent, the document itself).
//
// Navigation keeps three positions: the parent, the current element and the current child of the
// current element. FindElem moves the current element among its siblings, FindChildElem the
// child; IntoElem and OutOfElem go down and up a level.

#include "foundation/XmlIndex.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <string>
#include <vector>

class CXmlDoc
{
public:
    // An empty document whose result reads "Empty document" until a load replaces it.
    CXmlDoc();

    // The largest file LoadFile reads: the terminal's own documents are kilobytes, a drawing file
    // with thousands of lines a few megabytes; a larger file is broken or hostile.
    static constexpr std::uint64_t kMaxFileBytes = 8U * 1024U * 1024U;

    // Reads a UTF-8 file into `doc` (invalid sequences become '?'; a byte-order mark is kept) and sets
    // `result` to "<n> bytes to <m> wide chars". False, with the system's error text in `result`,
    // when the file cannot be read, and with "File too large" when it has over kMaxFileBytes (the
    // run log names it). Does not parse.
    static bool LoadFile(const wchar_t* path, CString& doc, CString& result);
    // Writes `doc` as UTF-8 without a byte-order mark, replacing the file; `result` becomes "<m> wide
    // chars to <n> bytes". False, with the system's error text, when the file cannot be written whole.
    static bool SaveFile(const CString& doc, CString& result, const wchar_t* path);
    // The same for this document's own text and result.
    bool LoadFile(const wchar_t* path);
    bool SaveFile(const wchar_t* path);

    // Replaces the text and parses it; returns ParseDoc's answer.
    bool SetDoc(const CString& doc);
    [[nodiscard]] CString GetDoc() const { return CString(m_doc); }
    // The last error or status text; empty when none.
    [[nodiscard]] const CString& GetResult() const { return m_result; }

    // Rebuilds the index from the text; true when well formed (no error, one root, no sibling of it).
    bool ParseDoc();

    // Moves to the next element at the current level whose name matches (null or empty: any).
    // False, position unchanged, when there is none. Resets the child position.
    bool FindElem(const wchar_t* name = nullptr);
    // The next sibling of `elem` (or the first child of `parent` when elem is 0) whose name matches
    // (null or empty: that element itself); 0 when none.
    [[nodiscard]] int FindNextElem(int parent, int elem, const wchar_t* name) const;
    // Moves the child position to the next matching child of the current element (finding the first
    // element of the level when there is no current one). False when there is none.
    bool FindChildElem(const wchar_t* name = nullptr);
    // The current element becomes the parent and its current child (if any) the current element.
    bool IntoElem();
    // The parent becomes the current element and the former current element the child; false at
    // the top level.
    bool OutOfElem();

    // The unescaped value of the attribute of the current element / of element `elem`; empty when
    // absent or there is no such element.
    [[nodiscard]] CString GetAttrib(const wchar_t* name) const;
    [[nodiscard]] CString GetAttribOf(int elem, const wchar_t* name) const;
    // Sets the attribute of the current element (replacing its value or appending it); false
    // without a current element.
    bool SetAttrib(const wchar_t* name, const wchar_t* value);
    // Adds an element (empty-element form without data) after the current element, or as the last
    // child of the parent when there is none, on a line of its own, and makes it current.
    bool AddElem(const wchar_t* name, const wchar_t* data = nullptr);

    // Releases the element index; the text stays and navigation finds nothing until ParseDoc.
    void Close();

private:
    struct AttributeSpan;

    [[nodiscard]] bool IsElement(int elem) const { return elem > 0 && elem < static_cast<int>(m_elems.size()); }
    [[nodiscard]] bool NameMatches(int elem, const wchar_t* name) const;
    [[nodiscard]] int TagNameLength(int elem) const;
    [[nodiscard]] bool FindAttribute(int elem, const wchar_t* name, AttributeSpan& span) const;
    [[nodiscard]] int LastChild(int parent) const;
    // Replaces `removeLength` characters at `offset` with `text`, shifting every element that starts
    // after the replaced part and changing the length of `owner` and its ancestors (owner 0: only
    // the document) by the difference.
    void ReplaceText(int offset, int removeLength, const std::wstring& text, int owner);
    void OpenEmptyElement(int elem);
    void LinkAfter(int elem, int parent, int before);

    std::wstring m_doc;
    CString m_result;
    int m_parentPos = 0;
    int m_currentPos = 0;
    int m_childPos = 0;
    std::vector<pxr9::foundation::detail::XmlElemPos> m_elems; // record 0 stands for the document
};
