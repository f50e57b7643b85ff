// The texts of the login window's controls fit their boxes and are in the script of the interface's
// language, on the password panel and the QR panel, in simplified Chinese and English.

#include "login/windows/tests/LoginWindowFixture.h"

#include "testsupport/WindowTextCheck.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

namespace pxr9::login::windows::testing {
namespace {

class LoginWindowTexts : public LoginWindowFixture
{
protected:
    void TearDown() override
    {
        CLangPublic::GetInstance()->SetLanguage(0);
        LoginWindowFixture::TearDown();
    }
};

TEST_F(LoginWindowTexts, BothPanelsTextsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        CLangPublic::GetInstance()->SetLanguage(language.id);
        ShowWindow();
        window->RefreshTexts();
        EXPECT_TRUE(ui::testing::TextsReadWell(*window, language.script)) << language.name << " password panel";
        const CPoint toggle = window->Layout().Rect(LoginLayout::kPanelSwitch).CenterPoint();
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toggle.x, toggle.y));
        ASSERT_FALSE(window->IsPasswordPanel());
        EXPECT_TRUE(ui::testing::TextsReadWell(*window, language.script)) << language.name << " QR panel";
        window.reset();
    }
}

// The first showing offers the login; once the window was relabelled (the relogin the shell offers,
// a language change) its button offers the login again.
TEST_F(LoginWindowTexts, TheLoginButtonReadsTheReloginCaptionOnceRelabelled)
{
    ShowWindow();
    EXPECT_EQ(LoadLangText(23432), window->GetLoginButtonCaption());
    window->RefreshTexts();
    EXPECT_EQ(LoadLangText(8264), window->GetLoginButtonCaption());
    EXPECT_NE(LoadLangText(23432), LoadLangText(8264));
}

} // namespace
} // namespace pxr9::login::windows::testing
