#include "orders/OrderTimeoutHelp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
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

struct Expected
{
    const wchar_t* text;
    Place place;
    int width;
    int gap;
};

void ExpectPieces(int language, const std::vector<Expected>& expected)
{
    const std::vector<TimeoutHelpPiece> pieces = OrderTimeoutHelp(language, Text);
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
                                {L"ABCDE", Place::kHeadingLine, 300, 0},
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

// The shipped Chinese texts are written for the cuts: the second text's first 5 characters end the
// heading's sentence, the fifth has 25 characters whose last 5 close the sixth's line, and the
// sixth has the 15 characters its line takes.
TEST(OrderTimeoutHelp, TheShippedChineseTextsHaveTheLengthsTheCutsTake)
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
    for (const char* table : {"GlossaGB.txt", "GlossaBig5.txt"}) {
        std::ifstream file(folder / table);
        ASSERT_TRUE(file) << table;
        std::map<unsigned, std::wstring> texts;
        for (std::string line; std::getline(file, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
                continue;
            texts[static_cast<unsigned>(std::stoul(line.substr(0, tab)))] = CString(line.substr(tab + 1)).Str();
        }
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
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
    std::ifstream file(folder / "GlossaEn.txt");
    ASSERT_TRUE(file);
    std::map<unsigned, std::string> texts;
    for (std::string line; std::getline(file, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        texts[static_cast<unsigned>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    for (const unsigned id : {12938u, 12942u, 12946u, 12950u, 12962u, 12966u}) {
        const std::string& text = texts[id];
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text.front()))) << id << ": " << text;
        EXPECT_EQ('.', text.back()) << id << ": " << text;
    }
}

} // namespace
} // namespace pxr9::orders
