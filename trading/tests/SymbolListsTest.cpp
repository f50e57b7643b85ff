// The group symbol and trade-time lists: paging, the stored copies (zlib + CRC-32 in the local
// store), and adding, updating and deleting one trade symbol.

#include "DispatchTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/KLineData.h"
#include "outside/qkconnect/CommandCodes.h"
#include "foundation/ConfigLogin.h"
#include "foundation/RunLog.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Profile.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/StoredTradeLists.h"
#include "trading/TradeProductParams.h"
#include "testsupport/FileWriteWatch.h"

#include <zlib.h>

namespace pxr9::trading::testing {
namespace {

// Drives the command dispatcher with hand-made gateway commands and checks what it requests from
// the recording peers, loads into the stores, saves to disk and posts to windows. The usual path
// is a version item, then symbol pages, then one trade-time page; a later login under the same
// versions is served from the local store instead. The symbol stores are singletons that outlive a
// login, so a second login inside one test has to empty them first. The later tests skip the
// paging and hand single symbols straight to the list handler.
class SymbolLists : public DispatchFixture
{
protected:
    // The list handler is told of the login before any command is fed; NextLogin ends with the
    // same call to start over.
    SymbolLists() { dispatcher.Lists().OnLoginInfo(); }

    // The list ids stay 1 and 2 on each call, so between two calls just the version numbers can
    // decide whether a stored copy still fits.
    void Versions(std::uint64_t symbolVersion, std::uint64_t tradeTimeVersion)
    {
        PXR9_GROUP_LIST_VERSION_ITEM versions;
        versions.symbollistid = 1;
        versions.symbollistversion = symbolVersion;
        versions.tradetimelistid = 2;
        versions.tradetimelistversion = tradeTimeVersion;
        Feed(MakeCommand(CMD_GROUP_LIST_VERSION, versions));
    }
    // The header holds the last-page flag, the position after this page, the list's total and the
    // start position. Two symbols at 0 of 3 give {0, 2, 3, 0}; one more at 2 gives {1, 3, 3, 2}.
    // The flag is set when the page ends exactly at the total, so start and all must agree across
    // the pages of one list.
    void SymbolPage(std::vector<PXR9_DATA_SYMBOL> symbols, std::uint32_t start, std::uint32_t all)
    {
        const auto end = start + static_cast<std::uint32_t>(symbols.size());
        Feed(MakeListCommand(CMD_GROUP_SYMBOL_LIST, symbols, {end == all ? 1u : 0u, end, all, start}));
    }
    // Sends the whole list as a single page: the flag is 1, and the end and the total are both the
    // record count.
    void TradeTimePage(std::vector<PXR9_TRADETIME_INFO> records)
    {
        const auto count = static_cast<std::uint32_t>(records.size());
        Feed(MakeListCommand(CMD_GROUP_TRADETIME_LIST, records, {1, count, count, 0}));
    }
    // Loads a complete list of three symbols and one trade time under the given versions.
    void LoadFromServer(std::uint64_t symbolVersion, std::uint64_t tradeTimeVersion)
    {
        Versions(symbolVersion, tradeTimeVersion);
        // This page stops at 2 of 3, so the list is incomplete and the dispatcher has to ask for
        // the rest from position 2.
        SymbolPage({MakeSymbol(1, L"XAUUSD", L"XAU"), MakeSymbol(2, L"XAGUSD", L"XAG")}, 0, 3);
        SymbolPage({MakeSymbol(3, L"USDCNH", L"CNH")}, 2, 3);
        TradeTimePage({MakeTradeTime(10, 1, 1, 0, 1439)});
    }
    // What a new login of the same group starts from.
    void NextLogin()
    {
        store.ClearSession();
        CInterfaceSymbol::GetInstance()->Clear();
        CInterfaceLockSymbol::GetInstance()->Clear();
        // ClearSession leaves the trade times in place, so they are emptied separately; otherwise
        // a count taken after the login could not tell reloaded records from leftovers.
        store.TradeTimes().Clear();
        dispatcher.LoadState().ResetLoadFlags();
        dispatcher.Lists().OnLoginInfo();
        // Forgets the requests of the earlier login, so that later Has and Count checks see just
        // those of the new one. The copies in the local store are left alone, since they are what
        // the new login reads.
        peers.calls.clear();
    }
};

TEST_F(SymbolLists, PagesBeforeTheVersionsOnlyRecordWhereToGoOn)
{
    SymbolPage({MakeSymbol(1, L"XAUUSD", L"XAU"), MakeSymbol(2, L"XAGUSD", L"XAG")}, 0, 4);
    EXPECT_EQ(peers.Count("GetGroupSymbolList"), 0);
    Versions(5, 6);
    // The early page covered positions 0 and 1, so the request goes on at 2. No trade times have
    // come yet, so theirs starts at 0.
    EXPECT_TRUE(peers.Has("GetGroupSymbolList 7 2"));
    EXPECT_TRUE(peers.Has("GetGroupTradeTimeList 7 0"));
}

TEST_F(SymbolLists, CompleteListsLoadTheSymbolsAndAreStoredCompressed)
{
    LoadFromServer(5, 6);
    EXPECT_TRUE(peers.Has("GetGroupSymbolList 7 0"));
    // Asked for after the first page, which ended at 2 of 3.
    EXPECT_TRUE(peers.Has("GetGroupSymbolList 7 2"));
    EXPECT_TRUE(peers.Has("ShowMainWindow"));
    EXPECT_TRUE(peers.Has("GetDealTodayList 5001 0"));
    EXPECT_TRUE(dispatcher.LoadState().symbolsLoaded);
    EXPECT_EQ(store.Products().GetBySource().size(), 3u);
    EXPECT_EQ(store.TradeTimes().GetList().size(), 1u);

    tagTradeInfoDB record;
    // List type 0 is the symbol list here: its stored version is checked against 5, the symbol
    // version, and not against 6.
    record.nListType = 0;
    record.nOwner = kGroup;
    // The blob is read in two calls: this one, made before a buffer is set, supplies nDataLen, and
    // the next one fills the buffer sized from it.
    ASSERT_NE(CStashbook::GetInstance()->LoadTradeInfoBlobInfo1(&record), 0);
    std::vector<unsigned char> compressed(record.nDataLen);
    record.pData = compressed.data();
    ASSERT_NE(CStashbook::GetInstance()->LoadTradeInfoBlobInfo1(&record), 0);
    EXPECT_EQ(record.wCompressed, 1);
    EXPECT_EQ(record.nVersion, 5u);
    const auto inflated = Inflate(compressed, StoredTradeLists::kMaxListBytes);
    ASSERT_TRUE(inflated);
    // The checksum covers the inflated bytes, not the compressed blob, so a reader has to inflate
    // before it can verify. The inner crc32 call with Z_NULL just yields zlib's starting value.
    EXPECT_EQ(record.nCrc, crc32(crc32(0, Z_NULL, 0), inflated->data(), static_cast<uInt>(inflated->size())));
}

TEST_F(SymbolLists, TheNextLoginReusesTheStoredLists)
{
    LoadFromServer(5, 6);
    NextLogin();
    Versions(5, 6);
    // Zero counts mean something because NextLogin emptied the recorded calls; the requests of the
    // first load would show up here otherwise.
    EXPECT_EQ(peers.Count("GetGroupSymbolList"), 0);
    EXPECT_EQ(peers.Count("GetGroupTradeTimeList"), 0);
    EXPECT_EQ(store.Products().GetBySource().size(), 3u);
    EXPECT_EQ(store.TradeTimes().GetList().size(), 1u);
    // Loading from the stored copy has to set the same flag as a finished download.
    EXPECT_TRUE(dispatcher.LoadState().symbolsLoaded);
}

// Each symbol is logged as it comes: a page's line names the code id made from the source and ends
// with the display name again; a line of the stored copy read at the next login does neither.
TEST_F(SymbolLists, EachSymbolIsLoggedInItsSourcesForm)
{
    sandbox.Write("log/run.txt", "");
    OpenRunLog(L"run.txt");
    SetRunLogLevel(3);
    LoadFromServer(5, 6);
    NextLogin();
    Versions(5, 6);
    const std::string log = sandbox.Read("log/run.txt");
    const std::size_t pageLine = log.find("CMD_GROUP_SYMBOL_LIST(0x");
    ASSERT_NE(pageLine, std::string::npos) << log;
    // Cuts out one line, so the checks below cannot match text from a neighbouring symbol. If no
    // newline follows, the length is larger than what remains and substr stops at the end of the
    // log.
    const std::string line = log.substr(pageLine, log.find('\n', pageLine) - pageLine);
    EXPECT_NE(line.find("Name = XAUUSD,Source = XAU, code =" + std::to_string(KeyToId("XAU")) + ", Enable = "),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(" ,PipsRatio = "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(", DisplayName=XAUUSD .")) << line;
    const std::size_t storedLine = log.find("read SYMBOL_LIST(0x");
    ASSERT_NE(storedLine, std::string::npos) << log;
    const std::string stored = log.substr(storedLine, log.find('\n', storedLine) - storedLine);
    EXPECT_NE(stored.find("Source = XAU, Enable = "), std::string::npos) << stored;
    EXPECT_NE(stored.find(" ,LargePipsRatio = "), std::string::npos) << stored;
    EXPECT_EQ(stored.find("DisplayName"), std::string::npos) << stored;
}

TEST_F(SymbolLists, ANewVersionOrADamagedCopyIsRequestedAgain)
{
    LoadFromServer(5, 6);
    NextLogin();
    // The stored symbols have version 5, so 8 makes them stale. The trade times still match at 6
    // but are requested as well.
    Versions(8, 6);
    EXPECT_TRUE(peers.Has("GetGroupSymbolList 7 0"));
    EXPECT_TRUE(peers.Has("GetGroupTradeTimeList 7 0")); // stored trade times only go with stored symbols

    NextLogin();
    tagTradeInfoDB record;
    record.nListType = 0;
    record.nOwner = kGroup;
    ASSERT_NE(CStashbook::GetInstance()->LoadTradeInfoBlobInfo1(&record), 0);
    std::vector<unsigned char> data(record.nDataLen);
    record.pData = data.data();
    ASSERT_NE(CStashbook::GetInstance()->LoadTradeInfoBlobInfo1(&record), 0);
    // Flipping one bit is sure to make the stored checksum differ from the data, while the data
    // and the version stay intact.
    record.nCrc ^= 1;
    ASSERT_NE(CStashbook::GetInstance()->SaveTradeInfoBlobInfo1(&record), 0);
    // The version is taken from the record itself, so it matches and the checksum is left as the
    // reason to reject the copy.
    Versions(record.nVersion, 6);
    EXPECT_TRUE(peers.Has("GetGroupSymbolList 7 0"));
    // Nothing from the damaged copy may reach the store, not even the symbols that could still be
    // read.
    EXPECT_TRUE(store.Products().GetBySource().empty());
}

// The login of a broker with ten thousand symbols never reached the main frame: each new symbol
// rewrote OrderInfo.ini twice on the UI thread, and each write read the growing file again. The
// whole list's order defaults now go in one write when its last page is in; a symbol the gateway
// adds later is written on its own.
TEST_F(SymbolLists, AListOfTenThousandSymbolsWritesItsOrderDefaultsOnce)
{
    constexpr std::uint32_t kSymbols = 10'000;
    constexpr std::uint32_t kPage = 500;
    // The login is shared by the whole process, so the old name is put back at the end. The checks
    // in between are EXPECTs, which carry on after a failure; an ASSERT would return before the
    // restore.
    const CString previousUser = foundation::CurrentLogin().m_strUserName;
    foundation::CurrentLogin().m_strUserName = L"5001";
    // A section the user already has. It must survive the bulk write, and it accounts for the
    // extra one in the section count below.
    sandbox.Write("UserData/5001/OrderInfo.ini", "[XAU]\nHands=0.30\n");
    const CString file = sandbox.Folder() + L"UserData/5001/OrderInfo.ini";
    // Created after the file is seeded, so the counts below concern the writes made while symbols
    // arrive.
    core::testing::FileWriteWatch watch(sandbox.Path("UserData/5001/OrderInfo.ini"));

    Versions(5, 6);
    for (std::uint32_t start = 0; start < kSymbols; start += kPage) {
        std::vector<PXR9_DATA_SYMBOL> page;
        for (std::uint32_t id = start + 1; id <= start + kPage; ++id) {
            CString source;
            source.Format(L"S%u", id);
            auto symbol = MakeSymbol(id, L"SYNUSD" + source.Str(), source.Str()); // profit in dollars
            // Gives neighbouring symbols different digits, so a section written with another
            // symbol's values shows up: 1 and 4,999 both give 1, and 10,000 gives 4.
            symbol.digits = static_cast<std::uint8_t>(id % 6);
            page.push_back(symbol);
        }
        SymbolPage(std::move(page), start, kSymbols);
        // There are 20 pages. The first 19 must leave the count at 0, and the one starting at
        // 9,500 reaches the total and brings it to 1.
        EXPECT_EQ(watch.Writes(), start + kPage < kSymbols ? 0 : 1) << "after the page at " << start;
    }
    EXPECT_TRUE(dispatcher.LoadState().symbolsLoaded);
    EXPECT_EQ(core::ReadSectionNames(file).size(), kSymbols + 1);
    EXPECT_EQ(core::ReadProfileString(file, L"XAU", L"Hands"), L"0.30");
    for (const std::uint32_t id : {1u, 4'999u, 10'000u}) {
        CString section;
        section.Format(L"S%u", id);
        SCOPED_TRACE(section.ToUtf8());
        EXPECT_EQ(core::ReadProfileInt(file, section, L"Digit", -1), static_cast<int>(id % 6));
        // -1 is the fallback for a missing key, so any other value shows that the key was written.
        EXPECT_NE(core::ReadProfileInt(file, section, L"Pips", -1), -1);
    }

    dispatcher.Lists().AddOneSymbol(MakeSymbol(kSymbols + 1, L"LATE", L"LATE"), true);
    // One write for the list and one for the late symbol.
    EXPECT_EQ(watch.Writes(), 2);
    EXPECT_NE(core::ReadProfileInt(file, L"LATE", L"Pips", -1), -1);
    foundation::CurrentLogin().m_strUserName = previousUser;
}

TEST_F(SymbolLists, StoredListsAreNotLimitedInSize)
{
    std::vector<std::uint8_t> buffer(3'000'000);
    // The values run 0, 138, 25 and so on, all below 251, so each fits in a byte and differs from
    // its neighbour; shifted or cut data would not compare equal.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    const StoredListKey key{StoredListType::GroupTradeTimes, kGroup, 2, 9};
    ASSERT_TRUE(StoredTradeLists::Save(key, buffer));
    const auto loaded = StoredTradeLists::Load(key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, buffer);
    // The copy was saved under version 9. A key that differs just in the version finds nothing, so
    // an outdated list is not returned by mistake.
    EXPECT_FALSE(StoredTradeLists::Load({StoredListType::GroupTradeTimes, kGroup, 2, 10}));
    // These bytes have no valid zlib header, and the result has to be empty rather than partial
    // output.
    EXPECT_FALSE(Inflate(std::vector<std::uint8_t>{1, 2, 3}, 1024));
}

TEST_F(SymbolLists, SymbolsAreRemovedOrAddedByTypeAndEnable)
{
    struct Case
    {
        std::uint8_t type;
        bool named;
        std::uint8_t enable;
        bool added;
    };
    // Enable 2 keeps a symbol out. With enable 0 the type matters: named symbols of types 0 and 2
    // stay out, type 3 gets in, and so does type 2 without a name. Enable 1 and 5 both add a type
    // 1 symbol.
    const Case cases[] = {{1, true, 2, false}, {0, true, 0, false}, {2, true, 0, false}, {2, false, 0, true},
                          {1, true, 1, true},  {3, true, 0, true},  {1, true, 5, true}};
    std::uint32_t id = 100;
    for (const Case& c : cases) {
        // A fresh id and source for each case, so the outcome of one cannot carry over into the
        // next.
        ++id;
        auto symbol = MakeSymbol(id, L"SYM" + std::to_wstring(id), L"S" + std::to_wstring(id % 100));
        symbol.type = c.type;
        symbol.enable = c.enable;
        if (!c.named)
            symbol.name.Set(L"");
        dispatcher.Lists().AddOneSymbol(symbol, false);
        EXPECT_EQ(static_cast<bool>(CInterfaceSymbol::GetInstance()->FindSymbol(id)), c.added) << id;
    }
}

TEST_F(SymbolLists, DeletingASymbolTellsDepthAndChartWindows)
{
    RecordingWindow depth;
    RecordingWindow chart;
    CDeepReportData::GetInstance()->AddWnd(depth.Handle());
    CData::GetInstance()->GetKLineData().AddWnd(chart.Handle());
    dispatcher.Lists().DeleteOneSymbol(1); // unknown: nothing
    Pump();
    EXPECT_TRUE(depth.messages.empty());

    AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    store.TradeTimes().AddOrUpdate(MakeTradeTime(10, 1, 1, 0, 60));
    dispatcher.Lists().DeleteOneSymbol(1);
    // The notices wait in the message queue, so they have to be pumped before the windows are
    // checked.
    Pump();
    EXPECT_EQ(depth.Notices(DN_TRADE_SYMBOLS).size(), 1u);
    // The chart is told the code id made from the source, not the trade symbol id 1 that was
    // passed to the delete.
    EXPECT_EQ(chart.Notices(DN_TRADE_SYMBOL_DELETED), (std::vector<LPARAM>{KeyToId("XAU")}));
    EXPECT_FALSE(store.GetProduct("XAU"));
    EXPECT_TRUE(store.TradeTimes().GetList().empty());
    // The symbol's record stays and is marked with enable 2, while its product, trade time and
    // lock symbol go. Code that looks a symbol up by id must therefore check enable as well.
    EXPECT_EQ(CInterfaceSymbol::GetInstance()->FindSymbol(1)->enable, 2);
    EXPECT_FALSE(CInterfaceLockSymbol::GetInstance()->GetSymbol(KeyToId("XAU")));
}

TEST_F(SymbolLists, UpdatesKeepTheProductAndItsFirstDisplayName)
{
    const TradeProductPtr product = AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    auto update = MakeSymbol(1, L"XAUUSD", L"XAU");
    update.displayname.Set(L"Gold");
    update.digits = 3;
    dispatcher.Lists().AddOneSymbol(update, true);
    // Compares pointers: the update changes the existing product, so whoever already holds it sees
    // the new digits.
    EXPECT_EQ(store.GetProduct("XAU"), product);
    EXPECT_EQ(product->symbol->digits, 3);
    // The display name was set when the product was first added, and the later "Gold" does not
    // replace it.
    EXPECT_EQ(product->displayName, L"XAUUSD");
    // The lock symbols are looked up separately by code id and have to follow the update too.
    EXPECT_EQ(CInterfaceLockSymbol::GetInstance()->GetSymbol(KeyToId("XAU"))->digits, 3);
}

TEST(TradeProductParam, PriceStepFollowsTheName)
{
    struct Case
    {
        const wchar_t* name;
        double step;
    };
    // Names decide the step. CLF5 and BZ4 get 0.01, but CLWTI gets the same 0.0001 as EURUSD, so
    // starting with CL is not enough. GOLD1 and SILV match the two names passed in below.
    const Case cases[] = {{L"USDJPY", 0.01}, {L"CLWTI", 0.0001}, {L"CLF5", 0.01},    {L"BZ4", 0.01},
                          {L"GOLD1", 0.001}, {L"SILV", 0.01},    {L"EURUSD", 0.0001}};
    for (const Case& c : cases) {
        auto symbol = MakeSymbol(1, c.name, L"SRC");
        // The same digits for each case, so the differing steps cannot come from them.
        symbol.digits = 3;
        EXPECT_DOUBLE_EQ(TradeProductParam::FromSymbol(symbol, L"GOLD1", L"SILV").priceStep, c.step)
            << CString(c.name).ToUtf8();
    }
    auto noRatio = MakeSymbol(1, L"XAUUSD", L"XAU");
    noRatio.pipsratio = 0;
    noRatio.stoplevel = 30;
    // With a ratio of 0 the stop level is used as it stands: 30 stays 30.
    EXPECT_FLOAT_EQ(TradeProductParam::FromSymbol(noRatio, L"", L"").stopDistance, 30);
}

} // namespace
} // namespace pxr9::trading::testing
