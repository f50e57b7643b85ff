/*
 * Checks the info tip by its pixels: each test shows it over a parent window, grabs the window as
 * an image and looks for the icon colour, dark text and tip background at expected places. The
 * fixture first writes a red 12 x 12 icon to a temporary folder and makes that the application
 * folder, so SetIcon must come after SetUp has finished.
 */
#include "outside/plinthkit/XInfoTip.h"

#include "platform/core/Paths.h"
#include "testsupport/TemporaryFolder.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

constexpr UINT kIconId = 1598;

class XInfoTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path& folder = m_folder.Path();
        std::filesystem::create_directories(folder / "img/res");
        QImage icon(12, 12, QImage::Format_ARGB32);
        icon.fill(QColor(200, 0, 0));
        icon.save(QString::fromStdString((folder / "img/res/1598.png").string()));
        appDir = std::make_unique<pxr9::core::ScopedAppDir>(CString(folder.string()));
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(tip.Create(&parent));
    }
    void TearDown() override
    {
        // The window goes first, then the application folder is restored while the temporary
        // folder still exists, since m_folder is destroyed only with the fixture.
        tip.DestroyWindow();
        appDir.reset();
    }

    // Painting is forced and pending messages are run before the grab, so the image holds the
    // finished tip.
    QImage Shown()
    {
        tip.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(tip);
    }

    // Counts text pixels from fromX on, leaving out a two-pixel edge. The red of the icon has
    // lightness (200 + 0) / 2 = 100, so it just misses the limit and is not counted.
    static int DarkPixels(const QImage& picture, int fromX)
    {
        int count = 0;
        for (int y = 2; y < picture.height() - 2; ++y) {
            for (int x = fromX; x < picture.width() - 2; ++x)
                count += QColor(picture.pixel(x, y)).lightness() < 100 ? 1 : 0;
        }
        return count;
    }

    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-infotip"};
    std::unique_ptr<pxr9::core::ScopedAppDir> appDir;
    CWnd parent;
    CXInfoTip tip;
};

TEST_F(XInfoTipTest, ShowsItsIconAndTextBesideThePointUntilHidden)
{
    tip.SetIcon(kIconId);
    ASSERT_TRUE(tip.HasIcon());
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.Show(L"Order window opened", CPoint(40, 30));
    EXPECT_TRUE(tip.IsWindowVisible());
    CRect window;
    tip.GetWindowRect(&window);
    EXPECT_EQ(CPoint(40, 30), window.TopLeft());
    const QImage picture = Shown();
    ASSERT_FALSE(picture.isNull());
    // The icon sits left, vertically centred; the text follows it in black on the tip colour.
    EXPECT_EQ(QColor(picture.pixel(4 + 6, picture.height() / 2)), QColor(200, 0, 0));
    EXPECT_GT(picture.width(), 4 + 12 + 4 + 60); // wide enough for the whole text
    EXPECT_GT(DarkPixels(picture, 4 + 12 + 4), 40);
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 2, 1)), QColor(255, 255, 225));

    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(XInfoTipTest, AMissingIconLeavesTheTextAtTheLeft)
{
    // The folder holds only 1598.png, so id 1599 finds no picture.
    tip.SetIcon(kIconId + 1);
    EXPECT_FALSE(tip.HasIcon());
    tip.Show(L"Saved", CPoint(0, 0));
    const QImage picture = Shown();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(DarkPixels(picture, 2), 10);
    // The same 80 pixels that the longer text with its icon had to exceed.
    EXPECT_LT(picture.width(), 4 + 12 + 4 + 60);
}

} // namespace
