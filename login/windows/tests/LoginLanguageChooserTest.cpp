// The login window's language chooser: the language button in the top band opens a drop-down list
// of the languages the brand offers, each with its flag; a choice switches the program's language
// and the window's texts, a release beside every item or a press elsewhere changes nothing.

#include "login/windows/tests/LoginPictureChecks.h"
#include "login/windows/tests/LoginWindowFixture.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/QuietNeighbours.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace pxr9::login::windows::testing {
namespace {

constexpr UINT kLoginCaptionText = 23432;
// The login button's caption once the window was relabelled (a language change, a relogin).
constexpr UINT kReloginCaptionText = 8264;

class LoginLanguageChooser : public LoginWindowFixture
{
protected:
    [[nodiscard]] CPopMenuWnd& Menu() const { return window->LanguageMenu(); }

    void ClickLanguageButton()
    {
        const CPoint centre = window->Layout().Rect(LoginLayout::kLanguage).CenterPoint();
        window->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }

    // The mouse moves onto a point of the chooser and is released there.
    void ReleaseOnMenuAt(CPoint point)
    {
        Menu().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        Menu().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    // A left press at a point of the login window, as the mouse delivers it.
    void PressInWindowAt(CPoint client)
    {
        CPoint screen = client;
        window->ClientToScreen(&screen);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(client.x, client.y), QPointF(screen.x, screen.y),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->GetWidget(), &press);
    }

    void KeepToSimplifiedChinese()
    {
        std::string client = folder.Read("company/1/config/qkclt.ini");
        client.replace(client.find("[FUNCCTL]\n"), 10, "[FUNCCTL]\nonlychsimple=1\n");
        folder.Write("company/1/config/qkclt.ini", client);
    }
};

TEST_F(LoginLanguageChooser, TheLanguageButtonOpensTheChooserUnderItWithEveryLanguage)
{
    ShowWindow();
    ASSERT_FALSE(Menu().IsWindowVisible());
    ASSERT_FALSE(Menu().GetWidget()->isVisible()) << "the hidden chooser shows nothing";

    ClickLanguageButton();

    ASSERT_TRUE(Menu().IsWindowVisible());
    EXPECT_EQ(3, Menu().GetItemCount());
    CRect menu;
    Menu().GetWindowRect(&menu);
    window->ScreenToClient(&menu);
    const CRect button = window->Layout().Rect(LoginLayout::kLanguage);
    EXPECT_EQ(button.left, menu.left);
    EXPECT_GT(menu.top, button.bottom - 1) << "the list opens below the button";
    EXPECT_EQ(75, menu.Width());

    ClickLanguageButton();
    EXPECT_FALSE(Menu().IsWindowVisible()) << "a second click on the button closes the list";
}

struct LanguageChoice
{
    const char* name;
    int item;     // -1: released on the frame beside every item
    int language; // the program's language afterwards (it starts in English)
};

void PrintTo(const LanguageChoice& row, std::ostream* out)
{
    *out << row.name;
}

class LoginLanguageChoice : public LoginLanguageChooser, public ::testing::WithParamInterface<LanguageChoice>
{};

TEST_P(LoginLanguageChoice, AChoiceSwitchesTheProgramsLanguageAndTheWindowsTexts)
{
    ShowWindow();
    ClickLanguageButton();
    ASSERT_TRUE(Menu().IsWindowVisible());
    const CPoint point = GetParam().item >= 0 ? CPoint(30, 2 + GetParam().item * 26 + 13) : CPoint(30, 1);

    ReleaseOnMenuAt(point);

    EXPECT_FALSE(Menu().IsWindowVisible());
    const int language = GetParam().language;
    EXPECT_TRUE(Until([language] { return CLangPublic::CurrentLanguage() == language; }));
    EXPECT_EQ(GetParam().language, CLangPublic::CurrentLanguage());
    // A choice relabels the window; a press beside every item leaves it as it was.
    const UINT caption = GetParam().item >= 0 ? kReloginCaptionText : kLoginCaptionText;
    EXPECT_EQ(LoadLangText(caption), window->GetLoginButtonCaption()) << "the login button speaks the chosen language";
}

INSTANTIATE_TEST_SUITE_P(LoginLanguageChooser, LoginLanguageChoice,
                         ::testing::Values(LanguageChoice{"SimplifiedChinese", 0, 0},
                                           LanguageChoice{"TraditionalChinese", 1, 1}, LanguageChoice{"English", 2, 2},
                                           LanguageChoice{"BesideEveryItemKeepsTheLanguage", -1, 2}),
                         [](const ::testing::TestParamInfo<LanguageChoice>& info) { return info.param.name; });

// A language picked in the chooser is what the next start reads back (the user settings' language,
// which held another language before the pick).
class LoginLanguageKept : public LoginLanguageChoice
{
protected:
    [[nodiscard]] CString SettingsFile() const { return CString(folder.Path("UserData/User.ini").string().c_str()); }
    [[nodiscard]] int StoredLanguage() const
    {
        return static_cast<int>(GetPrivateProfileInt(L"INFO", L"nLang", -1, SettingsFile().GetString()));
    }
};

TEST_P(LoginLanguageKept, APickedLanguageIsStoredForTheNextStart)
{
    const int language = GetParam().language;
    CString earlier;
    earlier.Format(L"%d", (language + 1) % 3);
    ASSERT_TRUE(core::CreateDirectories(CString(folder.Path("UserData").string().c_str())));
    ASSERT_TRUE(WritePrivateProfileString(L"INFO", L"nLang", earlier.GetString(), SettingsFile().GetString()));
    ASSERT_NE(language, StoredLanguage());
    ShowWindow();
    ClickLanguageButton();
    ASSERT_TRUE(Menu().IsWindowVisible());

    ReleaseOnMenuAt(CPoint(30, 2 + GetParam().item * 26 + 13));

    EXPECT_TRUE(Until([language] { return CLangPublic::CurrentLanguage() == language; }));
    EXPECT_EQ(language, StoredLanguage()) << "the next start opens in the language the trader picked";
}

INSTANTIATE_TEST_SUITE_P(LoginLanguageChooser, LoginLanguageKept,
                         ::testing::Values(LanguageChoice{"SimplifiedChinese", 0, 0},
                                           LanguageChoice{"TraditionalChinese", 1, 1}, LanguageChoice{"English", 2, 2}),
                         [](const ::testing::TestParamInfo<LanguageChoice>& info) { return info.param.name; });

// The trading windows of a session that ended (a forced logout), counting their relabellings.
class RelabelledTradeWindows final : public trading::testing::QuietTradeWindows
{
public:
    void ApplyLanguage() override { ++relabellings; }

    int relabellings = 0;
};

// The trading module of that session, started in a language with those windows; it ends with the
// object, also when a check stops the test early.
class SessionWithRelabelledWindows
{
public:
    explicit SessionWithRelabelledWindows(int language)
    {
        trading::session::SessionNeighbours given;
        given.windows = &windows;
        StartTradeModule(nullptr, CString(), CString(), language, false, CString(),
                         trading::testing::WithQuietNeighbours(m_quiet, given));
    }
    ~SessionWithRelabelledWindows() { DestroyTradeModule(); }
    SessionWithRelabelledWindows(const SessionWithRelabelledWindows&) = delete;
    SessionWithRelabelledWindows& operator=(const SessionWithRelabelledWindows&) = delete;

    RelabelledTradeWindows windows;

private:
    trading::testing::QuietProgramNeighbours m_quiet;
};

// A language chosen at the login window while the trading module lives on (the login window shown
// again after a forced logout) relabels the trading windows at once, not only at a later login.
TEST_F(LoginLanguageChooser, AChoiceRelabelsTheTradingWindowsOfTheSessionBefore)
{
    SessionWithRelabelledWindows session(0);
    RelabelledTradeWindows& windows = session.windows;
    windows.relabellings = 0;
    ShowWindow();
    ClickLanguageButton();
    ReleaseOnMenuAt(CPoint(30, 2 + 1 * 26 + 13));
    EXPECT_TRUE(Until([] { return CLangPublic::CurrentLanguage() == 1; }));
    EXPECT_EQ(1, windows.relabellings) << "the trading windows kept the language before";
    EXPECT_EQ(1, CTextRes::GetInstance()->GetLangType()) << "the trading texts are not the chosen language's";
}

// A login applies the program's language to the trading windows of the session before, whatever
// language their texts were left in (the trading login's own language links set only those).
TEST_F(LoginLanguageChooser, ALoginGivesTheTradingWindowsTheProgramsLanguage)
{
    SessionWithRelabelledWindows session(2);
    RelabelledTradeWindows& windows = session.windows;
    ShowWindow();
    ASSERT_EQ(2, CLangPublic::CurrentLanguage());
    CTextRes::GetInstance()->SetLangType(0);
    windows.relabellings = 0;

    LogIn(L"80001", L"123456");
    EXPECT_TRUE(Until([&windows] { return windows.relabellings > 0; })) << "the trading windows were not relabelled";
    EXPECT_EQ(2, CTextRes::GetInstance()->GetLangType()) << "the trading texts kept the other language";
    EXPECT_TRUE(UntilLoginEnds());
}

TEST_F(LoginLanguageChooser, APressOnTheButtonKeepsTheListOpenAndAPressElsewhereClosesIt)
{
    ShowWindow();
    ClickLanguageButton();
    ASSERT_TRUE(Menu().IsWindowVisible());

    PressInWindowAt(window->Layout().Rect(LoginLayout::kLanguage).CenterPoint());
    EXPECT_TRUE(Menu().IsWindowVisible());

    PressInWindowAt(window->Layout().Rect(LoginLayout::kAccountLabel).CenterPoint());
    EXPECT_FALSE(Menu().IsWindowVisible());
    EXPECT_EQ(2, CLangPublic::CurrentLanguage());
}

TEST_F(LoginLanguageChooser, AClickInAnotherProgramClosesTheListWithoutAChoice)
{
    ShowWindow();
    ClickLanguageButton();
    ASSERT_TRUE(Menu().IsWindowVisible());

    // The window system tells the program it lost the input: the click itself went elsewhere.
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(Menu().IsWindowVisible());
    EXPECT_EQ(2, CLangPublic::CurrentLanguage());
}

TEST_F(LoginLanguageChooser, ABrandKeptInSimplifiedChineseOffersOnlySimplifiedChinese)
{
    KeepToSimplifiedChinese();
    ShowWindow();

    ClickLanguageButton();

    ASSERT_TRUE(Menu().IsWindowVisible());
    EXPECT_EQ(1, Menu().GetItemCount());
}

TEST_F(LoginLanguageChooser, TheButtonDoesNothingWhileALoginRuns)
{
    ShowWindow();
    window->ShowBusyState(true);

    ClickLanguageButton();

    EXPECT_FALSE(Menu().IsWindowVisible());
}

// Pictures of the open chooser in both themes and languages, under screenshots/login-windows/:
// the button's name and the items' captions read against their backgrounds, and each item shows
// its flag beside the caption.
TEST_F(LoginLanguageChooser, TheOpenChooserReadsInBothThemesAndLanguages)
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
            ClickLanguageButton();
            ASSERT_TRUE(Menu().IsWindowVisible());
            // The hot item (the first until the mouse moves) stays as it is painted.
            const QImage picture = gui::GrabWindow(*window);
            ASSERT_TRUE(picture.save(
                QString::fromStdString((login::testing::ScreenshotFolder() /
                                        ("language-chooser-" + name + login::testing::ScaleSuffix() + ".png"))
                                           .string())));

            CRect button = window->Layout().Rect(LoginLayout::kLanguage);
            button.left += 24; // the name beside the flag
            EXPECT_GE(TextContrast(picture, button), 3.0) << name << ": the button's language name";
            CRect menu;
            Menu().GetWindowRect(&menu);
            window->ScreenToClient(&menu);
            const qreal ratio = picture.devicePixelRatio();
            for (int item = 0; item < Menu().GetItemCount(); ++item) {
                const int top = menu.top + 2 + item * 26;
                // The caption right of the 4-pixel indent, the 20-pixel flag and the gap; the
                // second item's background is the plain one, the first is hot.
                const CRect caption(menu.left + 29, top + 3, menu.right - 2, top + 23);
                EXPECT_GE(TextContrast(picture, caption), 4.5) << name << ": item " << item;
                const QRgb flagMiddle = picture.pixel(int((menu.left + 2 + 4 + 15) * ratio), int((top + 13) * ratio));
                EXPECT_GT(Contrast(flagMiddle, qRgb(255, 255, 255)), 3.0) << name << ": item " << item << "'s flag";
            }
            window.reset();
        }
    }
}

} // namespace
} // namespace pxr9::login::windows::testing
