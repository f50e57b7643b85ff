#include "orders/OrderTimeoutHelp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace pxr9::orders {
namespace {

using Place = TimeoutHelpPiece::Place;

// Texts named by their id, so each piece shows what it was cut from.
const std::map<unsigned, CString> kTexts{{12934, L"H"},
                                         {12938, L"ABCDEfghijklmn"},
                                         {12942, L"[1]"},
                                         {12946, L"[2]"},
                                         {12950, L"[3]"},
                                         {12962, L"abcdefghijklmnopqrstVWXYZ"},
                                         {12966, L"0123456789ABCDEfg"}};

CString Text(unsigned id)
{
    return kTexts.at(id);
}

// The texts of a language table shipped beside the test program, by id (UTF-8); empty when the
// table is missing.
std::map<unsigned, std::string> ShippedTexts(const char* table)
{
    std::ifstream file(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa" / table);
    std::map<unsigned, std::string> texts;
    for (std::string line; std::getline(file, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        texts[static_cast<unsigned>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    return texts;
}

struct Expected
{
    const wchar_t* text;
    Place place;
    int width;
    int gap;
};

using HelpBlock = std::vector<TimeoutHelpPiece> (*)(int, const std::function<CString(unsigned)>&);

void ExpectPieces(int language, const std::vector<Expected>& expected, HelpBlock block = OrderTimeoutHelp)
{
    const std::vector<TimeoutHelpPiece> pieces = block(language, Text);
    ASSERT_EQ(expected.size(), pieces.size()) << "language " << language;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(CString(expected[i].text), pieces[i].text) << "language " << language << ", piece " << i;
        EXPECT_EQ(expected[i].place, pieces[i].place) << "language " << language << ", piece " << i;
        EXPECT_EQ(expected[i].width, pieces[i].width) << "language " << language << ", piece " << i;
        EXPECT_EQ(expected[i].gap, pieces[i].gap) << "language " << language << ", piece " << i;
    }
}

TEST(OrderTimeoutHelp, ChineseCutsTheTextsAcrossLines)
{
    for (const int language : {0, 1}) {
        ExpectPieces(language, {{L"H", Place::kHeading, 290, 0},
                                {L"ABCDE", Place::kHeadingLine, 300, 3},
                                {L"fghijklmn[1]", Place::kBelow, 300, 5},
                                {L"[2]", Place::kBelow, 300, 5},
                                {L"[3]", Place::kBelow, 300, 5},
                                {L"abcdefghijklmnopqrst", Place::kBelow, 300, 10},
                                {L"0123456789ABCDEVWXYZ", Place::kBelow, 300, 5},
                                {L"", Place::kBelow, 300, 5}});
    }
}

TEST(OrderTimeoutHelp, EnglishAndVietnameseLayWholeTextsOutInTheirColumn)
{
    for (const auto& [language, width] : {std::pair{2, 300}, std::pair{3, 370}}) {
        ExpectPieces(language, {{L"H", Place::kHeading, 290, 0},
                                {L"[1] ABCDEfghijklmn", Place::kBelow, width, 5},
                                {L"[2]", Place::kBelow, width, 5},
                                {L"[3]", Place::kBelow, width, 5},
                                {L"0123456789ABCDEfg abcdefghijklmnopqrstVWXYZ", Place::kBelow, width, 10}});
    }
}

// The stop-loss/take-profit dialog's block: in Chinese the second text's start goes on the
// heading's line right after it, and the last two texts are whole paragraphs 400 pixels wide.
TEST(StopTimeoutHelp, ChineseFinishesTheHeadingsLineAndEndsWithTwoWideParagraphs)
{
    for (const int language : {0, 1}) {
        ExpectPieces(language,
                     {{L"H", Place::kHeading, 290, 0},
                      {L"ABCDE", Place::kHeadingLine, 300, 0},
                      {L"fghijklmn[1]", Place::kBelow, 300, 5},
                      {L"[2]", Place::kBelow, 300, 5},
                      {L"[3]", Place::kBelow, 300, 5},
                      {L"abcdefghijklmnopqrstVWXYZ", Place::kBelow, 400, 10},
                      {L"0123456789ABCDEfg", Place::kBelow, 400, 5}},
                     StopTimeoutHelp);
    }
}

TEST(StopTimeoutHelp, EnglishAndVietnameseJoinTheTextsInTheirOrder)
{
    for (const auto& [language, width] : {std::pair{2, 300}, std::pair{3, 370}}) {
        ExpectPieces(language,
                     {{L"H", Place::kHeading, 290, 0},
                      {L"ABCDEfghijklmn [1]", Place::kBelow, width, 5},
                      {L"[2]", Place::kBelow, width, 5},
                      {L"[3]", Place::kBelow, width, 5},
                      {L"abcdefghijklmnopqrstVWXYZ 0123456789ABCDEfg", Place::kBelow, width, 10}},
                     StopTimeoutHelp);
    }
}

// Every text of the help blocks and the no-answer title is in each shipped language table.
TEST(OrderTimeoutHelp, EachShippedTableHasEveryTextOfTheBlocks)
{
    for (const char* table : {"GlossaGB.txt", "GlossaBig5.txt", "GlossaEn.txt"}) {
        std::map<unsigned, std::string> texts = ShippedTexts(table);
        ASSERT_FALSE(texts.empty()) << table;
        for (const unsigned id : {7639u, 12934u, 12938u, 12942u, 12946u, 12950u, 12962u, 12966u})
            EXPECT_FALSE(texts[id].empty()) << table << " has no text " << id;
    }
}

// The shipped Chinese texts are written for the cuts: the second text's first 5 characters end the
// heading's sentence, the fifth has 25 characters whose last 5 close the sixth's line, and the
// sixth has the 15 characters its line takes.
TEST(OrderTimeoutHelp, TheShippedChineseTextsHaveTheLengthsTheCutsTake)
{
    for (const char* table : {"GlossaGB.txt", "GlossaBig5.txt"}) {
        std::map<unsigned, std::wstring> texts;
        for (const auto& [id, text] : ShippedTexts(table))
            texts[id] = CString(text).Str();
        ASSERT_FALSE(texts.empty()) << table;
        EXPECT_EQ(14u, texts[12938].size()) << table;
        EXPECT_TRUE(texts[12938].substr(0, 5).back() == L'\u3002') << table << ": the heading's line ends a sentence";
        EXPECT_EQ(25u, texts[12962].size()) << table;
        EXPECT_EQ(15u, texts[12966].size()) << table;
    }
}

// English joins each pair later text first, and the other trade dialogs join them in their
// numbers' order: every English text is a whole sentence, so both orders read right.
TEST(OrderTimeoutHelp, TheShippedEnglishTextsAreWholeSentences)
{
    std::map<unsigned, std::string> texts = ShippedTexts("GlossaEn.txt");
    for (const unsigned id : {12938u, 12942u, 12946u, 12950u, 12962u, 12966u}) {
        const std::string& text = texts[id];
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text.front()))) << id << ": " << text;
        EXPECT_EQ('.', text.back()) << id << ": " << text;
    }
}

} // namespace
} // namespace pxr9::orders
