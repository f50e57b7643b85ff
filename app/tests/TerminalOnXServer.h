#pragma once
// The terminal PXR9 on a real X server against pxr9-sim: the display, the broker and the login
// every end-to-end case of the running program starts from.

#include "testsupport/BusyMachineLimits.h"
#include "testsupport/Deadline.h"
#include "testsupport/ProgramSandbox.h"
#include "testsupport/XDisplay.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::app::testing {

inline const char* const kShown = "ShowMainFrameAfterLogin: the main frame is shown";
// The login window and the main frame carry the program's title; the disclaimer its own.
inline const char* const kProgramTitle = "^PXR9";
inline const char* const kDisclaimerTitle = "^\u514D\u8D23\u58F0\u660E$";
// The keyboard wizard's title ("键盘精灵").
inline const char* const kKeyWizardTitle = "^\u952E\u76D8\u7CBE\u7075$";
// The height of the title strip's switch button.
inline constexpr int kSwitchButtonY = 16;
// The system settings' white-skin box (its first tab shows), and its OK button from the dialog's
// middle and bottom.
inline const QPoint kWhiteSkinBox(106, 104);
inline const QPoint kSettingsOkButton(-65, -22);
inline const QPoint kSettingsCancelButton(65, -22);

// The ports of the broker's market/message channel on which a login succeeded, in the order of the
// broker's output ("market: connection N came in on port P", then "market: login on connection N:
// result 0").
inline std::vector<int> MarketLoginPorts(const std::string& brokerOutput)
{
    static const std::regex kConnection("market: connection ([0-9]+) came in on port ([0-9]+)");
    static const std::regex kLogin("market: login on connection ([0-9]+): result 0");
    std::map<std::string, int> ports; // connection -> port
    std::vector<int> logins;
    std::istringstream lines(brokerOutput);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, kConnection))
            ports[match[1].str()] = std::stoi(match[2].str());
        else if (std::regex_search(line, match, kLogin) && ports.count(match[1].str()) != 0)
            logins.push_back(ports[match[1].str()]);
    }
    return logins;
}

class TerminalOnXServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(display.Start(error)) << error;
        ASSERT_TRUE(sandbox.StartBroker(brokerArguments)) << sandbox.BrokerOutput();
    }

    // Starts the terminal, types the demo account and its password (or the ones given) into the login
    // window, presses Enter, agrees to the disclaimer with Enter when it asks and waits for the main
    // frame; its window. `atLoginWindow` runs first with the login window.
    std::string LogIn(const std::function<void(const std::string& loginWindow)>& atLoginWindow = {},
                      const std::string& account = "80001", const std::string& password = "123456")
    {
        terminal = &sandbox.StartTerminal({}, &display);
        const std::optional<std::string> login = display.WaitForWindow(kProgramTitle);
        EXPECT_TRUE(login) << "no login window";
        if (!login)
            return {};
        if (atLoginWindow)
            atLoginWindow(*login);
        // A later start offers the remembered account: what a box holds is typed over.
        TypeLogin(account, password);
        // A first login asks to agree to the disclaimer (a returning user who ticked "do not show
        // again" goes straight on).
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(pxr9::testing::kLoginToFrameLimitMs);
        while (!sandbox.WaitForRunLog(kShown, 100) && std::chrono::steady_clock::now() < giveUp) {
            if (!display.FindWindows(kDisclaimerTitle).empty())
                display.Key("Return");
        }
        EXPECT_TRUE(sandbox.WaitForRunLog(kShown, 0)) << sandbox.RunLog();
        const std::optional<std::string> frame = display.WaitForWindow(kProgramTitle);
        return frame.value_or(std::string());
    }

    // Types the account and the password into the login window in front, over what its boxes
    // hold, and presses Enter. Keys pressed before the window has the keyboard would be lost.
    void TypeLogin(const std::string& account, const std::string& password)
    {
        EXPECT_TRUE(WaitUntilTitledWindowActive(kProgramTitle)) << "the login window does not have the keyboard";
        display.Key("ctrl+a");
        display.Type(account);
        display.Key("Tab");
        display.Key("ctrl+a");
        display.Type(password);
        display.Key("Return");
    }

    // Opens the title strip's switch menu; its one item (to the real account from a demo session, to a
    // demo account from a real one) is then under SwitchMenuItem.
    void OpenSwitchMenu(const std::string& frame)
    {
        const QPoint button = SwitchMenuItem(frame);
        EXPECT_TRUE(ActForPopup([&] { display.ClickIn(frame, button.x(), kSwitchButtonY); })) << "no switch menu";
    }

    // In the system settings shown, ticks the white skin and presses OK; whether the dialog closed.
    [[nodiscard]] bool ChooseTheWhiteSkin(const std::string& settings)
    {
        display.ClickIn(settings, kWhiteSkinBox.x(), kWhiteSkinBox.y());
        const QSize settingsSize = display.Geometry(settings).size();
        display.ClickIn(settings, settingsSize.width() / 2 + kSettingsOkButton.x(),
                        settingsSize.height() + kSettingsOkButton.y());
        return WaitUntilGone(settings);
    }

    // Does what opens a popup of the terminal (a menu, a submenu, a drop-down list) and waits until
    // it shows: the popup's window, or nothing when none showed within the limit. Keys pressed after
    // it go to the popup.
    std::optional<std::string> ActForPopup(const std::function<void()>& open,
                                           int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        const std::vector<std::string> before = display.FindWindowsOfClass(kProgramClass);
        open();
        return WaitForWindowOfClass(
            [&](const std::string& shown) { return std::find(before.begin(), before.end(), shown) == before.end(); },
            limitMs);
    }

    // A part of the window's own picture (in the window's coordinates) once the window has painted
    // it: two grabs in a row alike (the last one at the limit).
    [[nodiscard]] QImage SettledPicture(const std::string& window, const QRect& part) const
    {
        const auto grab = [&] { return display.Grab(window).copy(part).convertToFormat(QImage::Format_RGB32); };
        QImage own = grab();
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            const QImage again = grab();
            if (again == own)
                break;
            own = again;
        }
        return own;
    }

    // Waits until a shown window of the terminal meets the test; that window, or nothing at the limit.
    std::optional<std::string> WaitForWindowOfClass(const std::function<bool(const std::string&)>& wanted,
                                                    int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        for (const pxr9::testing::Deadline deadline(limitMs);;) {
            for (const std::string& shown : display.FindWindowsOfClass(kProgramClass))
                if (wanted(shown))
                    return shown;
            if (deadline.Passed())
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The switch menu's item, below the switch button (its place from the frame's right edge).
    [[nodiscard]] QPoint SwitchMenuItem(const std::string& frame)
    {
        return {display.Geometry(frame).width() - 141, 44};
    }

    // The window's picture once it shows what is awaited, or the last one at the limit.
    [[nodiscard]] QImage WaitForPicture(const std::string& window, const std::function<bool(const QImage&)>& shown,
                                        int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        QImage picture = display.Grab(window);
        for (const pxr9::testing::Deadline deadline(limitMs); !shown(picture) && !deadline.Passed();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = display.Grab(window);
        }
        return picture;
    }

    // The class of every window of the terminal, its menus too.
    static constexpr const char* kProgramClass = "^PXR9$";

    // Waits until the window manager has made the window the active one (it then has the keyboard
    // and lies in front); whether it did within the limit.
    [[nodiscard]] bool WaitUntilActive(const std::string& window, int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        for (const pxr9::testing::Deadline deadline(limitMs); display.ActiveWindow() != window && !deadline.Passed();)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return display.ActiveWindow() == window;
    }

    // Waits until the window manager has made a window whose title matches the pattern the active
    // one; whether it did within the limit.
    [[nodiscard]] bool WaitUntilTitledWindowActive(const std::string& titlePattern,
                                                   int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        for (const pxr9::testing::Deadline deadline(limitMs);;) {
            const std::vector<std::string> titled = display.FindWindows(titlePattern);
            if (std::find(titled.begin(), titled.end(), display.ActiveWindow()) != titled.end())
                return true;
            if (deadline.Passed())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Waits until the window has left the screen; false when it is still shown at the limit. Found
    // by the terminal's class, so that untitled windows (menus, the first-run settings) count too.
    [[nodiscard]] bool WaitUntilGone(const std::string& window, int limitMs = pxr9::testing::kScreenChangeLimitMs)
    {
        for (const pxr9::testing::Deadline deadline(limitMs);;) {
            const std::vector<std::string> shown = display.FindWindowsOfClass(kProgramClass);
            if (std::find(shown.begin(), shown.end(), window) == shown.end())
                return true;
            if (deadline.Passed())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Declared first so that it goes last: the terminals end before their display.
    pxr9::testing::XDisplay display;
    ProgramSandbox sandbox;
    // The terminal started last.
    TerminalProcess* terminal = nullptr;
    // The broker's arguments beside its own, set by a fixture's constructor.
    std::vector<std::string> brokerArguments;
};

} // namespace pxr9::app::testing
