// The positions panel as quotes reach it, shown offscreen with 30 positions and 30 pending orders
// over three products: after a quote burst only the cells that changed are redrawn, and every one
// of them is (their rectangles lie in what the grid repainted, and what is on screen then equals a
// complete repaint); the summary's columns are as wide as a complete sizing would make them, as an
// amount grows and shrinks; and with no quote the panel stays idle: no timer is armed, nothing is
// repainted however long the clock runs.

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"
#include "tradelists/tests/PanelBookScene.h"

#include "platform/core/Messages.h"
#include "platform/gui/Screenshot.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <memory>
#include <vector>

namespace pxr9::tradelists {
namespace {

// The regions a window's widget (and each of its child widgets) was asked to repaint.
class PaintRecorder final : public QObject
{
public:
    void Watch(const CWnd& window)
    {
        QWidget* widget = window.GetWidget();
        ASSERT_NE(nullptr, widget);
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    [[nodiscard]] int PaintedWidgets() const { return static_cast<int>(painted.size()); }
    [[nodiscard]] QRegion Of(const CWnd& window) const
    {
        const auto found = painted.find(window.GetWidget());
        return found == painted.end() ? QRegion() : found->second;
    }

    std::map<QObject*, QRegion> painted;
};

class PanelQuotes : public testing::PanelBookScene
{
protected:
    PanelQuotes() : PanelBookScene(3, 10) {}

    // The grid's rectangles of the data cells of a column that are in view.
    static std::vector<QRect> VisibleCells(WgtDll::CGridCtrl2& grid, int column)
    {
        std::vector<QRect> cells;
        for (int row = 1; row < grid.GetRowCount(); ++row) {
            CRect cell;
            if (grid.IsCellVisible(row, column) && grid.GetCellRect(row, column, &cell))
                cells.emplace_back(cell.left, cell.top, cell.Width(), cell.Height());
        }
        return cells;
    }
};

TEST_F(PanelQuotes, EveryChangedCellInViewIsRepaintedAndTheGridShowsWhatAFullRepaintShows)
{
    WgtDll::CGridCtrl2& grid = Panel().PositionsGrid();
    // The list alone, without the summary beside it, has room for the closing price and the profit.
    if (Panel().IsExpanded())
        Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
    gui::MessagePump::ProcessPending();
    PaintRecorder recorder;
    recorder.Watch(Panel());
    Quote(0.25);

    const QRegion painted = recorder.Of(grid);
    for (const int column : {PositionsList::kClosePriceColumn, PositionsList::kProfitColumn}) {
        const std::vector<QRect> cells = VisibleCells(grid, column);
        ASSERT_FALSE(cells.empty()) << "column " << column << " is in view";
        for (const QRect& cell : cells)
            EXPECT_TRUE(painted.contains(cell.adjusted(1, 1, -1, -1)))
                << "column " << column << " cell at y " << cell.top() << " was repainted";
    }
    CRect title;
    ASSERT_TRUE(grid.GetCellRect(0, PositionsList::kIdColumn, &title));
    EXPECT_FALSE(painted.intersects(QRect(title.left, title.top, title.Width(), title.Height())))
        << "the unchanged title row is not repainted";

    // What the grid shows after the partial repaint is what a complete repaint draws.
    QWidget* widget = grid.GetWidget();
    QImage shown(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage complete = gui::GrabWindow(grid).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(complete.size(), shown.size());
    EXPECT_EQ(complete, shown);
    const auto id = std::wcstoul(grid.GetItemText(1, PositionsList::kIdColumn), nullptr, 10);
    EXPECT_EQ(FormatListPrice(rows.at(id - 1)->row.closeprice, 2),
              grid.GetItemText(1, PositionsList::kClosePriceColumn));
}

// A cell whose text or colour alone changes is redrawn once; one that keeps both is not.
TEST_F(PanelQuotes, ACellIsRedrawnWhenItsTextOrItsColourAloneChanges)
{
    WgtDll::CGridCtrl2& grid = Panel().PositionsGrid();
    if (Panel().IsExpanded())
        Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
    gui::MessagePump::ProcessPending();
    Panel().UpdateWindow();
    const int column = PositionsList::kProfitColumn;
    CRect cell;
    ASSERT_TRUE(grid.IsCellVisible(1, column) && grid.GetCellRect(1, column, &cell));
    const QRect area = QRect(cell.left, cell.top, cell.Width(), cell.Height()).adjusted(1, 1, -1, -1);
    const CString text = grid.GetItemText(1, column);
    const COLORREF colour = grid.GetItemFgColour(1, column);
    const auto redrawn = [&](const CString& newText, COLORREF newColour) {
        PaintRecorder recorder;
        recorder.Watch(Panel());
        const bool changed = SetCellTextAndColour(grid, 1, column, newText, newColour);
        gui::MessagePump::ProcessPending();
        Panel().UpdateWindow();
        EXPECT_EQ(changed, recorder.Of(grid).contains(area));
        return changed;
    };
    EXPECT_FALSE(redrawn(text, colour));
    EXPECT_TRUE(redrawn(text, colour ^ 0x00FFFFFF));
    EXPECT_EQ(colour ^ 0x00FFFFFF, grid.GetItemFgColour(1, column));
    EXPECT_TRUE(redrawn(L"12.34", colour ^ 0x00FFFFFF));
    EXPECT_EQ(CString(L"12.34"), grid.GetItemText(1, column));
}

// A quote near a pending order's price marks that price; the orders of the products that did not
// move keep their colour, and a quote that moves away takes the mark off again.
TEST_F(PanelQuotes, OrderPricesAreMarkedOnlyWhileTheirProductsQuoteIsNear)
{
    WgtDll::CGridCtrl2& grid = Panel().OrdersGrid();
    const auto moveFirstProduct = [&](double offset) {
        TradeProduct& traded = *products[0];
        traded.buyPrice = testing::kOpenPrice + offset + 0.5;
        traded.sellPrice = testing::kOpenPrice + offset;
        Session().UpdateOrderList(traded.name, 0);
        gui::MessagePump::ProcessPending();
    };
    const auto isOfFirstProduct = [&](int row) {
        const auto id = std::wcstoul(grid.GetItemText(row, OrdersList::kIdColumn), nullptr, 10);
        const auto order = CTradeData::GetInstance()->Book().GetOrder(static_cast<std::uint32_t>(id));
        return order && CString(order->symbol.Get()) == testing::SymbolName(0);
    };
    const auto isMarked = [&](int row) {
        return grid.GetItemFgColour(row, OrdersList::kPriceColumn) == kNearLevelColour;
    };

    // The products are in the quote dictionary, which gives their symbols' digits and pips.
    std::vector<std::pair<int, std::u16string>> codes;
    for (std::size_t product = 0; product < products.size(); ++product)
        codes.emplace_back(products[product]->codeId,
                           u"Q" + std::u16string(1, u'1') + static_cast<char16_t>(u'0' + product));
    trading::testing::DeliverDictionary(codes);
    moveFirstProduct(-4); // both sides of the quote within 20 points of the orders' 95
    int marked = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        EXPECT_EQ(isOfFirstProduct(row), isMarked(row)) << "row " << row;
        marked += isMarked(row) ? 1 : 0;
    }
    EXPECT_EQ(10, marked);

    moveFirstProduct(0);
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        EXPECT_FALSE(isMarked(row)) << "row " << row;
        EXPECT_EQ(grid.GetItemFgColour(row, 2), grid.GetItemFgColour(row, OrdersList::kPriceColumn)) << "row " << row;
    }
}

TEST_F(PanelQuotes, TheSummaryColumnsAreAsWideAsACompleteSizingAsAmountsGrowAndShrink)
{
    WgtDll::CGridCtrl2& summary = Panel().PositionSummaryGrid();
    ASSERT_GT(summary.GetRowCount(), 1);
    for (const double offset : {0.25, 250.0, 0.5, -2500.0, 0.0}) {
        Quote(offset);
        std::vector<int> widths;
        for (int column = 0; column < summary.GetColumnCount(); ++column)
            widths.push_back(summary.GetColumnWidth(column));
        summary.AutoSizeColumns();
        for (int column = 0; column < summary.GetColumnCount(); ++column)
            EXPECT_EQ(summary.GetColumnWidth(column), widths[static_cast<std::size_t>(column)])
                << "offset " << offset << " column " << column;
    }
}

TEST_F(PanelQuotes, TextsTakenOverFromTheLastBurstAreThoseAFreshWriteGives)
{
    // Texts unchanged since the last burst are taken over, not formatted again: after bursts that
    // move some figures and not others, and after the first product's positions went (the summary
    // lines below it move up), every text is still the one a complete rewrite gives.
    WgtDll::CGridCtrl2& summary = Panel().PositionSummaryGrid();
    WgtDll::CGridCtrl2& grid = Panel().PositionsGrid();
    const auto texts = [](WgtDll::CGridCtrl2& shown) {
        std::vector<CString> all;
        for (int row = 0; row < shown.GetRowCount(); ++row)
            for (int column = 0; column < shown.GetColumnCount(); ++column)
                all.push_back(shown.GetItemText(row, column));
        return all;
    };
    Quote(0.25);
    Quote(-3.0);
    CTradeData& store = *CTradeData::GetInstance();
    for (int i = 0; i < m_rowsPerProduct; ++i) {
        const CString id(rows[static_cast<std::size_t>(i)]->row.id.Get());
        store.Book().RemovePositionRow(id);
        Session().RemoveChiCangList(id);
    }
    Quote(1.0);
    const std::vector<CString> summaryAfterBursts = texts(summary);
    const std::vector<CString> positionsAfterBursts = texts(grid);
    ASSERT_EQ(summary.GetRowCount(), 2 * (m_products - 1) + 2) << "a line per remaining product and side, and totals";
    Panel().RefreshAllProductNames();
    Panel().ChangeLanguage();
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(summaryAfterBursts, texts(summary));
    EXPECT_EQ(positionsAfterBursts, texts(grid));
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        const auto id = std::wcstoul(grid.GetItemText(row, PositionsList::kIdColumn), nullptr, 10);
        const PXR9_CHICANG_INDENT& position = rows.at(id - 1)->row;
        EXPECT_EQ(grid.GetItemText(row, PositionsList::kClosePriceColumn), FormatListPrice(position.closeprice, 2));
        EXPECT_EQ(grid.GetItemText(row, PositionsList::kProfitColumn), FormatCentsBiased(position.totalprofit));
    }
}

TEST_F(PanelQuotes, WithoutQuotesNoTimerIsArmedAndNothingIsRepainted)
{
    Quote(0.25);
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(core::NextTimerDueMs().has_value()) << "no timer waits to fire work";

    PaintRecorder recorder;
    recorder.Watch(Panel());
    for (int second = 0; second < 10; ++second) {
        sandbox.clock.Advance(1000);
        gui::MessagePump::ProcessPending();
        Panel().UpdateWindow();
    }
    EXPECT_EQ(0, recorder.PaintedWidgets()) << "ten seconds without a quote repaint nothing";

    // The recorder does see paints: the next quote repaints the changed cells.
    Quote(0.5);
    EXPECT_FALSE(recorder.Of(Panel().PositionsGrid()).isEmpty());
}

} // namespace
} // namespace pxr9::tradelists
