/*
 * Tests reading and writing of INI files through two sets of calls: the Windows-style ones, which
 * fill a caller's buffer and return a count, and wrappers that return strings, lists and numbers.
 * The fixture puts exact bytes into a temporary test.ini; the tests then compare the returned text
 * or the bytes left on disk, so encoding, line ends and comments are covered along with the
 * values. Further tests cover the size bound and its log line, cuts to short buffers, outside
 * changes between reads, batched edits and parallel writers.
 */
#include "platform/core/CodePage.h"
#include "platform/core/CoreLog.h"
#include "platform/core/Profile.h"
#include "platform/core/ProfileCount.h"
#include "platform/core/ProfileFileCache.h"

#include "testsupport/FileWriteWatch.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::core {
namespace {

using testing::TemporaryFolder;

// The result of one GetPrivateProfileString call: the buffer's text up to its size, and the count.
struct Read
{
    // Includes the terminators that were found, so a missing one shows up as a different text.
    std::wstring buffer;
    // Compared along with the text because it is how a caller notices a cut: size - 1 for a value,
    // size - 2 for a list.
    DWORD returned;
    bool operator==(const Read&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Zeros are
// spelled out because they would be invisible otherwise: a list of S and T prints as "S\0T\0\0"
// returned 4.
void PrintTo(const Read& read, std::ostream* out)
{
    *out << '"';
    for (const wchar_t ch : read.buffer) {
        if (ch == L'\0') {
            *out << "\\0";
        } else {
            *out << CString(std::wstring(1, ch)).ToUtf8();
        }
    }
    *out << "\" returned " << read.returned;
}

// GoogleTest builds a new fixture for each test, so no test sees the test.ini of another. The file
// does not exist until a test writes it, which the missing-file and new-file tests depend on.
class Profile : public ::testing::Test
{
protected:
    void WriteBytes(const std::string& bytes) const
    {
        // Binary mode keeps line ends and byte order marks as given. Earlier content is truncated,
        // and the unnamed stream closes at the end of the statement, so the next call finds the
        // whole text on disk.
        std::ofstream(temp.Path() / "test.ini", std::ios::binary) << bytes;
    }
    [[nodiscard]] std::string ReadBytes() const
    {
        std::ifstream in(temp.Path() / "test.ini", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Calls GetPrivateProfileString with a buffer of `size` characters and returns what it holds:
    // a value up to its terminator, a list up to its double zero (or the whole buffer).
    [[nodiscard]] Read Get(LPCTSTR section, LPCTSTR key, LPCTSTR def = L"", DWORD size = 256) const
    {
        // With this filler a zero in the buffer must come from the call; a buffer of zeros would
        // look terminated before anything was written.
        std::wstring buffer(size, L'#');
        const DWORD returned = GetPrivateProfileString(section, key, def, buffer.data(), size, file);
        // A null section asks for the section names and a null key for the key names; both come
        // back as a list.
        const bool isList = section == nullptr || key == nullptr;
        const std::size_t end = isList ? buffer.find(std::wstring_view(L"\0\0", 2)) : buffer.find(L'\0');
        // Keeps one zero after a value and two after a list. For S and Second in ten characters
        // the first double zero is at index 8, so all ten are kept. Without a terminator the whole
        // buffer is returned, as for a list in a one-character buffer, where two zeros cannot fit.
        return {buffer.substr(0, end == std::wstring::npos ? size : end + (isList ? 2 : 1)), returned};
    }

    // Must stay ahead of file, whose initializer uses it: members are initialized in the order of
    // declaration.
    TemporaryFolder temp;
    CString file = temp.File("test.ini");
};

// Dup and dup, like [General] and [general], differ by case alone, so lookups and lists have to
// settle which one counts. The first does: dup=second is not returned, and Hidden, which stands
// under the second header, is not found.
constexpr const char* kSample = "; leading comment\r\n"
                                "[General]\r\n"
                                "Name = Alice  \r\n"
                                "Quoted=\"  spaced  \"\r\n"
                                "Single='x'\r\n"
                                "Mismatched=\"abc'\r\n"
                                "Empty=\r\n"
                                "Dup=first\r\n"
                                "dup=second\r\n"
                                "  Indented  =  yes \r\n"
                                "no equals sign\r\n"
                                "; Commented=1\r\n"
                                "Equals=a=b\r\n"
                                "\r\n"
                                "[ Other ]\r\n"
                                "Key=v\r\n"
                                "[general]\r\n"
                                "Hidden=1\r\n";

// A settings file past the bound (a broken or hostile one of tens of megabytes took seconds and
// hundreds of megabytes to read) is not read: its values read as their defaults, an edit never
// writes over it, and the refusal is logged once. A file at the bound is read as ever.
TEST_F(Profile, AFileLargerThanTheBoundIsRefusedWithOneLogLineAndKeptAsItIs)
{
    constexpr std::int64_t kBound = detail::ProfileFileCache::kMaxProfileBytes;
    const std::string head = "[INFO]\r\nName=Alice\r\n";
    // The result is exactly size bytes long: head takes 20 and the last line end 2, so size - 22
    // semicolons fill the gap. They form one comment line, which leaves the entries as they are.
    const auto padded = [&head](std::int64_t size) {
        return head + std::string(static_cast<std::size_t>(size) - head.size() - 2, ';') + "\r\n";
    };
    const struct
    {
        const char* name;
        std::int64_t size;
        bool read;
    } cases[] = {
        {"at the bound", kBound, true},
        {"one byte past it", kBound + 1, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> logged;
        SetCoreLogSink([&logged](const std::string& line) { logged.push_back(line); });
        const std::string bytes = padded(c.size);
        WriteBytes(bytes);
        EXPECT_EQ(ReadProfileString(file, L"INFO", L"Name", L"default"), c.read ? L"Alice" : L"default") << c.name;
        EXPECT_EQ(ReadProfileString(file, L"INFO", L"Other", L"default"), L"default") << c.name;
        // "Bob" is two bytes shorter than "Alice", so the edited file stays within the bound and
        // can be read back below.
        EXPECT_EQ(WriteProfileString(file, L"INFO", L"Name", L"Bob"), c.read) << c.name;
        // The sink refers to logged, which is destroyed at the end of this pass, so it has to be
        // cleared first. Doing it ahead of ASSERT_EQ matters because a failed assertion leaves the
        // test at once.
        SetCoreLogSink({});
        if (c.read) {
            EXPECT_EQ(ReadProfileString(file, L"INFO", L"Name", L""), L"Bob") << c.name;
            EXPECT_TRUE(logged.empty()) << c.name;
            continue;
        }
        // EXPECT_EQ would print both texts on a failure, and each is longer than the bound.
        EXPECT_TRUE(ReadBytes() == bytes) << c.name << ": the file is kept as it was";
        // Three calls have met the refused file by now, two reads and one write.
        ASSERT_EQ(logged.size(), 1u) << c.name << ": one line for the refused file, however often it is asked";
        EXPECT_NE(logged[0].find("test.ini is " + std::to_string(c.size) + " bytes"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("not read, defaults used, file kept"), std::string::npos) << logged[0];
    }
}

TEST_F(Profile, ReadsValuesByWindowsRules)
{
    WriteBytes(kSample);
    const struct
    {
        const char* name;
        LPCTSTR section;
        LPCTSTR key;
        LPCTSTR def;
        std::wstring expected;
    } rows[] = {
        {"plain value, blanks trimmed", L"General", L"Name", L"-", L"Alice"},
        {"names match without case", L"gENERAL", L"NAME", L"-", L"Alice"},
        {"blanks around the asked names", L" General ", L" Name ", L"-", L"Alice"},
        {"double quotes removed, inner blanks kept", L"General", L"Quoted", L"-", L"  spaced  "},
        {"single quotes removed", L"General", L"Single", L"-", L"x"},
        {"mismatched quotes kept", L"General", L"Mismatched", L"-", L"\"abc'"},
        {"empty value is found, not the default", L"General", L"Empty", L"-", L""},
        {"first of a repeated key wins", L"General", L"DUP", L"-", L"first"},
        {"indented entry", L"General", L"Indented", L"-", L"yes"},
        {"line without '=' is no entry", L"General", L"no equals sign", L"-", L"-"},
        {"commented entry is no entry", L"General", L"Commented", L"-", L"-"},
        {"value keeps later '='", L"General", L"Equals", L"-", L"a=b"},
        {"section name trimmed", L"other", L"Key", L"-", L"v"},
        {"first of a repeated section wins", L"General", L"Hidden", L"-", L"-"},
        {"missing key: default without trailing blanks", L"General", L"Missing", L"  dflt \t ", L"  dflt"},
        {"missing section: default", L"Nowhere", L"Name", L"d", L"d"},
        {"null default reads as empty", L"General", L"Missing", nullptr, L""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The terminator is in the buffer but not in the count: "Alice" takes six characters and
        // returns 5. An empty value gives a lone zero and 0, whereas falling back to the default
        // "-" would return 1, which tells a key that is empty from one that is missing.
        EXPECT_EQ(Get(row.section, row.key, row.def),
                  (Read{row.expected + L'\0', static_cast<DWORD>(row.expected.size())}));
    }
}

TEST_F(Profile, MissingFileGivesDefaultsAndEmptyLists)
{
    EXPECT_EQ(Get(L"S", L"K", L"def"), (Read{std::wstring(L"def\0", 4), 3}));
    // An empty list is still closed by two zeros, and neither is counted.
    EXPECT_EQ(Get(nullptr, nullptr), (Read{std::wstring(L"\0\0", 2), 0}));
    EXPECT_EQ(GetPrivateProfileInt(L"S", L"K", 5, file), 5u);
    EXPECT_TRUE(ReadSectionNames(file).empty());
}

TEST_F(Profile, EnumeratesSectionsAndKeysOnceEach)
{
    WriteBytes(kSample);
    // Each name brings its own zero, and the closing one is not counted: 8 characters for General
    // and 6 for Other make 14 of the 15.
    EXPECT_EQ(Get(nullptr, nullptr), (Read{std::wstring(L"General\0Other\0\0", 15), 14}));
    // Keys come in file order and in their first spelling. The comments, the line without an
    // equals sign, the repeated dup and the Hidden of the second general section are left out.
    const std::wstring keys(L"Name\0Quoted\0Single\0Mismatched\0Empty\0Dup\0Indented\0Equals\0\0", 57);
    EXPECT_EQ(Get(L"general", nullptr), (Read{keys, 56}));
    EXPECT_EQ(Get(L"Nowhere", nullptr), (Read{std::wstring(L"\0\0", 2), 0}));

    wchar_t names[64];
    EXPECT_EQ(GetPrivateProfileSectionNames(names, 64, file), 14u);
    EXPECT_EQ(std::wstring(names, 15), std::wstring(L"General\0Other\0\0", 15));
}

// A value that does not fit keeps size - 1 characters and one zero; a list keeps size - 2 and two
// zeros. S and Second in eight characters become S, a zero, Seco and two zeros, with 6 returned.
// The cut may fall inside a name, so the last name of a list is reliable only if the count is
// below size - 2.
TEST_F(Profile, CutsToTheBufferLikeWindows)
{
    WriteBytes("[S]\nName=Alice\nB=2\n[Second]\n");
    // In four characters the section list keeps S and its zero. Get stops at the first double
    // zero, so this row expects three characters of text along with the count 2.
    const struct
    {
        const char* name;
        LPCTSTR section;
        LPCTSTR key;
        LPCTSTR def;
        DWORD size;
        Read expected;
    } rows[] = {
        {"value fits exactly", L"S", L"Name", L"", 6, {std::wstring(L"Alice\0", 6), 5}},
        {"value cut: size - 1", L"S", L"Name", L"", 5, {std::wstring(L"Alic\0", 5), 4}},
        {"value in a one-character buffer", L"S", L"Name", L"", 1, {std::wstring(L"\0", 1), 0}},
        {"default cut too", L"S", L"Missing", L"default", 4, {std::wstring(L"def\0", 4), 3}},
        {"section list fits exactly", nullptr, nullptr, L"", 10, {std::wstring(L"S\0Second\0\0", 10), 9}},
        {"section list cut: size - 2", nullptr, nullptr, L"", 8, {std::wstring(L"S\0Seco\0\0", 8), 6}},
        {"section list cut after a name", nullptr, nullptr, L"", 4, {std::wstring(L"S\0\0", 3), 2}},
        {"key list cut", L"S", nullptr, L"", 6, {std::wstring(L"Name\0\0", 6), 4}},
        {"list in a one-character buffer", nullptr, nullptr, L"", 1, {std::wstring(L"\0", 1), 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Get(row.section, row.key, row.def, row.size), row.expected);
    }
    // With size 0 there is no room even for a terminator, so the character must keep its mark.
    wchar_t untouched = L'#';
    EXPECT_EQ(GetPrivateProfileString(L"S", L"Name", L"", &untouched, 0, file), 0u);
    EXPECT_EQ(untouched, L'#');
}

// Digits are read up to the first other character, so 12abc gives 12 and 0x10 gives 0. The default
// 99 is used for a missing key and for an empty value, but not for text without digits, which
// gives 0. 4294967297 is 2^32 + 1 and wraps to 1 in 32 bits.
TEST_F(Profile, ReadsIntegersLikeWindows)
{
    WriteBytes("[N]\nplain=42\nblanks=  17  \nnegative=-5\nplus=+7\ntrailing=12abc\ntext=abc\n"
               "empty=\nhex=0x10\nwraps=4294967297\n");
    const struct
    {
        LPCTSTR key;
        UINT expected;
    } rows[] = {
        {L"plain", 42},   {L"blanks", 17},   {L"negative", static_cast<UINT>(-5)},
        {L"plus", 7},     {L"trailing", 12}, {L"text", 0},
        {L"empty", 99},   {L"hex", 0},       {L"wraps", 1},
        {L"missing", 99},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GetPrivateProfileInt(L"N", row.key, 99, file), row.expected) << CString(row.key).ToUtf8();
    }
    // The Windows-style call returns -5 as the unsigned 4294967291; the wrapper gives the signed
    // number.
    EXPECT_EQ(ReadProfileInt(file, L"N", L"negative", 0), -5);
}

// The result is the smallest of the stored count, the limit 5 and the number of keys in the
// section, and not below zero, so a damaged count cannot cause a huge loop. The count key is
// itself one of the keys: Huge gives 3 for two hosts, and a loop over the result can still meet an
// entry that is absent.
TEST_F(Profile, CountsAreBoundedByTheLimitAndByTheEntriesTheSectionHolds)
{
    WriteBytes("[Fits]\ncount=2\nhost1=a\nhost2=b\n"
               "[Huge]\ncount=2000000000\nhost1=a\nhost2=b\n"
               "[Negative]\ncount=-3\nhost1=a\n"
               "[Many]\ncount=9\nh1=1\nh2=2\nh3=3\nh4=4\nh5=5\nh6=6\nh7=7\nh8=8\nh9=9\n"
               "[NoCount]\nhost1=a\n");
    const struct
    {
        LPCTSTR section;
        int def;
        int expected;
    } rows[] = {
        {L"Fits", 0, 2},     // count and two hosts: three keys
        {L"Huge", 0, 3},     // no more than the keys of the section
        {L"Negative", 0, 0}, // negative: empty
        {L"Many", 0, 5},     // the limit
        {L"NoCount", 1, 1},  // the default, still bounded by the keys
        {L"Missing", 1, 0},  // nothing to loop over
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ReadProfileCount(file, row.section, L"count", row.def, 5), row.expected)
            << CString(row.section).ToUtf8();
    }
}

TEST_F(Profile, WritingCreatesAUtf8FileWithoutBom)
{
    EXPECT_TRUE(WritePrivateProfileString(L"行情", L"Name", L"黄金", file));
    // A new file gets CRLF line ends and starts directly with the section header, without the
    // bytes EF BB BF.
    EXPECT_EQ(ReadBytes(), "[\xE8\xA1\x8C\xE6\x83\x85]\r\nName=\xE9\xBB\x84\xE9\x87\x91\r\n");
    EXPECT_EQ(ReadProfileString(file, L"行情", L"name"), L"黄金");
}

TEST_F(Profile, WritingChangesOnlyWhatItMust)
{
    // The line ends here are plain LF, and the expected texts show that added lines take them
    // over.
    WriteBytes("; keep me\n[A]\nx = 1 ; not a comment\n; inside\ny=2\n\n[B]\nz=3\n");
    // The steps run on one file in this order, each starting from what the one before it left, so
    // a step put in between changes the expected texts of those after it.
    const struct
    {
        const char* name;
        LPCTSTR section;
        LPCTSTR key;
        LPCTSTR value;
        std::string expected;
    } steps[] = {
        {"update keeps the key's spelling", L"a", L"X", L"10", "; keep me\n[A]\nx=10\n; inside\ny=2\n\n[B]\nz=3\n"},
        {"new key goes after the section's last line", L"A", L"w", L"4",
         "; keep me\n[A]\nx=10\n; inside\ny=2\nw=4\n\n[B]\nz=3\n"},
        {"new section is appended after a blank line", L"C", L"k", L" spaced ",
         "; keep me\n[A]\nx=10\n; inside\ny=2\nw=4\n\n[B]\nz=3\n\n[C]\nk=spaced\n"},
        {"null value deletes the key", L"A", L"y", nullptr,
         "; keep me\n[A]\nx=10\n; inside\nw=4\n\n[B]\nz=3\n\n[C]\nk=spaced\n"},
        {"null key deletes the section", L"b", nullptr, nullptr,
         "; keep me\n[A]\nx=10\n; inside\nw=4\n\n[C]\nk=spaced\n"},
        {"a line break in a value cannot add entries", L"C", L"k", L"v\r\n[D]\ninjected=1",
         "; keep me\n[A]\nx=10\n; inside\nw=4\n\n[C]\nk=v  [D] injected=1\n"},
        {"deleting what is not there changes nothing", L"Nowhere", L"k", nullptr,
         "; keep me\n[A]\nx=10\n; inside\nw=4\n\n[C]\nk=v  [D] injected=1\n"},
    };
    // An update replaces the whole old value, including "; not a comment", since a semicolon after
    // a value starts no comment. A new key goes above the blank line that separates the sections.
    // In the value with line breaks, CR and LF each become one blank, hence two blanks before [D]
    // and one before injected. Deleting something absent counts as success.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(WritePrivateProfileString(step.section, step.key, step.value, file));
        EXPECT_EQ(ReadBytes(), step.expected);
    }
    // The text of the broken-up value belongs to k in [C], so there is no section D to find.
    EXPECT_EQ(ReadProfileString(file, L"D", L"injected", L"none"), L"none");
}

TEST_F(Profile, WriteFailsWhenTheFolderIsMissing)
{
    // Writing creates a missing file, as other tests show, but not a missing folder.
    const CString missing = temp.File("no-such-folder/test.ini");
    EXPECT_FALSE(WritePrivateProfileString(L"S", L"K", L"V", missing));
    EXPECT_FALSE(WriteProfileString(missing, L"S", L"K", L"V"));
    // A null section or file name is refused, while a null key or value is a request to delete.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, L"K", L"V", file));
    EXPECT_FALSE(WritePrivateProfileString(L"S", L"K", L"V", nullptr));
}

// An edit must leave the file in the encoding it was found in. Two rows carry a byte order mark;
// of the two without one, the GBK bytes cannot be UTF-8, because D0 would have to be followed by a
// byte from 80 to BF and is followed by another D0.
TEST_F(Profile, EncodingIsDetectedAndKeptOnWrite)
{
    const struct
    {
        const char* name;
        // The UTF-16 texts are built with their lengths, 14 and 24, because ASCII characters carry
        // a zero byte there and a bare literal would end at the first one.
        std::string before;
        std::string after; // after adding "新=值" to section [行情]
    } rows[] = {
        {"utf-8 without bom", "[\xE8\xA1\x8C\xE6\x83\x85]\r\n",
         "[\xE8\xA1\x8C\xE6\x83\x85]\r\n\xE6\x96\xB0=\xE5\x80\xBC\r\n"},
        {"utf-8 with bom", "\xEF\xBB\xBF[\xE8\xA1\x8C\xE6\x83\x85]\r\n",
         "\xEF\xBB\xBF[\xE8\xA1\x8C\xE6\x83\x85]\r\n\xE6\x96\xB0=\xE5\x80\xBC\r\n"},
        {"gbk", "[\xD0\xD0\xC7\xE9]\r\n", "[\xD0\xD0\xC7\xE9]\r\n\xD0\xC2=\xD6\xB5\r\n"},
        {"utf-16le with bom", std::string("\xFF\xFE[\0\x4C\x88\xC5\x60]\0\r\0\n\0", 14),
         std::string("\xFF\xFE[\0\x4C\x88\xC5\x60]\0\r\0\n\0\xB0\x65=\0\x3C\x50\r\0\n\0", 24)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(row.before);
        EXPECT_EQ(ReadSectionNames(file), std::vector<CString>{L"行情"});
        EXPECT_TRUE(WriteProfileString(file, L"行情", L"新", L"值"));
        EXPECT_EQ(ReadBytes(), row.after);
        EXPECT_EQ(ReadProfileString(file, L"行情", L"新"), L"值");
    }
}

// The Korean character has no GBK code, so it is written as a single question mark instead of
// moving the file to another encoding. The write still returns true, so success does not mean that
// the text can be read back unchanged.
TEST_F(Profile, GbkFileWritesUnencodableCharactersAsQuestionMarks)
{
    WriteBytes(EncodeText(L"[S]\r\nname=黄金\r\n", CodePage::Gbk));
    EXPECT_EQ(ReadProfileString(file, L"S", L"name"), L"黄金");
    EXPECT_TRUE(WriteProfileString(file, L"S", L"korean", L"한"));
    EXPECT_EQ(ReadBytes(), EncodeText(L"[S]\r\nname=黄金\r\nkorean=?\r\n", CodePage::Gbk));
}

TEST_F(Profile, ChangesMadeOutsideAreSeenByTheNextRead)
{
    WriteBytes("[S]\nk=1\n");
    EXPECT_EQ(ReadProfileString(file, L"S", L"k"), L"1");
    WriteBytes("[S]\nk=22\n"); // another size
    EXPECT_EQ(ReadProfileString(file, L"S", L"k"), L"22");

    WriteBytes("[S]\nk=33\n"); // the same size: the modification time tells
    const auto path = temp.Path() / "test.ini";
    // Both k=22 and k=33 make a file of nine bytes, and two quick writes may get the same
    // timestamp, so the time is moved on by five seconds to make the change visible.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(ReadProfileString(file, L"S", L"k"), L"33");

    // Values read earlier must not outlive the file: the next read has to give the default.
    std::filesystem::remove(path);
    EXPECT_EQ(ReadProfileString(file, L"S", L"k", L"gone"), L"gone");
}

TEST_F(Profile, SectionsAreReadAndReplacedWhole)
{
    WriteBytes("[A]\n; note\nx=1\ny=\"2\"\n[B]\nz=3\n");
    std::wstring buffer(64, L'#');
    // Unlike a single value, an entry of a whole section keeps its quotes; the comment is skipped.
    // x=1 takes 4 characters with its zero and y="2" takes 6, which makes 10, and the closing zero
    // is not counted.
    EXPECT_EQ(GetPrivateProfileSection(L"A", buffer.data(), 64, file), 10u);
    EXPECT_EQ(buffer.substr(0, 11), std::wstring(L"x=1\0y=\"2\"\0\0", 11));

    // The literal's own final zero follows the written one, which gives the double zero that ends
    // the list. The entry without an equals sign is dropped and the blanks in "q = 8" are removed,
    // while the comment and the header's spelling [A] stay.
    EXPECT_TRUE(WritePrivateProfileSection(L"a", L"p=7\0no-equals\0q = 8\0", file));
    EXPECT_EQ(ReadBytes(), "[A]\n; note\np=7\nq=8\n[B]\nz=3\n");
    EXPECT_TRUE(WritePrivateProfileSection(L"New", L"n=1\0", file));
    EXPECT_EQ(ReadBytes(), "[A]\n; note\np=7\nq=8\n[B]\nz=3\n\n[New]\nn=1\n");
}

// Many values written in one pass give the file that the same values written one by one give (each
// of those writes reads the file whole again), with one write of the file, or none when nothing
// changes. The steps are chosen so that each edit depends on where the ones before it moved lines.
TEST_F(Profile, ManyValuesInOnePassWriteWhatSingleWritesWouldWithOneWrite)
{
    const std::string before = "; head\n[A]\nx=1\n; note\n\n[B]\ny=2\n[a]\nz=3\n";
    // In the first row, adding w under [A] pushes [B] down by a line, so a position noted before
    // that edit would no longer point at y. Keys such as [Z] or ;c may not read back as keys, so
    // the batch has to treat its own new lines as a fresh reading of the file would.
    const struct
    {
        const char* name;
        std::vector<ProfileValue> values;
        // How often the batch may write the file, however many values it holds.
        int writes;
    } rows[] = {
        {"a key added to an earlier section moves the later ones",
         {{L"A", L"w", L"4"}, {L"B", L"y", L"5"}, {L"A", L"x", L"6"}, {L"B", L"n", L"7"}, {L"b", L"Y", L"8"}},
         1},
        {"a new section takes keys, then an older one does",
         {{L"C", L"k", L"1"}, {L"C", L"m", L"2"}, {L"A", L"q", L"3"}, {L"c", L"K", L"9"}, {L"D", L"d", L"4"}},
         1},
        {"keys that read as a header, a comment or carry an equals sign",
         {{L"A", L"[Z]", L"1"}, {L"Z", L"k", L"2"}, {L"A", L";c", L"3"}, {L"A", L"e=f", L"4"}, {L"A", L"e", L"5"}},
         1},
        {"line breaks and quotes in values",
         {{L"B", L"y", L"a\r\n[E]\nb"}, {L"B", L"q", L"\"  quoted \""}, {L"E", L"k", L"1"}, {L"B", L"q", L"x"}},
         1},
        {"the first of two sections of one name takes the values", {{L"a", L"z", L"4"}, {L"A", L"z", L"5"}}, 1},
        {"values already there write nothing", {{L"A", L"x", L"1"}, {L"b", L"Y", L"2"}}, 0},
        {"no values write nothing", {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(before);
        for (const ProfileValue& value : row.values) {
            ASSERT_TRUE(WriteProfileString(file, value.section, value.key, value.value));
        }
        // The single writes supply the expected text, so this test shows that both ways agree;
        // whether that text is right is left to the tests of single writes.
        const std::string expected = ReadBytes();

        WriteBytes(before);
        // Created after the starting text is restored, so that this write is not counted.
        testing::FileWriteWatch watch(temp.Path() / "test.ini");
        EXPECT_TRUE(WriteProfileValues(file, row.values));
        EXPECT_EQ(ReadBytes(), expected);
        EXPECT_EQ(watch.Writes(), row.writes);
    }
    EXPECT_FALSE(WriteProfileValues(temp.File("no-such-folder/test.ini"), {{L"S", L"K", L"V"}}));
}

TEST_F(Profile, WrappersNeedNoBuffers)
{
    EXPECT_TRUE(WriteProfileString(file, L"S", L"b", L"2"));
    EXPECT_TRUE(WriteProfileString(file, L"S", L"a", L"1"));
    EXPECT_TRUE(WriteProfileString(file, L"T", L"c", L"3"));
    EXPECT_EQ(ReadSectionNames(file), (std::vector<CString>{L"S", L"T"}));
    // Keys are listed in the order they were added, b before a, and not sorted.
    EXPECT_EQ(ReadKeyNames(file, L"s"), (std::vector<CString>{L"b", L"a"}));
    EXPECT_EQ(ReadProfileString(file, L"S", L"a"), L"1");
    EXPECT_EQ(ReadProfileString(file, L"S", L"missing", L"dflt "), L"dflt");
    EXPECT_TRUE(DeleteProfileKey(file, L"S", L"a"));
    EXPECT_EQ(ReadKeyNames(file, L"S"), (std::vector<CString>{L"b"}));
}

// A write has to read the file, change it and store it again, so two overlapping ones could each
// drop the other's key. The threads use names of their own, t0_k0 to t3_k24, so 100 keys at the
// end show that no update was lost.
TEST_F(Profile, ConcurrentWritersLoseNoUpdates)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value because the loop counter moves on while the
        // writer is running.
        writers.emplace_back([&, thread] {
            for (int key = 0; key < kKeys; ++key) {
                CString name;
                name.Format(L"t%d_k%d", thread, key);
                EXPECT_TRUE(WriteProfileString(file, L"S", name, name));
                // Reads the key back while the other threads go on writing, so a half-written or
                // outdated file would show here.
                EXPECT_EQ(ReadProfileString(file, L"S", name), name);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(ReadKeyNames(file, L"S").size(), static_cast<std::size_t>(kThreads * kKeys));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1); // no temporary file left behind
}

} // namespace
} // namespace pxr9::core
