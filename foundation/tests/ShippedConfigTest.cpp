// The configuration files shipped in resources/ read as the terminal expects: the brand of the
// local broker, its servers on the loopback address and the store's default items.

#include "foundation/ClientConfig.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "platform/core/Utf16Field.h"
#include "foundation/SysSetting.h"

#include "testsupport/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

class ShippedConfigFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The build copies the shipped resources beside the test program.
        const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        ASSERT_TRUE(std::filesystem::exists(shipped / "config/qkclt.ini")) << shipped;
        std::filesystem::copy(shipped / "config", m_app.PathOf("config").ToUtf8(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(shipped / "company", m_app.PathOf("company").ToUtf8(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(shipped / "stashbook", m_app.PathOf("stashbook").ToUtf8(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Config().Init());
    }
    static CConfig& Config() { return ConfigSandbox::Config(); }
    ConfigSandbox m_app;
};

TEST_F(ShippedConfigFixture, BrandAndServersPointAtTheLocalBroker)
{
    EXPECT_EQ(Config().GetCompanyId(), CString(L"1"));
    EXPECT_EQ(Config().GetCompanyList().count(1), 1u);
    for (BYTE environment : {0, 1}) {
        Config().m_byEnvironment = environment;
        Config().LoadServerList();
        EXPECT_EQ(Config().GetTradeHosts(), std::vector<CString>{L"127.0.0.1"});
        EXPECT_EQ(Config().m_nTradeServerPort, 18001);
        Config().SetLoginAccount(L"demo1", L"", 0);
        EXPECT_EQ(Config().GetCompanyId(), CString(L"1")) << "the brand does not forward elsewhere";
        // The pages are the local broker's, on its web port.
        EXPECT_EQ(CClientConfig::GetInstance()->GetWebUrl(1), CString(L"https://localhost:18443/pages/register-real"));
    }
    EXPECT_GT(Config().GetVersionNumber(), 0);
    EXPECT_EQ(CClientConfig::GetInstance()->GetConfigText(2), CString(L"XAUUSD"));
    EXPECT_FALSE(CClientConfig::GetInstance()->IsSysReferSwitchOn()) << "orders go straight to the broker";
    EXPECT_FALSE(IsSysAutorun());
    EXPECT_FALSE(GetSysAutorunName().IsEmpty());
}

TEST_F(ShippedConfigFixture, StoreDefaultsGiveFontsAndBothThemesSchemes)
{
    EXPECT_EQ(Config().LoadDefaultFonts(), 1);
    EXPECT_EQ(Config().m_fonts[0].lfHeight, -12);
    EXPECT_EQ(Config().m_fonts[0].lfCharSet, 134);
    EXPECT_FALSE(pxr9::core::GetFaceName(Config().m_fonts[0]).IsEmpty());
    EXPECT_TRUE(Config().LoadDefaultColorSchemes());
    ASSERT_EQ(Config().GetDefaultColorSchemes().size(), 2u);
    EXPECT_EQ(Config().GetDefaultColorSchemes()[0].nId, 0);
    EXPECT_EQ(Config().GetDefaultColorSchemes()[1].nId, 1);
}

// Each theme takes its own shipped scheme as the current colour block under its theme colours: in the light theme the
// tick chart's volume text (entry 12) is dark on the light chart background (entry 0), in the dark theme light on the
// dark one.
TEST_F(ShippedConfigFixture, EachThemeTakesItsShippedColourScheme)
{
    ASSERT_TRUE(Config().LoadDefaultColorSchemes());
    const auto grey = [](COLORREF colour) { return (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3; };
    constexpr std::size_t kBackground = 0;
    constexpr std::size_t kTickVolumeText = 12;
    for (const int theme : {1, 0}) {
        SCOPED_TRACE(theme);
        // As the frame switches the theme: the theme's scheme, then the theme's own positions.
        Config().SelectThemeColorScheme(theme);
        pxr9::foundation::ApplyThemeColors(Config().m_clrScheme, theme);
        EXPECT_EQ(theme, Config().GetCurrentColorSchemeId());
        const int background = grey(Config().m_clrScheme[kBackground]);
        const int text = grey(Config().m_clrScheme[kTickVolumeText]);
        EXPECT_GE(std::abs(background - text), 128) << "the volume text fades into the background";
        EXPECT_EQ(theme == 1, background > text) << "dark ink on the light theme's background";
    }
}

} // namespace
