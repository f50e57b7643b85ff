#pragma once
// The element index of CXmlDoc: one record per element with its place in the document text and
// its links. Record 0 stands for the document: its length is the text's and its first child is the
// root element. Internal to the foundation library.

namespace pxr9::foundation::detail {

struct XmlElemPos
{
    enum Flag : unsigned
    {
        kFirstChild = 1u << 0,
        kEmptyElement = 1u << 1,
        kUnended = 1u << 2,
        kDocumentError = 1u << 3, // on record 0
    };

    int start = 0;  // offset of the '<' of the start tag
    int length = 0; // through the end of the end tag (or of the empty-element tag)
    int startTagLength = 0;
    int endTagLength = 0; // 0 for an empty element
    int level = 0;        // nesting level; the root has 0
    unsigned flags = 0;
    int parent = 0;
    int firstChild = 0;
    int next = 0;
    int prev = 0; // the first child's prev is the last child
};

} // namespace pxr9::foundation::detail
