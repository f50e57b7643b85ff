#pragma once
// What the side toolbar's and the reference-line dialog's window tests share: a program folder
// with the source tree's language tables and the toolbar's pictures, a logged-in account (the
// settings file), a visible frame to hold the windows, and the theme switch the main frame makes.

#include "charts/widgets/ChartLineSwitches.h"
#include "foundation/ColorManager.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/SourceTree.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace pxr9::charts::testing {

// Relative luminance contrast of two colours (WCAG).
inline double Contrast(COLORREF a, COLORREF b)
{
    const auto luminance = [](COLORREF c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

class ChartWidgetsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path source = pxr9::testing::SourceDir();
        const std::filesystem::path resources = source / "resources";
        std::filesystem::copy(resources / "Glossa", sandbox.Path("Glossa"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(sandbox.Path("img"));
        for (const auto& entry : std::filesystem::directory_iterator(resources / "img")) {
            if (entry.is_regular_file() && entry.path().extension() == ".png") {
                std::filesystem::copy_file(entry.path(), sandbox.Path("img") / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        // The skins' shared hover overlay of picture buttons.
        for (const char* style : {"white", "black"}) {
            std::filesystem::create_directories(sandbox.Path("img") / style);
            for (const char* name : {"hover-overlay.png", "hover-overlay@2x.png"}) {
                std::filesystem::copy_file(resources / "img" / style / name, sandbox.Path("img") / style / name,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        CTextRes::DestroyInstance(); // read again from the tables just copied
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
        CConfig::GetInstance()->m_strUserName = L"80001";
        LineSwitches() = ChartLineSwitches{};
        ASSERT_TRUE(frame.Create(CRect(0, 0, 500, 400)));
    }
    void TearDown() override
    {
        LineSwitches() = ChartLineSwitches{};
        ApplyTheme(CColorManager::kDarkTheme);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
    }

    static void ApplyTheme(int theme)
    {
        pxr9::testing::UseProgramTheme(theme);
        CConfig* config = CConfig::GetInstance();
        config->m_nStyle = theme;
        pxr9::foundation::ApplyThemeColors(config->m_clrScheme, theme);
        config->NotifyConfig16();
        pxr9::gui::MessagePump::ProcessPending();
    }

    marketdata::testing::MarketSandbox sandbox;
    pxr9::ui::testing::TopLevelFrame frame;
};

} // namespace pxr9::charts::testing
