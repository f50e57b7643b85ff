// End-to-end: the real PXR9 against pxr9-sim starts without the web engine. No web page shows
// before the main frame, so up to the main frame after a login by link the process has mapped
// neither Qt WebEngine nor the browser engine module (the web windows load them on first use), nor
// Qt Multimedia (the first trade sound loads it). On an X server the OpenGL driver, which only the
// web pages draw with, comes with the first page too.

#include "testsupport/ProgramSandbox.h"
#include "testsupport/SourceTree.h"
#include "testsupport/XDisplay.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace pxr9::app::testing {
namespace {

const std::string kLoginLink = EncryptedLoginLink("login_name=80001&amp;pwd=123456&amp;account_type=demo&amp;lang=en");

std::string MapsOf(long long pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    return {std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
}

TEST(BrowserEngineStart, TheMainFrameShowsWithoutTheWebEngineOrTheSoundOutputMapped)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(sandbox.StartBroker()) << sandbox.BrokerOutput();
    const TerminalProcess& terminal = sandbox.StartTerminal({kLoginLink});
    ASSERT_TRUE(sandbox.WaitForRunLog("ShowMainFrameAfterLogin: the main frame is shown")) << sandbox.RunLog();

    const std::string maps = MapsOf(terminal.ProcessId());
    ASSERT_NE(std::string::npos, maps.find("libQt6Widgets")) << "the terminal's map was not read";
    EXPECT_EQ(std::string::npos, maps.find("libQt6WebEngineCore"));
    EXPECT_EQ(std::string::npos, maps.find("libpxr9_browser_engine"));
    // Nor the trade sounds' module with Qt Multimedia, which the first sound loads.
    EXPECT_EQ(std::string::npos, maps.find("libpxr9_sound_output"));
    EXPECT_EQ(std::string::npos, maps.find("libQt6Multimedia"));
}

// Text drawn with smoothed edges has at least this many colours.
constexpr std::size_t kTextColours = 20;

// Mesa's driver as the X server's OpenGL loads it: the GLX vendor library, the DRI driver, LLVM.
bool MapsTheOpenGlDriver(const std::string& maps)
{
    constexpr std::array<const char*, 3> kDriverFiles{"libGLX_mesa", "_dri.so", "libLLVM"};
    for (const char* file : kDriverFiles)
        if (maps.find(file) != std::string::npos)
            return true;
    return false;
}

// The number of different colours in the middle of a picture, where the disclaimer's page shows
// its text: one for a page not drawn yet (white) or drawn by a scene graph that failed (black),
// many for text drawn with smoothed edges.
std::size_t ColoursInTheMiddle(const QImage& picture)
{
    const QRect middle = picture.rect().adjusted(picture.width() / 10, picture.height() / 8, -picture.width() / 10,
                                                 -picture.height() / 4);
    std::set<QRgb> colours;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

// A first login on an X server: the login window shows without the OpenGL driver; the disclaimer,
// a web page, loads it and is drawn (not black); after it is agreed to, the main frame shows.
TEST(BrowserEngineStart, OnAnXServerTheOpenGlDriverComesWithTheFirstWebPage)
{
    pxr9::testing::XDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
    ProgramSandbox sandbox;
    ASSERT_TRUE(sandbox.StartBroker()) << sandbox.BrokerOutput();
    // The display defaults saved once, the disclaimer not yet agreed to.
    sandbox.WriteFile("UserData/80001/setting.ini", "[DefaultMode]\nLastTime=1\n");
    const TerminalProcess& terminal = sandbox.StartTerminal({}, &display);
    ASSERT_TRUE(display.WaitForWindow("^PXR9"));
    ASSERT_TRUE(sandbox.WaitForRunLog("The login window is painted.")) << sandbox.RunLog();
    const std::string atLogin = MapsOf(terminal.ProcessId());
    ASSERT_NE(std::string::npos, atLogin.find("libQt6Widgets")) << "the terminal's map was not read";
    EXPECT_FALSE(MapsTheOpenGlDriver(atLogin));

    display.Type("80001");
    display.Key("Tab");
    display.Type("123456");
    display.Key("Return");
    const std::optional<std::string> disclaimer = display.WaitForWindow("^\u514D\u8D23\u58F0\u660E$");
    ASSERT_TRUE(disclaimer) << sandbox.RunLog();
    // The page is drawn once it has loaded.
    QImage page;
    for (int wait = 0; wait < 150 && ColoursInTheMiddle(page) < kTextColours; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        page = display.Grab(*disclaimer);
    }
    page.save(QString::fromStdString((pxr9::testing::PictureFolder() / "x-disclaimer.png").string()));
    EXPECT_GE(ColoursInTheMiddle(page), kTextColours) << "the disclaimer's page shows no text";
    EXPECT_TRUE(MapsTheOpenGlDriver(MapsOf(terminal.ProcessId())));

    display.Key("Return");
    EXPECT_TRUE(sandbox.WaitForRunLog("ShowMainFrameAfterLogin: the main frame is shown")) << sandbox.RunLog();
}

} // namespace
} // namespace pxr9::app::testing
