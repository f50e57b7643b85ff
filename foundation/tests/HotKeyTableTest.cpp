/*
 * Tests how HotKeyTable turns a stored byte blob into an ordered list of records, completes it,
 * searches it and writes it back, and how the period list functions do the same for periods.
 * StoredRecords builds the blobs, Load reads them, and Ids reduces a list to the ids in their
 * order. Load names a record it adds from the language texts in the sandbox, and UpdateNames
 * renames the stored ones.
 */
#include "foundation/HotKeyTable.h"

#include "foundation/PeriodList.h"

#include "testsupport/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using pxr9::foundation::HotKeyTable;
using pxr9::foundation::testing::ConfigSandbox;

// Lays the records end to end as raw object bytes, the form Load reads. Each gets the name
// "stored", so a test can tell a name that was kept from one looked up in the language texts.
std::vector<unsigned char> StoredRecords(std::initializer_list<std::pair<int, const wchar_t*>> records)
{
    std::vector<unsigned char> blob;
    for (const auto& [id, keys] : records) {
        HotKeyRecord record;
        record.nId = id;
        record.SetKeys(keys);
        record.SetName(L"stored");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        blob.insert(blob.end(), bytes, bytes + sizeof(record));
    }
    return blob;
}

std::vector<int> Ids(const HotKeyTable::List& list)
{
    std::vector<int> ids;
    for (const auto& record : list) {
        ids.push_back(record->nId);
    }
    return ids;
}

TEST(HotKeyTable, EmptyStoreGivesTheDefaultListInOrder)
{
    ConfigSandbox app;
    HotKeyTable table;
    table.Load({});
    const std::vector<int> ids = Ids(table.Records());
    ASSERT_EQ(ids.size(), 42u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4), (std::vector<int>{1, 50, 2, 3}));
    EXPECT_EQ(std::vector<int>(ids.end() - 4, ids.end()), (std::vector<int>{54, 55, 56, 57}));
    EXPECT_EQ(table.FindCommand(L"f4"), 37);
}

TEST(HotKeyTable, StoredListGainsF4AndTheRequiredCommandsButKeepsItsKeys)
{
    ConfigSandbox app;
    app.WriteTexts("13824\tOrder\n");
    HotKeyTable table;
    table.Load(StoredRecords({{1, L"0+ENTER"}, {54, L"CTRL+W"}}));
    // The stored records stay in front, and the absent ones follow in the order 37, 55, 56, 57. Id
    // 54 is already there, so it is not added again; its default CTRL+S therefore finds nothing
    // and only the stored CTRL+W does.
    EXPECT_EQ(Ids(table.Records()), (std::vector<int>{1, 54, 37, 55, 56, 57}));
    EXPECT_EQ(table.FindCommand(L"ctrl+w"), 54);
    EXPECT_EQ(table.FindCommand(L"CTRL+S"), 0);
    const auto& f4 = *std::next(table.Records().begin(), 2);
    EXPECT_EQ(f4->GetName(), CString(L"Order"));
    EXPECT_EQ(f4->GetKeys(), CString(L"F4"));
}

TEST(HotKeyTable, PartialTrailingRecordIsIgnoredAndUnterminatedTextsAreCut)
{
    ConfigSandbox app;
    std::vector<unsigned char> blob = StoredRecords({{37, L"F4"}});
    // Offset 4 skips the id. The 40 bytes fill the whole name, and the length of 19 expected below
    // shows that its last character gives way to the terminator.
    std::memset(blob.data() + 4, 'A', 40); // a name without its terminating zero
    // A record takes 124 bytes, so 60 more are too few for a second one.
    blob.resize(blob.size() + 60, 0);
    HotKeyTable table;
    table.Load(blob);
    EXPECT_EQ(Ids(table.Records()), (std::vector<int>{37, 54, 55, 56, 57}));
    EXPECT_EQ(table.Records().front()->GetName().GetLength(), 19);
}

TEST(HotKeyTable, SearchesByKeysOrNameIgnoringCase)
{
    ConfigSandbox app;
    HotKeyTable table;
    table.Load({});
    EXPECT_EQ(table.FindCommand(L"ctrl+s"), 54);
    EXPECT_EQ(table.FindCommand(L""), 0);
    EXPECT_EQ(table.FindCommand(L"nothing"), 0);
    table.UpdateNames();
    EXPECT_EQ(table.FindCommand(L""), 0) << "commands without a key never match an empty text";
}

TEST(HotKeyTable, EnterKeysOfferPlainKeysOnly)
{
    ConfigSandbox app;
    HotKeyTable table;
    table.Load({});
    table.AddIfMissing(58, L"CTRL+ENTER");
    table.AddIfMissing(60, L"ENTER");
    EXPECT_TRUE(table.FindEnterHotKeys(L"CTRL").empty());
    EXPECT_EQ(Ids(table.FindEnterHotKeys(L"D")), std::vector<int>{13});
    EXPECT_EQ(Ids(table.FindEnterHotKeys(L"1")), std::vector<int>{2});
    // The default record answers to a capital D only, unlike FindCommand, which ignores case.
    EXPECT_TRUE(table.FindEnterHotKeys(L"d").empty()) << "the typed text is matched case-sensitively";
    // An empty text does not filter here, whereas FindCommand finds nothing for it.
    EXPECT_EQ(table.FindEnterHotKeys(L"").size(), 10u);
}

TEST(HotKeyTable, EnterKeysMatchOnlyTheKeyBeforeEnter)
{
    ConfigSandbox app;
    HotKeyTable table;
    table.Load({});
    // The letters E, N, T, R and the plus sign all occur in "+ENTER", yet find nothing. A plain
    // substring search would return every such record for them, so the typed text has to match the
    // part before the suffix.
    struct Case
    {
        const wchar_t* typed;
        std::vector<int> ids;
    } const cases[] = {
        {L"6", {10}}, {L"D", {13}}, {L"E", {}},     {L"N", {}},  {L"T", {}},
        {L"R", {}},   {L"+", {}},   {L"ENTER", {}}, {L"6+", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(table.FindEnterHotKeys(c.typed)), c.ids) << CString(c.typed).ToUtf8();
}

TEST(HotKeyTable, AddIfMissingKeepsExistingRecords)
{
    HotKeyTable table;
    EXPECT_TRUE(table.AddIfMissing(5, L"F5"));
    EXPECT_FALSE(table.AddIfMissing(5, L"F6"));
    EXPECT_EQ(table.Records().front()->GetKeys(), CString(L"F5"));
}

TEST(HotKeyTable, NamesComeFromLanguageTextsWithTheirLiterals)
{
    ConfigSandbox app;
    // The texts belong to ids 1, 18 and 54 in that order. Id 18 puts its literal "+1" before the
    // text, and the long text is cut to 19 characters, which leaves the trailing space.
    app.WriteTexts("15584\tFlash chart\n7234\tpane\n26444\tA name longer than nineteen characters\n");
    HotKeyTable table;
    table.Load(StoredRecords({{1, L"0+ENTER"}, {18, L"ALT+2"}, {54, L"CTRL+S"}, {999, L"F1"}}));
    table.UpdateNames();
    auto it = table.Records().begin();
    EXPECT_EQ((*it++)->GetName(), CString(L"Flash chart"));
    EXPECT_EQ((*it++)->GetName(), CString(L"+1pane"));
    EXPECT_EQ((*it++)->GetName(), CString(L"A name longer than "));
    EXPECT_EQ((*it++)->GetName(), CString(L"stored")) << "an id without a text keeps its stored name";
}

TEST(HotKeyTable, BlobRoundTripsRecordForRecord)
{
    ConfigSandbox app;
    HotKeyTable table;
    table.Load({});
    const std::vector<unsigned char> blob = table.ToBlob();
    ASSERT_EQ(blob.size(), 42u * 124u);
    HotKeyTable again;
    again.Load(blob);
    EXPECT_EQ(again.ToBlob(), blob);
}

TEST(PeriodList, StoredEntriesOrTheDefaults)
{
    ConfigSandbox app;
    std::vector<KLinePeriodEntry> periods;
    // The return value counts stored entries, so it is 0 here although the list is filled with 15
    // defaults.
    EXPECT_EQ(pxr9::foundation::LoadPeriodList(periods, {}), 0);
    ASSERT_EQ(periods.size(), 15u);
    EXPECT_EQ(periods[0].nPeriod, 0);
    EXPECT_EQ(periods[0].nShown, 0);
    EXPECT_EQ(periods[7].nPeriod, 37);
    EXPECT_EQ(periods[14].nPeriod, 15);

    // Three entries of eight bytes and a tail of five, which is ignored. In each entry the period
    // is at offset 0 and the shown flag at offset 4, so blob[8] is the period of the second entry.
    // The three entries replace the defaults of the first call.
    std::vector<unsigned char> blob(24 + 5, 0);
    blob[0] = 5;
    blob[4] = 1;
    blob[8] = 99;
    EXPECT_EQ(pxr9::foundation::LoadPeriodList(periods, blob), 3);
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[0].nPeriod, 5);
    EXPECT_EQ(periods[0].nShown, 1);
    EXPECT_EQ(pxr9::foundation::PeriodListToBlob(periods), std::vector<unsigned char>(blob.begin(), blob.begin() + 24));
}

TEST(PeriodList, NamesWithLiteralsAndUnknownCodes)
{
    ConfigSandbox app;
    app.WriteTexts("26484\t minutes\n15636\tDay\n90761\tUnknown period\n");
    // Code 37 puts the literal "120" before the minutes text, 5 takes its text alone, and 99 falls
    // back to the text for unknown codes.
    std::vector<KLinePeriodEntry> periods{{37, 1, L""}, {5, 1, L""}, {99, 1, L""}};
    pxr9::foundation::UpdatePeriodNames(periods);
    EXPECT_EQ(periods[0].strName, CString(L"120 minutes"));
    EXPECT_EQ(periods[1].strName, CString(L"Day"));
    EXPECT_EQ(periods[2].strName, CString(L"Unknown period")) << "the language table's name of an unknown code";
}

} // namespace
