// Pictures of the three binding dialogs in both themes, in Chinese and English, written to
// screenshots/ beside the test program (the build folder) for a person to look at: bind-<dialog>-
// <theme>-<language>.png, or ...@2x.png when the display has two device pixels to a pixel
// (QT_SCALE_FACTOR=2). Each picture is checked for what a reader needs: the theme's dialog
// background, the prompt drawn in the theme's text colour inside its rectangle, the refusal in red
// in the status line, and the button captions inside their buttons in the dialog's caption colour.

#include "foundation/ColorManager.h"
#include "testsupport/SourceTree.h"
#include "login/windows/DLgBindDemoAccount.h"
#include "login/windows/DlgBindRealAccount.h"
#include "login/windows/DlgConfirmPwd.h"
#include "login/windows/tests/LoginPictureChecks.h"
#include "testsupport/BindTestRig.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ProgramTheme.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pxr9::login {
namespace {

using testing::PumpUntil;
using windows::testing::CaptionInk;
using windows::testing::ChannelGap;
using windows::testing::kInkTolerance;
using windows::testing::StrongestInk;

COLORREF ThemeColour(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

int Distance(const QColor& pixel, COLORREF colour)
{
    return std::abs(pixel.red() - GetRValue(colour)) + std::abs(pixel.green() - GetGValue(colour)) +
           std::abs(pixel.blue() - GetBValue(colour));
}

// The pixels of the rectangle (in the dialog's client pixels) that match the test.
template <class Test>
int Count(const QImage& picture, const CRect& rect, Test test)
{
    const qreal ratio = picture.devicePixelRatio();
    int count = 0;
    for (int y = qRound(rect.top * ratio); y < qRound(rect.bottom * ratio) && y < picture.height(); ++y) {
        for (int x = qRound(rect.left * ratio); x < qRound(rect.right * ratio) && x < picture.width(); ++x) {
            if (test(picture.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

// Pixels that stand out clearly from the colour (text a reader can make out over it).
int CountContrasting(const QImage& picture, const CRect& rect, COLORREF background)
{
    return Count(picture, rect, [background](const QColor& pixel) { return Distance(pixel, background) > 240; });
}

CRect ClientRectOf(CWnd& child, CWnd& dialog)
{
    CRect rect;
    child.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

class BindDialogPictures : public ::testing::Test
{
protected:
    void TearDown() override
    {
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    }

    // Writes the picture and checks the background, the prompt and the buttons' captions (in the
    // colour of the theme slot).
    void Check(BindDialogBase& dialog, const std::string& name, int captionColour)
    {
        core::PumpMessages();
        QCoreApplication::processEvents(); // the repaints the pumped messages asked for
        const QImage picture = gui::GrabWindow(dialog);
        ASSERT_FALSE(picture.isNull());
        const std::string path = (pxr9::testing::PictureFolder() / ("bind-" + name + m_suffix)).string();
        EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
        const COLORREF background = ThemeColour(kBindBackgroundColour);
        const qreal ratio = picture.devicePixelRatio();
        EXPECT_EQ(ChannelGap(picture.pixel(qRound(5 * ratio), qRound(5 * ratio)), background), 0)
            << path << ": the theme's dialog background";
        const CRect prompt = dialog.GetPromptRect();
        EXPECT_GT(CountContrasting(picture, prompt, background), 40) << path << ": the prompt stands out";
        // The prompt's top, above the rows and the password box that reach into its rectangle.
        const CRect promptTop(prompt.left, prompt.top, prompt.right, prompt.top + 30);
        const QRgb promptInk = StrongestInk(picture, promptTop, background);
        EXPECT_LE(ChannelGap(promptInk, ThemeColour(kBindTextColour)), kInkTolerance)
            << path << ": the prompt in the theme's dialog text colour, not " << QColor(promptInk).name().toStdString();
        for (CPngButtonEx* button : {&dialog.ConfirmButton(), &dialog.CancelButton()}) {
            CRect face = ClientRectOf(*button, dialog);
            EXPECT_GT(face.bottom, 0);
            CRect client;
            dialog.GetClientRect(&client);
            EXPECT_LE(face.bottom, client.bottom) << path << ": the button is inside the dialog";
            const QRgb captionInk = CaptionInk(picture, face);
            const QColor corner = picture.pixelColor(qRound((face.left + 3) * ratio), qRound((face.top + 3) * ratio));
            face.DeflateRect(4, 4);
            EXPECT_GT(CountContrasting(picture, face, RGB(corner.red(), corner.green(), corner.blue())), 8)
                << path << ": the caption stands out from the button";
            EXPECT_LE(ChannelGap(captionInk, ThemeColour(captionColour)), kInkTolerance)
                << path << ": the caption's colour, not " << QColor(captionInk).name().toStdString();
        }
    }
    void CheckStatusLine(PasswordBindDialog& dialog, const std::string& name)
    {
        dialog.PostMessage(BindDialogBase::WM_BIND_CONFIRM);
        ASSERT_TRUE(PumpUntil([&] { return !dialog.GetStatusText().IsEmpty(); }));
        core::PumpMessages();
        const QImage picture = gui::GrabWindow(dialog);
        const CRect status = ClientRectOf(dialog.StatusLine(), dialog);
        EXPECT_GT(Count(picture, status, [](const QColor& pixel) { return Distance(pixel, RGB(255, 0, 0)) < 120; }), 10)
            << name << ": the refusal is red";
        Check(dialog, name, kBindTextColour);
    }

    std::string m_suffix = qGuiApp->devicePixelRatio() >= 2.0 ? "@2x.png" : ".png";
    testing::BindServices m_rig;
};

TEST_F(BindDialogPictures, InBothThemesAndLanguages)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kEnglish}) {
            pxr9::testing::UseProgramTheme(theme);
            CTextRes::GetInstance()->SetLangType(language);
            const std::string tag = std::string(theme == CColorManager::kDarkTheme ? "dark" : "light") + "-" +
                                    (language == CTextRes::kEnglish ? "en" : "zh");

            CDlgConfirmPwd confirm(nullptr, m_rig.Logic());
            confirm.SetRealAccount(L"90001");
            confirm.SetDemoAccount(L"80002");
            confirm.SetPromptKind(0);
            ASSERT_TRUE(confirm.Create(CDlgConfirmPwd::kTemplateId));
            confirm.ShowWindow(SW_SHOW);
            CheckStatusLine(confirm, "confirm-" + tag);

            CDlgBindRealAccount real(nullptr, m_rig.Logic());
            real.m_strRealAccount = L"90001";
            real.FormatPrompt();
            ASSERT_TRUE(real.Create(CDlgBindRealAccount::kTemplateId));
            real.ShowWindow(SW_SHOW);
            CheckStatusLine(real, "real-" + tag);

            CDLgBindDemoAccount demo(nullptr, m_rig.Logic());
            std::vector<PhoneAccountRecord> accounts(3);
            accounts[0].customerNumber = "80001";
            accounts[1].customerNumber = "80002";
            accounts[2].customerNumber = "80003";
            demo.SetAccountList(accounts);
            ASSERT_TRUE(demo.Create(CDLgBindDemoAccount::kTemplateId));
            demo.ShowWindow(SW_SHOW);
            core::PumpMessages(); // the posted first layout
            demo.Row(1).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            Check(demo, "demo-" + tag, kChooserCaptionColour);
            ASSERT_TRUE(demo.Row(1).GetCheck());
            const QImage picture = gui::GrabWindow(demo);
            const CRect chosen = ClientRectOf(demo.Row(1), demo);
            EXPECT_GT(Count(picture, chosen,
                            [](const QColor& pixel) { return Distance(pixel, CMySkinRadioButton::kHighlight) < 60; }),
                      40)
                << tag << ": the chosen account is highlighted";
        }
    }
}

} // namespace
} // namespace pxr9::login
