// The trade lines on a painted chart: each line on the row its price gives, its label and its price
// tag; dragging a stop-loss line hands the dropped price to the trading session.

// The trade store's records name a member "slots", which Qt's headers define away: first.
#include "TradeStoreFixture.h"

#include "KLineChartFixture.h"

#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/ChartTradeLines.h"
#include "charts/drawing/PriceTagLayout.h"
#include "charts/kline/TradeLineOverlay.h"
#include "platform/core/Paths.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "platform/gui/ToolTipCtrl.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::PixelAt;

constexpr COLORREF kLineColour = CTradeLineOverlay::kLineColour;
constexpr COLORREF kBuyFill = RGB(224, 77, 77);

// Lows 1.0 and highs 2.0 in a 415-pixel page: the scale runs from row 374 (1.0) to row 22 (2.0),
// 352 rows a unit.
int RowOf(double price)
{
    return 374 - static_cast<int>(std::lround((price - 1.0) * 352));
}

struct RecordingActions final : ITradeLineActions
{
    void ApplyDraggedPrice(int codeId, std::uint32_t id, int kind, double price) override
    {
        drops.emplace_back(codeId, id, kind, price);
    }
    void CloseOrCancelFromChart(int codeId, std::uint32_t id, int kind) override
    {
        menuActions.emplace_back("close", codeId, id, kind);
    }
    void ModifyFromChart(int codeId, std::uint32_t id, int kind) override
    {
        menuActions.emplace_back("modify", codeId, id, kind);
    }
    std::vector<std::tuple<std::string, int, std::uint32_t, int>> menuActions;
    std::vector<std::tuple<int, std::uint32_t, int, double>> drops;
};

class TradeLineOverlayTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        DeliverDays(30, [](int) { return Ohlc{1.5f, 2.0f, 1.0f, 1.5f}; });
        view.MoveWindow(CRect(0, 0, 600, 415));
        view.GetTradeLines().SetSwitches(TradeLineSwitches{true, false, true});
        view.GetTradeLines().SetActions(&actions);
    }

    void Show()
    {
        ShowChart();
        Paint();
    }

    CTradeLineOverlay& Lines() { return view.GetTradeLines(); }
    CKLineWnd& Chart() { return view.GetKLineWnd(); }

    TradeStoreFixture trade{kCode};
    RecordingActions actions;
};

TEST_F(TradeLineOverlayTest, APositionsLineLabelAndPriceTagSitOnTheRowOfItsPrice)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const QImage picture = Paint();
    ASSERT_EQ(Chart().Geometry().panes[0].height, 384);
    const int row = RowOf(1.25);
    ASSERT_EQ(row, 286);
    const CRect& clip = Lines().ClipRect();
    const int x1 = clip.left + 101;

    // The open-price line: solid from the label to the plot's right edge, one pixel high.
    for (int x = x1 + 60; x < clip.right; x += 37) {
        EXPECT_EQ(PixelAt(picture, x, row), kLineColour) << x;
        EXPECT_NE(PixelAt(picture, x, row - 2), kLineColour) << x;
        EXPECT_NE(PixelAt(picture, x, row + 2), kLineColour) << x;
    }
    // Its label left of the line's start, with the buy word box.
    EXPECT_GT(CountColour(picture, CRect(x1 - 100, row - 10, x1, row + 10), kBuyFill), 40);
    EXPECT_EQ(CountColour(picture, CRect(x1 - 100, row - 30, x1, row - 12), kBuyFill), 0);

    // The stop-loss line is dashed: both colours along its row.
    const int stopRow = RowOf(1.75);
    const CRect stopSpan(clip.left + clip.Width() / 2 + 40, stopRow, clip.right, stopRow + 1);
    const int drawn = CountColour(picture, stopSpan, kLineColour);
    EXPECT_GT(drawn, stopSpan.Width() / 3);
    EXPECT_LT(drawn, stopSpan.Width() - 10);

    // The price tag on the value axis, centred on the row, in the line colour.
    const int tagLeft = Chart().Geometry().GetAxisLeft() + 7;
    EXPECT_EQ(PixelAt(picture, tagLeft, row), kLineColour);
    EXPECT_GT(CountColour(picture, CRect(tagLeft, row - 4, tagLeft + 30, row + 5), kLineColour), 60);
    EXPECT_EQ(CountColour(picture, CRect(tagLeft, row - 25, tagLeft + 30, row - 12), kLineColour), 0);
}

// Every line but an open price is dashed: 7 pixels drawn, 4 left out, all along its row.
TEST_F(TradeLineOverlayTest, LevelLinesAreDashedSevenDrawnAndFourLeftOut)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 1.6, 100);
    Show();
    const QImage picture = Paint();
    const CRect& clip = Lines().ClipRect();
    ASSERT_EQ(Lines().Lines().Records().size(), 3U);
    for (const TradeLineRecord& record : Lines().Lines().Records()) {
        if (record.kind == kLinePosition) {
            continue;
        }
        const double price = record.price;
        ASSERT_NE(record.y1, 0) << price;
        // Runs of the line's colour and of anything else, from right of the labels to the end.
        std::vector<std::pair<bool, int>> runs;
        for (int x = clip.left + clip.Width() / 2 + 40; x < clip.right; ++x) {
            const bool drawn = PixelAt(picture, x, record.y1) == kLineColour;
            if (runs.empty() || runs.back().first != drawn) {
                runs.emplace_back(drawn, 0);
            }
            ++runs.back().second;
        }
        ASSERT_GT(runs.size(), 8U) << price;
        // The first and the last run are cut by the span's ends.
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
            EXPECT_EQ(runs[i].second, runs[i].first ? 7 : 4) << price << " run " << i;
        }
    }
}

// Two positions a pixel apart: their price tags stand one above the other on the axis, both
// readable.
TEST_F(TradeLineOverlayTest, PriceTagsOfNearbyLinesStandApart)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 0.0, 0.0, 100);
    trade.AddPosition(42, 1, 0.5, 1.252, 0.0, 0.0, 100);
    Show();
    const QImage picture = Paint();
    const int tagLeft = Chart().Geometry().GetAxisLeft() + 7;
    const int row = RowOf(1.25);
    int tagRows = 0;
    for (int y = row - 40; y <= row + 40; ++y) {
        if (CountColour(picture, CRect(tagLeft, y, tagLeft + 30, y + 1), kLineColour) > 5)
            ++tagRows;
    }
    EXPECT_GE(tagRows, 30) << "two tags of some 16 rows each, not one over the other";

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    font.CreateFontIndirect(&Chart().Palette().axisFont);
    dc.SelectObject(&font);
    const std::vector<PlacedPriceTag> tags = Lines().PlacePriceTags(dc);
    ASSERT_EQ(2U, tags.size());
    EXPECT_FALSE(pxr9::charts::MeetsAnyTag(tags[0].rect, std::vector<CRect>{tags[1].rect}));
}

TEST_F(TradeLineOverlayTest, ALevelOutsideTheVisibleRangeDrawsNeitherLineNorTag)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 0.5, 0.0, 100); // stop-loss far below the chart
    Show();
    const QImage picture = Paint();
    const CRect& clip = Lines().ClipRect();
    const int tagLeft = Chart().Geometry().GetAxisLeft() + 7;
    for (int y = clip.top; y < clip.bottom; ++y) {
        if (std::abs(y - RowOf(1.25)) > 12) {
            EXPECT_EQ(PixelAt(picture, clip.right - 5, y) == kLineColour, false) << y;
            EXPECT_EQ(PixelAt(picture, tagLeft + 2, y) == kLineColour, false) << y;
        }
    }
}

TEST_F(TradeLineOverlayTest, DraggingAStopLossLineHandsTheDroppedPriceRoundedToTheSymbolsDigits)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const int x = Lines().ClipRect().left + 300;
    Chart().OnMouseMove(x, RowOf(1.75) + 1);
    ASSERT_TRUE(Lines().IsArmed());
    Chart().OnLButtonDown(x, RowOf(1.75) + 1);
    ASSERT_TRUE(Lines().IsDragging());
    Chart().OnMouseMove(x, 200);
    // The magenta copy follows the cursor: 89 rows down, like the cursor.
    const QImage picture = Paint();
    const CRect& clip = Lines().ClipRect();
    const int ghostRow = RowOf(1.75) + 89;
    // Dashed, 7 of every 11 pixels drawn right of its label.
    const CRect ghostSpan(clip.left + clip.Width() / 2 + 40, ghostRow, clip.right, ghostRow + 1);
    EXPECT_GT(CountColour(picture, ghostSpan, CTradeLineOverlay::kGhostColour), ghostSpan.Width() / 2);
    // Nothing of it above the row right of its label and number (the label sits mid-plot).
    EXPECT_EQ(CountColour(picture, CRect(clip.left + clip.Width() / 2 + 40, ghostRow - 3, clip.right, ghostRow - 1),
                          CTradeLineOverlay::kGhostColour),
              0);
    Chart().OnLButtonDown(x, 200);
    EXPECT_FALSE(Lines().IsDragging());
    ASSERT_EQ(actions.drops.size(), 1U);
    const auto [code, id, kind, price] = actions.drops[0];
    EXPECT_EQ(code, kCode);
    EXPECT_EQ(id, 41U);
    EXPECT_EQ(kind, kLinePositionStopLoss);
    // Row 200 is 1.0 + 174/352 = 1.49431..., to three digits.
    EXPECT_DOUBLE_EQ(price, 1.494);
    EXPECT_DOUBLE_EQ(price, std::round(Chart().YToPrice(200) * 1000) / 1000);
}

// While a line is dragged over the blank space right of the newest bar, the value axis still tells
// the price it would drop at; the label is the drag's: the cursor there shows none otherwise.
TEST_F(TradeLineOverlayTest, TheDraggedPricesLabelShowsOverTheBlankSpace)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const KLineGeometry& g = Chart().Geometry();
    const int blank = Lines().ClipRect().right - 5;
    ASSERT_GE(g.XToIndex(blank), Chart().GetFirstShown() + Chart().GetBarCount()) << "no bar under the cursor";
    const int x = Lines().ClipRect().left + 300;
    const CRect band(g.GetAxisLeft(), 200 - 24, g.width, 200 + 4);
    const auto labelPixels = [&] { return CountColour(Paint(), band, Chart().Palette().crossLabelFrame); };

    Chart().OnMouseEnter();
    Chart().OnMouseMove(x, RowOf(1.75) + 1);
    Chart().OnLButtonDown(x, RowOf(1.75) + 1);
    ASSERT_TRUE(Lines().IsDragging());
    Chart().OnMouseMove(blank, 200);
    const int dragging = labelPixels();
    Chart().OnRButtonUp(blank, 200);
    ASSERT_FALSE(Lines().IsDragging());
    Chart().OnMouseMove(blank, 201);
    Chart().OnMouseMove(blank, 200);
    const int idle = labelPixels();
    EXPECT_GT(dragging, idle + 30) << "no price label while the line is dragged over the blank space";
}

QImage SourcePicture(const std::string& relative)
{
    return QImage(QString::fromStdString((pxr9::testing::SourceDir() / "resources" / "img" / relative).string()));
}

COLORREF ColourOf(const QImage& picture, int x, int y)
{
    const QColor colour = picture.pixelColor(x, y);
    return RGB(colour.red(), colour.green(), colour.blue());
}

// The frame picture fills the label: its top and bottom edges, its fill right of the texts and its
// rounded corner.
void ExpectFrame(const QImage& painted, const CRect& label, const QImage& frame, const std::string& what)
{
    ASSERT_EQ(frame.size(), QSize(label.Width(), label.Height())) << what;
    for (int x = 3; x < frame.width() - 3; x += 7) {
        EXPECT_EQ(PixelAt(painted, label.left + x, label.top), ColourOf(frame, x, 0)) << what << " top " << x;
        EXPECT_EQ(PixelAt(painted, label.left + x, label.bottom - 1), ColourOf(frame, x, frame.height() - 1))
            << what << " bottom " << x;
    }
    EXPECT_EQ(PixelAt(painted, label.right - 2, label.top + 2), ColourOf(frame, frame.width() - 2, 2)) << what;
    EXPECT_NE(PixelAt(painted, label.left, label.top), ColourOf(frame, 3, 0)) << what << " corner";
}

// The opaque pixels of state `state` of the settings icon that the painted icon cell shows otherwise.
int IconMismatches(const QImage& painted, const CRect& cell, int state)
{
    const QImage icon = SourcePicture("KLineOrderSet.png");
    const int size = icon.width();
    int mismatches = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (icon.pixelColor(x, state * size + y).alpha() == 255) {
                mismatches += PixelAt(painted, cell.left + x, cell.top + y) != ColourOf(icon, x, state * size + y);
            }
        }
    }
    return mismatches;
}

// In both themes a label shows the theme's frame picture with the settings icon at its left end,
// hovered under the cursor; a dragged copy's label shows the drag frame.
TEST_F(TradeLineOverlayTest, LabelsShowTheFramePictureOfTheThemeAndTheSettingsIconsTwoStates)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    for (const int theme : {CColorManager::kLightTheme, CColorManager::kDarkTheme}) {
        ApplyTheme(theme);
        const std::string style = theme == CColorManager::kLightTheme ? "white" : "black";
        Chart().OnMouseMove(5, 5);
        const QImage picture = Paint();
        ASSERT_FALSE(Lines().Lines().Records().empty());
        const TradeLineRecord& record = Lines().Lines().Records().front();
        const CRect label(record.labelLeft, record.labelTop, record.labelRight, record.labelBottom);
        ExpectFrame(picture, label, SourcePicture(style + "/KLineOrderFrame.png"), style + " label");
        const CRect cell(label.left + 1, label.top + 1, label.left + 19, label.bottom - 1);
        ASSERT_EQ(cell.Height(), 18);
        EXPECT_EQ(IconMismatches(picture, cell, 0), 0) << style << " icon at rest";

        Chart().OnMouseMove(cell.CenterPoint().x, cell.CenterPoint().y);
        EXPECT_EQ(IconMismatches(Paint(), cell, 1), 0) << style << " hovered icon";

        // Drag the stop-loss line: its copy's label (mid-plot) carries the drag frame.
        const int x = Lines().ClipRect().left + 300;
        Chart().OnMouseMove(x, RowOf(1.75) + 1);
        Chart().OnLButtonDown(x, RowOf(1.75) + 1);
        ASSERT_TRUE(Lines().IsDragging()) << style;
        Chart().OnMouseMove(x, 200);
        const int ghostRow = RowOf(1.75) + 89;
        const int anchor = Lines().ClipRect().left + Lines().ClipRect().Width() / 2;
        ExpectFrame(Paint(), CRect(anchor - 100, ghostRow - 10, anchor, ghostRow + 10),
                    SourcePicture(style + "/KLineOrderFrameMove.png"), style + " dragged label");
        Chart().OnRButtonUp(x, 200);
        ASSERT_FALSE(Lines().IsDragging()) << style;
    }
}

// The settings icon of a line's label shows when the cursor is over it, and looks as before once
// the cursor moves away or leaves the chart.
TEST_F(TradeLineOverlayTest, TheSettingsIconLooksHoveredWhileTheCursorIsOverIt)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 0.0, 0.0, 100);
    Show();
    ASSERT_FALSE(Lines().Lines().Records().empty());
    const TradeLineRecord& record = Lines().Lines().Records().front();
    const QRect icon(record.labelLeft + 1, record.labelTop + 1, 18, record.labelBottom - record.labelTop - 2);
    const QPoint over = icon.center();
    const QImage atRest = Paint().copy(icon);

    Chart().OnMouseMove(over.x(), over.y());
    const QImage hovered = Paint().copy(icon);
    EXPECT_NE(hovered, atRest) << "the icon under the cursor looks as at rest";

    Chart().OnMouseMove(over.x(), over.y() + 60);
    EXPECT_EQ(Paint().copy(icon), atRest) << "the cursor moved away";
    Chart().OnMouseMove(over.x(), over.y());
    ASSERT_EQ(Paint().copy(icon), hovered);
    Chart().OnMouseLeave();
    EXPECT_EQ(Paint().copy(icon), atRest) << "the cursor left the chart";
}

TEST_F(TradeLineOverlayTest, AnOpenPriceLineArmsButDoesNotMoveAndARightClickCancelsADrag)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const int x = Lines().ClipRect().left + 300;
    Chart().OnMouseMove(x, RowOf(1.25));
    ASSERT_TRUE(Lines().IsArmed());
    Chart().OnLButtonDown(x, RowOf(1.25));
    EXPECT_FALSE(Lines().IsDragging());
    Chart().OnLButtonDown(x, RowOf(1.5));
    EXPECT_TRUE(actions.drops.empty());

    Chart().OnMouseMove(x, RowOf(1.75));
    Chart().OnLButtonDown(x, RowOf(1.75));
    ASSERT_TRUE(Lines().IsDragging());
    Chart().OnRButtonUp(x, RowOf(1.6));
    EXPECT_FALSE(Lines().IsDragging());
    EXPECT_FALSE(Lines().IsArmed());
    Chart().OnLButtonDown(x, RowOf(1.6));
    Chart().OnLButtonUp(x, RowOf(1.6)); // a click nothing took: the selection rectangle it began ends
    EXPECT_TRUE(actions.drops.empty());

    // The next click on the line starts a new drag.
    Chart().OnMouseMove(x + 1, RowOf(1.75));
    Chart().OnLButtonDown(x + 1, RowOf(1.75));
    EXPECT_TRUE(Lines().IsDragging());
}

TEST_F(TradeLineOverlayTest, OverlappingLinesArePickedAtTheStartingClickOnlyAndTheDropKeepsThePick)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    trade.AddOrder(50, 2, 1.0, 1.75, 0.0, 0.0, 200);
    // Two more lines lie where the drop lands.
    trade.AddOrder(60, 1, 1.0, 1.5, 0.0, 0.0, 300);
    trade.AddOrder(61, 1, 1.0, 1.5, 0.0, 0.0, 400);
    Show();
    int asked = 0;
    std::vector<CString> items;
    std::optional<pxr9::gui::ScopedPopupMenuPresenter> menus;
    menus.emplace([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
        ++asked;
        items.clear();
        for (UINT id = 1; id <= static_cast<UINT>(request.menu->GetMenuItemCount()); ++id) {
            CString text;
            request.menu->GetMenuString(id, text, MF_BYCOMMAND);
            items.push_back(text);
        }
        return 2; // the second line in list order
    });
    const int x = Lines().ClipRect().left + 300;
    Chart().OnMouseMove(x, RowOf(1.75));
    Chart().OnLButtonDown(x, RowOf(1.75));
    ASSERT_TRUE(Lines().IsDragging());
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(items.size(), 2U); // the open-price line on another row and the lines elsewhere left out
    EXPECT_EQ(items[0], PickMenuItemText(Lines().Lines().Records()[1]));
    EXPECT_EQ(items[1], PickMenuItemText(Lines().Lines().Records()[2]));
    EXPECT_TRUE(items[0].Right(9) == L"|0.50|#41");
    EXPECT_TRUE(items[1].Right(9) == L"|1.00|#50");
    EXPECT_EQ(Lines().Selected().id, 50U);
    Chart().OnMouseMove(x, RowOf(1.5));
    Chart().OnLButtonDown(x, RowOf(1.5));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(actions.drops.size(), 1U);
    EXPECT_EQ(std::get<1>(actions.drops[0]), 50U);
    EXPECT_EQ(std::get<2>(actions.drops[0]), kLineOrder);

    // A dismissed pick starts nothing.
    menus.reset();
    menus.emplace([](const pxr9::gui::PopupMenuRequest&) -> UINT { return 0; });
    Chart().OnMouseMove(x + 1, RowOf(1.75));
    Chart().OnLButtonDown(x + 1, RowOf(1.75));
    EXPECT_FALSE(Lines().IsDragging());
}

TEST_F(TradeLineOverlayTest, ARemovedPositionEndsItsDragAndItsLinesGo)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const int x = Lines().ClipRect().left + 300;
    Chart().OnMouseMove(x, RowOf(1.75));
    Chart().OnLButtonDown(x, RowOf(1.75));
    ASSERT_TRUE(Lines().IsDragging());
    trade.RemovePosition(41);
    view.OnTradeEvent(41, kLinePositionGroup, kTradeLineRemoved, kCode);
    EXPECT_FALSE(Lines().IsDragging());
    EXPECT_TRUE(Lines().Lines().Records().empty());
    const QImage picture = Paint();
    EXPECT_EQ(CountColour(picture, Lines().ClipRect(), kLineColour), 0);
    Chart().OnLButtonDown(x, RowOf(1.5));
    Chart().OnLButtonUp(x, RowOf(1.5)); // a click nothing took: the selection rectangle it began ends
    EXPECT_TRUE(actions.drops.empty());

    // The next line's first click starts its drag; it does not drop it where it lies.
    trade.AddOrder(50, 2, 1.0, 1.6, 0.0, 0.0, 200);
    view.OnTradeEvent(50, kLineOrderGroup, kTradeLineAdded, kCode);
    Paint();
    Chart().OnMouseMove(x, RowOf(1.6));
    Chart().OnLButtonDown(x, RowOf(1.6));
    EXPECT_TRUE(Lines().IsDragging());
    EXPECT_TRUE(actions.drops.empty());
}

TEST_F(TradeLineOverlayTest, AHandleSlidesTheLabelARightClickPutsItBackAndADropKeepsItThroughUpdates)
{
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const int row = RowOf(1.75);
    const CRect& clip = Lines().ClipRect();
    Chart().OnMouseMove(clip.left + 400, row);
    ASSERT_TRUE(Lines().IsArmed());
    // The armed line shows its handles.
    const CRect handle = GetHandleRect(Lines().Selected(), 0);
    const QImage armed = Paint();
    EXPECT_EQ(PixelAt(armed, handle.left, handle.top + 1), kLineColour);
    EXPECT_EQ(PixelAt(armed, handle.right - 1, handle.top + 1), kLineColour);
    const int labelLeftBefore = Lines().Lines().Records()[1].labelLeft;

    // Press on a handle, move: the label follows; a right click puts it back.
    Chart().OnMouseMove(handle.left + 2, row);
    Chart().OnLButtonDown(handle.left + 2, row);
    ASSERT_TRUE(Lines().IsLabelDrag());
    Chart().OnMouseMove(clip.left + 450, row);
    Paint();
    EXPECT_EQ(Lines().Lines().Records()[1].x1, static_cast<int>(clip.Width() * (450.0F / clip.Width())));
    Chart().OnRButtonUp(clip.left + 450, row);
    Paint();
    EXPECT_EQ(Lines().Lines().Records()[1].labelLeft, labelLeftBefore);
    EXPECT_FALSE(Lines().IsLabelDrag());

    // Again, and a second left click keeps the new place, also through an update of the position.
    Chart().OnMouseMove(handle.left + 2, row);
    Chart().OnLButtonDown(handle.left + 2, row);
    ASSERT_TRUE(Lines().IsLabelDrag());
    Chart().OnMouseMove(clip.left + 450, row);
    Chart().OnLButtonDown(clip.left + 450, row);
    EXPECT_FALSE(Lines().IsDragging());
    trade.ChangePosition(41, 1.74, 0.0);
    view.OnTradeEvent(41, kLinePositionGroup, kTradeLineAdded, kCode);
    Paint();
    const TradeLineRecord& moved = Lines().Lines().Records()[1];
    EXPECT_EQ(moved.kind, kLinePositionStopLoss);
    EXPECT_NEAR(moved.x1, clip.left + 450, 1);
    EXPECT_TRUE(actions.drops.empty()); // a label move changes no price

    // The open-price line cannot be moved, but its label can.
    Chart().OnMouseMove(clip.left + 400, RowOf(1.25));
    const CRect openHandle = GetHandleRect(Lines().Selected(), 1);
    Chart().OnMouseMove(openHandle.left + 2, RowOf(1.25));
    Chart().OnLButtonDown(openHandle.left + 2, RowOf(1.25));
    EXPECT_TRUE(Lines().IsLabelDrag());
}

// While a line or its label is dragged the pointer stays where the drag can go: the main pane's
// plot, or the label's row. The tip over an armed line says what a click there does.
TEST_F(TradeLineOverlayTest, ADragHoldsThePointerWhereItCanGoAndTheTipSaysWhatAClickDoes)
{
    CopyLanguageTables(sandbox);
    CTextRes::DestroyInstance(); // read again from the tables just copied
    ASSERT_FALSE(LoadLangText(10912).IsEmpty());
    ASSERT_NE(LoadLangText(10912), LoadLangText(10924));
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const CRect clip = Lines().ClipRect();
    const int row = RowOf(1.75);
    const auto tip = [this] {
        CString text;
        view.GetDrawing()->ToolTip().GetText(text, &view.GetScreen(), 1);
        return text;
    };
    const auto held = [] {
        CRect rect;
        return GetClipCursor(&rect) ? rect : CRect();
    };
    const auto onScreen = [this](const CRect& rect) { return view.GetScreen().ChildToScreen(&Chart(), rect); };

    Chart().OnMouseMove(clip.left + 300, row);
    ASSERT_TRUE(Lines().IsArmed());
    EXPECT_EQ(tip(), LoadLangText(10912));
    const CRect handle = GetHandleRect(Lines().Selected(), 0);
    Chart().OnMouseMove(handle.left + 2, row);
    EXPECT_EQ(tip(), LoadLangText(10924)) << "over a handle the click slides the label";
    Chart().OnMouseMove(clip.left + 300, RowOf(1.25));
    EXPECT_TRUE(Lines().IsArmed());
    EXPECT_TRUE(tip().IsEmpty()) << "an open price cannot be dragged";
    Chart().OnMouseMove(clip.left + 300, RowOf(1.5));
    EXPECT_TRUE(tip().IsEmpty());

    // The line: held in the pane until the drop.
    Chart().OnMouseMove(clip.left + 300, row);
    Chart().OnLButtonDown(clip.left + 300, row);
    ASSERT_TRUE(Lines().IsDragging());
    EXPECT_EQ(held(), onScreen(clip));
    EXPECT_TRUE(tip().IsEmpty()) << "no tip while dragging";
    Chart().OnMouseLeave(); // a menu or another window took the pointer
    EXPECT_EQ(held(), CRect());
    Chart().OnMouseEnter();
    EXPECT_EQ(held(), onScreen(clip)) << "held again when it comes back";
    Chart().OnLButtonDown(clip.left + 300, 200);
    EXPECT_EQ(held(), CRect());

    // The label: held on its row, a hundred pixels inside the pane's ends, until a right click.
    Chart().OnMouseMove(clip.left + 300, row);
    Chart().OnMouseMove(handle.left + 2, row);
    Chart().OnLButtonDown(handle.left + 2, row);
    ASSERT_TRUE(Lines().IsLabelDrag());
    EXPECT_EQ(held(), onScreen(CRect(clip.left + 100, row, clip.right - 100, row + 1)));
    Chart().OnRButtonUp(clip.left + 400, row);
    EXPECT_EQ(held(), CRect());
}

// The cursor tells the action at hand: a line that can be dragged, a handle or a sliding label,
// a line being dragged; the open-price line away from its handles and empty rows keep the chart's.
TEST_F(TradeLineOverlayTest, TheCursorShowsTheActionAtHand)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources" / "cursor", sandbox.Path("cursor"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const auto cursorOf = [](const wchar_t* name) {
        const HCURSOR cursor = LoadCursorFromFileW(GetAppDir() + L"cursor/DealLine/" + name);
        EXPECT_NE(cursor, nullptr) << CString(name).ToUtf8();
        return cursor;
    };
    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    Show();
    const CRect clip = Lines().ClipRect();
    const int row = RowOf(1.75);
    const auto cursorAt = [this](int x, int y) {
        SetCursor(nullptr);
        Chart().OnMouseMove(x, y);
        return Chart().OnSetCursor(x, y) != FALSE ? GetCursor() : nullptr;
    };
    EXPECT_EQ(cursorAt(clip.left + 300, row), cursorOf(L"hover.cur")) << "a stop-loss line";
    const CRect handle = GetHandleRect(Lines().Selected(), 0);
    EXPECT_EQ(cursorAt(handle.left + 2, row), cursorOf(L"hselect.cur")) << "its handle";
    EXPECT_EQ(cursorAt(clip.left + 300, RowOf(1.25)), nullptr) << "the open price cannot be dragged";
    EXPECT_EQ(cursorAt(clip.left + 300, RowOf(1.5)), nullptr) << "no line";

    Chart().OnMouseMove(clip.left + 300, row);
    Chart().OnLButtonDown(clip.left + 300, row);
    ASSERT_TRUE(Lines().IsDragging());
    EXPECT_EQ(cursorAt(clip.left + 300, 200), cursorOf(L"hmove.cur")) << "dragging";
    Chart().OnRButtonUp(clip.left + 300, 200);
}

TEST_F(TradeLineOverlayTest, TheSettingsIconOpensTheLinesMenuWhoseItemsActOnThatLine)
{
    trade.AddOrder(50, 2, 1.0, 1.6, 1.7, 0.0, 200);
    Show();
    const TradeLineRecord order = Lines().Lines().Records()[0];
    ASSERT_EQ(order.kind, kLineOrder);
    UINT answer = 0;
    std::vector<UINT> shownIds;
    POINT shownAt{};
    pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
        shownIds.clear();
        for (const UINT id : {1U, 2U, 4U, 5U, 6U}) {
            if (request.menu->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
                shownIds.push_back(id);
            }
        }
        shownAt = request.screenPoint;
        return answer;
    });
    const int iconX = order.labelLeft + 5;
    const int iconY = order.y1;

    answer = 1;
    EXPECT_TRUE(Lines().OnLButtonDown(iconX, iconY));
    EXPECT_EQ(shownIds, (std::vector<UINT>{1, 2, 4, 5, 6}));
    CPoint under(order.labelLeft + 1, order.labelBottom); // under the label's left end
    view.ClientToScreen(&under);
    EXPECT_EQ(shownAt.x, under.x);
    EXPECT_EQ(shownAt.y, under.y);
    answer = 2;
    Chart().OnLButtonDown(iconX, iconY);
    ASSERT_EQ(actions.menuActions.size(), 2U);
    EXPECT_EQ(actions.menuActions[0], std::make_tuple(std::string("close"), kCode, 50U, int(kLineOrder)));
    EXPECT_EQ(actions.menuActions[1], std::make_tuple(std::string("modify"), kCode, 50U, int(kLineOrder)));
    EXPECT_TRUE(actions.drops.empty());

    // A stop-loss line has no close item; "right" moves its label to the right end.
    const TradeLineRecord stop = Lines().Lines().Records()[1];
    answer = 6;
    Chart().OnLButtonDown(stop.labelLeft + 5, stop.y1);
    EXPECT_EQ(shownIds, (std::vector<UINT>{2, 4, 5, 6}));
    EXPECT_EQ(Lines().Lines().Records()[1].labelPosition, kLabelRight);
    Paint();
    EXPECT_EQ(Lines().Lines().Records()[1].x1, Lines().ClipRect().right - 110);

    // A dismissed menu does nothing; a click beside the icon opens none.
    answer = 0;
    Chart().OnLButtonDown(iconX, iconY);
    EXPECT_EQ(actions.menuActions.size(), 2U);
    shownIds.clear();
    EXPECT_FALSE(Lines().OnLButtonDown(order.labelLeft + 40, iconY - 30));
    EXPECT_TRUE(shownIds.empty());
    // An average line's icon offers the label's place only.
    // Two buy positions at 1.2 and 1.3 average 1.25, where no other line lies.
    trade.AddPosition(41, 1, 1.0, 1.2, 0.0, 0.0, 100);
    trade.AddPosition(42, 1, 1.0, 1.3, 0.0, 0.0, 100);
    Lines().SetSwitches(TradeLineSwitches{true, true, true});
    view.ReloadTradeLines();
    Paint();
    const int averageRow = RowOf(1.25);
    answer = 5;
    EXPECT_TRUE(Lines().OnLButtonDown(Lines().ClipRect().left + 101 - 100 + 5, averageRow));
    EXPECT_EQ(shownIds, (std::vector<UINT>{4, 5, 6}));
    Paint();
    const CRect& clip = Lines().ClipRect();
    EXPECT_EQ(Lines().Lines().BuyAverage().labelPosition, kLabelMiddle);
    EXPECT_EQ(Lines().Lines().BuyAverage().x1, clip.left + clip.Width() / 2);
    EXPECT_EQ(PixelAt(Paint(), clip.left + clip.Width() / 2 + 20, averageRow), RGB(255, 128, 192));
    EXPECT_EQ(actions.menuActions.size(), 2U);
}

// With the page's title bar shown the chart lies lower in the page: a line's settings menu still
// opens under its label, where the trader clicked.
TEST_F(TradeLineOverlayTest, TheLinesMenuOpensUnderItsLabelBelowTheTitleBar)
{
    view.OnChartCommand(kCmdTitleBar); // the fixture hid it
    trade.AddOrder(50, 2, 1.0, 1.6, 0.0, 0.0, 200);
    Show();
    ASSERT_GT(view.GetScreen().GetChildRect(&Chart()).top, 20) << "the chart stands under the title bar";
    const TradeLineRecord order = Lines().Lines().Records()[0];
    POINT shownAt{};
    pxr9::gui::ScopedPopupMenuPresenter menus([&shownAt](const pxr9::gui::PopupMenuRequest& request) -> UINT {
        shownAt = request.screenPoint;
        return 0;
    });
    EXPECT_TRUE(Lines().OnLButtonDown(order.labelLeft + 5, order.y1));
    const CPoint under =
        view.GetScreen().ChildToScreen(&Chart(), CPoint(order.labelLeft + 1, order.labelBottom)); // under the label
    EXPECT_EQ(shownAt.x, under.x);
    EXPECT_EQ(shownAt.y, under.y);
}

TEST_F(TradeLineOverlayTest, TheSessionsReportsReachEveryOpenPageShowingTheCodeAndNoClosedOne)
{
    Show();
    auto other = std::make_unique<CKLineView>();
    ASSERT_TRUE(other->Create(CRect(0, 0, 300, 200), &frame, 2, 2));
    other->GetTradeLines().SetSwitches(TradeLineSwitches{true, false, true});
    other->SetSymbol(kCode + 1, kCategoryKey, 0, 0);

    trade.AddPosition(41, 1, 0.5, 1.25, 1.75, 0.0, 100);
    ChartTradeLines::Instance().UpdateTradeLines(kCode, 41, kLinePositionGroup, kTradeLineAdded);
    EXPECT_EQ(Lines().Lines().Records().size(), 2U);
    EXPECT_TRUE(other->GetTradeLines().Lines().Records().empty());

    other.reset(); // a closed page hears nothing more
    trade.AddOrder(50, 2, 1.0, 1.6, 0.0, 0.0, 200);
    ChartTradeLines::Instance().UpdateTradeLines(kCode, 50, kLineOrderGroup, kTradeLineAdded);
    EXPECT_EQ(Lines().Lines().Records().size(), 3U);

    trade.RemovePosition(41);
    ChartTradeLines::Instance().ReloadAllTradeLines();
    ASSERT_EQ(Lines().Lines().Records().size(), 1U);
    EXPECT_EQ(Lines().Lines().Records()[0].id, 50U);
}

} // namespace
} // namespace pxr9::kline::testing
