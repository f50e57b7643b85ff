// The windowless skin button and the tile host as real windows offscreen: where a button reacts
// and what it reports, where the host puts its tiles, and when it tells its notify window that the
// visible range moved.

#include "quotes/tiles/TradeCell.h"
#include "quotes/tiles/TradeVirtualWnd.h"
#include "quotes/tiles/VirtualSkinButton.h"
#include "quotes/tiles/logic/TileLayout.h"

#include "testsupport/WindowTestSupport.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ImageDC.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pxr9::tradetiles::testing {
namespace {

// Keeps both kinds of event in one list, so a test can check their order as well as their number.
// The sign tells them apart only while ids are not 0.
class RecordingHandler final : public ISkinBtnEventHandler
{
public:
    void OnSkinBtnClick(int id) override { events.push_back(id); }
    void OnSkinBtnDblClick(int id) override { events.push_back(-id); }
    std::vector<int> events; // a click as the id, a double click as its negative
};

class SkinButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
        // The null argument leaves the button without a skin; 7 is the id that the handler gets
        // back.
        button.Create(CRect(0, 0, kButtonWidth, kButtonHeight), &frame, nullptr, 7, &handler);
        button.MoveWindow(CRect(0, 0, kButtonWidth, kButtonHeight));
        button.SetVisible(TRUE, TRUE);
        // The region works in the button's own coordinates. Without it the button would never show
        // the hover state, which the tests on this fixture depend on.
        button.SetRegion([](int x, int y) { return InButtonRegion(TileSide::Sell, x, y); });
    }

    // The button is given pointers to the frame and the handler. Members are destroyed in reverse
    // order, so declaring it last makes it go first.
    ui::testing::TopLevelFrame frame;
    RecordingHandler handler;
    CVirtualSkinButton button;
};

TEST_F(SkinButtonTest, ClicksAndDoubleClicksInsideTheRegionReachTheHandler)
{
    button.OnMouseMove(10, 10);
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(button.GetStateRow(), 1);
    button.OnLButtonDown(10, 10);
    EXPECT_EQ(button.GetStateRow(), 2) << "hovered and pressed";
    button.OnLButtonUp(10, 10);
    // A double click arrives as down, up, double click, up. The last release must not count as
    // another click: the list ends up with one 7 and one -7.
    button.OnLButtonDblClk(10, 10);
    button.OnLButtonUp(10, 10);
    EXPECT_EQ(handler.events, (std::vector<int>{7, -7})) << "the click, then the double click";
}

TEST_F(SkinButtonTest, ReleasedOutsideTheRegionItReportsNothingAndStaysPressedUntilTheMouseLeaves)
{
    button.OnMouseMove(10, 10);
    button.OnLButtonDown(10, 10);
    button.OnLButtonUp(0, 0); // the rounded corner lies outside the region
    EXPECT_TRUE(handler.events.empty());
    EXPECT_TRUE(button.IsPressed());
    // Moving to a point outside the region counts as leaving the button, even though (0, 0) is
    // still within its rectangle. That move clears the pressed state which the release left
    // behind.
    button.OnMouseMove(0, 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FALSE(button.IsHover());
}

TEST_F(SkinButtonTest, ADisabledButtonShowsItsLastRowAndReportsNothing)
{
    button.Enable(FALSE);
    EXPECT_EQ(button.GetStateRow(), 3);
    // The full sequence of mouse calls runs at a point inside the region, so only the disabled
    // state can be what keeps the handler from being called.
    button.OnMouseMove(10, 10);
    button.OnLButtonDown(10, 10);
    button.OnLButtonUp(10, 10);
    button.OnLButtonDblClk(10, 10);
    EXPECT_TRUE(handler.events.empty());
    EXPECT_EQ(button.Enable(TRUE), FALSE) << "Enable answers the previous state";
}

TEST_F(SkinButtonTest, AButtonWithoutARegionNeverShowsTheHoverState)
{
    CVirtualSkinButton plain;
    plain.Create(CRect(0, 0, 50, 20), &frame, nullptr, 3, &handler);
    plain.MoveWindow(CRect(0, 0, 50, 20));
    // The point lies within the 50 x 20 rectangle, so it is the lack of a region alone that rules
    // out the hover state.
    plain.OnMouseMove(10, 10);
    EXPECT_FALSE(plain.IsHover());
    EXPECT_EQ(plain.GetStateRow(), 0);
}

TEST_F(SkinButtonTest, AnIconShowsOnlyOnAButtonWithoutSkinRightAlignedAndCentred)
{
    CVirtualSkinButton plain;
    plain.Create(CRect(0, 0, 60, 20), &frame, nullptr, 3, &handler);
    plain.MoveWindow(CRect(0, 0, 60, 20));
    // A 4 x 4 icon: a red square in a frame of the transparent grey.
    QImage iconImage(4, 4, QImage::Format_RGB32);
    // The grey 60, 60, 60 is the colour treated as transparent. The two red pixels are the ones
    // that should reach the picture.
    iconImage.fill(QColor(60, 60, 60));
    iconImage.setPixelColor(1, 1, Qt::red);
    iconImage.setPixelColor(2, 2, Qt::red);
    auto icon = std::make_unique<CBitmap>();
    ASSERT_TRUE(icon->CreateBitmap(4, 4, 1, 32, iconImage.bits()));
    // The button takes over the bitmap; the local pointer is empty afterwards.
    plain.SetIcon(std::move(icon));
    const auto paint = [&] {
        // Each call starts from a fresh black picture, so nothing drawn by an earlier paint can
        // satisfy a later check.
        QImage picture(60, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        pxr9::gui::detail::ImageDC dc(picture);
        plain.OnPaint(&dc);
        return picture;
    };
    QImage picture = paint();
    // The icon lies at x 51..54, y 8..11: 5 pixels from the right edge, centred in 20.
    EXPECT_EQ(QColor(Qt::red), picture.pixelColor(52, 9));
    EXPECT_EQ(QColor(Qt::red), picture.pixelColor(53, 10));
    plain.Enable(FALSE); // the disabled face is light: the icon's grey must not show on it
    picture = paint();
    // Pixel (51, 8) is the icon's own grey corner, so the fill of the disabled face has to show
    // there.
    EXPECT_EQ(QColor(247, 243, 247), picture.pixelColor(51, 8)) << "the grey is transparent";
    EXPECT_EQ(QColor(Qt::red), picture.pixelColor(52, 9));
    plain.m_drawIcon = false;
    picture = paint();
    EXPECT_NE(QColor(Qt::red), picture.pixelColor(52, 9));
}

class TileHostTest : public ::testing::Test
{
protected:
    // Builds a host with a pool whose size is independent of the number of products, so a test can
    // have spare tiles or too few for all products.
    void MakeHost(const CRect& rect, int products, int tiles)
    {
        ASSERT_TRUE(frame.Create(rect));
        ASSERT_TRUE(host.Create(rect, &frame));
        host.m_tileWidth = kTileWidth;
        host.m_tileHeight = kTileHeight;
        host.m_notifyWnd = &frame;
        for (int k = 0; k < tiles; ++k) {
            auto tile = std::make_unique<CTradeCell>();
            tile->Create(&host, kTileWidth, kTileHeight);
            // The host gets a plain pointer while the pool owns the tile. Moving the unique_ptr
            // into the vector leaves the tile at its address, so the host's pointer stays valid.
            host.m_tiles.push_back(tile.get());
            pool.push_back(std::move(tile));
        }
        host.m_productCount = products;
        host.RecalcLayout();
        // Messages still queued from the set-up are delivered first and then dropped, so that
        // RangeNotices counts only what the test itself causes.
        ui::testing::Pump();
        frame.userMessages.clear();
    }

    [[nodiscard]] int RangeNotices() const
    {
        int count = 0;
        // The frame records other messages too; only WM_TRADECELL_ACTION with wParam 1 reports a
        // moved range.
        for (const auto& [message, wParam] : frame.userMessages)
            count += message == WM_TRADECELL_ACTION && wParam == 1 ? 1 : 0;
        return count;
    }

    ui::testing::TopLevelFrame frame;
    CTradeVirtualWnd host;
    std::vector<std::unique_ptr<CTradeCell>> pool;
};

TEST_F(TileHostTest, FiveTilesFillTwoRowsAndTheRestOfThePoolIsHidden)
{
    MakeHost(CRect(0, 0, 700, 500), 5, 7);
    EXPECT_EQ(host.GetColumns(), 3);
    EXPECT_EQ(host.GetRows(), 2);
    EXPECT_FALSE(host.IsScrollBarShown());
    const CPoint expected[] = {{6, 6}, {210, 6}, {414, 6}, {6, 142}, {210, 142}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(pool[static_cast<std::size_t>(k)]->GetRect().TopLeft(), expected[k]) << k;
        EXPECT_TRUE(pool[static_cast<std::size_t>(k)]->IsShownFlag());
    }
    EXPECT_FALSE(pool[5]->IsShownFlag());
    EXPECT_EQ(host.GetLastVisible(), 4);
    // The pool has 7 tiles, so 7 is the first index past its end.
    EXPECT_FALSE(host.SelectCell(7));
    EXPECT_TRUE(host.SelectCell(1));
    EXPECT_TRUE(pool[1]->IsSelected());
    EXPECT_TRUE(host.SelectCell(2));
    EXPECT_FALSE(pool[1]->IsSelected()) << "one tile is selected at a time";
}

TEST_F(TileHostTest, OnlyAScrollOfThreePixelsOrMoreTellsTheNotifyWindow)
{
    MakeHost(CRect(0, 0, 620, 300), 40, 9);
    ASSERT_TRUE(host.IsScrollBarShown());
    const int columns = host.GetColumns();

    // The low word carries the scroll code, the high word the thumb's position.
    host.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
    ui::testing::Pump();
    EXPECT_EQ(host.GetScrollPosition(), 2);
    EXPECT_EQ(RangeNotices(), 0) << "two pixels move nothing into view";
    EXPECT_EQ(host.GetFirstVisible(), 0);

    // Going from 2 to 136 is a move of 134 pixels, well over the threshold, and it brings the
    // position to exactly one row.
    host.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 136), 0);
    ui::testing::Pump();
    EXPECT_EQ(host.GetFirstVisible(), columns) << "one whole row scrolled out of sight";
    EXPECT_EQ(RangeNotices(), 1);
    // Tiles do not travel with the products: after a whole row the same tile stands in the same
    // place, although the first visible product has changed.
    EXPECT_EQ(pool[0]->GetRect().TopLeft(), CPoint(6, 6)) << "tile 0 keeps the first slot";

    // The wheel's delta is in the high word. One notch up moves back one row, 136 - 136 = 0, and
    // brings the second notice.
    host.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ui::testing::Pump();
    EXPECT_EQ(host.GetFirstVisible(), 0);
    EXPECT_EQ(RangeNotices(), 2);
}

} // namespace
} // namespace pxr9::tradetiles::testing
