// End-to-end: the real PXR9 against pxr9-sim starts without the web engine. No web page shows
// before the main frame, so up to the main frame after a login by link the process has mapped
// neither Qt WebEngine nor the browser engine module (the web windows load them on first use), nor
// Qt Multimedia (the first trade sound loads it).

#include "testsupport/ProgramSandbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

} // namespace
} // namespace pxr9::app::testing
