// The contract specification window over the trade store's margin figures: tier rows expand and
// collapse from their headline's expander and show range and margin side by side, and the window reads well in both
// themes and languages.

// The trade store's records name a member "slots", which Qt's keyword macro would eat: before Qt.
#include "trading/TradeData.h"

#include "quotes/DlgSpecifications.h"
#include "quotes/tests/WindowPictures.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/TempProgramFolder.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/GridGesture.h"
#include "ui/GridCellBase.h"
#include "ui/GridCtrl.h"
#include "ui/GridPublic.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

const char* const kSilver = R"({"symbolID":42,"showName":"Silver spot","contractSize":"5000.00","baseCurrency":"XAG",
  "profitCurrency":"USD","digits":3,"pointDiff":"floating","minVolume":"0.01","maxVolume":"20.00",
  "minSLRange":"0.050","volumeStep":"0.01","marginHedged":50,"buyRate":"-2.10%","saleRate":"0.40%",
  "threeDayInterest":"Wednesday","symbolType":0,"endTime":"",
  "tradeTime":["01:00-23:59","00:00-23:59","00:00-23:59","00:00-23:59","00:00-22:55"]})";

class DlgSpecificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::CopyProgramResources(folder.Root());
        CConfig::GetInstance()->Init();
        CGridPublic::GetInstance()->LoadResources();
        PXR9_GROUP_INFO group;
        group.levelmargin = 1;
        group.currency.Set(L"USD");
        CTradeData& store = *CTradeData::GetInstance();
        store.SetGroup(group);
        std::uint32_t uid = 1;
        for (const auto& [lower, upper, margin] :
             {std::tuple{5.0, 20.0, 1500.0}, std::tuple{0.0, 5.0, 1000.0}, std::tuple{20.0, 50.0, 2500.0}}) {
            PXR9_SYMBOL_MARGIN_LEVEL level;
            level.uID = uid++;
            level.symbolid = 42;
            level.RangeMin = lower;
            level.rangeMax = upper;
            level.MarginInit = margin;
            store.MarginLevels().Add(level);
        }
    }

    void TearDown() override
    {
        CTradeData::DestroyInstance();
        CConfig::ReleaseInstance();
        CTextRes::DestroyInstance();
        marketdata::SetDisplayLanguage(marketdata::kLanguageNotRead);
    }

    static std::unique_ptr<CDlgSpecifications> Open(const std::string& json)
    {
        auto dialog = std::make_unique<CDlgSpecifications>();
        dialog->SetSpecificationJson(json);
        EXPECT_TRUE(dialog->Create(CDlgSpecifications::kTemplateId, nullptr));
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    }

    core::testing::TempProgramFolder folder{"pxr9-specs"};
};

int HeadlineRow(const CDlgSpecifications& dialog)
{
    const auto& rows = dialog.GetTable().rows;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].kind == SpecRowKind::MarginHeadline)
            return static_cast<int>(index) + 1;
    }
    return -1;
}

TEST_F(DlgSpecificationsTest, TheExpanderOfATieredMarginCollapsesAndExpandsItsTierRows)
{
    const auto dialog = Open(kSilver);
    CGridCtrl& grid = dialog->GetGrid();
    const int headline = HeadlineRow(*dialog);
    ASSERT_GT(headline, 0);
    EXPECT_EQ(dialog->GetTable().rows[static_cast<std::size_t>(headline - 1)].tierCount, 3);
    const auto heights = [&] {
        std::vector<int> result;
        for (int row = headline; row <= headline + 5; ++row)
            result.push_back(grid.GetRowHeight(row));
        return result;
    };
    ASSERT_EQ(heights(), (std::vector<int>{26, 26, 26, 26, 26, 26})) << "the tiers start expanded";

    // The headline's value carries the expander button, its picture read from the program folder.
    const CGridCellBase* value = grid.GetCell(headline, 1);
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(value->HasToggleImage());
    ASSERT_NE(value->GetToggleStrip(), nullptr);
    EXPECT_EQ(value->GetToggleStrip()->GetSize(), CSize(12, 24)) << "two pictures stacked";

    // The sub-header and the tiers show their two parts side by side, split at "|".
    for (int row = headline + 1; row <= headline + 4; ++row) {
        const CGridCellBase* tier = grid.GetCell(row, 1);
        ASSERT_NE(tier, nullptr);
        EXPECT_TRUE(tier->IsSplitText()) << row;
        EXPECT_EQ(tier->GetSplitSeparator(), CString(L"|")) << row;
        EXPECT_GE(grid.GetItemText(row, 1).Find(L'|'), 1) << row;
    }

    // The expander hides the sub-header and the three tiers; the holiday headline below stays.
    pxr9::testing::UseGridCell(grid, headline, 1, pxr9::testing::Gesture::Click);
    EXPECT_EQ(heights(), (std::vector<int>{26, 0, 0, 0, 0, 26}));
    pxr9::testing::UseGridCell(grid, headline, 1, pxr9::testing::Gesture::Click);
    EXPECT_EQ(heights(), (std::vector<int>{26, 26, 26, 26, 26, 26}));

    // A click on a caption or on a plain value changes nothing.
    pxr9::testing::UseGridCell(grid, headline, 0, pxr9::testing::Gesture::Click);
    pxr9::testing::UseGridCell(grid, 1, 1, pxr9::testing::Gesture::Click);
    EXPECT_EQ(heights(), (std::vector<int>{26, 26, 26, 26, 26, 26}));
}

// The daily settlement row shows the time of day of the broker's clock at today's deal list, in the
// display time zone; every value cell carries its whole text as a tip (a day of three sessions is
// wider than its column).
TEST_F(DlgSpecificationsTest, TheSettlementRowShowsTheBrokersTimeAndEveryValueHasItsTip)
{
    struct DisplayZone
    {
        int before = marketdata::GetDisplayTimeZone();
        ~DisplayZone() { marketdata::SetDisplayTimeZone(before); }
    } zone;
    marketdata::SetDisplayTimeZone(8);
    CTradeData::GetInstance()->m_nDayListTime = 1'772'658'309; // 2026-03-04 21:05:09 UTC
    const std::string json = std::string(kSilver).replace(std::string(kSilver).find("\"01:00-23:59\""), 13,
                                                          "\"01:00-05:00,06:00-12:00,13:00-23:59\"");
    const auto dialog = Open(json);
    CGridCtrl& grid = dialog->GetGrid();
    int settlement = -1;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        if (grid.GetItemText(row, 0) == LoadLangText(13479))
            settlement = row;
        const CGridCellBase* value = grid.GetCell(row, 1);
        ASSERT_NE(nullptr, value);
        EXPECT_TRUE(value->IsTipEnabled()) << row;
        EXPECT_EQ(value->GetOwnTipText(), grid.GetItemText(row, 1)) << row;
    }
    ASSERT_GT(settlement, 0);
    EXPECT_EQ(grid.GetItemText(settlement, 1), CString(L"05:05:09")) << "21:05:09 UTC shown at UTC+8";
}

TEST_F(DlgSpecificationsTest, JsonThatDoesNotParseShowsTheHeaderOnly)
{
    const auto dialog = Open("{\"showName\": \"Gold\"");
    EXPECT_EQ(dialog->GetGrid().GetRowCount(), 1);
    CString title;
    dialog->GetWindowText(title);
    EXPECT_TRUE(title.IsEmpty());
}

// A row the trader picks stands out from its neighbours in both themes, a tier row among the tier
// rows as well.
TEST_F(DlgSpecificationsTest, APickedRowReadsAsSelectedInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        CColorManager::GetInstance()->SetTheme(theme);
        const auto dialog = Open(kSilver);
        const int firstTier = HeadlineRow(*dialog) + 2; // below the headline and the tiers' title
        ASSERT_GT(firstTier, 2);
        const bool light = theme == CColorManager::kLightTheme;
        EXPECT_TRUE(testing::PickedRowReadsAsSelected(dialog->GetGrid(), 1, light)) << "theme " << theme;
        EXPECT_TRUE(testing::PickedRowReadsAsSelected(dialog->GetGrid(), firstTier, light))
            << "a tier row, theme " << theme;
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

TEST_F(DlgSpecificationsTest, PaintsReadablyInBothThemesAndLanguages)
{
    testing::WritePictures(
        "specifications", [] { return std::unique_ptr<CWnd>(Open(kSilver).release()); },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            // The heading (the product's name) stands out from the window's background.
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(8 * scale, 8 * scale, 200 * scale, 28 * scale)), 90)
                << set.theme << " " << set.language << " " << set.percent;
        });
}

} // namespace
} // namespace pxr9::quotes
