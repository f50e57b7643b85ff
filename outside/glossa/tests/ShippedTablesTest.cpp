// Checks the language tables installed beside the test programs (copied from resources/Glossa).
#include "outside/glossa/LanguageFiles.h"
#include "outside/glossa/TextTable.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>

namespace {

using pxr9::glossa::LanguageLibrary;
using pxr9::glossa::TextTable;
using pxr9::glossa::TextTablePath;

constexpr std::array kLibraries = {LanguageLibrary::SimplifiedChinese, LanguageLibrary::TraditionalChinese,
                                   LanguageLibrary::English};

// Texts the configuration reads: login link defaults, the default watch-list block, default
// indicator names and the K-line period names.
constexpr UINT kConfigurationTexts[] = {12037, 12041, 12045, 11985, 13764, 18444, 18448, 18452,
                                        18456, 20952, 26484, 26476, 26480, 15584, 15588};

// Names of hot-key commands; the hot-key record keeps at most 19 characters.
constexpr UINT kHotKeyNames[] = {15584, 15588, 15824, 15596, 15604, 15612, 15620, 15628, 15632, 15636, 15640, 15648,
                                 15652, 15656, 15660, 15664, 7230,  7234,  15688, 15692, 15696, 15816, 15700, 15704,
                                 15708, 15712, 15716, 15720, 15724, 15728, 15732, 15736, 15740, 12273, 13824, 8232,
                                 8240,  14248, 15760, 15764, 15768, 15796, 8316,  15804, 15808, 15812, 16428, 26088,
                                 26096, 26092, 26160, 26444, 26452, 26456, 26488, 60045};
constexpr int kHotKeyNameLimit = 19;

TEST(ShippedTables, EveryLanguageHasTheSameNumberOfTexts)
{
    const std::size_t simplified = TextTable::Load(TextTablePath(LanguageLibrary::SimplifiedChinese)).Size();
    EXPECT_GT(simplified, 0u);
    for (const auto library : kLibraries) {
        EXPECT_EQ(TextTable::Load(TextTablePath(library)).Size(), simplified);
    }
}

TEST(ShippedTables, EveryLanguageNamesTheConfigurationTextsAndHotKeys)
{
    for (const auto library : kLibraries) {
        const TextTable table = TextTable::Load(TextTablePath(library));
        for (const UINT id : kConfigurationTexts) {
            EXPECT_FALSE(table.Find(id).IsEmpty()) << id;
        }
        for (const UINT id : kHotKeyNames) {
            const CString name = table.Find(id);
            EXPECT_FALSE(name.IsEmpty()) << id;
            EXPECT_LE(name.GetLength(), kHotKeyNameLimit) << id;
        }
    }
}

// Each text id once per table: a second line of an id would silently replace the first one's text.
TEST(ShippedTables, NoTableGivesAnIdTwice)
{
    for (const auto library : kLibraries) {
        std::ifstream file(TextTablePath(library).ToUtf8());
        ASSERT_TRUE(file.is_open());
        std::map<std::string, int> lines; // id -> number of lines giving it
        std::string line;
        while (std::getline(file, line)) {
            const std::size_t tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string::npos)
                continue;
            ++lines[line.substr(0, tab)];
        }
        for (const auto& [id, count] : lines) {
            EXPECT_EQ(1, count) << "id " << id << " in " << TextTablePath(library).ToUtf8();
        }
    }
}

} // namespace
