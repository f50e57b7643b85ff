// The page blob: what the writer lays down, and what the reader makes of damaged bytes.

#include "workspace/PaneTreeBlob.h"

#include "testsupport/WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace pxr9::workspace {
namespace {

using testing::PaneBlob;
using testing::PaneState;
using testing::SplitBlob;

// Builds page blobs with the writer's helpers, overwrites or cuts chosen bytes, and checks the
// tree and the problem list that ReadPaneTreeBlob makes of them. A blob is a pre-order run of
// entries, each one tag byte followed by its record, so the tests write an offset as entry start +
// 1 + field offset. The damage makers feed the table of cases, and one parameterised test runs
// every row through the reader. The integer helpers copy bytes with memcpy because fields after
// the tag are unaligned; they check no bounds, so the four bytes must lie inside the blob.
std::int32_t IntAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

void PutInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

// Counts the leaves only: a separator adds the sum of its two subtrees and a null child adds 0.
int CountPanes(const PaneTreeEntry* node)
{
    if (node == nullptr)
        return 0;
    return node->IsPane() ? 1 : CountPanes(node->first.get()) + CountPanes(node->second.get());
}

TEST(PaneTreeBlob, OneQuoteBoardIsItsTagAndItsRecord)
{
    const std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneQuoteBoard, 42));
    // 105 is the tag byte plus the quote board's 104-byte state; the reader must hand back those
    // 104 without the tag.
    ASSERT_EQ(105U, blob.size());
    EXPECT_EQ(1, blob[0]);
    EXPECT_EQ(0, IntAt(blob, 1 + 4)) << "sequence";
    const PaneTreeReadResult read = ReadPaneTreeBlob(blob);
    ASSERT_NE(nullptr, read.root);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(kPaneQuoteBoard, read.root->Header().kind);
    EXPECT_EQ(104U, read.root->state.size());
}

TEST(PaneTreeBlob, SplitBarNumbersItselfAndItsChildrenInPreOrder)
{
    const std::vector<std::uint8_t> blob = SplitBlob(2, 0.25, PaneState(kPaneEmpty, 0), PaneState(kPaneChart, 7));
    // The separator takes 1 + 40 bytes, the empty pane 1 + 24 and the chart 1 + 124, so the panes'
    // entries start at 41 and 66.
    ASSERT_EQ(41U + 25U + 125U, blob.size());
    EXPECT_EQ(0, blob[0]);
    EXPECT_EQ(0, IntAt(blob, 1)) << "own sequence";
    EXPECT_EQ(2, IntAt(blob, 1 + 20)) << "mode";
    double ratio = 0;
    std::memcpy(&ratio, blob.data() + 1 + 24, sizeof(ratio));
    // 0.25 has an exact binary form, so the stored ratio can be compared without a tolerance.
    EXPECT_EQ(0.25, ratio);
    EXPECT_EQ(1, IntAt(blob, 1 + 32)) << "first child";
    EXPECT_EQ(2, IntAt(blob, 1 + 36)) << "second child";
    // The children's numbers in the separator's record must match the sequence fields in the
    // panes' own headers, here at offsets 46 and 71.
    EXPECT_EQ(1, IntAt(blob, 41 + 1 + 4)) << "first pane's sequence";
    EXPECT_EQ(2, IntAt(blob, 41 + 25 + 1 + 4)) << "second pane's sequence";

    const PaneTreeReadResult read = ReadPaneTreeBlob(blob);
    ASSERT_NE(nullptr, read.root);
    EXPECT_TRUE(read.problems.empty());
    ASSERT_FALSE(read.root->IsPane());
    EXPECT_EQ(kPaneChart, read.root->second->Header().kind);
}

// Damage in one subtree drops that subtree and keeps its sibling where the sibling can be found.
struct DamageCase
{
    // Also becomes the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::vector<std::uint8_t> (*make)();
    int panesLeft;      // -1: nothing readable
    // Compared with the root's kind, so a row with one pane left expects that pane to be the root
    // itself. Not read when panesLeft is -1.
    int keptKind;       // the kind of the pane left when one remains
    const char* logged; // part of the problem text
};

std::vector<std::uint8_t> EmptyBlob()
{
    return {};
}

std::vector<std::uint8_t> TruncatedPane()
{
    std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneChart, 3));
    // 60 of the chart's 125 bytes stay: the header is whole, but the total size it states reaches
    // past the end.
    blob.resize(60);
    return blob;
}

std::vector<std::uint8_t> ZeroTotalSize()
{
    std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneChart, 3));
    PutInt(blob, 1 + 12, 0);
    return blob;
}

std::vector<std::uint8_t> HugeTotalSize()
{
    std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneChart, 3));
    // Adding any positive offset to this size overflows a 32-bit int, so the reader's fit check
    // has to hold without such a sum.
    PutInt(blob, 1 + 12, std::numeric_limits<std::int32_t>::max());
    return blob;
}

std::vector<std::uint8_t> NegativeTotalSize()
{
    std::vector<std::uint8_t> blob = PaneBlob(PaneState(kPaneChart, 3));
    // The case expects "-24" in the problem text, so the size must be reported as a signed number.
    PutInt(blob, 1 + 12, -24);
    return blob;
}

std::vector<std::uint8_t> SecondChildRunsPastTheEnd()
{
    std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneQuoteBoard, 1), PaneState(kPaneChart, 2));
    // The second entry starts at 41 + 105 = 146, which puts its total size at 159. The first pane
    // is intact and moves up into the separator's place.
    PutInt(blob, 41 + 105 + 1 + 12, 4000);
    return blob;
}

std::vector<std::uint8_t> FirstChildTooShort()
{
    std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneQuoteBoard, 1), PaneState(kPaneChart, 2));
    // The first child's size is what locates the second. With 10, less than the 24 bytes of even
    // an empty pane's record, both children are lost although the second's bytes are undamaged.
    PutInt(blob, 41 + 1 + 12, 10);
    return blob;
}

std::vector<std::uint8_t> SeparatorRecordCut()
{
    std::vector<std::uint8_t> blob = SplitBlob(2, 0.5, PaneState(kPaneQuoteBoard, 1), PaneState(kPaneChart, 2));
    // Leaves the tag and 29 of the separator's 40 record bytes.
    blob.resize(30);
    return blob;
}

std::vector<std::uint8_t> NestedTooDeep()
{
    std::vector<std::uint8_t> blob;
    // In pre-order each separator is the first child of the one before it. Going five levels past
    // the limit lets the reader meet the depth limit before the bytes run out.
    for (int level = 0; level < kMaxPaneTreeDepth + 5; ++level) {
        const std::size_t at = BeginSeparatorEntry(blob);
        FillSeparatorEntry(blob, at, PaneSplitRecord{});
    }
    return blob;
}

const DamageCase kDamageCases[] = {
    {"EmptyBlob", EmptyBlob, -1, 0, "empty"},
    {"TruncatedPane", TruncatedPane, -1, 0, "does not fit"},
    {"ZeroTotalSize", ZeroTotalSize, -1, 0, "total size 0"},
    {"HugeTotalSize", HugeTotalSize, -1, 0, "does not fit"},
    {"NegativeTotalSize", NegativeTotalSize, -1, 0, "total size -24"},
    {"SecondChildRunsPastTheEnd", SecondChildRunsPastTheEnd, 1, kPaneQuoteBoard, "other takes its place"},
    {"FirstChildTooShort", FirstChildTooShort, -1, 0, "second cannot be found"},
    {"SeparatorRecordCut", SeparatorRecordCut, -1, 0, "fewer than its record"},
    {"NestedTooDeep", NestedTooDeep, -1, 0, "nested deeper"},
};

class PaneTreeBlobDamage : public ::testing::TestWithParam<DamageCase>
{};

TEST_P(PaneTreeBlobDamage, DropsTheBrokenPartKeepsTheRestAndSaysWhy)
{
    const DamageCase& damage = GetParam();
    const std::vector<std::uint8_t> blob = damage.make();
    const PaneTreeReadResult read = ReadPaneTreeBlob(blob);
    ASSERT_FALSE(read.problems.empty());
    bool named = false;
    // One matching problem is enough, since damage may be reported by more than one entry.
    for (const CString& problem : read.problems)
        named = named || problem.ToUtf8().find(damage.logged) != std::string::npos;
    EXPECT_TRUE(named) << read.problems.front().ToUtf8();
    // The return keeps the checks below from dereferencing a null root.
    if (damage.panesLeft < 0) {
        EXPECT_EQ(nullptr, read.root);
        return;
    }
    ASSERT_NE(nullptr, read.root);
    EXPECT_EQ(damage.panesLeft, CountPanes(read.root.get()));
    EXPECT_EQ(damage.keptKind, read.root->Header().kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaneTreeBlobDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaneTreeBlob, AnUnknownTagReadsAsASeparator)
{
    std::vector<std::uint8_t> blob = SplitBlob(1, 0.5, PaneState(kPaneEmpty, 0), PaneState(kPaneEmpty, 0));
    // The tags written are 0 for a separator and 1 for a pane. Everything after the tag is intact,
    // so both panes must still be found.
    blob[0] = 7;
    const PaneTreeReadResult read = ReadPaneTreeBlob(blob);
    ASSERT_NE(nullptr, read.root);
    EXPECT_FALSE(read.root->IsPane());
    EXPECT_EQ(2, CountPanes(read.root.get()));
}

TEST(PaneTreeBlob, RatiosAndRectanglesOutOfRangeAreMended)
{
    for (const double ratio :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -3.0, 1e300}) {
        std::vector<std::uint8_t> blob = SplitBlob(2, ratio, PaneState(kPaneEmpty, 0), PaneState(kPaneEmpty, 0));
        // Offset 12 of the separator's record is the rectangle's right and offset 4 its left; both
        // extremes must come back as 0.
        PutInt(blob, 1 + 12, std::numeric_limits<std::int32_t>::max());
        PutInt(blob, 1 + 4, std::numeric_limits<std::int32_t>::min());
        const PaneTreeReadResult read = ReadPaneTreeBlob(blob);
        ASSERT_NE(nullptr, read.root);
        const double mended = read.root->split->ratio;
        EXPECT_TRUE(std::isfinite(mended) && mended >= 0.01 && mended <= 1.0) << ratio;
        EXPECT_EQ(0, read.root->split->right);
        EXPECT_EQ(0, read.root->split->left);
    }
}

// Makes 2^depth empty panes under 2^depth - 1 separators; depth must not be negative, or the
// recursion never reaches its end. A leaf sets only its state and a separator only its split and
// children.
std::unique_ptr<PaneTreeEntry> BalancedTree(int depth)
{
    auto node = std::make_unique<PaneTreeEntry>();
    if (depth == 0) {
        node->state = PaneState(kPaneEmpty, 0);
        return node;
    }
    node->split = PaneSplitRecord{};
    node->first = BalancedTree(depth - 1);
    node->second = BalancedTree(depth - 1);
    return node;
}

TEST(PaneTreeBlob, PanesPastTheLimitAreDroppedAndTrailingBytesNoted)
{
    std::vector<std::uint8_t> blob;
    int sequence = 0;
    WritePaneTree(*BalancedTree(7), blob, sequence); // 128 panes
    blob.push_back(9);
    const PaneTreeReadResult read = ReadPaneTreeBlob(blob);
    ASSERT_NE(nullptr, read.root);
    // Reaching the limit drops just the surplus panes; the tree built so far survives.
    EXPECT_EQ(kMaxPaneTreePanes, CountPanes(read.root.get()));
    ASSERT_FALSE(read.problems.empty());
    // The note on trailing bytes comes last, after any problems about dropped panes, and counts
    // the single byte pushed above.
    EXPECT_NE(std::string::npos, read.problems.back().ToUtf8().find("1 bytes after"));
}

} // namespace
} // namespace pxr9::workspace
