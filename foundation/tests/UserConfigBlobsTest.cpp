// The user configuration blobs of the local store as the configuration object loads and saves them.

#include "foundation/Config.h"
#include "foundation/ChartSwitches.h"
#include "platform/core/Utf16Field.h"

#include "foundation/ColorManager.h"
#include "foundation/UserDataInfo.h"

#include "testsupport/ConfigSandbox.h"

#include "outside/stashbook/Stashbook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using pxr9::foundation::QuoteColumn;
using pxr9::foundation::testing::ConfigSandbox;

// The sandbox member is built before SetUp runs, so the store is opened with it in place. Tests
// imitate a program restart with CConfig::ReleaseInstance(); afterwards the user name has to be
// set again, and a reference taken before it must not be used.
class UserConfigBlobsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Config().m_strUserName = L"alice";
        ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    }

    static CConfig& Config() { return ConfigSandbox::Config(); }
    static CStashbook& Store() { return *CStashbook::GetInstance(); }

    // A failed ASSERT in here returns from this helper only; the calling test carries on with its
    // next statement.
    static void SaveBlob(int type, const std::vector<unsigned char>& bytes)
    {
        ASSERT_EQ(Store().SavUserConfigParamBlobInfo(type, bytes.data(), static_cast<int>(bytes.size())), 1);
    }

    template <class T>
    static std::vector<unsigned char> Bytes(const std::vector<T>& items)
    {
        std::vector<unsigned char> bytes(items.size() * sizeof(T));
        std::memcpy(bytes.data(), items.data(), bytes.size());
        return bytes;
    }

    ConfigSandbox m_app;
};

// Neither blob size tried here is a multiple of the 92-byte LOGFONTW. Whole records are taken, the
// cut tail is ignored, and slots beyond the blob keep their built-in fonts.
TEST_F(UserConfigBlobsFixture, FontsLoadWholeRecordsUpToTenAndFixFontNine)
{
    std::vector<LOGFONTW> fonts(11);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        fonts[i] = {};
        fonts[i].lfHeight = -static_cast<LONG>(20 + i);
        pxr9::core::SetFaceName(fonts[i], L"微软雅黑");
    }
    std::vector<unsigned char> bytes = Bytes(fonts);
    // Eleven records take 11 * 92 = 1012 bytes. Cut to 1000, they leave ten whole records (920
    // bytes) and 80 bytes of the eleventh.
    bytes.resize(1000);
    SaveBlob(DB_CONFIG_FONTS, bytes);
    EXPECT_EQ(Config().LoadUserFonts(), 1);
    EXPECT_EQ(Config().m_fonts[0].lfHeight, -20);
    EXPECT_EQ(Config().m_fonts[8].lfHeight, -28);
    // This slot was stored with height -(20 + 9) = -29; the load overrides it with -14 and weight
    // 400.
    EXPECT_EQ(Config().m_fonts[9].lfHeight, -14);
    EXPECT_EQ(Config().m_fonts[9].lfWeight, 400);
    EXPECT_EQ(pxr9::core::GetFaceName(Config().m_fonts[3]), CString(L"微软雅黑"));

    CConfig::ReleaseInstance();
    Config().m_strUserName = L"alice";
    // 100 bytes are one record of 92 and 8 bytes over, so slot 1 must not be pieced together from
    // the rest.
    SaveBlob(DB_CONFIG_FONTS, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100));
    EXPECT_EQ(Config().LoadUserFonts(), 1);
    EXPECT_EQ(Config().m_fonts[0].lfHeight, -20);
    EXPECT_EQ(Config().m_fonts[1].lfHeight, -12) << "only one whole record was stored";
    EXPECT_EQ(Config().m_fonts[1].lfWeight, 600);
    EXPECT_EQ(Config().m_fonts[1].lfCharSet, 134);
}

TEST_F(UserConfigBlobsFixture, MissingBlobsLeaveTheBuiltInValues)
{
    EXPECT_EQ(Config().LoadUserFonts(), 0);
    // Still -12, not the -14 seen after a successful load: slot 9 is corrected only when a blob
    // was found.
    EXPECT_EQ(Config().m_fonts[9].lfHeight, -12);
    EXPECT_EQ(Config().LoadDisplayFlags(), 0);
    EXPECT_EQ(Config().m_nDisplayFlags[15], 16);
    EXPECT_EQ(Config().m_nDisplayFlags[2], 0);
    EXPECT_EQ(Config().LoadIndicatorNames(), 0);
    EXPECT_EQ(Config().m_strIndicatorNames[3], CString(L"MA"));
    EXPECT_EQ(Config().m_clrScheme[7], RGB(0x6C, 0xBC, 0x38));
    EXPECT_EQ(Config().m_clrScheme[32], 0xCDCDCDCDu);
}

TEST_F(UserConfigBlobsFixture, DisplayFlagsAlwaysKeepTheForcedOnes)
{
    // Slot 2 is the only one stored with a value other than 0, so a 1 in a forced slot can come
    // only from the load.
    std::vector<std::int32_t> flags(50, 0);
    flags[2] = 7;
    SaveBlob(DB_CONFIG_DISPLAY_FLAGS, Bytes(flags));
    EXPECT_EQ(Config().LoadDisplayFlags(), 1);
    EXPECT_EQ(Config().m_nDisplayFlags[2], 7);
    for (int forced : {1, 6, 8, 12}) {
        EXPECT_EQ(Config().m_nDisplayFlags[static_cast<std::size_t>(forced)], 1) << forced;
    }
    EXPECT_EQ(Config().m_nDisplayFlags[11], 0);
    ASSERT_TRUE(Config().SaveDisplayFlags());
    int size = 0;
    // With a null buffer the store just reports the size, here 50 flags of 4 bytes.
    ASSERT_EQ(Store().LoadUserConfigParamBlobInfo(DB_CONFIG_DISPLAY_FLAGS, nullptr, size), 1);
    EXPECT_EQ(size, 200);
}

TEST_F(UserConfigBlobsFixture, ChartSwitchesAndTheExRightsModeStartAtTheirDefaultsAndSurviveASave)
{
    using pxr9::foundation::ChartSwitch;
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::FallBarsHollow));
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::RiseBarsFilled));
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::SmoothLines));
    EXPECT_EQ(pxr9::foundation::GetExRightsMode(), 0);

    // Each switch turns over alone.
    ToggleChartSwitch(ChartSwitch::FallBarsHollow);
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::FallBarsHollow));
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::RiseBarsFilled));
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::SmoothLines));
    ToggleChartSwitch(ChartSwitch::RiseBarsFilled);
    ToggleChartSwitch(ChartSwitch::SmoothLines);
    EXPECT_TRUE(pxr9::foundation::SetExRightsMode(2));
    // The values on both sides of the accepted range are refused with false and leave the mode
    // alone, so the getter still answers 2.
    EXPECT_FALSE(pxr9::foundation::SetExRightsMode(3)) << "no such mode";
    EXPECT_FALSE(pxr9::foundation::SetExRightsMode(-1));
    EXPECT_EQ(pxr9::foundation::GetExRightsMode(), 2);

    ASSERT_TRUE(Config().SaveDisplayFlags());
    // The new object starts from the defaults again. All three switches and the mode were moved
    // away from theirs before the save, so the checks below pass only if the load brings the saved
    // values back.
    CConfig::ReleaseInstance();
    Config().m_strUserName = L"alice";
    ASSERT_EQ(Config().LoadDisplayFlags(), 1);
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::FallBarsHollow));
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::RiseBarsFilled));
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::SmoothLines));
    EXPECT_EQ(pxr9::foundation::GetExRightsMode(), 2);
}

// The value axis side and the price tags' place: on at first, each turned over alone, and on again
// whenever the flags are loaded, as every login loads them.
TEST_F(UserConfigBlobsFixture, TheAxisPlacementSwitchesTurnOverAloneAndComeBackOnAtALoad)
{
    using pxr9::foundation::ChartSwitch;
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::AxisOnRight));
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::OuterPriceTags));
    ToggleChartSwitch(ChartSwitch::AxisOnRight);
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::AxisOnRight));
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::OuterPriceTags));
    ToggleChartSwitch(ChartSwitch::OuterPriceTags);
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::OuterPriceTags));
    EXPECT_FALSE(IsChartSwitchOn(ChartSwitch::SmoothLines)) << "no other switch moved";

    // Both switches are off when they are saved, so finding them on afterwards shows that the load
    // overrides the stored state.
    ASSERT_TRUE(Config().SaveDisplayFlags());
    CConfig::ReleaseInstance();
    Config().m_strUserName = L"alice";
    ASSERT_EQ(Config().LoadDisplayFlags(), 1);
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::AxisOnRight));
    EXPECT_TRUE(IsChartSwitchOn(ChartSwitch::OuterPriceTags));
}

TEST_F(UserConfigBlobsFixture, ADamagedExRightsModeReadsAsNone)
{
    std::vector<std::int32_t> flags(50, 0);
    // A stored blob does not pass through SetExRightsMode() and its range check, so a 7 in slot 19
    // has to be caught on the way back.
    flags[19] = 7;
    SaveBlob(DB_CONFIG_DISPLAY_FLAGS, Bytes(flags));
    ASSERT_EQ(Config().LoadDisplayFlags(), 1);
    EXPECT_EQ(pxr9::foundation::GetExRightsMode(), 0);
}

// Twenty slots of 512 bytes give a blob of 20 * 512 = 10240 bytes, however short the names are.
TEST_F(UserConfigBlobsFixture, IndicatorNamesTravelAsGbkSlots)
{
    Config().m_strIndicatorNames[0] = L"成交量";
    Config().m_strIndicatorNames[19] = CString(L'指', 300); // 600 bytes in GBK: cut at a character
    ASSERT_TRUE(Config().SaveIndicatorNames());
    int size = 0;
    ASSERT_EQ(Store().LoadUserConfigParamBlobInfo(DB_CONFIG_INDICATOR_NAMES, nullptr, size), 1);
    EXPECT_EQ(size, 10240);
    std::vector<unsigned char> raw(static_cast<std::size_t>(size));
    ASSERT_EQ(Store().LoadUserConfigParamBlobInfo(DB_CONFIG_INDICATOR_NAMES, raw.data(), size), 1);
    // Three characters of two GBK bytes each. Looking at the raw bytes matters, since a round trip
    // alone would also succeed with another encoding.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data()), 6), "\xB3\xC9\xBD\xBB\xC1\xBF");

    CConfig::ReleaseInstance();
    Config().m_strUserName = L"alice";
    EXPECT_EQ(Config().LoadIndicatorNames(), 1);
    EXPECT_EQ(Config().m_strIndicatorNames[0], CString(L"成交量"));
    // 255 two-byte characters take 510 of the slot's 512 bytes. A 256th would fill it completely
    // and leave no room for a terminator, so 45 of the 300 characters are dropped.
    EXPECT_EQ(Config().m_strIndicatorNames[19], CString(L'指', 255));
    EXPECT_EQ(Config().m_strIndicatorNames[3], CString(L"MA"));
}

// A result of 1 means that the store has no usable version and is to be discarded, 0 that it is
// kept. The limit is 9: a stored 8 is too old, while 9 and 10 pass and their number is taken over.
TEST_F(UserConfigBlobsFixture, OlderOrMissingVersionsAreDiscardedAndNewerKept)
{
    const struct
    {
        const char* name;
        // Empty means that no version is saved for the case. Otherwise it is a four-byte integer,
        // lowest byte first; the last case begins like a valid 10 but is eight bytes long and
        // fails on its size.
        std::vector<unsigned char> stored;
        int result;
        int version;
    } cases[] = {
        {"missing", {}, 1, 9},
        {"version 8", {8, 0, 0, 0}, 1, 9},
        {"version 9", {9, 0, 0, 0}, 0, 9},
        {"version 10", {10, 0, 0, 0}, 0, 10},
        {"wrong size", {10, 0, 0, 0, 0, 0, 0, 0}, 1, 9},
    };
    for (const auto& c : cases) {
        Store().CloseDb();
        Store().DelUserDb();
        ASSERT_EQ(Store().OpenDb(L"alice"), 1);
        if (!c.stored.empty()) {
            SaveBlob(DB_CONFIG_VERSION, c.stored);
        }
        EXPECT_EQ(Config().CheckConfigVersion(), c.result) << c.name;
        // One configuration object serves all cases, so each check has to set the number anew:
        // after version 10, the blob of the wrong size brings it back to 9.
        EXPECT_EQ(Config().m_nConfigVersion, c.version) << c.name;
    }
    ASSERT_TRUE(Config().SaveConfigVersion());
    EXPECT_FALSE(Config().IsUserStoreOutdated());
}

// A store made at a login carries its version from the start: what the trader saves in it during
// that first session (a watch list, a page) is kept by the next login even when the session ended
// without its save (a crash, a kill), and an outdated store is still discarded.
TEST_F(UserConfigBlobsFixture, AStoreMadeAtALoginIsKeptByTheNextOneWithoutASessionSave)
{
    SaveBlob(DB_CONFIG_VERSION, {8, 0, 0, 0});
    SaveBlob(DB_CONFIG_WATCH_LIST, {1, 2, 3});
    ASSERT_TRUE(Config().OpenUserStore(L"alice"));
    int size = 0;
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(DB_CONFIG_WATCH_LIST, nullptr, size), 0) << "an outdated store";
    SaveBlob(DB_CONFIG_WATCH_LIST, {4, 5, 6});

    // The session ends without saving; the next login opens the store again.
    CConfig::ReleaseInstance();
    Config().m_strUserName = L"alice";
    // A store without a version counts as outdated, so this login would delete the watch list had
    // the first one not written the version already.
    ASSERT_TRUE(Config().OpenUserStore(L"alice"));
    ASSERT_EQ(Store().LoadUserConfigParamBlobInfo(DB_CONFIG_WATCH_LIST, nullptr, size), 1) << "the store was deleted";
    EXPECT_EQ(size, 3);
}

// The 240 bytes saved by the tests hold 60 colours of four bytes. Marking slots 0 and 59 with
// first and first + 1 covers both ends, so a short or shifted copy is noticed.
ColorScheme Scheme(const wchar_t* name, int theme, COLORREF first)
{
    ColorScheme scheme;
    scheme.strName = name;
    scheme.nId = theme;
    scheme.colors.fill(0);
    scheme.colors[0] = first;
    scheme.colors[59] = first + 1;
    return scheme;
}

TEST_F(UserConfigBlobsFixture, UserColorSchemesRoundTripAndTheThemesSchemeBecomesCurrent)
{
    ASSERT_TRUE(Config().LoadUserColorSchemes()) << "no schemes stored";
    EXPECT_TRUE(Config().GetUserColorSchemes().empty());

    // The temporary scheme lives until the end of the full statement, so the pointer from
    // colors.data() stays valid during the call.
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(2, L"dark", 0, 0, Scheme(L"dark", 0, 100).colors.data(), 240), 1);
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(2, L"light", 1, 5, Scheme(L"light", 1, 200).colors.data(), 240), 1);
    // Style 1 selects the scheme with id 1, which is the second one saved; its end colours are 200
    // and 201.
    Config().m_nStyle = 1;
    ASSERT_TRUE(Config().LoadUserColorSchemes());
    ASSERT_EQ(Config().GetUserColorSchemes().size(), 2u);
    EXPECT_EQ(Config().m_clrScheme[0], 200u);
    EXPECT_EQ(Config().m_clrScheme[59], 201u);
    EXPECT_EQ(Config().GetCurrentColorSchemeId(), 1);

    // Loading again (an account switch) replaces the list instead of growing it.
    ASSERT_TRUE(Config().LoadUserColorSchemes());
    EXPECT_EQ(Config().GetUserColorSchemes().size(), 2u);
    ASSERT_TRUE(Config().SaveUserColorSchemes());
    std::list<_LayoutInfo> layouts;
    ASSERT_EQ(Store().LoadUserAllLayoutBlobInfo(2, layouts), 1);
    EXPECT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts.back().nFlag, 5);
}

TEST_F(UserConfigBlobsFixture, ShortSchemeDataFillsTheRestWithZero)
{
    const std::vector<COLORREF> colors{1, 2, 3};
    // Twelve bytes are three colours, for slots 0 to 2. The slots after them become 0 instead of
    // keeping their earlier colours.
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(2, L"short", 0, 0, colors.data(), 12), 1);
    ASSERT_TRUE(Config().LoadUserColorSchemes());
    EXPECT_EQ(Config().m_clrScheme[2], 3u);
    EXPECT_EQ(Config().m_clrScheme[3], 0u);
}

TEST_F(UserConfigBlobsFixture, DefaultSchemesTakeTheThemeColoursAndTheFirstBecomesCurrent)
{
    // 480 hex digits are 240 bytes, or 60 colours of 0x11111111. A slot with another value after
    // the load was filled by the program, not from this data.
    m_app.Write("stashbook/defaults.ini",
                "[layout-2]\ncount=1\nname1=classic\nid1=0\ndata1=" + std::string(480, '1') + "\n");
    ASSERT_TRUE(Config().LoadDefaultColorSchemes());
    ASSERT_EQ(Config().GetDefaultColorSchemes().size(), 1u);
    const CColorManager& colors = *CColorManager::GetInstance();
    // Scheme slots and colour manager indexes are numbered differently: slot 0 takes colour 48,
    // slot 24 colour 21 and slot 30 colour 29.
    EXPECT_EQ(Config().m_clrScheme[0], colors.GetColor(48));
    EXPECT_EQ(Config().m_clrScheme[24], colors.GetColor(21));
    EXPECT_EQ(Config().m_clrScheme[30], colors.GetColor(29));
    EXPECT_EQ(Config().m_clrScheme[35], RGB(0x6C, 0xBC, 0x38));
    EXPECT_EQ(Config().m_clrScheme[37], RGB(0xFF, 0x43, 0x55));
    EXPECT_EQ(Config().m_clrScheme[5], RGB(0xD6, 0xD6, 0xD6));
    EXPECT_EQ(Config().m_clrScheme[1], 0x11111111u);
}

TEST_F(UserConfigBlobsFixture, DefaultFontsAndPageComeFromTheShippedDefaults)
{
    LOGFONTW font{};
    font.lfHeight = -30;
    std::string hex;
    // The same font is written ten times, so slot 9 holds -30 in the file too. The -14 expected
    // below shows that default fonts get the same correction as stored ones.
    for (int i = 0; i < 10; ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&font);
        for (std::size_t b = 0; b < sizeof(font); ++b) {
            char pair[3];
            std::snprintf(pair, sizeof(pair), "%02X", bytes[b]);
            hex += pair;
        }
    }
    m_app.Write("stashbook/defaults.ini", "[config-3]\ndata=" + hex + "\n[config-1]\ndata=0102\n");
    EXPECT_EQ(Config().LoadDefaultFonts(), 1);
    EXPECT_EQ(Config().m_fonts[0].lfHeight, -30);
    EXPECT_EQ(Config().m_fonts[9].lfHeight, -14);
    EXPECT_EQ(Config().LoadDefaultParamBlob1(), (std::vector<unsigned char>{1, 2}));
    EXPECT_FALSE(Config().LoadUserLayoutBlob1(L"page"));
}

class FakeQuoteColumns final : public pxr9::foundation::IQuoteColumnsLink
{
public:
    std::vector<DWORD> GetMarketCodes() const override { return m_markets; }
    std::vector<QuoteColumn> GetColumns(DWORD kind) const override
    {
        // operator[] cannot be used in a const method, and it would add an empty entry for an
        // unknown kind and upset the entry counts checked below.
        const auto found = m_columns.find(kind);
        return found == m_columns.end() ? std::vector<QuoteColumn>() : found->second;
    }
    void SetColumns(DWORD kind, const std::vector<QuoteColumn>& columns) override { m_columns[kind] = columns; }
    void ResetColumns() override { m_columns.clear(); }

    std::vector<DWORD> m_markets;
    std::map<DWORD, std::vector<QuoteColumn>> m_columns;
};

TEST_F(UserConfigBlobsFixture, QuoteColumnsOfTheHubsReportKindsRoundTrip)
{
    FakeQuoteColumns quotes;
    // The first code has its top byte set; its columns are those of 0x080302, the low 24 bits.
    // 0x999999 has no list and 0xFF an empty one, and neither may leave anything behind, so six
    // codes end as four lists.
    quotes.m_markets = {0x01080302, 0x080305, 0x999999, 0xFF, 0x010000, 0x030000};
    quotes.m_columns[0x080302] = {{1, 80}, {7, 60}};
    quotes.m_columns[0x080305] = {{3, 50}};
    // Report kinds 1 and 3 keep lists of their own.
    quotes.m_columns[0x010000] = {{8, 120}, {17, 70}};
    quotes.m_columns[0x030000] = {{0, 90}, {1046, 60}, {5, 150}};
    quotes.m_columns[255] = {};
    pxr9::foundation::ConfigLinks links;
    links.quoteColumns = &quotes;
    Config().SetLinks(links);
    ASSERT_TRUE(IsNewUserDataVersion());
    ASSERT_TRUE(Config().SaveQuoteColumns());
    EXPECT_FALSE(IsNewUserDataVersion()) << "the columns are now saved in this version's layout";

    // This one starts without market codes or columns, so whatever it holds after the load came
    // from the store.
    FakeQuoteColumns restored;
    links.quoteColumns = &restored;
    Config().SetLinks(links);
    Config().LoadQuoteColumnLists();
    EXPECT_EQ(restored.m_columns.size(), 4u) << "an empty list changes nothing";
    for (const DWORD kind : {0x080302, 0x080305, 0x010000, 0x030000})
        EXPECT_EQ(restored.m_columns[kind], quotes.m_columns[kind]) << std::hex << kind;
}

// A login of an account whose store holds none of the values takes the program's defaults, not
// what the account logged in before left in memory: the next save would write them as its own.
TEST_F(UserConfigBlobsFixture, AnAccountWithoutStoredValuesTakesTheDefaultsNotThoseOfThePreviousOne)
{
    FakeQuoteColumns quotes;
    quotes.m_markets = {0x080302};
    pxr9::foundation::ConfigLinks links;
    links.quoteColumns = &quotes;
    Config().SetLinks(links);
    // The values stored for alice differ from the defaults, such as 7 instead of 0 for flag 2 or
    // -33 instead of -12 for font 0, so a leftover is recognisable under bob.
    std::vector<std::int32_t> flags(50, 0);
    flags[2] = 7;
    SaveBlob(DB_CONFIG_DISPLAY_FLAGS, Bytes(flags));
    std::vector<LOGFONTW> fonts(10, LOGFONTW{});
    fonts[0].lfHeight = -33;
    SaveBlob(DB_CONFIG_FONTS, Bytes(fonts));
    std::vector<unsigned char> names(20 * 512, 0);
    // Slot 3 starts at byte 1536. The buffer is zero-filled, so the three letters are terminated
    // and the other names are empty.
    std::memcpy(names.data() + 3 * 512, "KDJ", 3);
    SaveBlob(DB_CONFIG_INDICATOR_NAMES, names);
    SaveBlob(DB_CONFIG_QUOTE_COLUMNS_FIRST, Bytes(std::vector<QuoteColumn>{{8, 120}}));
    ASSERT_TRUE(SetNewUserDataVersion());
    ASSERT_TRUE(Config().SetCustomPeriodCount(0, 30));
    Config().LoadUserConfig();
    ASSERT_EQ(Config().m_nDisplayFlags[2], 7);
    ASSERT_EQ(Config().m_fonts[0].lfHeight, -33);
    ASSERT_EQ(Config().m_strIndicatorNames[3], CString(L"KDJ"));
    ASSERT_EQ(quotes.m_columns[0x080302], (std::vector<QuoteColumn>{{8, 120}}));
    ASSERT_EQ(Config().m_nCustomPeriodCounts[0], 30);

    // There is no ReleaseInstance() here, unlike in the restart tests: the same object still holds
    // alice's values, and LoadUserConfig() has to replace them.
    Config().m_strUserName = L"bob";
    ASSERT_EQ(Store().OpenDb(L"bob"), 1);
    Config().LoadUserConfig();
    EXPECT_EQ(Config().m_nDisplayFlags[2], 0) << "a chart switch";
    EXPECT_EQ(Config().m_nDisplayFlags[15], 16);
    EXPECT_EQ(Config().m_fonts[0].lfHeight, -12) << "a font";
    EXPECT_EQ(Config().m_strIndicatorNames[3], CString(L"MA")) << "an indicator name";
    // An entry with an empty list would fail this check; the entries themselves have to be gone,
    // as ResetColumns() leaves them.
    EXPECT_TRUE(quotes.m_columns.empty()) << "the board's columns";
    EXPECT_EQ(Config().m_nCustomPeriodCounts, CConfig::kDefaultCustomPeriodCounts) << "a custom period count";
}

} // namespace
