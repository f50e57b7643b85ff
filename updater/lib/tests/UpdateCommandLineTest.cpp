/*
 * Checks how the updater's command line is read and which values are accepted. ParseCommandLine
 * never refuses anything here: it skips unknown switches and keeps or resets bad numbers. Whether
 * an address or a version can be used is decided separately by IsAcceptedPackageUrl and
 * IsAcceptedVersion.
 */
#include "updater/lib/UpdateCommandLine.h"

#include <gtest/gtest.h>

namespace pxr9::updater {
namespace {

TEST(UpdateCommandLine, ReadsEverySwitchAndTheFirstPlainArgument)
{
    // The address has a colon of its own, so a switch must be split at its first colon only. Of
    // the two plain arguments the first is kept.
    const CMyCommandLineInfo info =
        ParseCommandLine({"first.txt", "-des:/opt/pxr9/", "-restart_exe:PXR9", "-cmy:acme", "-lang:2",
                          "-version:5.0.12", "-url:https://example.com/p.zip", "-comment:notes", "second.txt"});
    EXPECT_EQ(info.m_strFileName, "first.txt");
    EXPECT_EQ(info.m_strDes, "/opt/pxr9/");
    EXPECT_EQ(info.m_strRestartExe, "PXR9");
    EXPECT_EQ(info.m_strCmy, "acme");
    EXPECT_EQ(info.m_nLang, 2);
    EXPECT_EQ(info.m_strVersion, "5.0.12");
    EXPECT_EQ(info.m_strUrl, "https://example.com/p.zip");
    EXPECT_EQ(info.m_strComment, "notes");
    // With neither mode switch set, this command line stands for stage two.
    EXPECT_EQ(info.m_bFirst, 0);
    EXPECT_EQ(info.m_bClean, 0);
}

TEST(UpdateCommandLine, LanguageValues)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        int language;
    };
    // Text that is no number reads as 0, which is a valid language and so replaces the 2. The
    // values 7 and -1 are outside 0..2 and are dropped.
    const Case cases[] = {
        {"upper-case switch", {"-LANG:1"}, 1},
        {"slash switch", {"/lang:2"}, 2},
        {"out of range keeps the earlier value", {"-lang:1", "-lang:7"}, 1},
        {"negative keeps the earlier value", {"-lang:2", "-lang:-1"}, 2},
        {"not a number sets 0", {"-lang:2", "-lang:abc"}, 0},
        {"absent", {"-first"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCommandLine(c.arguments).m_nLang, c.language) << c.name;
}

TEST(UpdateCommandLine, ThemeValues)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        int theme;
    };
    // The range is narrower than for the language: 2 is a valid language but no theme, so the
    // earlier 1 stays.
    const Case cases[] = {
        {"light", {"-theme:1"}, 1},
        {"upper-case switch", {"-THEME:1"}, 1},
        {"dark after light", {"-theme:1", "-theme:0"}, 0},
        {"out of range keeps the earlier value", {"-theme:1", "-theme:2"}, 1},
        {"negative keeps the earlier value", {"-theme:1", "-theme:-1"}, 1},
        {"not a number sets 0", {"-theme:1", "-theme:x"}, 0},
        {"absent: the terminal's default, dark", {"-lang:2"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCommandLine(c.arguments).m_nTheme, c.theme) << c.name;
    // Both switches in one command line must not disturb each other.
    const CMyCommandLineInfo both = ParseCommandLine({"-lang:2", "-theme:1"});
    EXPECT_EQ(both.m_nLang, 2);
    EXPECT_EQ(both.m_nTheme, 1);
}

TEST(UpdateCommandLine, ModesAndUnknownSwitches)
{
    // This is the form in which stage two starts the cleaning: the folder is a plain argument, not
    // a value of -clean. The unknown switch must not be taken for a file name.
    const CMyCommandLineInfo clean = ParseCommandLine({"-CLEAN", "/tmp/zv_update_lm_abc/", "-unknown:1"});
    EXPECT_EQ(clean.m_bClean, 1);
    EXPECT_EQ(clean.m_strFileName, "/tmp/zv_update_lm_abc/");
    EXPECT_EQ(ParseCommandLine({"/first"}).m_bFirst, 1);
    // A slash starts a switch only when a switch of that name exists: absolute paths stay plain.
    const CMyCommandLineInfo path = ParseCommandLine({"/tmp/zv_update_lm_abc/", "/LANG:2"});
    EXPECT_EQ(path.m_strFileName, "/tmp/zv_update_lm_abc/");
    EXPECT_EQ(path.m_nLang, 2);
    // The whole name must match; a longer word that begins with "first" does not select stage one.
    EXPECT_EQ(ParseCommandLine({"-firstly"}).m_bFirst, 0);
}

TEST(UpdateCommandLine, AcceptsOnlyHttpsAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://updates.example.com/pxr9.zip", true},
        {"HTTPS://updates.example.com/pxr9.zip", true},
        {"http://updates.example.com/pxr9.zip", false},
        {"ftp://updates.example.com/pxr9.zip", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://host/with space", false},
        {"https://host/\nline", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases)
        EXPECT_EQ(IsAcceptedPackageUrl(url), accepted) << url;
}

TEST(UpdateCommandLine, AcceptsOnlyDigitsAndDots)
{
    // Each dot needs a digit on both sides, which rules out "5..0", ".5" and "5."; a single number
    // without a dot is enough.
    const std::pair<const char*, bool> cases[] = {
        {"5.0.12", true}, {"7", true},         {"", false},     {"5..0", false}, {".5", false},
        {"5.", false},    {"5.0-beta", false}, {"5;rm", false}, {"v5.0", false},
    };
    for (const auto& [version, accepted] : cases)
        EXPECT_EQ(IsAcceptedVersion(version), accepted) << version;
}

TEST(UpdateCommandLine, StripsQuotesOnlyFromLongerValues)
{
    // A value of three or more characters loses its opening quote even without a closing one. At
    // one or two characters it is left alone, so a pair of quotes does not become an empty string.
    EXPECT_EQ(StripQuotes("\"/tmp/zv/\""), "/tmp/zv/");
    EXPECT_EQ(StripQuotes("\"/tmp/zv/"), "/tmp/zv/");
    EXPECT_EQ(StripQuotes("\"a\""), "a");
    EXPECT_EQ(StripQuotes("\"\""), "\"\"");
    EXPECT_EQ(StripQuotes("\""), "\"");
}

} // namespace
} // namespace pxr9::updater
