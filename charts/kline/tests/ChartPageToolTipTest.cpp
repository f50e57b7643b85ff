// The chart page's tip as the trader meets it: the mouse, moved over the page as the desktop moves
// it, rests on a trade line or on a drawn line, and the tip that says what the line is or what a
// click there does shows just below the pointer; off the lines no tip shows. The chart shows an
// indicator pane under the prices, whose drawing tool sees every move too.

// The trade store's records name a member "slots", which Qt's headers define away: first.
#include "TradeStoreFixture.h"

#include "KLineChartFixture.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/ChartTradeLines.h"
#include "charts/kline/TradeLineOverlay.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/ToolTipCtrl.h"
#include "ui/LangPublic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::Pump;

class ChartPageToolTip : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance(); // read again from the tables just copied
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(LogInTrader()); // drawn lines are written into the trader's folder
        g_KLineDrawTool = pxr9::drawing::kToolNone;
        DeliverDays(30, [](int) { return Ohlc{1.5f, 2.0f, 1.0f, 1.5f}; });
        view.MoveWindow(CRect(0, 0, 600, 415));
        view.GetTradeLines().SetSwitches(TradeLineSwitches{true, false, true});
        ShowChart();
        Chart().SetPaneCount(2); // as the program shows it: the prices over an indicator pane
        Paint();
        ASSERT_TRUE(Chart().Geometry().panes[1].shown);
    }

    void TearDown() override
    {
        g_KLineDrawTool = pxr9::drawing::kToolNone; // process-wide: later tests click freely
        KLineChartFixture::TearDown();
    }

    CToolTipCtrl& Tip() { return view.GetDrawing()->ToolTip(); }
    // The main pane's row of a price (bars between 1.0 and 2.0).
    int RowOf(double price) { return RoundPixel(Chart().PriceToY(static_cast<float>(price), 0)); }
    CKLineWnd& Chart() { return view.GetKLineWnd(); }

    // The chart's point in the page's screen.
    CPoint OnScreen(CPoint chartPoint) { return view.GetScreen().ChildToClient(&Chart(), chartPoint.x, chartPoint.y); }

    // A mouse move as the desktop delivers it to the page's screen (chart coordinates).
    void MoveTo(CPoint chartPoint)
    {
        QWidget* widget = view.GetScreen().GetWidget();
        const CPoint point = OnScreen(chartPoint);
        const QPoint local(point.x, point.y);
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        Pump();
    }

    // The pointer comes to the point as a hand moves it (the last step a pixel away), then rests
    // there for the tip's initial delay.
    void RestAt(CPoint chartPoint)
    {
        MoveTo(CPoint(chartPoint.x - 1, chartPoint.y));
        MoveTo(chartPoint);
        sandbox.clock->Advance(Tip().GetDelayTime(TTDT_INITIAL));
        Pump();
    }

    // A horizontal line drawn with the palette's tool at the point (chart coordinates).
    void DrawHorizontalLine(CPoint chartPoint)
    {
        view.SendMessage(WM_COMMAND, 702, 0);
        Pump();
        const CPoint point = OnScreen(chartPoint);
        view.GetScreen().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(point.x, point.y));
        view.GetScreen().SendMessage(WM_LBUTTONUP, 0, MouseMessage(point.x, point.y));
        Pump();
    }

    [[nodiscard]] CString TipText()
    {
        CString text;
        Tip().GetText(text, &view.GetScreen(), 1);
        return text;
    }

    TradeStoreFixture trade{kCode};
};

TEST_F(ChartPageToolTip, ATipShowsBelowThePointerRestingOnATradeLineOrADrawnLine)
{
    ASSERT_FALSE(LoadLangText(10912).IsEmpty());
    ASSERT_NE(LoadLangText(10912), LoadLangText(10924));
    const CString lineName = CTextRes::GetInstance()->LoadStringW(19624, 1); // the horizontal line's name
    ASSERT_FALSE(lineName.IsEmpty());
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    view.OnTradeEvent(41, kLinePositionGroup, kTradeLineAdded, kCode);
    const CRect clip = view.GetTradeLines().ClipRect();
    ASSERT_FALSE(clip.IsRectEmpty());
    const int drawnRow = RowOf(1.5);
    DrawHorizontalLine(CPoint(clip.left + 300, drawnRow));
    ASSERT_EQ(view.GetDrawing()->Tool(0).GetLines().size(), 1U);
    Paint();

    // Where the pointer rests, and how the tip shown there begins (empty: no tip).
    const std::function<CPoint()> stopLossHandle = [this] {
        MoveTo(CPoint(view.GetTradeLines().ClipRect().left + 300, RowOf(1.75))); // arms the line
        const CRect handle = GetHandleRect(view.GetTradeLines().Selected(), 0);
        return CPoint(handle.left + 2, RowOf(1.75));
    };
    const struct
    {
        const char* name;
        std::function<CPoint()> point;
        CString tipStart;
    } cases[] = {
        {"a stop-loss line", [&] { return CPoint(clip.left + 300, RowOf(1.75)); }, LoadLangText(10912)},
        {"the stop-loss line's label handle", stopLossHandle, LoadLangText(10924)},
        {"a position's open price, which cannot be dragged", [&] { return CPoint(clip.left + 300, RowOf(1.25)); },
         CString()},
        {"a drawn line", [&] { return CPoint(clip.left + 200, drawnRow); }, lineName},
        {"no line", [&] { return CPoint(clip.left + 250, RowOf(1.4)); }, CString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(CPoint(clip.left + 20, RowOf(1.1))); // away from every line: no tip
        ASSERT_FALSE(Tip().IsWindowVisible());
        const CPoint point = c.point();
        RestAt(point);
        if (c.tipStart.IsEmpty()) {
            EXPECT_FALSE(Tip().IsWindowVisible());
            continue;
        }
        ASSERT_TRUE(Tip().IsWindowVisible()) << "no tip after the rest";
        EXPECT_EQ(TipText().Find(c.tipStart.GetString()), 0) << TipText().ToUtf8();
        // Just below the pointer, where the trader looks.
        CPoint pointer = OnScreen(point);
        view.GetScreen().ClientToScreen(&pointer);
        CRect shown;
        Tip().GetWindowRect(&shown);
        EXPECT_EQ(shown.left, pointer.x);
        EXPECT_GT(shown.top, pointer.y);
        EXPECT_LT(shown.top, pointer.y + 40);
    }
}

} // namespace
} // namespace pxr9::kline::testing
