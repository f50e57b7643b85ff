/*
 * Pins down how CXmlDoc parses, walks, edits, saves and loads XML text. SetDoc parses at once,
 * while LoadFile only fills the text and needs ParseDoc before elements can be found. Walking
 * depends on a current position that FindElem, FindChildElem, IntoElem and OutOfElem move, and
 * GetAttrib, SetAttrib and AddElem work from it. Edits change the text itself, so several tests
 * compare GetDoc exactly or parse it again. A document that fails to parse keeps the elements
 * found so far, and some tests walk those on purpose.
 */
#include "foundation/XmlDoc.h"

#include "testsupport/AppDirSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pxr9::foundation::testing::AppDirSandbox;

// Element names at the current level, walking from the first.
std::vector<std::string> NamesAtLevel(CXmlDoc& doc, const wchar_t* name = nullptr)
{
    // The strings collected are the values of attribute n, not tag names; an element without n
    // would add an empty string. Afterwards the position rests on the last match, so a second walk
    // needs a newly parsed document.
    std::vector<std::string> names;
    while (doc.FindElem(name))
        names.push_back(doc.GetAttrib(L"n").ToUtf8());
    return names;
}

TEST(XmlDoc, NewDocumentIsEmptyAndItsResultPrefixesLaterParses)
{
    CXmlDoc doc;
    EXPECT_EQ(doc.GetResult(), CString(L"Empty document"));
    EXPECT_FALSE(doc.FindElem());
    EXPECT_TRUE(doc.SetDoc(L"<a/>"));
    // A successful parse adds nothing and clears nothing, so a result text that is not empty does
    // not mean failure; the return value tells.
    EXPECT_EQ(doc.GetResult(), CString(L"Empty document"));
    EXPECT_FALSE(doc.SetDoc(L"<a/><b/>"));
    // A parse error is appended to the text already there, after a comma and a space.
    EXPECT_EQ(doc.GetResult(), CString(L"Empty document, Root element has sibling"));
}

TEST(XmlDoc, ReportsTheFirstErrorOfADamagedDocument)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* error;
    } const cases[] = {
        {L"", L"Empty document"},
        {L"<!-- only a comment -->", L"No root element"},
        {L"<a/><b/>", L"Root element has sibling"},
        {L"<a><b></a>", L"End tag 'a' at offset 6 does not match start tag 'b' at offset 3"},
        {L"<a><b>", L"Element 'b' at offset 3 not ended"},
        {L"<a></b></a>", L"No start tag for end tag 'b' at offset 3"},
        {L"<a><!-- x", L"Comment at offset 3 unterminated"},
        {L"<a><?pi x", L"Processing instruction at offset 3 unterminated"},
        {L"<a><![CDATA[x", L"CDATA Section at offset 3 unterminated"},
        {L"<!DOCTYPE a", L"Doctype at offset 0 unterminated"},
        {L"<a x=\"1>", L"Element tag at offset 0 unterminated"},
        {L"<a></a", L"Element end tag at offset 3 unterminated"},
        {L"<a><", L"tag at offset 3 unterminated"},
        {L"<a>< b/></a>", L"Incorrect tag name character at offset 3"},
        {L"<a><!x></a>", L"Incorrect ! tag at offset 3"},
        {L"<a><!-x></a>", L"Incorrect comment tag at offset 3"},
        {L"<a></c><b>", L"No start tag for end tag 'c' at offset 3"}, // only the first error is kept
    };
    // Each text goes through a file because LoadFile replaces the result with its byte and
    // character counts, and ParseDoc then appends the error. For "<a><b>" this gives "6 bytes to 6
    // wide chars, Element 'b' at offset 3 not ended". Offsets count from zero and point at the "<"
    // of the tag.
    for (const Case& c : cases) {
        AppDirSandbox sandbox;
        sandbox.Write("d.xml", CString(c.text).ToUtf8());
        CXmlDoc doc;
        // Loading succeeds for damaged text as well; the damage is reported by ParseDoc.
        ASSERT_TRUE(doc.LoadFile(CString(sandbox.Path("d.xml").string())));
        EXPECT_FALSE(doc.ParseDoc()) << CString(c.text).ToUtf8();
        const int bytes = static_cast<int>(CString(c.text).ToUtf8().size());
        CString expected;
        expected.Format(L"%d bytes to %d wide chars, %s", bytes, CString(c.text).GetLength(), c.error);
        EXPECT_EQ(doc.GetResult(), expected);
    }
}

TEST(XmlDoc, WellFormedDocumentSkipsDeclarationsCommentsAndCdata)
{
    CXmlDoc doc;
    // Each construct hides something a simple scan would trip over: a ">" inside the DOCTYPE's
    // brackets, a ">" inside a quoted value, and tags inside CDATA and a comment.
    ASSERT_TRUE(
        doc.SetDoc(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE a [<!ELEMENT a ANY>]>\r\n"
                   L"<a n=\"root\" x='1 > 0'><![CDATA[<b n=\"no\"/>]]><!-- <c n=\"no\"/> --><d n=\"d\"/></a>\r\n"));
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"x"), CString(L"1 > 0"));
    ASSERT_TRUE(doc.IntoElem());
    // The elements named b and c are only text inside CDATA and a comment, so d is the one child.
    EXPECT_EQ(NamesAtLevel(doc), std::vector<std::string>{"d"});
}

TEST(XmlDoc, MismatchedEndTagKeepsBothElementsFindable)
{
    CXmlDoc doc;
    // The parse fails, yet b stays a child of a and both can be reached.
    EXPECT_FALSE(doc.SetDoc(L"<a n=\"a\"><b n=\"b\"></a>"));
    ASSERT_TRUE(doc.FindElem(L"a"));
    ASSERT_TRUE(doc.FindChildElem(L"b"));
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.GetAttrib(L"n"), CString(L"b"));
}

TEST(XmlDoc, NameMatchesWholeTagNamesOnly)
{
    CXmlDoc doc;
    // The names around DrawLine are one letter longer and one word shorter, so matching by prefix
    // in either direction would add "1" or "3" to the list.
    ASSERT_TRUE(
        doc.SetDoc(L"<r><DrawLines n=\"1\"/><DrawLine n=\"2\"/><Draw n=\"3\"/><DrawLine n=\"4\"></DrawLine></r>"));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(NamesAtLevel(doc, L"DrawLine"), (std::vector<std::string>{"2", "4"}));
    CXmlDoc again;
    again.SetDoc(doc.GetDoc());
    again.FindElem();
    again.IntoElem();
    // What follows the "[" is ignored and not used as an index, so both elements match and not
    // just the first.
    EXPECT_EQ(NamesAtLevel(again, L"DrawLine[1]"), (std::vector<std::string>{"2", "4"})); // "[" ends the name
    again.SetDoc(doc.GetDoc());
    again.FindElem();
    again.IntoElem();
    EXPECT_EQ(NamesAtLevel(again, L"drawline"), std::vector<std::string>{}); // case-sensitive
}

TEST(XmlDoc, FindNextElemWalksSiblingsFromAGivenElement)
{
    CXmlDoc doc;
    ASSERT_FALSE(doc.SetDoc(L"<DrawLine n=\"1\"/>\r\n<Other n=\"x\"/>\r\n<DrawLine n=\"2\"/>\r\n")); // sibling roots
    std::vector<std::string> found;
    // Works on element numbers instead of the current position. Zero as parent means the top
    // level, zero as the start means before the first element, and a result of zero means there is
    // no further match.
    for (int elem = doc.FindNextElem(0, 0, L"DrawLine"); elem != 0; elem = doc.FindNextElem(0, elem, L"DrawLine"))
        found.push_back(doc.GetAttribOf(elem, L"n").ToUtf8());
    EXPECT_EQ(found, (std::vector<std::string>{"1", "2"}));
    // A null name matches any element, as the empty name does below.
    const int first = doc.FindNextElem(0, 0, nullptr);
    EXPECT_EQ(doc.GetAttribOf(doc.FindNextElem(0, first, L""), L"n"), CString(L"x")); // empty name: next one
}

TEST(XmlDoc, NavigatesIntoAndOutOfElements)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDoc(L"<TIMEZONE><WINTER n=\"w\"><FX n=\"fx\"><day n=\"d1\"/><day n=\"d2\"/></FX></WINTER>"
                           L"<SUMMER n=\"s\"/></TIMEZONE>"));
    EXPECT_FALSE(doc.OutOfElem());             // top level
    EXPECT_TRUE(doc.FindChildElem(L"SUMMER")); // finds the root first
    // Because a child was chosen first, IntoElem lands on it and its attributes can be read at
    // once. Without a chosen child it stands before the first one, and FindElem is needed next, as
    // in the second half of this test.
    EXPECT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.GetAttrib(L"n"), CString(L"s"));
    EXPECT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetAttrib(L"n"), CString(L"")); // TIMEZONE has no n
    // SUMMER is still the current child after OutOfElem and WINTER lies before it, so the search
    // does not come back to it.
    EXPECT_FALSE(doc.FindChildElem(L"WINTER"));   // children are searched after the current child

    CXmlDoc fresh;
    fresh.SetDoc(doc.GetDoc());
    ASSERT_TRUE(fresh.FindElem(L"TIMEZONE"));
    ASSERT_TRUE(fresh.IntoElem());
    ASSERT_TRUE(fresh.FindElem(L"WINTER"));
    ASSERT_TRUE(fresh.IntoElem());
    ASSERT_TRUE(fresh.FindElem(L"FX"));
    ASSERT_TRUE(fresh.IntoElem());
    EXPECT_EQ(NamesAtLevel(fresh, L"day"), (std::vector<std::string>{"d1", "d2"}));
    ASSERT_TRUE(fresh.OutOfElem());
    // OutOfElem makes the parent current again, so its attributes can be read without another
    // search.
    EXPECT_EQ(fresh.GetAttrib(L"n"), CString(L"fx"));
    ASSERT_TRUE(fresh.OutOfElem());
    EXPECT_EQ(fresh.GetAttrib(L"n"), CString(L"w"));
    EXPECT_TRUE(fresh.FindElem(L"SUMMER"));
    EXPECT_FALSE(fresh.FindElem(L"WINTER")); // position unchanged on failure
    EXPECT_EQ(fresh.GetAttrib(L"n"), CString(L"s"));
}

TEST(XmlDoc, GetAttribUnescapesReferences)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDoc(
        L"<a v=\"&lt;&gt;&amp;&apos;&quot;\" n='&#65;&#x42;&#x4E2D;' l='&#x1F600;' u=\"&foo; & &#;\" b=bare/>"));
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetAttrib(L"v"), CString(L"<>&'\""));
    // Decimal 65 is A, hexadecimal 42 is B and 4E2D is the Chinese character.
    EXPECT_EQ(doc.GetAttrib(L"n"), CString(L"AB中"));
    // Behind the "&", "#x4E2D;" is exactly seven characters long and is decoded, while "#x1F600;"
    // has eight and stays as written.
    EXPECT_EQ(doc.GetAttrib(L"l"), CString(L"&#x1F600;")); // the ';' must come within seven characters
    // An unknown name, a lone "&" and a reference without digits are kept unchanged, not dropped.
    EXPECT_EQ(doc.GetAttrib(L"u"), CString(L"&foo; & &#;"));
    EXPECT_EQ(doc.GetAttrib(L"b"), CString(L"bare"));
    // A missing attribute, an empty name and a missing current element all give an empty string,
    // so a caller cannot tell them from an attribute with an empty value.
    EXPECT_TRUE(doc.GetAttrib(L"missing").IsEmpty());
    EXPECT_TRUE(doc.GetAttrib(L"").IsEmpty());
    CXmlDoc none;
    none.SetDoc(L"<a v=\"1\"/>");
    EXPECT_TRUE(none.GetAttrib(L"v").IsEmpty()); // no current element yet
}

TEST(XmlDoc, SetAttribEscapesAndKeepsLaterElementsReadable)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDoc(L"<r><a n=\"1\" v=\"old\"/><b n=\"2\"><c n=\"3\"/></b></r>"));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_TRUE(doc.SetAttrib(L"v", L"say \"hi\" & <bye>"));
    EXPECT_TRUE(doc.SetAttrib(L"w", L"new"));
    // An empty value keeps the attribute as n="" and does not remove it.
    EXPECT_TRUE(doc.SetAttrib(L"n", L""));
    EXPECT_NE(doc.GetDoc().Find(L"v=\"say &quot;hi&quot; &amp; &lt;bye&gt;\""), -1);
    EXPECT_EQ(doc.GetAttrib(L"v"), CString(L"say \"hi\" & <bye>"));
    EXPECT_EQ(doc.GetAttrib(L"w"), CString(L"new"));
    // The edits before this moved b in the text: v grew by 33 characters when escaped, w added 8
    // and n lost 1, so b starts at 61 instead of 21. Finding and editing it shows that the stored
    // positions of later elements were shifted too.
    ASSERT_TRUE(doc.FindElem(L"b"));
    EXPECT_TRUE(doc.SetAttrib(L"n", L"two"));
    ASSERT_TRUE(doc.FindChildElem(L"c"));
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.GetAttrib(L"n"), CString(L"3"));

    // The edited text parses into the same structure.
    CXmlDoc reparsed;
    ASSERT_TRUE(reparsed.SetDoc(doc.GetDoc()));
    EXPECT_EQ(reparsed.GetDoc(), CString(L"<r><a n=\"\" v=\"say &quot;hi&quot; &amp; &lt;bye&gt;\" w=\"new\"/>"
                                         L"<b n=\"two\"><c n=\"3\"/></b></r>"));
}

TEST(XmlDoc, SetAttribNeedsACurrentElement)
{
    CXmlDoc doc;
    doc.SetDoc(L"<a/>");
    EXPECT_FALSE(doc.SetAttrib(L"x", L"1"));
    EXPECT_EQ(doc.GetDoc(), CString(L"<a/>"));
}

TEST(XmlDoc, AddElemWritesOneElementPerLine)
{
    CXmlDoc doc;
    doc.SetDoc(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // The new element becomes the current one. That is why SetAttrib applies to it directly and
    // the next AddElem at this level goes in behind it.
    ASSERT_TRUE(doc.AddElem(L"root"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem(L"DrawLine"));
    ASSERT_TRUE(doc.SetAttrib(L"type", L"1"));
    ASSERT_TRUE(doc.AddElem(L"DrawLine"));
    ASSERT_TRUE(doc.SetAttrib(L"type", L"2"));
    ASSERT_TRUE(doc.AddElem(L"text", L"a < b & c"));
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetDoc(), CString(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                    L"<root>\r\n"
                                    L"<DrawLine type=\"1\"/>\r\n"
                                    L"<DrawLine type=\"2\"/>\r\n"
                                    L"<text>a &lt; b &amp; c</text>\r\n"
                                    L"</root>\r\n"));
    CXmlDoc reparsed;
    EXPECT_TRUE(reparsed.SetDoc(doc.GetDoc()));
    ASSERT_TRUE(reparsed.FindElem(L"root"));
    ASSERT_TRUE(reparsed.IntoElem());
    std::vector<std::string> types;
    while (reparsed.FindElem(L"DrawLine"))
        types.push_back(reparsed.GetAttrib(L"type").ToUtf8());
    EXPECT_EQ(types, (std::vector<std::string>{"1", "2"}));
}

TEST(XmlDoc, AddElemAtTopLevelAndBetweenSiblings)
{
    CXmlDoc doc;
    doc.SetDoc(L"<?xml version=\"1.0\"?>\r\n");
    // AddElem allows several elements at the top level, although parsing such a text again reports
    // a root element with a sibling.
    for (const wchar_t* type : {L"1", L"2"}) {
        ASSERT_TRUE(doc.AddElem(L"ReferenceLine"));
        ASSERT_TRUE(doc.SetAttrib(L"price", type));
    }
    EXPECT_EQ(doc.GetDoc(), CString(L"<?xml version=\"1.0\"?>\r\n<ReferenceLine price=\"1\"/>\r\n"
                                    L"<ReferenceLine price=\"2\"/>\r\n"));

    CXmlDoc middle;
    middle.SetDoc(L"<r><a/><c/></r>");
    middle.FindElem();
    middle.IntoElem();
    middle.FindElem(L"a");
    ASSERT_TRUE(middle.AddElem(L"b"));
    ASSERT_TRUE(middle.SetAttrib(L"k", L"v"));
    // The new element goes in behind a, the current one. A line break is put before it because the
    // text had none there; in the top-level case above the break already existed and is not
    // doubled.
    EXPECT_EQ(middle.GetDoc(), CString(L"<r><a/>\r\n<b k=\"v\"/>\r\n<c/></r>"));
    EXPECT_TRUE(middle.FindElem(L"c")); // the link after the new element holds
    EXPECT_FALSE(middle.FindElem());
}

TEST(XmlDoc, AddElemIntoAnEmptyElementOpensIt)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDoc(L"<r x=\"1\"/>"));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem(L"child"));
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetAttrib(L"x"), CString(L"1"));
    // The closed form is split into a start and an end tag with the attribute kept. No line break
    // follows the end tag, as there was none after the original element.
    EXPECT_EQ(doc.GetDoc(), CString(L"<r x=\"1\">\r\n<child/>\r\n</r>"));
    CXmlDoc reparsed;
    EXPECT_TRUE(reparsed.SetDoc(doc.GetDoc()));
}

TEST(XmlDoc, SaveAndLoadRoundTripAsUtf8WithoutBom)
{
    AppDirSandbox sandbox;
    const CString path(sandbox.Path("lines.xml").string());
    CXmlDoc doc;
    doc.SetDoc(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    doc.AddElem(L"DrawLine");
    // The two Chinese characters take three bytes each in UTF-8 and the emoji four, so the
    // character and byte counts in the result texts differ and cannot be mixed up unnoticed.
    doc.SetAttrib(L"text", L"价格 \U0001F600");
    ASSERT_TRUE(doc.SaveFile(path));
    const int chars = doc.GetDoc().GetLength();
    const std::string bytes = sandbox.Read("lines.xml");
    // Equality with the plain UTF-8 text also rules out a byte order mark at the start.
    EXPECT_EQ(bytes, doc.GetDoc().ToUtf8());
    CString expectedSave;
    expectedSave.Format(L"%d wide chars to %d bytes", chars, static_cast<int>(bytes.size()));
    EXPECT_EQ(doc.GetResult(), expectedSave);

    CXmlDoc loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    CString expectedLoad;
    expectedLoad.Format(L"%d bytes to %d wide chars", static_cast<int>(bytes.size()), chars);
    EXPECT_EQ(loaded.GetResult(), expectedLoad);
    EXPECT_TRUE(loaded.ParseDoc());
    EXPECT_EQ(loaded.GetDoc(), doc.GetDoc());
    ASSERT_TRUE(loaded.FindElem(L"DrawLine"));
    EXPECT_EQ(loaded.GetAttrib(L"text"), CString(L"价格 \U0001F600"));
}

TEST(XmlDoc, LoadTurnsInvalidUtf8IntoQuestionMarks)
{
    AppDirSandbox sandbox;
    // The byte FF cannot occur in UTF-8. It becomes a single question mark and the load still
    // succeeds.
    sandbox.Write("bad.xml", "<a v=\"x\xFFy\"/>");
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(CString(sandbox.Path("bad.xml").string())));
    EXPECT_EQ(doc.GetDoc(), CString(L"<a v=\"x?y\"/>"));
}

TEST(XmlDoc, FileErrorsGiveFalseAndTheSystemText)
{
    AppDirSandbox sandbox;
    CXmlDoc doc;
    EXPECT_FALSE(doc.LoadFile(CString(sandbox.Path("missing.xml").string())));
    EXPECT_EQ(doc.GetResult(), CString(L"No such file or directory"));
    // After the failed load there is nothing to parse or find.
    EXPECT_FALSE(doc.ParseDoc());
    EXPECT_FALSE(doc.FindElem());

    doc.SetDoc(L"<a/>");
    // SaveFile does not create missing folders, so the system's error is passed on.
    EXPECT_FALSE(doc.SaveFile(CString(sandbox.Path("no/folder/a.xml").string())));
    EXPECT_EQ(doc.GetResult(), CString(L"No such file or directory"));
    EXPECT_FALSE(doc.SaveFile(nullptr));
}

// A document past the bound (a broken or hostile time table or list of hundreds of megabytes) is
// not read: the load fails with the system's "File too large" and the document stays as it was.
TEST(XmlDoc, AFilePastTheBoundIsNotRead)
{
    AppDirSandbox sandbox;
    // The element takes 4 bytes, so this file is one byte past the bound; with one space less,
    // further down, it has exactly the permitted size.
    sandbox.Write("huge.xml", "<a/>" + std::string(CXmlDoc::kMaxFileBytes - 3, ' '));
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetDoc(L"<kept/>"));
    EXPECT_FALSE(doc.LoadFile(CString(sandbox.Path("huge.xml").string())));
    EXPECT_EQ(doc.GetResult(), CString(L"File too large"));
    EXPECT_EQ(doc.GetDoc(), CString(L"<kept/>"));

    sandbox.Write("huge.xml", "<a/>" + std::string(CXmlDoc::kMaxFileBytes - 4, ' '));
    EXPECT_TRUE(doc.LoadFile(CString(sandbox.Path("huge.xml").string()))) << "a file at the bound reads";
}

TEST(XmlDoc, EveryTruncationOfADocumentParsesWithoutHarm)
{
    const std::wstring full = L"<?xml version=\"1.0\"?>\r\n<!DOCTYPE r>\r\n<r a=\"1\" b='&amp;'><!-- c -->"
                              L"<x><![CDATA[d]]><y z=\"2\"/></x><?pi?></r>\r\n";
    for (std::size_t length = 0; length <= full.size(); ++length) {
        CXmlDoc doc;
        const bool wellFormed = doc.SetDoc(full.substr(0, length));
        // The text ends in a two-character line break, so the three longest cuts, from the one
        // right behind the last end tag on, are well formed. Each shorter one must fail.
        EXPECT_EQ(wellFormed, length >= full.size() - 2) << length;
        // Walk whatever was found and edit it; nothing may crash.
        while (doc.FindElem()) {
            (void)doc.GetAttrib(L"a");
            // The loop ends although it adds elements: the added n becomes the current child, and
            // the next search starts behind it. If AddElem left the position before the new
            // element, the walk would meet its own additions again and again.
            while (doc.FindChildElem()) {
                doc.IntoElem();
                doc.SetAttrib(L"k", L"v");
                doc.AddElem(L"n");
                doc.OutOfElem();
            }
        }
    }
}

} // namespace
