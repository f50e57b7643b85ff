// The texts of the login window's controls fit their boxes and are in the script of the interface's
// language, on the password panel and the QR panel, in simplified Chinese and English.

#include "login/windows/DlgPhoneMultiAccount.h"
#include "login/windows/tests/LoginWindowFixture.h"

#include "testsupport/WindowTextCheck.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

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

// The chooser of a phone's accounts: its prompt, two lines in English, fits the box it is drawn in.
TEST_F(LoginWindowTexts, TheAccountChoosersPromptFitsItsBoxInEachLanguage)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        CLangPublic::GetInstance()->SetLanguage(language.id);
        CDlgPhoneMultiAccount chooser;
        chooser.SetAccountList({L"90001", L"80001"});
        ASSERT_TRUE(chooser.Create(CDlgPhoneMultiAccount::kTemplateId, nullptr));
        chooser.ShowWindow(SW_SHOW);
        EXPECT_TRUE(ui::testing::TextsReadWell(chooser, language.script)) << language.name;
        chooser.DestroyWindow();
    }
}

// Traditional Chinese shows the traditional table's texts, not the simplified ones: on the QR
// panel and in the chooser of a phone's accounts.
TEST_F(LoginWindowTexts, TraditionalChineseShowsItsOwnTextsOnTheQrPanelAndInTheAccountChooser)
{
    std::map<int, std::vector<CString>> shown;
    for (const int language : {0, 1}) {
        CLangPublic::GetInstance()->SetLanguage(language);
        ShowWindow();
        const CPoint toggle = window->Layout().Rect(LoginLayout::kPanelSwitch).CenterPoint();
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toggle.x, toggle.y));
        ASSERT_FALSE(window->IsPasswordPanel());
        for (const gui::PaintedCaption& caption : window->GetPaintedTexts())
            shown[language].push_back(caption.text);
        window.reset();

        CDlgPhoneMultiAccount chooser;
        chooser.SetAccountList({L"90001", L"80001"});
        ASSERT_TRUE(chooser.Create(CDlgPhoneMultiAccount::kTemplateId, nullptr));
        CString caption;
        chooser.GetWindowText(caption);
        shown[language].push_back(caption);
        shown[language].push_back(chooser.Prompt());
        chooser.DestroyWindow();
    }
    ASSERT_EQ(shown[0].size(), shown[1].size());
    ASSERT_EQ(shown[1].size(), 4u) << "the QR panel's title and download text, the chooser's caption and prompt";
    for (std::size_t i = 0; i < shown[1].size(); ++i) {
        EXPECT_FALSE(shown[1][i].IsEmpty()) << i;
        EXPECT_NE(shown[0][i], shown[1][i]) << shown[1][i].ToUtf8() << ": the simplified text in traditional Chinese";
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
