// Pictures of the positions panel against the broker program, every tab empty and with rows, in
// the dark and the light theme (saved under screenshots/panel/ beside the test program). In each
// picture with rows the amounts stand at the right of their cells and a signed amount is drawn in
// its rise or fall colour; every column is at least as wide as its widest text.

#include "tradelists/ListGridStyle.h"
#include "testsupport/SourceTree.h"
#include "tradelists/tests/PanelTestSupport.h"

#include "foundation/ColorManager.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>

namespace pxr9::tradelists::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;

// Indexed by tab number; the order must match GridOf and the tab numbers in SignedColumn and
// AmountColumn, or pictures are saved under the wrong name.
const char* const kTabNames[] = {"positions", "orders", "deals", "results", "messages"};

// Drives the panel through a live session and photographs it. TakePictures walks themes and tabs,
// and for the state "rows" passes each picture to CheckShownGrid, which compares the drawn pixels
// with the grid's own cells.
class PanelPictures : public PanelSessionFixture
{
protected:
    void TearDown() override
    {
        // TakePictures ends on the light theme, so the dark one is put back here, also when a test
        // stops early.
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        PanelSessionFixture::TearDown();
    }

    // Saves a picture of every tab in both themes; the pictures with rows are checked.
    void TakePictures(const std::string& state)
    {
        // The folder is made first because QImage::save does not create missing folders.
        const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("panel").string());
        QDir().mkpath(folder);
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            pxr9::testing::UseProgramTheme(theme);
            // The theme is switched before the skin is applied, and pending messages are handled
            // before the grab, so that the picture shows the new colours and the selected tab.
            windows.ApplySkin();
            for (int tab = 0; tab < 5; ++tab) {
                Panel().SelectTab(tab);
                gui::MessagePump::ProcessPending();
                const QImage picture = gui::GrabWindow(Panel());
                ASSERT_FALSE(picture.isNull());
                picture.save(folder + "/" + kTabNames[tab] + "-" + state.c_str() + "-" +
                             (theme == CColorManager::kLightTheme ? "light" : "dark") + ".png");
                // The state is part of the file name and also turns the checks on; the empty tabs
                // have no data row to check.
                if (state == "rows")
                    CheckShownGrid(tab, picture);
            }
        }
    }

    WgtDll::CGridCtrl2& GridOf(int tab)
    {
        WgtDll::CGridCtrl2* grids[] = {&Panel().PositionsGrid(), &Panel().OrdersGrid(), &Panel().DealsGrid(),
                                       &Panel().ResultsGrid(), &Panel().MessagesGrid()};
        return *grids[tab];
    }

    // The signed amount column of a tab (-1: none) and a right-aligned amount column.
    static int SignedColumn(int tab)
    {
        return tab == 0 ? PositionsList::kProfitColumn : (tab == 3 ? DealsLists::kResultColumn : -1);
    }
    // Column 2 of the positions is the volume. The messages tab has no amount, so -1 skips the
    // alignment check.
    static int AmountColumn(int tab)
    {
        return tab == 0 ? 2 : (tab == 1 ? OrdersList::kPriceColumn : (tab == 2 ? 8 : (tab == 3 ? 4 : -1)));
    }

    void CheckShownGrid(int tab, const QImage& picture)
    {
        WgtDll::CGridCtrl2& grid = GridOf(tab);
        ASSERT_GT(grid.GetRowCount(), 1) << kTabNames[tab];
        const double ratio = picture.devicePixelRatio();
        CRect gridRect;
        grid.GetWindowRect(&gridRect);
        Panel().ScreenToClient(&gridRect);
        // Takes grid coordinates. The picture is of the whole panel, so the grid's offset within
        // it is added, then the sum is scaled: at ratio 2, panel x 50 is picture x 100.
        const auto pixel = [&](int x, int y) {
            return picture.pixelColor(static_cast<int>((gridRect.left + x) * ratio),
                                      static_cast<int>((gridRect.top + y) * ratio));
        };
        // Returns the x positions where at least one pixel differs clearly in lightness from the
        // background, which works for dark text on light and the reverse. The inset keeps the
        // cell's borders from counting as ink.
        const auto inkColumns = [&](const CRect& cell, const QColor& background) {
            std::vector<int> xs;
            for (int x = cell.left + 1; x < cell.right - 1; ++x)
                for (int y = cell.top + 4; y < cell.bottom - 4; ++y)
                    if (std::abs(pixel(x, y).lightness() - background.lightness()) > 60) {
                        xs.push_back(x);
                        // One hit is enough for a column, so the list holds no duplicates and
                        // stays ascending; the alignment check relies on that for front and back.
                        break;
                    }
            return xs;
        };
        if (const int column = AmountColumn(tab); column >= 0) {
            CRect cell;
            ASSERT_TRUE(grid.GetCellRect(1, column, &cell));
            // Sampled in the top left corner, which text standing at the right leaves blank.
            const QColor background = pixel(cell.left + 1, cell.top + 2);
            const std::vector<int> ink = inkColumns(cell, background);
            ASSERT_FALSE(ink.empty()) << kTabNames[tab] << ": the amount is drawn";
            // Compares the blank room on either side: ink from 50 to 74 in a cell from 0 to 80
            // leaves 6 at the right and 50 at the left, which passes.
            EXPECT_LT(cell.right - ink.back(), ink.front() - cell.left)
                << kTabNames[tab] << ": the amount stands right";
        }
        if (const int column = SignedColumn(tab); column >= 0) {
            CRect cell;
            ASSERT_TRUE(grid.GetCellRect(1, column, &cell));
            const COLORREF colour = grid.GetItemFgColour(1, column);
            // The expected colour follows from the number in the cell, so the check holds for a
            // gain or a loss.
            EXPECT_EQ(SignedColour(CellNumber(grid, 1, column)), colour) << kTabNames[tab];
            bool drawn = false;
            for (int x = cell.left; x < cell.right && !drawn; ++x)
                for (int y = cell.top; y < cell.bottom && !drawn; ++y) {
                    const QColor seen = pixel(x, y);
                    // The cell's colour setting does not prove it was painted, so one matching
                    // pixel is looked for. The tolerance allows for smoothed text edges.
                    drawn = std::abs(seen.red() - GetRValue(colour)) < 40 &&
                            std::abs(seen.green() - GetGValue(colour)) < 40 &&
                            std::abs(seen.blue() - GetBValue(colour)) < 40;
                }
            EXPECT_TRUE(drawn) << kTabNames[tab] << ": the signed amount is drawn in its colour";
        }
        // Nothing clipped: every column is as wide as its widest text in the grid's font.
        CClientDC dc(&grid);
        // Without the grid's font the context would measure with its default one and the widths
        // would not be comparable.
        CFont* previous = dc.SelectObject(grid.GetFont());
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            for (int row = 0; row < grid.GetRowCount(); ++row)
                EXPECT_GE(grid.GetColumnWidth(column), dc.GetTextExtent(grid.GetItemText(row, column)).cx)
                    << kTabNames[tab] << " row " << row << " column " << column;
        // The grid owns its font, so it is taken out of the context before the context goes away.
        dc.SelectObject(previous);
    }
};

TEST_F(PanelPictures, EveryTabEmptyAndWithRowsInBothThemes)
{
    TakePictures("empty");
    // A fatal assertion inside TakePictures only leaves that function, so the test has to stop
    // itself.
    if (HasFatalFailure())
        return;

    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.10}, kRequestMarketOrder);
    SendOrder({L"EURUSD", 2, kOrderMarket, 0.20}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 2, kOrderMarket, 0.05}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 1, kOrderLimit, 0.02, 1990.0}, kRequestPendingOrder);
    // Row counts include the title row: three positions make 4, one order makes 2.
    ASSERT_TRUE(PumpUntil(
        [&] { return Panel().PositionsGrid().GetRowCount() == 4 && Panel().OrdersGrid().GetRowCount() == 2; }));
    // One position closes at a loss: today's results have a row.
    const auto book = Book();
    // The broker assigns the ids, so the position is found by its volume, which no other one here
    // shares. The iterator points into the local book, which must outlive its use.
    const auto sold = std::find_if(book.positions.begin(), book.positions.end(),
                                   [](const auto& position) { return position.volume == 0.05; });
    ASSERT_NE(sold, book.positions.end());
    // The control channel takes the lower price first, GiveQuote the higher one first.
    Control("quote XAUUSD 2003.00 2003.50");
    // A sell is closed by a buy, so the side is 1 and the price is the higher of the two quoted.
    trading::session::testing::OrderRequest close{L"XAUUSD", 1, kOrderClose, 0.05, 2003.50};
    close.positionId = sold->id;
    SendOrder(close, kRequestClosePosition);
    ASSERT_TRUE(PumpUntil([&] { return Panel().ResultsGrid().GetRowCount() == 2; }));
    // The quote above went to the broker only; the terminal needs its own before the open
    // positions can show current prices and profits in the pictures.
    GiveQuote(L"XAUUSD", 2003.50F, 2003.00F);
    GiveQuote(L"EURUSD", 1.10120F, 1.10100F);
    // Gives the messages tab a data row, which CheckShownGrid requires of every tab.
    TradeMsgInfo message;
    message.time = 1'765'800'000;
    message.logtype = 1;
    message.type = message.typeTrad = L"成交";
    message.content = message.contentTrad = L"XAUUSD 0.05 手已平仓";
    windows.InsertRealInfo(message);
    Panel().UpdateAccountInfo();
    TakePictures("rows");
    if (HasFatalFailure())
        return;

    // The expanded view: the summary of the positions beside their list.
    Panel().SelectTab(CDlgIndent::kPositionsTab);
    // SendMessage returns only after the panel has handled the message, so the expanded state can
    // be checked at once.
    Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
    ASSERT_TRUE(Panel().IsExpanded());
    ASSERT_TRUE(Panel().PositionSummaryGrid().IsWindowVisible());
    // The title row makes the fourth; the gold sell is already closed and has no line.
    EXPECT_EQ(4, Panel().PositionSummaryGrid().GetRowCount()) << "gold buy, euro sell and the totals";
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        windows.ApplySkin();
        gui::MessagePump::ProcessPending();
        gui::GrabWindow(Panel()).save(QString::fromStdString(pxr9::testing::PictureFolder("panel").string()) +
                                      "/positions-expanded-" +
                                      (theme == CColorManager::kLightTheme ? "light" : "dark") + ".png");
    }
}

} // namespace
} // namespace pxr9::tradelists::testing
