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

} // namespace
} // namespace pxr9::app::testing
