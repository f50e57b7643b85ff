/*
 * Checks the block editor's model against a real watch list and a small made-up dictionary. The
 * tests fill blocks in the watch list, let CopyNewBlocks take working copies, edit those copies by
 * row, and compare them with the stored codes before and after WriteBack. Codes reads the store
 * and CopyCodes the working copy, so a test can tell an edit that is still pending from one that
 * has been written.
 */
#include "quotes/logic/BlockEditModel.h"

#include "marketdata/ZiXuan.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pxr9::quotes {
namespace {

// Lies inside the known range on purpose, so that a block can hold an unknown code between known
// ones.
constexpr int kUnknownCode = 13;

class BlockEditModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(watchList.AddBlock(L"A"), CZiXuan::kDone);
        ASSERT_EQ(watchList.AddBlock(L"B"), CZiXuan::kDone);
    }

    // Codes 1 to 199 are known to the dictionary, but 13.
    static std::optional<BlockCode> Lookup(int codeId)
    {
        if (codeId <= 0 || codeId >= 200 || codeId == kUnknownCode)
            return std::nullopt;
        return BlockCode{codeId, CString(std::to_wstring(codeId)), L"name"};
    }

    std::vector<int> Codes(const CString& block)
    {
        std::vector<int> codes;
        watchList.GetCodes(block, codes);
        return codes;
    }

    // A block without a working copy and one with an empty copy both give an empty vector here.
    static std::vector<int> CopyCodes(const BlockEditModel& model, const CString& block)
    {
        std::vector<int> codes;
        if (const auto* copy = model.Copy(block)) {
            for (const BlockCode& entry : *copy)
                codes.push_back(entry.codeId);
        }
        return codes;
    }

    // Stores count consecutive codes: first 20 and count 3 give 20, 21 and 22.
    void Fill(const CString& block, int first, int count)
    {
        std::vector<UINT> codes(static_cast<std::size_t>(count));
        std::iota(codes.begin(), codes.end(), static_cast<UINT>(first));
        watchList.SetBlockCodes(block, codes);
    }

    // Declared before the model, which is constructed from it; members are built in the order of
    // declaration.
    CZiXuan watchList;
    BlockEditModel model{watchList, &Lookup};
};

TEST_F(BlockEditModelTest, AddingStopsAtFiftyCodes)
{
    struct Case
    {
        const char* name;
        int held;
        std::vector<int> chosen;
        int added;
        BlockAddStop stop;
    };
    std::vector<int> ten(10);
    std::iota(ten.begin(), ten.end(), 100);
    // The ten chosen codes are 100 to 109. With 45 held only five fit below the limit of 50. In
    // the last row 13 is unknown, 2 is held, the second 100 is a repeat and 0 is no code, which
    // leaves one to add.
    const Case cases[] = {
        {"ten chosen with 45 held adds five", 45, ten, 5, BlockAddStop::FullWhileAdding},
        {"a full block takes nothing", 50, ten, 0, BlockAddStop::FullBeforeAdding},
        {"unknown and held codes are skipped", 3, {kUnknownCode, 2, 100, 100, 0}, 1, BlockAddStop::None},
    };
    for (const Case& row : cases) {
        // A new model for each row: CopyNewBlocks keeps a copy it already has, so a reused model
        // would not see the new held codes.
        BlockEditModel fresh(watchList, &Lookup);
        std::vector<UINT> held;
        // Skips 13, because the model does not list an unknown code and the count would fall
        // short: 45 held codes are 1 to 46 without 13.
        for (int code = 1; static_cast<int>(held.size()) < row.held; ++code) {
            if (code != kUnknownCode)
                held.push_back(static_cast<UINT>(code));
        }
        watchList.SetBlockCodes(L"A", held);
        fresh.CopyNewBlocks();
        const BlockAddResult result = fresh.Add(L"A", row.chosen);
        EXPECT_EQ(result.added, row.added) << row.name;
        EXPECT_EQ(result.stop, row.stop) << row.name;
        EXPECT_EQ(CopyCodes(fresh, L"A").size(), static_cast<std::size_t>(row.held + row.added)) << row.name;
        EXPECT_EQ(Codes(L"A").size(), static_cast<std::size_t>(row.held)) << row.name << ": nothing written yet";
    }
}

TEST_F(BlockEditModelTest, MovesChangeOnlyTheWorkingCopyAndStopAtTheEnds)
{
    Fill(L"A", 1, 4);
    model.CopyNewBlocks();
    struct Case
    {
        const char* name;
        int (BlockEditModel::*move)(const CString&, int);
        int row;
        int newRow;
        std::vector<int> codes;
    };
    // The rows build on each other: each starts from the order the one before it left, so they
    // cannot be rearranged or run alone. A new row of -1 means nothing moved.
    const Case cases[] = {
        {"up on the first row", &BlockEditModel::MoveUp, 0, -1, {1, 2, 3, 4}},
        {"down on the last row", &BlockEditModel::MoveDown, 3, -1, {1, 2, 3, 4}},
        {"up", &BlockEditModel::MoveUp, 2, 1, {1, 3, 2, 4}},
        {"down", &BlockEditModel::MoveDown, 0, 1, {3, 1, 2, 4}},
        {"to the top", &BlockEditModel::MoveToTop, 3, 0, {4, 3, 1, 2}},
        {"to the bottom", &BlockEditModel::MoveToBottom, 1, 3, {4, 1, 2, 3}},
        {"top of the first row", &BlockEditModel::MoveToTop, 0, -1, {4, 1, 2, 3}},
        {"a row past the end", &BlockEditModel::MoveUp, 9, -1, {4, 1, 2, 3}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ((model.*row.move)(L"A", row.row), row.newRow) << row.name;
        EXPECT_EQ(CopyCodes(model, L"A"), row.codes) << row.name;
    }
    EXPECT_EQ(Codes(L"A"), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(BlockEditModelTest, WritingBackRemovesOnlyTheCodesTheUserRemoved)
{
    watchList.SetBlockCodes(L"A", {1, kUnknownCode, 2, 3});
    Fill(L"B", 20, 3);
    model.CopyNewBlocks();
    EXPECT_EQ(CopyCodes(model, L"A"), (std::vector<int>{1, 2, 3})) << "the unknown code is not listed";

    // Remove and MoveToTop take rows, not codes. Row 1 holds code 2, so 1, 3 remain; adding 4 and
    // moving row 2 to the top gives 4, 1, 3.
    EXPECT_EQ(model.Remove(L"A", {1}), 1);
    ASSERT_EQ(model.Add(L"A", {4}).added, 1);
    EXPECT_EQ(model.MoveToTop(L"A", 2), 0);
    // While the editor is open the block gains a code and a new block appears.
    watchList.AddCode(L"A", 5);
    ASSERT_EQ(watchList.AddBlock(L"C"), CZiXuan::kDone);
    Fill(L"C", 30, 2);

    model.WriteBack();
    // The copy's order comes first, then the stored codes the copy does not know: the unlisted 13
    // and the 5 added meanwhile. Code 2 was removed in the editor and stays out.
    EXPECT_EQ(Codes(L"A"), (std::vector<int>{4, 1, 3, kUnknownCode, 5}));
    EXPECT_EQ(Codes(L"B"), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(Codes(L"C"), (std::vector<int>{30, 31})) << "a block the editor never listed is left alone";
}

TEST_F(BlockEditModelTest, ARenamedBlockKeepsItsEditsAndAnEmptiedBlockIsWrittenEmpty)
{
    Fill(L"A", 1, 3);
    Fill(L"B", 20, 2);
    model.CopyNewBlocks();
    model.Remove(L"A", {0});
    model.RemoveAll(L"B");
    ASSERT_EQ(model.RenameBlock(L"A", L"Gold"), CZiXuan::kDone);
    EXPECT_EQ(model.RenameBlock(L"B", L"Gold"), CZiXuan::kNameExists);
    // Must find the renamed block's copy under its new name; a fresh copy would bring back code 1.
    model.CopyNewBlocks();
    EXPECT_EQ(CopyCodes(model, L"Gold"), (std::vector<int>{2, 3}));

    model.WriteBack();
    EXPECT_EQ(Codes(L"Gold"), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Codes(L"B").empty());
}

TEST(BlockNames, AreCutToTwelveBytesOfWholeCharactersAndTakeOnlyLettersDigitsAndWideCharacters)
{
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* cut;
        bool valid;
    };
    // A wide character counts as two bytes. In the third row the letter and five characters make
    // 11 bytes and a sixth would make 13, so the cut stops at 11. Validity is tested on the typed
    // text, so an overlong name can still be valid.
    for (const Case& row : {
             Case{L"七个汉字的名字", L"七个汉字的名", true},
             Case{L"ab汉字汉字汉字汉", L"ab汉字汉字汉", true},
             Case{L"a汉字汉字汉字", L"a汉字汉字汉", true},
             Case{L"abcdefghijklm", L"abcdefghijkl", true},
             Case{L"Gold2", L"Gold2", true},
             Case{L"my_block", L"my_block", false},
             Case{L"名 字", L"名 字", false},
             Case{L"Café", L"Café", true},
         }) {
        EXPECT_EQ(CutBlockName(row.typed), CString(row.cut)) << CString(row.typed).ToUtf8();
        EXPECT_EQ(IsValidBlockName(row.typed), row.valid) << CString(row.typed).ToUtf8();
    }
}

} // namespace
} // namespace pxr9::quotes
