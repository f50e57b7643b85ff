// End to end: the terminal updated from the local broker, as a user does it on a desktop. The broker
// offers a newer version whose package is signed with the demo key the program folder trusts; the
// test answers the terminal's question and drives the updater's wizard on a private X server, then
// checks the installed files, the terminal the updater started again and the broker's record of
// what it sent.

#include "testsupport/ProgramSandbox.h"
#include "testsupport/XDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace pxr9::app::testing {
namespace {

const char* const kOfferedVersion = "1.0.1";
const char* const kInstalledVersionFile = "; The installed terminal's version.\r\n[Version]\r\nMajor=1\r\nMinor=0\r\n"
                                          "ThirdVer=1\r\n";
const char* const kProgramTitle = "^PXR9";
// "升级提示": the terminal's question; "自动更新程序": the updater's wizard.
const char* const kQuestionTitle = "^\u5347\u7EA7\u63D0\u793A$";
const char* const kWizardTitle = "^\u81EA\u52A8\u66F4\u65B0\u7A0B\u5E8F$";
const char* const kVersionJudged = "OnVersionIniDownFinish ok!";
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr int kLimitMs = 60'000;

// Waits until the condition holds; false after the limit.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// The wizard's buttons (72 x 22, their top 30 pixels above its bottom edge): start at x 222, cancel
// or restart at x 304. A button's face is one colour inside its frame (the background's colour
// while disabled) under its caption.
constexpr int kStartButtonX = 222;
constexpr int kRestartButtonX = 304;

QImage ButtonPicture(const QImage& wizard, int buttonX)
{
    return wizard.isNull() ? QImage() : wizard.copy(buttonX, wizard.height() - 30, 72, 22);
}

QColor ButtonFace(const QImage& wizard, int buttonX)
{
    return wizard.isNull() ? QColor() : wizard.pixelColor(buttonX + 3, wizard.height() - 30 + 3);
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class UpdateFromBroker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(display.Start(error)) << error;
        ASSERT_TRUE(sandbox.StartBroker({"--offer-version", kOfferedVersion})) << sandbox.BrokerOutput();
    }

    // The terminal the updater started is no child of the test: it is ended by its process id
    // before the folder it runs from goes.
    ~UpdateFromBroker() override
    {
        if (restarted <= 0)
            return;
        ::kill(static_cast<pid_t>(restarted), SIGTERM);
        const bool ended = WaitUntil([this] { return ::kill(static_cast<pid_t>(restarted), 0) != 0; });
        if (!ended)
            ::kill(static_cast<pid_t>(restarted), SIGKILL);
    }

    // A terminal window shown by another process than the one given; its process id, 0 when none.
    [[nodiscard]] long long OtherTerminal(long long first) const
    {
        for (const std::string& window : display.FindWindows(kProgramTitle)) {
            const long long process = display.ProcessOf(window);
            if (process > 0 && process != first)
                return process;
        }
        return 0;
    }

    // Declared first so that it goes last: the terminals end before their display.
    pxr9::testing::XDisplay display;
    ProgramSandbox sandbox;
    long long restarted = 0;
};

TEST_F(UpdateFromBroker, TheOfferedUpdateIsDownloadedVerifiedInstalledAndTheTerminalStartsAgainOnIt)
{
    TerminalProcess& first = sandbox.StartTerminal({}, &display);
    const long long firstProcess = first.ProcessId();
    // The updater runs its wizard from a copy of itself in the temporary folder.
    const auto copyLeft = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.TemporaryFolder()))
            if (entry.path().filename().string().starts_with("zv_update_"))
                return true;
        return false;
    };

    // The terminal offers the broker's version; OK, the box's default button, agrees.
    const std::optional<std::string> question = display.WaitForWindow(kQuestionTitle, kLimitMs);
    ASSERT_TRUE(question) << sandbox.RunLog();
    ASSERT_TRUE(WaitUntil([&] { return display.ActiveWindow() == *question; }));
    display.Key("Return");
    ASSERT_TRUE(first.WaitForExit()) << sandbox.RunLog();

    // The wizard opens on its ready step with the start button focused.
    const std::optional<std::string> wizard = display.WaitForWindow(kWizardTitle, kLimitMs);
    ASSERT_TRUE(wizard) << sandbox.RunLog();
    ASSERT_TRUE(WaitUntil([&] { return display.ActiveWindow() == *wizard; }));
    // The pointer rests away from the buttons, so that each shows its plain face.
    display.MoveTo(*wizard, 5, 5);
    QColor enabledFace;
    QImage cancelButton;
    ASSERT_TRUE(WaitUntil([&] {
        const QImage ready = display.Grab(*wizard);
        enabledFace = ButtonFace(ready, kStartButtonX);
        cancelButton = ButtonPicture(ready, kRestartButtonX);
        return enabledFace.isValid() && enabledFace == ButtonFace(ready, kRestartButtonX) &&
               ButtonPicture(ready, kStartButtonX) != cancelButton;
    })) << "no start button beside the cancel button";
    EXPECT_TRUE(copyLeft()) << "the wizard runs from its copy in " << sandbox.TemporaryFolder();
    display.Key("Return");

    // The package was fetched with its signature, checked and installed into the program folder.
    ASSERT_TRUE(WaitUntil([&] { return sandbox.ReadFile("config/qksvr.ini") == kInstalledVersionFile; }))
        << sandbox.ReadFile("config/qksvr.ini") << sandbox.ReadFile("Update2.log");
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("update: sent /update/demo.zip (version 1.0.1)")) << sandbox.BrokerOutput();
    EXPECT_TRUE(sandbox.WaitForBrokerOutput("update: sent /update/demo.zip.sig (version 1.0.1)"))
        << sandbox.BrokerOutput();

    // The finished step shows its restart button, focused, in place of the cancel button, and hides
    // the start button. The files are in place a moment before the wizard shows that step: until
    // then the focused button is the cancel button, disabled while the package is installed, and
    // Return would do nothing.
    ASSERT_TRUE(WaitUntil([&] { return display.ActiveWindow() == *wizard; }));
    ASSERT_TRUE(WaitUntil([&] {
        const QImage done = display.Grab(*wizard);
        return ButtonFace(done, kRestartButtonX) == enabledFace &&
               ButtonPicture(done, kRestartButtonX) != cancelButton && ButtonFace(done, kStartButtonX) != enabledFace;
    })) << "the wizard did not show its restart button";
    display.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return (restarted = OtherTerminal(firstProcess)) > 0; })) << sandbox.RunLog();

    // The restarted terminal runs the installed version: it asks the broker again and, holding the
    // offered version, is not offered it a second time.
    ASSERT_TRUE(WaitUntil([&] { return Occurrences(sandbox.RunLog(), kVersionJudged) >= 2; })) << sandbox.RunLog();
    ASSERT_TRUE(display.WaitForWindow(kProgramTitle, kLimitMs));
    EXPECT_TRUE(display.FindWindows(kQuestionTitle).empty());
    EXPECT_TRUE(display.FindWindows(kWizardTitle).empty());

    // The wizard's copy started the installed updater to clean up after it: no copy is left.
    EXPECT_TRUE(WaitUntil([&] { return !copyLeft(); })) << "left in " << sandbox.TemporaryFolder();
}

} // namespace
} // namespace pxr9::app::testing
