/*
 * Copies the source tree's resources into a temporary program folder, loads the grid and trade
 * skin from them, and switches the process-wide language and theme. The singletons outlive a
 * fixture, so its destructor puts the starting choice back. The remaining functions stand alone
 * and need no fixture.
 */
#include "login/windows/tests/LoginWindowsTestSupport.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"
#include "testsupport/SourceTree.h"
#include "ui/GridPublic.h"
#include "ui/LangPublic.h"
#include "ui/TradeSkin.h"
#include "testsupport/ProgramTheme.h"

#include <QGuiApplication>
#include <QTest>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pxr9::login::testing {

LoginWindowsFixture::LoginWindowsFixture()
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources", m_program.Root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    CGridPublic::GetInstance()->LoadResources();
    LoadTradeSkinResources();
}

LoginWindowsFixture::~LoginWindowsFixture()
{
    UseStartingLanguageAndTheme();
}

void LoginWindowsFixture::UseStartingLanguageAndTheme()
{
    UseLanguageAndTheme(CTextRes::kSimplifiedChinese, CColorManager::kDarkTheme);
}

void LoginWindowsFixture::UseLanguageAndTheme(int language, int theme)
{
    // Language and theme are both kept in two places, so they are set together: code that reads
    // either place sees the same choice.
    CLangPublic::GetInstance()->SetLanguage(language);
    CTextRes::GetInstance()->SetLangType(language);
    pxr9::testing::UseProgramTheme(theme);
    CUserUsageHabit::GetInstance()->SetTheme(theme);
}

std::uint16_t ClosedPort()
{
    asio::io_context context;
    // Port 0 lets the system pick a free port. The acceptor closes on return, so the number comes
    // back with no listener behind it.
    asio::ip::tcp::acceptor acceptor(context, {asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}

bool PumpUntil(const std::function<bool()>& condition, int limitMs)
{
    return QTest::qWaitFor(
        [&condition] {
            // qWaitFor handles Qt events between checks; the posted core messages are pumped here,
            // before the condition that may depend on them.
            core::PumpMessages();
            return condition();
        },
        limitMs);
}

std::filesystem::path ScreenshotFolder()
{
    return pxr9::testing::PictureFolder("login-windows");
}

std::string ScaleSuffix()
{
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() >= 2.0 ? "@2x" : "@1x";
}

} // namespace pxr9::login::testing
