#pragma once
// What the login-side window tests share: a program folder holding a copy of the resource tree
// (language tables, pictures, pages), the language and theme a test asks for, the pumping of
// window and posted messages, and the folder in the build tree where screenshots go.

#include "testsupport/TempProgramFolder.h"
#include "platform/gui/Wnd.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace pxr9::login::testing {

class LoginWindowsFixture
{
public:
    LoginWindowsFixture();
    // Leaves the windows' language and theme as a test program starts with them, so no test
    // depends on what another chose.
    ~LoginWindowsFixture();

    [[nodiscard]] const core::testing::TempProgramFolder& Program() const { return m_program; }

    // Language type of the text library (0 simplified Chinese, 2 English, ...) and the theme (0 dark,
    // 1 light) for the windows created afterwards.
    static void UseLanguageAndTheme(int language, int theme);
    // Simplified Chinese and the dark theme, the process's own start.
    static void UseStartingLanguageAndTheme();

private:
    core::testing::TempProgramFolder m_program{"pxr9-login-windows"};
};

// A loopback port that no one listens on (it was free a moment ago).
[[nodiscard]] std::uint16_t ClosedPort();

// Processes window events and posted messages until the condition holds (false after the limit).
bool PumpUntil(const std::function<bool()>& condition, int limitMs = 20000);

// <build>/bin/screenshots/login-windows/, made on first use.
[[nodiscard]] std::filesystem::path ScreenshotFolder();
// "@1x" or "@2x" by the display's scale factor.
[[nodiscard]] std::string ScaleSuffix();

} // namespace pxr9::login::testing
