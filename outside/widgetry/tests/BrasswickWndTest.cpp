/*
 * Drives a real strip window inside a recording parent and checks its clock, tiles and modes. The
 * fixture builds both windows anew for each test. A test feeds in products or a time, then looks
 * at the strip's getters, at the pixels of a grabbed picture or at the orders the parent recorded.
 * Picture checks call ShowWindow first, because the strip is created hidden.
 */
#include "outside/widgetry/BrasswickWnd.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the product of each order request the strip sends, read while the message is handled.
class Parent : public CWnd
{
public:
    std::vector<std::string> orders;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CBrasswickWnd::kOpenOrderMessage) {
            // The id SetUp gives the strip.
            EXPECT_EQ(wParam, 1361u);
            const auto* item = reinterpret_cast<const CBrasswickWnd::Item*>(lParam);
            orders.push_back(item != nullptr ? item->productName : "<null>");
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void ClickAt(CWnd& window, CPoint point)
{
    // Both messages are sent, not posted, so the strip has handled the whole click when this
    // returns and the tests can check the orders without pumping messages.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    window.SendMessage(WM_LBUTTONUP, 0, at);
}

// How many pixels of the rectangle are dark enough to be text.
int DarkPixels(const QImage& picture, const CRect& rect)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // Lightness runs from 0 to 255. The tile frame (50, 74, 165) has about 107 and the
            // background (245, 246, 250) about 247, so neither counts as text.
            if (QColor(picture.pixel(x, y)).lightness() < 100)
                ++count;
        }
    }
    return count;
}

class BrasswickWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parent has to exist before the strip can be created in it. A failed assertion here
        // keeps the test body from running.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 501, 164), nullptr, 0));
        ASSERT_TRUE(strip.Create(L"Trade window", CRect(1, 21, 500, 157), &parent, 1361));
    }

    QImage Shown()
    {
        // Paints what is due and handles waiting messages before the grab, so the picture shows
        // the strip's current content.
        strip.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(strip);
    }

    // Declared before the strip, so the strip is destroyed first, while its parent still exists.
    Parent parent;
    CBrasswickWnd strip;
};

TEST_F(BrasswickWndTest, IsCreatedHiddenAndShowsItsCaptionWhileEmpty)
{
    EXPECT_FALSE(strip.IsWindowVisible());
    strip.ShowWindow(SW_SHOW);
    const QImage picture = Shown();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 499);
    // The caption is grey text in the middle of the strip; the corners are background.
    const CRect middle(150, 58, 350, 78);
    int grey = 0;
    for (int y = middle.top; y < middle.bottom; ++y) {
        for (int x = middle.left; x < middle.right; ++x)
            grey += QColor(picture.pixel(x, y)).lightness() < 200 ? 1 : 0;
    }
    EXPECT_GT(grey, 20);
    EXPECT_EQ(QColor(picture.pixel(2, 130)), QColor(245, 246, 250));
}

TEST_F(BrasswickWndTest, ShowsTheServerClockAsHoursMinutesSeconds)
{
    EXPECT_EQ(strip.GetClockText(), CString());
    // 2024-01-02 13:05:09.750 UTC.
    strip.SetSvrTime(1704200709750);
    EXPECT_EQ(strip.GetClockText(), CString(L"13:05:09"));
    strip.ShowWindow(SW_SHOW);
    const QImage picture = Shown();
    EXPECT_GT(DarkPixels(picture, strip.GetClockRect()), 30);
    // Zero is a real time, midnight, unlike the empty text before the first call.
    strip.SetSvrTime(0);
    EXPECT_EQ(strip.GetClockText(), CString(L"00:00:00"));
}

TEST_F(BrasswickWndTest, TilesAreSortedDrawnAndOpenTheOrderOfTheirProduct)
{
    for (const char* name : {"XAUUSD", "EURUSD", "XAUUSD", "GBPUSD"})
        strip.AddTradeWnd(name);
    ASSERT_EQ(strip.GetItems().size(), 3u); // a product is kept once
    strip.SortAllTradeWnd();
    EXPECT_EQ(strip.GetItems()[0].productName, "EURUSD");
    EXPECT_EQ(strip.GetItems()[2].productName, "XAUUSD");
    strip.ShowWindow(SW_SHOW);
    const QImage picture = Shown();
    const CRect first = strip.GetTileRect(0);
    ASSERT_FALSE(first.IsRectEmpty());
    EXPECT_EQ(QColor(picture.pixel(first.left, first.top + 5)), QColor(50, 74, 165)); // framed
    // Inset by 2 pixels on each side to leave the frame out, so the count comes from the tile's
    // text.
    EXPECT_GT(DarkPixels(picture, CRect(first.left + 2, first.top + 2, first.right - 2, first.bottom - 2)), 30);
    // Three tiles have the indexes 0 to 2; an index past them gives an empty rectangle, not an
    // error.
    EXPECT_TRUE(strip.GetTileRect(3).IsRectEmpty());

    // After sorting, index 1 is GBPUSD.
    ClickAt(strip, strip.GetTileRect(1).CenterPoint());
    ClickAt(strip, CPoint(2, 130)); // between tiles: nothing
    EXPECT_EQ(parent.orders, (std::vector<std::string>{"GBPUSD"}));

    strip.RemoveAllTradeWnd();
    EXPECT_TRUE(strip.GetItems().empty());
    // The rectangle was taken before the removal, so this clicks where a tile used to be, and the
    // count must stay at 1.
    ClickAt(strip, first.CenterPoint());
    EXPECT_EQ(parent.orders.size(), 1u);
}

TEST_F(BrasswickWndTest, CompactModeDrawsLowerTiles)
{
    strip.AddTradeWnd("EURUSD");
    const int fullHeight = strip.GetTileRect(0).Height();
    strip.SetMode(CBrasswickWnd::kCompactMode);
    EXPECT_EQ(strip.GetMode(), CBrasswickWnd::kCompactMode);
    EXPECT_LT(strip.GetTileRect(0).Height(), fullHeight);
    // A compact strip is 66 pixels high: its tiles still fit.
    strip.MoveWindow(CRect(1, 19, 500, 85));
    EXPECT_FALSE(strip.GetTileRect(0).IsRectEmpty());
    // 7 is no known mode, and the strip falls back to full mode.
    strip.SetMode(7);
    EXPECT_EQ(strip.GetMode(), CBrasswickWnd::kFullMode);
}

TEST_F(BrasswickWndTest, TilesThatDoNotFitAreNeitherDrawnNorClickable)
{
    // The names P100 to P139 are all different, so none of the 40 is dropped as a duplicate.
    for (int i = 0; i < 40; ++i)
        strip.AddTradeWnd("P" + std::to_string(100 + i));
    std::size_t shown = 0;
    CRect client;
    strip.GetClientRect(&client);
    for (std::size_t i = 0; i < strip.GetItems().size(); ++i) {
        const CRect tile = strip.GetTileRect(i);
        if (tile.IsRectEmpty())
            continue;
        ++shown;
        EXPECT_LE(tile.bottom, client.bottom);
        EXPECT_LE(tile.right, client.right);
    }
    // Both bounds matter: some tiles must fit and some must not, or the loop would have tested
    // only one case.
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, 40u);
    ClickAt(strip, CPoint(client.right - 2, client.bottom - 1));
    EXPECT_TRUE(parent.orders.empty());
}

} // namespace
