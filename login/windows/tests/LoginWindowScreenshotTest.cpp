// Pictures of the login window (password panel with a failure text, QR panel with a code) and the
// phone account chooser in both themes, in Chinese and English, written to screenshots/ beside the
// test program for a person to look at ("@2x" at two device pixels to a pixel, QT_SCALE_FACTOR=2).
// Each picture is checked for what a reader needs: the status text stays inside its line, the
// link texts stand out from the background, and the chooser wears the binding dialogs' font and
// colours.

#include "login/windows/BindDialogLook.h"
#include "login/windows/DlgPhoneMultiAccount.h"
#include "login/windows/tests/LoginPictureChecks.h"
#include "testsupport/SourceTree.h"
#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::login::windows::testing {
namespace {

// Columns of the band, left of `end`, where a pixel differs from the band's left edge: the painted
// text's extent.
std::pair<int, int> InkColumns(const QImage& picture, const CRect& band, int end)
{
    const qreal ratio = picture.devicePixelRatio();
    int first = -1;
    int last = -1;
    for (int x = 0; x < int(end * ratio); ++x) {
        for (int y = int(band.top * ratio); y < int(band.bottom * ratio); ++y) {
            if (Contrast(picture.pixel(x, y), picture.pixel(0, y)) > 1.5) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The chooser in the binding dialogs' look: the theme's dialog background, the prompt in the dialog
// text colour and the binding dialogs' font, the buttons' captions in the chooser's button colour.
void ExpectBindDialogLook(CDlgPhoneMultiAccount& chooser, const QImage& picture, const std::string& name)
{
    const CColorManager* colours = CColorManager::GetInstance();
    const qreal ratio = picture.devicePixelRatio();
    const COLORREF background = colours->GetColor(kBindBackgroundColour);
    EXPECT_EQ(ChannelGap(picture.pixel(qRound(5 * ratio), qRound(5 * ratio)), background), 0)
        << name << ": the theme's dialog background";
    const std::vector<gui::PaintedCaption> prompt = chooser.GetPaintedTexts();
    ASSERT_FALSE(prompt.empty()) << name;
    const QRgb promptInk = StrongestInk(picture, prompt.front().box, background);
    EXPECT_LE(ChannelGap(promptInk, colours->GetColor(kBindTextColour)), kInkTolerance)
        << name << ": the prompt in the dialog text colour, not " << QColor(promptInk).name().toStdString();
    LOGFONT font{};
    ASSERT_NE(prompt.front().font, nullptr);
    prompt.front().font->GetLogFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"宋体") << name;
    EXPECT_EQ(font.lfHeight, 12) << name;
    for (const int id : {CDlgPhoneMultiAccount::kConfirmId, CDlgPhoneMultiAccount::kCancelId}) {
        CRect button;
        chooser.GetDlgItem(id)->GetWindowRect(&button);
        chooser.ScreenToClient(&button);
        const QRgb captionInk = CaptionInk(picture, button);
        EXPECT_LE(ChannelGap(captionInk, colours->GetColor(kChooserCaptionColour)), kInkTolerance)
            << name << ": the caption of button " << id << ", not " << QColor(captionInk).name().toStdString();
    }
}

class LoginWindowScreenshots : public LoginWindowFixture
{
protected:
    void Save(const QImage& picture, const std::string& name)
    {
        const std::string suffix = qGuiApp->devicePixelRatio() >= 2.0 ? "@2x.png" : ".png";
        ASSERT_TRUE(picture.save(QString::fromStdString((pxr9::testing::PictureFolder() / (name + suffix)).string())))
            << name;
    }
};

TEST_F(LoginWindowScreenshots, ShowEveryPanelInBothThemesAndLanguages)
{
    for (const int theme : {0, 1}) {
        folder.Write("UserData/User.ini", "[INFO]\nnStyle=" + std::to_string(theme) + "\n");
        CConfig::GetInstance()->LoadUserIni();
        pxr9::testing::UseProgramTheme(theme == 1 ? CColorManager::kLightTheme : CColorManager::kDarkTheme);
        for (const int language : {0, 2}) {
            CLangPublic::GetInstance()->SetLanguage(language);
            const std::string name = std::string(theme == 1 ? "light" : "dark") + (language == 0 ? "-zh" : "-en");
            ShowWindow();
            window->RefreshTexts();
            window->SetAccountText(L"80001");
            window->SetPasswordText(L"123456");
            // The longest failure text of the login.
            window->SetStatusText(LangText(23520), 1);
            ASSERT_TRUE(Until([this] { return window->GetQrPicture() != nullptr; }));
            const QImage login = gui::GrabWindow(*window);
            Save(login, "login-" + name);
            const CRect status = window->Layout().Rect(LoginLayout::kStatus);
            // The corner switch reaches into the band at the right edge.
            const auto [first, last] = InkColumns(login, status, window->Layout().Rect(LoginLayout::kPanelSwitch).left);
            const qreal ratio = login.devicePixelRatio();
            EXPECT_GE(first, int(status.left * ratio)) << name << ": the status text leaves its line";
            EXPECT_LE(last, int(status.right * ratio)) << name << ": the status text leaves its line";
            EXPECT_GE(TextContrast(login, window->Layout().Rect(LoginLayout::kRegisterDemo)), 3.0) << name;
            EXPECT_GE(TextContrast(login, window->Layout().Rect(LoginLayout::kStatus)), 3.0) << name;

            window->SendMessage(WM_LBUTTONUP, 0,
                                MAKELPARAM(window->Layout().Rect(LoginLayout::kPanelSwitch).CenterPoint().x,
                                           window->Layout().Rect(LoginLayout::kPanelSwitch).CenterPoint().y));
            ASSERT_FALSE(window->IsPasswordPanel());
            const QImage qr = gui::GrabWindow(*window);
            Save(qr, "qr-" + name);
            EXPECT_GE(TextContrast(qr, window->Layout().Rect(LoginLayout::kQrTitle)), 3.0) << name;
            window.reset();

            CDlgPhoneMultiAccount chooser;
            chooser.SetAccountList({L"90001", L"90002", L"80001", L"80002"});
            ASSERT_TRUE(chooser.Create(CDlgPhoneMultiAccount::kTemplateId, nullptr));
            chooser.ShowWindow(SW_SHOW);
            chooser.SelectRow(1);
            Until([] { return false; }, std::chrono::seconds(0));
            const QImage chooserPicture = gui::GrabWindow(chooser);
            Save(chooserPicture, "chooser-" + name);
            ExpectBindDialogLook(chooser, chooserPicture, name);
            EXPECT_EQ(CDlgPhoneMultiAccount::HeightFor(4), 30 * 4 + 160);
            // The chooser's caption and prompt in the interface language.
            CString caption;
            chooser.GetWindowText(caption);
            EXPECT_EQ(caption, CString(language == 0 ? L"账号选择" : L"Choose an account")) << name;
            EXPECT_EQ(chooser.Prompt(),
                      CString(language == 0 ? L"您的手机号已注册以下账号，请选择一个进行登录:"
                                            : L"Your phone number has these accounts. Choose one to log in:"))
                << name;
        }
    }
}

// The theme the main frame switched to while the window was hidden (a relogin after a kick-out):
// shown again as the shell shows it, the window wears the new theme's pictures, and its texts
// stay readable on them.
TEST_F(LoginWindowScreenshots, AWindowShownAgainAfterAThemeSwitchWearsTheNewTheme)
{
    const auto useTheme = [this](int theme) {
        folder.Write("UserData/User.ini", "[INFO]\nnStyle=" + std::to_string(theme) + "\n");
        CConfig::GetInstance()->LoadUserIni();
        pxr9::testing::UseProgramTheme(theme == 1 ? CColorManager::kLightTheme : CColorManager::kDarkTheme);
    };
    const auto showAgain = [this] {
        window->PrepareShow();
        window->RefreshTexts();
        window->SetStatusText(LangText(23520), 1);
        window->ShowWindow(SW_SHOW);
    };
    for (const int theme : {1, 0}) {
        useTheme(theme);
        ShowWindow();
        showAgain();
        const QImage built = gui::GrabWindow(*window);
        window.reset();

        useTheme(1 - theme);
        ShowWindow();
        window->ShowWindow(SW_HIDE);
        useTheme(theme);
        showAgain();
        const QImage shownAgain = gui::GrabWindow(*window);
        Save(shownAgain, std::string("login-shown-again-") + (theme == 1 ? "light" : "dark"));
        const qreal ratio = shownAgain.devicePixelRatio();
        const CRect status = window->Layout().Rect(LoginLayout::kStatus);
        for (const CPoint point : {CPoint(4, status.top), CPoint(status.left, status.bottom + 4)}) {
            EXPECT_EQ(QColor(built.pixel(int(point.x * ratio), int(point.y * ratio))),
                      QColor(shownAgain.pixel(int(point.x * ratio), int(point.y * ratio))))
                << theme << ": the background of the theme at " << point.x << "," << point.y;
        }
        EXPECT_GE(TextContrast(shownAgain, window->Layout().Rect(LoginLayout::kRegisterDemo)), 3.0) << theme;
        EXPECT_GE(TextContrast(shownAgain, status), 3.0) << theme;
        window.reset();
    }
}

} // namespace
} // namespace pxr9::login::windows::testing
