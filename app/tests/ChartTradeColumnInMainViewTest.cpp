// The chart page's quick-trade column in the program's main view: a chart pane wide enough shows
// the column at the right of its chart, with the page's code in its price panel, quote panel and
// tick list, and the column follows the page to its next code.

#include "app/ProgramPaneContents.h"
#include "testsupport/SourceTree.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"

#include "charts/intraday/ChartTradeColumn.h"
#include "charts/kline/KLineView.h"
#include "platform/gui/Screenshot.h"

#include <QImage>

#include <filesystem>

namespace pxr9::app {
namespace {

class ChartTradeColumnInMainViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        ASSERT_FALSE(ChartPanes().empty());
    }

    static CKLineView& PageOf(CContentPane& pane) { return *dynamic_cast<CKLineView*>(pane.Content()->Window()); }

    ProgramPaneContents contents_;
};

TEST_F(ChartTradeColumnInMainViewTest, TheChartPaneShowsTheColumnWithThePagesCode)
{
    CContentPane& pane = *ChartPanes().front();
    CKLineView& page = PageOf(pane);
    CRect client;
    page.GetClientRect(&client);
    ASSERT_GE(client.Width(),
              pxr9::intraday::ChartTradeColumn::kWidth + pxr9::intraday::ChartTradeColumn::kMinChartWidth)
        << "the main view's chart pane is wide enough for the column";
    pxr9::intraday::ChartTradeColumn& column = page.GetTradeColumn();
    ASSERT_TRUE(column.IsShown());
    const CRect placed = page.GetScreen().GetChildRect(&column.TradeWnd());
    EXPECT_EQ(page.GetScreen().GetChildRect(&page.GetKLineWnd()).right, placed.left);
    EXPECT_EQ(column.PriceWnd().GetCodeId(), page.GetCodeId());
    EXPECT_EQ(column.TickList().GetCodeId(), page.GetCodeId());

    const int next = page.GetCodeId() + 1;
    page.ShowChosenSymbol(next);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(column.PriceWnd().GetCodeId(), next);
    EXPECT_EQ(column.TickList().GetCodeId(), next);

    // The frame as the trader sees it, kept in the build tree to look at.
    const QImage picture = pxr9::gui::GrabWindow(*frame);
    EXPECT_FALSE(picture.isNull());
    picture.save(
        QString::fromStdString((pxr9::testing::PictureFolder("charts") / "main-view-trade-column.png").string()));
}

} // namespace
} // namespace pxr9::app
