// End-to-end on a real X server: the terminal PXR9 against pxr9-sim, with a window manager, used
// with the keyboard and the mouse as a trader uses it. What the broker did is read from its own
// book through its control channel; pictures of the screen land in build/bin/screenshots.

#include "app/tests/ShellTestFolder.h"
#include "testsupport/OutsideBroker.h"
#include "testsupport/ProgramSandbox.h"
#include "testsupport/XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace pxr9::app::testing {
namespace {

const char* const kShown = "ShowMainFrameAfterLogin: the main frame is shown";
// The login window and the main frame carry the program's title; the disclaimer its own.
const char* const kProgramTitle = "^PXR9";
const char* const kDisclaimerTitle = "^\u514D\u8D23\u58F0\u660E$";

// Where the System menu sits in the main frame, and its system-settings and hot-key items.
const QPoint kSystemMenu(250, 16);
const QPoint kSystemSettingsItem(280, 118);
const QPoint kHotKeyItem(280, 243);

// The number of different colours of a picture (a blank or half-painted window has few).
std::size_t ColourCount(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

class TraderOnXServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(display.Start(error)) << error;
        ASSERT_TRUE(sandbox.StartBroker()) << sandbox.BrokerOutput();
    }

    // Starts the terminal, types the demo account and its password into the login window, presses
    // Enter, agrees to the disclaimer with Enter when it asks and waits for the main frame; its window.
    std::string LogIn()
    {
        sandbox.StartTerminal({}, &display);
        const std::optional<std::string> login = display.WaitForWindow(kProgramTitle);
        EXPECT_TRUE(login) << "no login window";
        if (!login)
            return {};
        display.Type("80001");
        display.Key("Tab");
        display.Type("123456");
        display.Key("Return");
        // A first login asks to agree to the disclaimer (a returning user who ticked "do not show
        // again" goes straight on).
        for (int wait = 0; wait < 300 && !sandbox.WaitForRunLog(kShown, 100); ++wait) {
            if (!display.FindWindows(kDisclaimerTitle).empty())
                display.Key("Return");
        }
        EXPECT_TRUE(sandbox.WaitForRunLog(kShown, 0)) << sandbox.RunLog();
        const std::optional<std::string> frame = display.WaitForWindow(kProgramTitle);
        return frame.value_or(std::string());
    }

    [[nodiscard]] trading::session::testing::BrokerBook Book()
    {
        return trading::session::testing::ReadBrokerBook(
            [this](const std::string& command) { return sandbox.Control(command); });
    }

    void SavePicture(const QImage& picture, const std::string& name)
    {
        picture.save(QString::fromStdString((ShellTestFolder::PictureFolder() / name).string()));
    }

    // Opens the dialog behind an item of the System menu, as the user does, and checks that its own
    // window shows a painted body.
    void ExpectDialogFromSystemMenuPainted(const QPoint& item, const std::string& pictureName);

    // Declared first so that it goes last: the terminals end before their display.
    pxr9::testing::XDisplay display;
    ProgramSandbox sandbox;
};

TEST_F(TraderOnXServer, LogsInFromTheKeyboardAndShowsTheMarketOnTheWholeScreen)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const QRect place = display.Geometry(frame);
    EXPECT_GE(place.width(), 1500) << "the main frame fills the screen";
    EXPECT_GE(place.height(), 900);

    // The board and the chart have drawn themselves: a painted frame has hundreds of colours.
    QImage picture;
    for (int attempt = 0; attempt < 100 && ColourCount(picture) <= 200; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture = display.Grab(frame);
    }
    SavePicture(picture, "x-main-frame.png");
    EXPECT_GT(ColourCount(picture), 200u);

    EXPECT_EQ("ok 1", sandbox.Control("count trade-login")) << "one login at the broker";
    EXPECT_TRUE(Book().positions.empty());
}

TEST_F(TraderOnXServer, AMarketOrderPlacedInTheOrderDialogOpensOnePositionAtTheBroker)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::size_t framesBefore = display.FindWindows(".").size();
    // The quick-trade panel's buy price (top right of the chart page) opens the order dialog in the
    // normal trade mode, on the panel's product with the buy side chosen.
    const std::optional<std::string> dialog = [&]() -> std::optional<std::string> {
        for (int attempt = 0; attempt < 20; ++attempt) {
            display.ClickIn(frame, 1520, 184);
            for (int wait = 0; wait < 10; ++wait) {
                const std::vector<std::string> windows = display.FindWindows(".");
                if (windows.size() > framesBefore)
                    return windows.back();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(dialog) << "no order dialog";
    const QRect place = display.Geometry(*dialog);
    EXPECT_EQ(QSize(432, 320), place.size());
    SavePicture(display.Grab(*dialog), "x-order-dialog.png");

    // Enter sends the order as it stands: 0.01 lots at market.
    display.Key("Return");
    trading::session::testing::BrokerBook book;
    for (int wait = 0; wait < 100 && book.positions.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        book = Book();
    }
    ASSERT_EQ(1u, book.positions.size()) << sandbox.RunLog();
    EXPECT_EQ("XAUUSD", book.positions.front().symbol);
    EXPECT_EQ(1, book.positions.front().direction);
    EXPECT_NEAR(0.01, book.positions.front().volume, 1e-9);
    // Sent once, and written to the run log before it went out.
    EXPECT_EQ("ok 1", sandbox.Control("count order-request"));
    EXPECT_TRUE(sandbox.WaitForRunLog("\u3010\u5E02\u4EF7\u4E0B\u5355\u3011", 5'000)) << sandbox.RunLog();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(display.Grab(frame), "x-order-filled.png");
}

// Modal dialogs owned by the main frame paint their body on a real screen: opened from the System
// menu, each shows its tabs, lists and buttons on the themed background, not a black rectangle. The
// dialog is grabbed by its own window: in a picture of the frame, the part it covers is black.
TEST_F(TraderOnXServer, TheSystemSettingsDialogOpenedFromTheSystemMenuPaintsItsBody)
{
    ExpectDialogFromSystemMenuPainted(kSystemSettingsItem, "x-system-settings.png");
}

TEST_F(TraderOnXServer, TheHotKeyDialogOpenedFromTheSystemMenuPaintsItsBody)
{
    ExpectDialogFromSystemMenuPainted(kHotKeyItem, "x-hot-keys.png");
}

void TraderOnXServer::ExpectDialogFromSystemMenuPainted(const QPoint& item, const std::string& pictureName)
{
    const std::string frame = LogIn();
    ASSERT_FALSE(frame.empty());
    const std::size_t windowsBefore = display.FindWindows(".").size();
    const std::optional<std::string> dialog = [&]() -> std::optional<std::string> {
        for (int attempt = 0; attempt < 20; ++attempt) {
            display.ClickIn(frame, kSystemMenu.x(), kSystemMenu.y());
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            SavePicture(display.Grab("root"), "x-system-menu.png");
            display.ClickIn(frame, item.x(), item.y());
            for (int wait = 0; wait < 20; ++wait) {
                const std::vector<std::string> windows = display.FindWindows(".");
                if (windows.size() > windowsBefore)
                    return windows.back();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(dialog) << "no dialog for " << pictureName;

    QImage picture;
    for (int attempt = 0; attempt < 30 && ColourCount(picture) <= 30; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture = display.Grab(*dialog);
    }
    SavePicture(picture, pictureName);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(ColourCount(picture), 30u) << "a painted body has text, boxes and buttons";
    // Most of the body is its background, which is not black.
    std::size_t black = 0;
    std::size_t all = 0;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; y += 2)
        for (int x = 0; x < picture.width(); x += 2, ++all)
            black += qGray(picture.pixel(x, y)) < 16 ? 1 : 0;
    EXPECT_LT(black * 2, all) << "the body is mostly black";
}

} // namespace
} // namespace pxr9::app::testing
