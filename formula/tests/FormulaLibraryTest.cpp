/*
 * Drives FormulaLibrary against real files in a temporary folder and checks what reaches the
 * store, the disk and the host. The fixture makes that folder the application folder, so the
 * default library under DATA and the user libraries under UserData are looked up there.
 * LoadFormulars(true) reads the current user's library, LoadFormulars(false) writes the working
 * list back and lets it go, and Save writes without letting go. The tests vary the order of these
 * calls, the user name and the bytes on disk. A later run of the program is played by a new
 * FakeStore and FormulaLibrary over the same files.
 */
#include "FormulaLibraryFakes.h"

#include "formula/FormulaLibrary.h"

#include "formula/FormulaArchiveWriter.h"
#include "formula/FormulaLibraryFile.h"
#include "formula/FormulaTexts.h"
#include "formula/PeriodSlots.h"
#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;
namespace fs = std::filesystem;

// The category goes into both the shown field and language 0, the variant that belongs to the
// host's default language. The text x:c; is a fixed filler that a test can replace to tell two
// definitions of one name apart.
std::unique_ptr<CFormularContent> Definition(const wchar_t* name, const wchar_t* category = L"")
{
    auto definition = CFormularContent::CreateObject();
    definition->m_name = name;
    definition->m_text = L"x:c;";
    definition->m_category = category;
    definition->m_categoryLang[0] = category;
    return definition;
}

// The pointers borrow from the given list, which must outlive the view.
std::vector<const CFormularContent*> View(const std::vector<std::unique_ptr<CFormularContent>>& definitions)
{
    std::vector<const CFormularContent*> view;
    for (const auto& definition : definitions) {
        view.push_back(definition.get());
    }
    return view;
}

// The members are built in the order of their declaration: the folder name, the application
// folder, the store and the host, and last the library that is given both. Moving m_library up
// would hand it objects that do not exist yet.
class FormulaLibraryTest : public testing::Test
{
protected:
    // The comma expression creates the folder before ScopedAppDir is constructed with its path.
    // The random number keeps test processes that run side by side out of each other's files.
    FormulaLibraryTest()
        : m_folder(fs::temp_directory_path() / ("pxr9-formula-" + std::to_string(std::random_device{}()))),
          m_appDir((fs::create_directories(m_folder), CString(m_folder.string())))
    {
    }
    ~FormulaLibraryTest() override
    {
        // The overload with an error code reports a failed removal there instead of throwing from
        // the destructor.
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    // u8path reads the name as UTF-8 on each platform, which the file names with Chinese
    // characters below depend on.
    fs::path Path(const std::string& relative) const { return m_folder / fs::u8path(relative); }
    fs::path UserLibrary() const { return Path("UserData/8001234/formular.dat"); }

    void WriteFile(const fs::path& path, const std::string& bytes) const
    {
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the library reads them.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const fs::path& path)
    {
        std::string bytes;
        // A missing file fails the test but does not stop it; the caller goes on with whatever
        // bytes were read.
        EXPECT_TRUE(ReadFormulaFile(CString(path.string()), bytes));
        return bytes;
    }
    void WriteDefaultLibrary(std::vector<std::unique_ptr<CFormularContent>> definitions) const
    {
        WriteFile(Path("DATA/Formular"), FormulaLibraryFile::WriteLibrary(0, View(definitions)));
    }
    // Reads the first four bytes in the byte order of the machine; the content must be at least
    // that long. The copy avoids reading an integer through a char pointer that may not be aligned
    // for it.
    static std::uint32_t VersionWord(const std::string& bytes)
    {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data(), sizeof word);
        return word;
    }

    fs::path m_folder;
    pxr9::core::ScopedAppDir m_appDir;
    FakeStore m_store;
    FakeHost m_host;
    FormulaLibrary m_library{m_store, m_host};
};

TEST_F(FormulaLibraryTest, AUserWithoutALibraryGetsTheDefaultSet)
{
    std::vector<std::unique_ptr<CFormularContent>> defaults;
    defaults.push_back(Definition(L"MA", L"趋势"));
    defaults.push_back(Definition(L"KDJ", L"超买超卖"));
    WriteDefaultLibrary(std::move(defaults));
    m_library.LoadFormulars(true);
    ASSERT_EQ(m_store.working.size(), 2U);
    ASSERT_EQ(m_store.original.size(), 2U);
    // Both lists get a definition of their own, so a change to a working formula cannot alter the
    // original.
    EXPECT_NE(m_store.working[0].get(), m_store.original[0].get());
    EXPECT_EQ(m_store.original[1]->m_name, L"KDJ");
    const std::vector<CString>& categories = m_library.NameLists().List(0);
    // The entry for all categories comes first, followed by the two categories of the definitions.
    ASSERT_EQ(categories.size(), 3U);
    EXPECT_EQ(categories[0], LoadFormulaText(FormulaText::kAllCategories));
}

TEST_F(FormulaLibraryTest, SavingCreatesTheUserFolderAndMarksLaterSaves)
{
    std::vector<std::unique_ptr<CFormularContent>> defaults;
    defaults.push_back(Definition(L"MA"));
    WriteDefaultLibrary(std::move(defaults));
    m_library.LoadFormulars(true);
    m_library.LoadFormulars(false);
    ASSERT_TRUE(fs::exists(UserLibrary()));
    // The save goes through a file of this name, and nothing of it may be left behind after a
    // successful one.
    EXPECT_FALSE(fs::exists(Path("UserData/8001234/formular.dat备份")));
    EXPECT_EQ(VersionWord(ReadFile(UserLibrary())), kFixedPeriodSlotsMark);

    // The first save had no user library to start from and wrote the mark alone. This second run
    // reads that library, and its save adds the 2 to the version word.
    FakeStore nextRun;
    FormulaLibrary library(nextRun, m_host);
    library.LoadFormulars(true);
    ASSERT_EQ(nextRun.working.size(), 1U);
    library.LoadFormulars(false);
    EXPECT_EQ(VersionWord(ReadFile(UserLibrary())), kFixedPeriodSlotsMark | 2U);
}

// A library saved while a period's values sat at the period's place in the trader's period order
// is read into the fixed slots once; the saved library keeps them there.
TEST_F(FormulaLibraryTest, PeriodValuesOfAnOlderLibraryMoveToTheirFixedSlotsOnce)
{
    constexpr int kDay = 5;
    constexpr int kWeek = 6;
    constexpr int kYear = 8;
    constexpr int kOneMinute = 35;
    // Each entry holds 100 + its place: the value an earlier version kept for the period there.
    auto older = Definition(L"MACD");
    older->m_fixed.paramCount = 1;
    older->m_paramNames[0] = L"short";
    older->m_fixed.defaults[0] = 12;
    older->ResetPeriodParams();
    // A value names the place it came from, so the expected numbers below show which place was
    // read for a period.
    for (int place = 0; place < kPeriodSlotCount; ++place)
        older->m_periodParams[0].values[place] = static_cast<float>(100 + place);
    // In the default order, period 5 stands at place 9 and gives 109, period 6 at place 10 gives
    // 110, and period 35 at place 1 gives 101. Period 8 is in neither list and gets 100, the value
    // of place 0. In the reordered list, period 6 leads with 100, period 5 follows with 101, and
    // period 35 at place 3 gives 103.
    const struct
    {
        const char* what;
        std::vector<int> order; // the trader's stored period order
        float day, week, year, oneMinute;
    } cases[] = {
        {"the default order, led by the tick chart",
         {0, 35, 36, 1, 2, 3, 4, 37, 38, 5, 6, 7, 16, 17, 15},
         109,
         110,
         100,
         101},
        {"a reordered list", {6, 5, 0, 35}, 101, 100, 100, 103},
    };
    for (const auto& c : cases) {
        // The version word 2 lacks the fixed-slot mark, so run 0 has to move the values. Its save
        // at the end of the loop body sets the mark, and run 1 must read the same numbers. Moving
        // them a second time would take them from the wrong places.
        WriteFile(UserLibrary(), FormulaLibraryFile::WriteLibrary(2, {older.get()}));
        m_host.periodOrder = c.order;
        for (int run = 0; run < 2; ++run) {
            FakeStore store;
            FormulaLibrary library(store, m_host);
            library.LoadFormulars(true);
            ASSERT_EQ(store.working.size(), 1U) << c.what;
            const CFormularContent& macd = *store.working[0];
            EXPECT_EQ(macd.GetParamValue(0, kDay), c.day) << c.what << ", run " << run;
            EXPECT_EQ(macd.GetParamValue(0, kWeek), c.week) << c.what << ", run " << run;
            EXPECT_EQ(macd.GetParamValue(0, kYear), c.year) << c.what << ", run " << run;
            EXPECT_EQ(macd.GetParamValue(0, kOneMinute), c.oneMinute) << c.what << ", run " << run;
            library.LoadFormulars(false);
        }
    }
}

TEST_F(FormulaLibraryTest, SaveAndLoadRoundTripTheWorkingList)
{
    // The read ties the working list to this user even though there is nothing to load; the save
    // depends on that.
    m_library.LoadFormulars(true); // the user has no library yet
    m_store.AddFormula(Definition(L"A", L"甲"));
    m_store.AddFormula(Definition(L"B", L"乙"));
    m_store.working[1]->m_password = L"pw";
    m_store.working[1]->m_fixed.isProtected = 1;
    auto excluded = Definition(L"C");
    // The marker keeps C out of the file, so the list read back holds two of the three
    // definitions.
    excluded->m_fixed.saveMarker = CFormularContent::kExcludedFromSave;
    m_store.AddFormula(std::move(excluded));
    m_library.LoadFormulars(false);

    FakeStore loaded;
    FormulaLibrary library(loaded, m_host);
    library.LoadFormulars(true);
    ASSERT_EQ(loaded.working.size(), 2U);
    EXPECT_EQ(loaded.working[0]->m_name, L"A");
    EXPECT_EQ(loaded.working[1]->m_password, L"pw");
    EXPECT_EQ(loaded.working[1]->m_category, L"乙");
}

TEST_F(FormulaLibraryTest, AnEmptyWorkingListLeavesTheLibraryUnchanged)
{
    // These bytes are no library at all, so a rewrite of any kind would show in the comparison.
    WriteFile(UserLibrary(), "unchanged");
    m_library.LoadFormulars(false);
    EXPECT_EQ(ReadFile(UserLibrary()), "unchanged");
}

TEST_F(FormulaLibraryTest, ADamagedLibraryIsKeptAsideAndNeverSavedBackTruncated)
{
    std::vector<std::unique_ptr<CFormularContent>> saved;
    saved.push_back(Definition(L"A"));
    saved.push_back(Definition(L"B"));
    const std::string complete = FormulaLibraryFile::WriteLibrary(2, View(saved));
    // Cutting ten bytes off the end damages the last record, B, and leaves A readable. One
    // definition is therefore loaded, and one is in the library written afterwards.
    const std::string damaged = complete.substr(0, complete.size() - 10);
    WriteFile(UserLibrary(), damaged);

    m_library.LoadFormulars(true);
    ASSERT_EQ(m_store.working.size(), 1U);
    m_library.LoadFormulars(false);
    // The copy set aside must equal the damaged file byte for byte, since the new library no
    // longer holds what could not be read of B.
    EXPECT_EQ(ReadFile(Path("UserData/8001234/formular.dat.damaged")), damaged);
    const LibraryContents rewritten = FormulaLibraryFile::ParseLibrary(ReadFile(UserLibrary()));
    EXPECT_TRUE(rewritten.complete);
    EXPECT_EQ(rewritten.definitions.size(), 1U);
}

TEST_F(FormulaLibraryTest, AFailedSaveLeavesTheOldLibrary)
{
    // A library without definitions still counts as read, so the save further down gets as far as
    // opening its temporary file.
    WriteFile(UserLibrary(), FormulaLibraryFile::WriteLibrary(0, {}));
    const std::string before = ReadFile(UserLibrary());
    m_library.LoadFormulars(true);
    // The temporary file cannot be created where a folder of its name exists.
    fs::create_directories(Path("UserData/8001234/formular.dat备份"));
    // Without a definition the save would stop at the empty list, and the failure to open the file
    // would not be reached.
    m_store.AddFormula(Definition(L"A"));
    m_library.LoadFormulars(false);
    EXPECT_EQ(ReadFile(UserLibrary()), before);
    ASSERT_EQ(m_host.debugTexts.size(), 1U);
    EXPECT_EQ(m_host.debugTexts[0], L"FormularContent: open backfile fail.\n");
}

TEST_F(FormulaLibraryTest, AUserNameThatIsNoFolderNameIsRefused)
{
    // Joined to UserData, this name would lead to a folder named elsewhere beside it, which is
    // where the test looks for a stray file.
    m_host.user = L"../elsewhere";
    m_library.LoadFormulars(true);
    m_store.AddFormula(Definition(L"A"));
    m_library.LoadFormulars(false);
    EXPECT_FALSE(fs::exists(Path("elsewhere")));
    EXPECT_FALSE(m_host.debugTexts.empty());
}

// The working list goes over a user's library only while it holds what was read for that user: a
// list never read, one let go by the write-back of its read (and then given one new formula), and
// one read for another account all leave the libraries as they were.
TEST_F(FormulaLibraryTest, OnlyAListReadForTheUserIsWrittenOverItsLibrary)
{
    std::vector<std::unique_ptr<CFormularContent>> mine;
    mine.push_back(Definition(L"MINE"));
    const std::string stored = FormulaLibraryFile::WriteLibrary(2, View(mine));
    WriteFile(UserLibrary(), stored);
    // Parses the file on disk again for each call, so the checks see what was written and not what
    // the store holds.
    const auto names = [this](const fs::path& library) {
        std::vector<CString> read;
        for (const auto& definition : FormulaLibraryFile::ParseLibrary(ReadFile(library)).definitions)
            read.push_back(definition->m_name);
        return read;
    };

    m_store.AddFormula(Definition(L"NEW"));
    m_library.LoadFormulars(false);
    EXPECT_EQ(ReadFile(UserLibrary()), stored) << "a list never read";

    // NEW from the first step must be gone before the read, or it could be taken for part of the
    // list.
    m_store.working.clear();
    m_library.LoadFormulars(true);
    // The write-back ends the library's hold on the list. Clearing the store afterwards leaves the
    // file as the one place where MINE still exists.
    m_library.LoadFormulars(false);
    EXPECT_EQ(names(UserLibrary()), std::vector<CString>{L"MINE"});
    m_store.working.clear();
    m_store.AddFormula(Definition(L"NEW"));
    m_library.Save();
    // A definition written after the list was let go joins the library let go; nothing of it is
    // written over.
    EXPECT_EQ(names(UserLibrary()), (std::vector<CString>{L"MINE", L"NEW"})) << "a list let go by its write-back";
    m_store.working.clear();

    m_store.working.clear();
    m_library.LoadFormulars(true);
    // The user changes without a read, so the list in the store still belongs to 8001234 and no
    // file may appear for 8005678.
    m_host.user = L"8005678";
    m_library.Save();
    EXPECT_FALSE(fs::exists(Path("UserData/8005678/formular.dat"))) << "the first account's list";
    // Back on the account the list was read for, the same Save goes through and takes NEW along.
    m_host.user = L"8001234";
    m_store.AddFormula(Definition(L"NEW"));
    m_library.Save();
    EXPECT_EQ(names(UserLibrary()), (std::vector<CString>{L"MINE", L"NEW"})) << "the user's own list";
}

// The account 8001234 lets its list go (an account switch cleared the store) and the trader writes
// a formula, AOWN, and one named like a formula of its library, MINE, while no library is read. What
// happens next: the library of another account is read (the switch accepted), the same account's
// (the switch refused), or the list is saved without a read (the terminal ends meanwhile). The
// written formulas are the account's that let the list go: in its library beside its own, never in
// another account's list.
TEST_F(FormulaLibraryTest, FormulasWrittenWhileNoLibraryIsReadAreKeptForTheAccountThatLetItsListGo)
{
    enum class Next
    {
        ReadAnotherAccount,
        ReadTheSameAccount,
        SaveWithoutARead,
    };
    struct Case
    {
        const char* name;
        Next next;
        std::vector<std::string> listAfter; // the working list after what happens next
    };
    // After a read of the same account, the rewritten MINE stands last because FakeStore moves a
    // replaced name to the end: KEPT and MINE are read, AOWN is added, then MINE is replaced. A
    // save without a read leaves the store as it is and joins the formulas in the file.
    const Case cases[] = {
        {"another account's library read", Next::ReadAnotherAccount, {"THEIRS"}},
        {"the same account's library read", Next::ReadTheSameAccount, {"KEPT", "AOWN", "MINE"}},
        {"a save without a read", Next::SaveWithoutARead, {"AOWN", "MINE"}},
    };
    const fs::path other = Path("UserData/8005678/formular.dat");
    const auto library = [this](const fs::path& path) {
        std::map<CString, CString> read; // name -> text
        for (const auto& definition : FormulaLibraryFile::ParseLibrary(ReadFile(path)).definitions)
            read[definition->m_name] = definition->m_text;
        return read;
    };
    const auto names = [this] {
        std::vector<std::string> list;
        for (const auto& definition : m_store.working)
            list.push_back(definition->m_name.ToUtf8());
        return list;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::unique_ptr<CFormularContent>> own;
        own.push_back(Definition(L"KEPT"));
        own.push_back(Definition(L"MINE"));
        WriteFile(UserLibrary(), FormulaLibraryFile::WriteLibrary(2, View(own)));
        std::vector<std::unique_ptr<CFormularContent>> theirs;
        theirs.push_back(Definition(L"THEIRS"));
        WriteFile(other, FormulaLibraryFile::WriteLibrary(2, View(theirs)));
        // A new library for each case keeps formulas remembered in one case out of the next. The
        // store and the host are shared, so the user name and the working list are reset before
        // the read.
        FormulaLibrary library8001234(m_store, m_host);
        m_host.user = L"8001234";
        m_store.working.clear();
        library8001234.LoadFormulars(true);
        // Reading, writing back and clearing the store are the steps of an account switch up to
        // the point where no library is read.
        library8001234.LoadFormulars(false);
        m_store.working.clear();

        m_store.AddFormula(Definition(L"AOWN"));
        auto rewritten = Definition(L"MINE");
        // This text differs from the x:c; in the library, so the check on MINE further down can
        // tell the rewritten formula from the stored one.
        rewritten->m_text = L"y:o;";
        m_store.AddFormula(std::move(rewritten));
        switch (test.next) {
        case Next::ReadAnotherAccount:
            m_host.user = L"8005678";
            library8001234.LoadFormulars(true);
            break;
        case Next::ReadTheSameAccount:
            library8001234.LoadFormulars(true);
            break;
        case Next::SaveWithoutARead:
            library8001234.LoadFormulars(false);
            break;
        }
        EXPECT_EQ(names(), test.listAfter);
        const std::map<CString, CString> kept = library(UserLibrary());
        EXPECT_EQ(kept.size(), 3U);
        EXPECT_EQ(kept.count(L"KEPT"), 1U) << "the account's own formula";
        EXPECT_EQ(kept.count(L"AOWN"), 1U) << "the written formula";
        // The count is checked first because at() throws on a missing name, which would end the
        // test instead of reporting this case.
        EXPECT_EQ(kept.count(L"MINE") ? kept.at(L"MINE").ToUtf8() : std::string(), "y:o;") << "the rewritten formula";
        EXPECT_EQ(library(other).size(), 1U) << "the written formulas in another account's library";
    }
}

TEST_F(FormulaLibraryTest, TheOlderLayoutIsRead)
{
    FormulaArchiveWriter writer;
    writer.WriteU32(0);
    // The second word is what tells the layouts apart, so the bytes from here on must be written
    // field by field in the older order. Leaving one out shifts everything behind it.
    writer.WriteU32(1); // record count: the older layout
    // The record opens like an object in an MFC archive: 0xFFFF announces a new class, then come
    // the schema number 1, the name length 16 and the name without a terminating zero.
    writer.WriteU16(0xFFFF);
    writer.WriteU16(1);
    writer.WriteU16(16);
    writer.WriteBytes("CFormularContent", 16);
    writer.WriteString(L"");
    // This layout has room for four parameters. The first two values are 5 and 10, and the 10 is
    // what GetParamValue returns for the second parameter at the end.
    for (const float value : {5.0F, 10.0F, 0.0F, 0.0F}) {
        writer.WriteBytes(&value, 4);
    }
    // The length counts bytes, not characters: one character takes two bytes here.
    writer.WriteU8(2); // description in the system code page: "中"
    writer.WriteBytes("\xD6\xD0", 2);
    writer.WriteString(L"X:MA(C,N);");
    writer.WriteString(L"");
    writer.WriteU8(1);
    for (const std::uint32_t flag : {1U, 0U, 1U}) {
        writer.WriteU32(flag);
    }
    // The first four numbers are the maxima, so maximum[1] is expected to be 200.
    for (const float value : {100.0F, 200.0F, 0.0F, 0.0F, 1.0F, 2.0F, 0.0F, 0.0F}) {
        writer.WriteBytes(&value, 4);
    }
    // The name of the formula comes first, then the four parameter names, of which two are used.
    for (const wchar_t* text : {L"OLD", L"n", L"m", L"", L""}) {
        writer.WriteString(text);
    }
    writer.WriteU8(2);
    writer.WriteString(L"");
    writer.WriteU8(0);
    for (int level = 0; level < 7; ++level) {
        writer.WriteU32(CFormularContent::kEmptyLevelBits);
    }
    writer.WriteString(L"");
    for (int value = 0; value < 4; ++value) {
        writer.WriteU32(0);
    }
    WriteFile(UserLibrary(), writer.Bytes());

    m_library.LoadFormulars(true);
    ASSERT_EQ(m_store.working.size(), 1U);
    const CFormularContent& read = *m_store.working[0];
    EXPECT_EQ(read.m_name, L"OLD");
    EXPECT_EQ(read.m_description, L"中");
    EXPECT_EQ(read.m_text, L"X:MA(C,N);");
    EXPECT_EQ(read.m_fixed.paramCount, 2);
    EXPECT_EQ(read.m_fixed.mainChart, 1);
    EXPECT_EQ(read.m_fixed.common, 1);
    EXPECT_EQ(read.m_fixed.maximum[1], 200);
    EXPECT_EQ(read.m_paramNames[1], L"m");
    EXPECT_EQ(read.GetParamValue(1, 5), 10);
}

TEST_F(FormulaLibraryTest, ImportAsksBeforeReplacingAndCountsWhatItAdded)
{
    m_store.AddFormula(Definition(L"MA"));
    m_store.AddFormula(Definition(L"KDJ"));
    std::vector<std::unique_ptr<CFormularContent>> exported;
    exported.push_back(Definition(L"MA"));
    exported.push_back(Definition(L"NEW"));
    exported.push_back(Definition(L"KDJ"));
    exported[1]->m_fixed.common = 1;
    WriteFile(Path("in.fnc"), FormulaLibraryFile::WriteExport(View(exported)));
    const CString path(Path("in.fnc").string());

    // MA takes the first answer and KDJ the second. NEW lies between them in the file but has no
    // namesake in the store, so no question is asked for it.
    m_host.choices = {OverwriteChoice::Skip, OverwriteChoice::SkipAll};
    EXPECT_TRUE(m_library.ImportFormulas(path, true));
    EXPECT_EQ(m_host.asked, (std::vector<CString>{L"MA", L"KDJ"}));
    ASSERT_EQ(m_store.working.size(), 3U);
    EXPECT_EQ(m_store.working[2]->m_name, L"NEW");
    // The exported definition had this flag set to 1; the import clears it.
    EXPECT_EQ(m_store.working[2]->m_fixed.common, 0);
    EXPECT_TRUE(m_store.original.empty());
    ASSERT_EQ(m_host.messages.size(), 1U);
    EXPECT_EQ(m_host.messages[0], LoadFormulaText(FormulaText::kImportedPrefix) + L"1" +
                                      LoadFormulaText(FormulaText::kImportedSuffix) + L"!");
}

TEST_F(FormulaLibraryTest, ImportingOnlyACancelledDuplicateAddsNothing)
{
    m_store.AddFormula(Definition(L"MA"));
    std::vector<std::unique_ptr<CFormularContent>> exported;
    exported.push_back(Definition(L"MA"));
    WriteFile(Path("in.fnc"), FormulaLibraryFile::WriteExport(View(exported)));
    // The one duplicate is skipped, so nothing is added: the import returns false and shows no
    // message. A file that cannot be opened also returns false but does show one.
    m_host.choices = {OverwriteChoice::Skip};
    EXPECT_FALSE(m_library.ImportFormulas(CString(Path("in.fnc").string()), true));
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_FALSE(m_library.ImportFormulas(CString(Path("missing.fnc").string()), true));
    ASSERT_EQ(m_host.messages.size(), 1U);
}

TEST_F(FormulaLibraryTest, ExportSkipsLockedFormulasAndProtectsOnlyTheCopies)
{
    auto open = Definition(L"OPEN");
    auto locked = Definition(L"LOCKED");
    // The lock text alone keeps a definition out of an export. It sits in a different list from
    // the open one, so the lists are all gone through.
    locked->m_lockText1 = L"lock";
    open->m_descriptionLang[2] = L"english";
    FormulaLibrary::ExportLists lists;
    lists[0] = {open.get()};
    lists[2] = {locked.get()};

    // The path has no extension, and the export adds .fnc. The protection and the password must
    // appear in the file while the definition in memory stays open, because the trader goes on
    // working with it.
    EXPECT_TRUE(m_library.ExportFormulas(CString(Path("out").string()), true, L"pw", lists));
    const LibraryContents written = FormulaLibraryFile::ParseExport(ReadFile(Path("out.fnc")));
    ASSERT_TRUE(written.complete);
    ASSERT_EQ(written.definitions.size(), 1U);
    EXPECT_EQ(written.definitions[0]->m_fixed.isProtected, 1);
    EXPECT_EQ(written.definitions[0]->m_password, L"pw");
    EXPECT_EQ(written.definitions[0]->m_descriptionLang[2], L"english");
    EXPECT_EQ(open->m_fixed.isProtected, 0);
    EXPECT_TRUE(open->m_password.IsEmpty());
    EXPECT_EQ(m_host.messages.size(), 2U);

    // The file exists from the first export, so this call asks and gets a no. The first export had
    // nothing to replace and asked nothing, which leaves the count at one. The last call has no
    // formulas to write and fails too.
    m_host.replaceAnswer = false;
    EXPECT_FALSE(m_library.ExportFormulas(CString(Path("out.fnc").string()), false, L"", lists));
    EXPECT_EQ(m_host.questions.size(), 1U);
    EXPECT_FALSE(m_library.ExportFormulas(CString(Path("none.xj").string()), false, L"", {}));
}

TEST_F(FormulaLibraryTest, TheGroupListFollowsTheLanguage)
{
    auto definition = Definition(L"MA", L"趋势");
    definition->m_categoryLang = {L"趋势", L"趨勢", L"Trend"};
    definition->m_descriptionLang = {L"均线", L"", L"Moving average"};
    definition->m_description = L"均线";
    m_store.AddFormula(std::move(definition));
    // The language number picks the variant: 0, 1 and 2 index the category and description arrays
    // of the definition.
    m_host.language = 2;
    m_library.BuildFormulaGroupList();
    EXPECT_EQ(m_store.working[0]->m_category, L"Trend");
    EXPECT_EQ(m_library.NameLists().List(0).back(), L"Trend");
    // The second pass starts from the texts the first one left. Variant 1 has a category but an
    // empty description, so the category changes and the English description remains.
    m_host.language = 1;
    m_library.BuildFormulaGroupList();
    EXPECT_EQ(m_store.working[0]->m_category, L"趨勢");
    EXPECT_EQ(m_store.working[0]->m_description, L"Moving average"); // no variant: the text stays
}

TEST(FormulaNameLists, KeepNamesSortedWithoutDuplicatesOrEmptyEntries)
{
    FormulaNameLists lists;
    // B comes twice and before A, and the last name is empty, so one list covers sorting,
    // duplicates and empty entries.
    for (const wchar_t* name : {L"B", L"A", L"B", L""}) {
        lists.AddFormulaName(name, 1);
    }
    EXPECT_EQ(lists.List(1), (std::vector<CString>{L"A", L"B"}));
    lists.RemoveFormulaName(L"A", 1);
    EXPECT_EQ(lists.List(1), (std::vector<CString>{L"B"}));
    EXPECT_TRUE(IsStringNotEmpty(L"x"));
    EXPECT_FALSE(IsStringNotEmpty(L""));
}

} // namespace
