// A trade list grid coloured the way the positions and order lists colour it: profits by their
// sign and price tiles by their direction, through the shared rise/fall helpers. Switching the
// user's colour convention flips what the grid shows.

#include "quotes/logic/QuoteHelpers.h"
#include "quotes/tests/WindowPictures.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "testsupport/TempProgramFolder.h"
#include "platform/gui/Screenshot.h"
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/TradeGridSkin.h"
#include "ui/TradeSkin.h"
#include "testsupport/ProgramTheme.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

constexpr int kTileColumn = 3;
constexpr int kProfitColumn = 4;

struct TradeRow
{
    const wchar_t* profitText;
    double profit;
    PriceDirection tile;
};

constexpr TradeRow kRows[] = {
    {L"12.50", 12.5, PriceDirection::Rise},
    {L"-8.25", -8.25, PriceDirection::Fall},
};

class TradeGridColoursTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::CopyProgramResources(folder.Root());
        CConfig::GetInstance()->Init();
        LoadTradeSkinResources();
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, L"trade list", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 160), nullptr, 0));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 520, 160), &owner, 100));
        grid.SetDefaultCellType<CGridCell>();
        InitTradeGridColumns(&grid, {16000, 16003, 16006, 16009, 16012});
        for (const TradeRow& row : kRows) {
            const int index = grid.InsertRow(L"XAUUSD");
            grid.SetItemText(index, kTileColumn, L"2031.50");
            grid.SetItemText(index, kProfitColumn, row.profitText);
        }
    }

    void TearDown() override
    {
        CUserUsageHabit::GetInstance()->SetUpDownColorMode(0);
        grid.DestroyWindow();
        owner.DestroyWindow();
        ReleaseTradeSkinResources();
        CConfig::ReleaseInstance();
    }

    // What a list does at every refresh: the profit text takes the colour of its sign, the price
    // tile the colour of its direction, then the rows take the theme keeping the profit column.
    void ColourRows()
    {
        for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
            grid.SetItemFgColour(i + 1, kProfitColumn, GetRiseFallColor(kRows[i].profit));
        }
        ApplyTradeGridColours(&grid, true);
        for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
            grid.SetItemBkColour(i + 1, kTileColumn, GetDirectionColor(static_cast<int>(kRows[i].tile)));
        }
    }

    QRect CellArea(int row, int column)
    {
        CRect cell;
        grid.GetCellRect(row, column, &cell);
        return {cell.left, cell.top, cell.Width(), cell.Height()};
    }

    core::testing::TempProgramFolder folder{"pxr9-trade-grid"};
    CWnd owner;
    CGridCtrl grid;
};

TEST_F(TradeGridColoursTest, ColourConventionFlipsProfitsAndTilesInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        for (const int mode : {0, 1, 0}) {
            CUserUsageHabit::GetInstance()->SetUpDownColorMode(mode);
            ColourRows();
            const QImage picture = gui::GrabWindow(grid);
            for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
                const bool rising = kRows[i].profit > 0;
                const testing::Ink expected = rising == (mode == 0) ? testing::Ink::Green : testing::Ink::Red;
                EXPECT_EQ(testing::RiseFallInk(picture, CellArea(i + 1, kProfitColumn)), expected)
                    << "theme " << theme << " mode " << mode << " profit " << kRows[i].profit;
                EXPECT_EQ(testing::RiseFallInk(picture, CellArea(i + 1, kTileColumn)), expected)
                    << "theme " << theme << " mode " << mode << " tile of row " << i + 1;
            }
        }
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

} // namespace
} // namespace pxr9::quotes
