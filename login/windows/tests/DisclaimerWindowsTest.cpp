// The disclaimer windows with their real pages in the embedded browser: which page each shows,
// what agreeing and disagreeing do, the viewer's layout, and pictures of both windows.

#include "login/windows/DialogMZSM.h"
#include "login/windows/DisclaimerPages.h"
#include "login/windows/DlgLoginSM.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"

#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Profile.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/BusyMachineLimits.h"
#include "testsupport/SourceTree.h"

#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace pxr9::login {
namespace {

using testing::PumpUntil;

// Checks which disclaimer page a language and theme lead to, that the pages and pictures are
// there, and how the two windows behave around them. The login disclaimer is created hidden, shown
// after the login, and answered by an agree or disagree message, which it passes on through the
// callbacks of the shell; the fixture counts those calls. The viewer is a plain window with a page
// and a close button. Pages load in the browser on their own time, so tests pump messages until
// the address, or the pixels of the window's picture, show that the page has arrived.
TEST(DisclaimerPages, FollowLanguageAndSkin)
{
    struct Case
    {
        const wchar_t* family;
        int language;
        bool light;
        const wchar_t* page;
    };
    // The name is built from the family, a language ending and a theme ending: Disclaimer, 2 and
    // light give Disclaimer, _en and _white. Languages 7, -1 and 9 lie outside 0 to 3 and get no
    // language ending, like language 0, but keep the theme's.
    for (const Case c : {Case{L"Disclaimer", 0, false, L"htmlpage/Disclaimer.html"},
                         Case{L"Disclaimer", 1, false, L"htmlpage/Disclaimer_tr.html"},
                         Case{L"Disclaimer", 2, true, L"htmlpage/Disclaimer_en_white.html"},
                         Case{L"Disclaimer", 3, true, L"htmlpage/Disclaimer_vi_white.html"},
                         Case{L"Disclaimer", 7, true, L"htmlpage/Disclaimer_white.html"},
                         Case{L"Disclaimer", -1, false, L"htmlpage/Disclaimer.html"},
                         Case{L"Disclaimer_meg", 3, true, L"htmlpage/Disclaimer_meg_vi_white.html"},
                         Case{L"Disclaimer_meg", 1, true, L"htmlpage/Disclaimer_meg_tr_white.html"},
                         Case{L"Disclaimer_meg", 9, false, L"htmlpage/Disclaimer_meg.html"}}) {
        EXPECT_EQ(DisclaimerPage(c.family, c.language, c.light), CString(c.page)) << CString(c.page).ToUtf8();
    }
}

// Every page the two windows can ask for ships with the program.
TEST(DisclaimerPages, EveryVariantShips)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    const std::filesystem::path resources = source / "resources";
    // Languages 0 to 3 suffice, because the numbers outside that range tried above lead to the
    // same names as 0. With two themes that makes 8 login pages and 16 company pages.
    for (int language = 0; language <= 3; ++language) {
        for (const bool light : {false, true}) {
            EXPECT_TRUE(std::filesystem::exists(resources / DisclaimerPage(L"Disclaimer", language, light).ToUtf8()));
            // The Disclaimer_meg pages lie in a folder for each company, while the Disclaimer
            // pages lie directly under resources; the returned name begins with htmlpage/ in both
            // cases.
            for (const char* company : {"0", "1"}) {
                EXPECT_TRUE(std::filesystem::exists(resources / "company" / company /
                                                    DisclaimerPage(L"Disclaimer_meg", language, light).ToUtf8()));
            }
        }
    }
}

TEST(DisclaimerPages, TheLoginDisclaimersBackgroundShipsForBothThemes)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    const std::filesystem::path images = source / "resources/img";
    for (const char* name : {"mianzeshengming-bk.bmp", "mianzeshengming-white-bk.bmp"}) {
        // Loading the picture, rather than looking for the file, also catches one that exists but
        // cannot be decoded.
        const QImage picture(QString::fromStdString((images / name).string()));
        ASSERT_FALSE(picture.isNull()) << name << " is missing or unreadable";
        EXPECT_EQ(picture.height(), 580) << name << ": the window's height, so rows are not stretched";
    }
}

// Sets up language 0, the dark theme and a logged-in account, and gives the dialogs a shell whose
// callbacks only count and answer. Tests that need another language or theme switch before they
// create the window, except where the switch itself is under test.
class DisclaimerWindowsTest : public ::testing::Test, public testing::LoginWindowsFixture
{
protected:
    void SetUp() override
    {
        UseLanguageAndTheme(0, 0);
        // The account number names the folder in which the choice is stored, so it must match the
        // folder created next and the one NotShowAgainSetting reads.
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        std::filesystem::create_directories(Program().Path("UserData/80001"));
        // The answer is read from the member at the time of the call, so a test can change it
        // after the dialog was constructed.
        m_shell.showMainFrameAfterLogin = [this] {
            ++shown;
            return mainFrameShows;
        };
        m_shell.closeMainWindow = [this] { ++closeRequests; };
    }

    // Waits until the browser window shows a page whose address ends with the name.
    static bool WaitForPage(CExplorer& page, const std::string& name)
    {
        return PumpUntil([&] {
            // The address is compared by its ending because its beginning depends on where the
            // program's folder lies; the busy check keeps a page that is still loading from
            // counting as shown.
            const std::string url = page.GetLocationURL().ToUtf8();
            return !page.GetBusy() && url.size() >= name.size() && url.ends_with(name);
        });
    }

    // Reads the file again at each call, so a check sees what is stored at that moment.
    [[nodiscard]] std::string NotShowAgainSetting() const { return Program().Read("UserData/80001/setting.ini"); }

    DisclaimerShell m_shell;
    int shown = 0;
    int closeRequests = 0;
    // What the main window reports back when asked to show; false plays the case where it does not
    // appear.
    bool mainFrameShows = true;
};

TEST_F(DisclaimerWindowsTest, LoginDisclaimerShowsThePageOfLanguageAndSkin)
{
    UseLanguageAndTheme(2, 1);
    CDlgLoginSM dialog(m_shell);
    ASSERT_TRUE(dialog.CreateModeless());
    // Creation must leave the window hidden, as it is made before the login and shown after it.
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.ShowAfterLogin();
    EXPECT_TRUE(dialog.IsWindowVisible());
    ASSERT_TRUE(WaitForPage(dialog.Page(), "htmlpage/Disclaimer_en_white.html"))
        << dialog.Page().GetLocationURL().ToUtf8();
    CRect page;
    dialog.Page().GetWindowRect(&page);
    dialog.ScreenToClient(&page);
    CRect client;
    dialog.GetClientRect(&client);
    // The page keeps margins of 32 at both sides, 65 above and 92 below. In a client of 600 by 500
    // it would span 32 to 568 across and 65 to 408 down.
    EXPECT_EQ(page, CRect(32, 65, client.Width() - 32, client.Height() - 92));
    dialog.DestroyWindow();
}

// The window is made at the start in the language of the day; the user then picks English in the
// login window: the disclaimer shown after the login speaks English on its buttons too.
TEST_F(DisclaimerWindowsTest, LoginDisclaimerButtonsFollowALanguageSwitch)
{
    CDlgLoginSM dialog(m_shell);
    ASSERT_TRUE(dialog.CreateModeless());
    CString caption;
    dialog.AgreeButton().GetWindowText(caption);
    ASSERT_EQ(caption, CTextRes::GetInstance()->LoadStringW(23544));

    // The switch comes after the buttons were created, and nothing but ShowAfterLogin touches the
    // dialog afterwards, so that call has to renew the captions.
    UseLanguageAndTheme(2, 0);
    dialog.ShowAfterLogin();
    const CString agree = CTextRes::GetInstance()->LoadStringW(23544);
    dialog.AgreeButton().GetWindowText(caption);
    EXPECT_EQ(caption, agree);
    // A first character below 0x80 is ASCII. Without this check the comparison above would also
    // pass if the table still gave the Chinese word.
    EXPECT_TRUE(agree.GetLength() > 0 && agree[0] < 0x80) << "the English table's own word";
    dialog.DestroyWindow();
}

TEST_F(DisclaimerWindowsTest, AgreeingStoresTheChoiceAndShowsTheMainWindow)
{
    struct Case
    {
        BOOL ticked;
        bool mainFrameShows;
        const char* stored;
        bool staysVisible;
    };
    // The third case has the main window fail to show: the choice is stored all the same, but the
    // disclaimer stays on the screen.
    for (const Case c : {Case{TRUE, true, "NotShowAgain=1", false}, Case{FALSE, true, "NotShowAgain=0", false},
                         Case{TRUE, false, "NotShowAgain=1", true}}) {
        CDlgLoginSM dialog(m_shell);
        ASSERT_TRUE(dialog.CreateModeless());
        dialog.ShowAfterLogin();
        mainFrameShows = c.mainFrameShows;
        // Sets the state directly instead of clicking, so the case does not depend on what the box
        // held before.
        dialog.NotShowAgainBox().m_bChecked = c.ticked;
        // The counter runs on through the rounds, so each round compares with its own start.
        const int before = shown;
        dialog.SendMessage(CDlgLoginSM::WM_AGREE_CLICK, 0, 0);
        EXPECT_EQ(shown, before + 1);
        // The setting file is kept between rounds, so the second round must turn the stored 1 into
        // 0 and the third must turn it back.
        EXPECT_NE(NotShowAgainSetting().find(c.stored), std::string::npos) << NotShowAgainSetting();
        // The choice must reach the habit object in memory as well as the file.
        EXPECT_EQ(CUserUsageHabit::GetInstance()->GetDisclaimerNotShowAgain(), c.ticked != FALSE);
        EXPECT_EQ(dialog.IsWindowVisible() != FALSE, c.staysVisible) << "main frame shows: " << c.mainFrameShows;
        EXPECT_EQ(closeRequests, 0);
        dialog.DestroyWindow();
    }
}

TEST_F(DisclaimerWindowsTest, DisagreeingAsksTheMainWindowToCloseAndEndsTheDisclaimer)
{
    CDlgLoginSM dialog(m_shell);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowAfterLogin();
    // Sent, not posted: the handler has finished when the call returns, and the counters can be
    // checked at once.
    dialog.SendMessage(CDlgLoginSM::WM_DISAGREE_CLICK, 0, 0);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Looks for the key without a value, so a stored 0 would fail here just as a stored 1.
    EXPECT_EQ(NotShowAgainSetting().find("NotShowAgain"), std::string::npos) << "nothing stored";
    dialog.DestroyWindow();
}

// The disclaimer carries the program's icon, and its check box takes the 14-pixel pictures of the
// theme in use (the dark box on the dark page, the light one on the light page).
TEST_F(DisclaimerWindowsTest, LoginDisclaimerHasTheProgramIconAndTheThemesCheckBox)
{
    for (const int theme : {0, 1}) {
        UseLanguageAndTheme(0, theme);
        // Created anew after the theme is set, so the check box picks its pictures under that
        // theme.
        CDlgLoginSM dialog(m_shell);
        ASSERT_TRUE(dialog.CreateModeless());
        dialog.ShowAfterLogin();
        ASSERT_NE(nullptr, dialog.GetWidget());
        EXPECT_FALSE(dialog.GetWidget()->windowIcon().isNull()) << "theme " << theme;
        const CImageList* pictures = dialog.NotShowAgainBox().m_pImageList;
        ASSERT_NE(nullptr, pictures);
        EXPECT_EQ(pictures->GetImageSize(), CSize(14, 14)) << "theme " << theme;
        EXPECT_EQ(pictures->GetImageCount(), 2) << "unchecked and checked, theme " << theme;
        dialog.DestroyWindow();
    }
}

TEST_F(DisclaimerWindowsTest, ViewerShowsTheBrandPageAndKeepsItsButtonCentred)
{
    // Language 1 and the dark theme give the _tr ending without _white in the address awaited
    // below.
    UseLanguageAndTheme(1, 0);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    CDialogMZSM viewer(&parent);
    ASSERT_TRUE(viewer.Create(CDialogMZSM::kTemplateId, &parent));
    // The company's folder comes from the configuration, so the test follows whichever company is
    // set there.
    ASSERT_TRUE(WaitForPage(viewer.Page(), "company/" + CConfig::GetInstance()->GetCompanyId().ToUtf8() +
                                               "/htmlpage/Disclaimer_meg_tr.html"))
        << viewer.Page().GetLocationURL().ToUtf8();
    // Two sizes, so that a button placed once and not moved with the window would fail at one of
    // them.
    for (const CSize size : {CSize(640, 480), CSize(820, 600)}) {
        viewer.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        CRect button;
        // Measures again at each call and leaves the last values in client and button, where the
        // failure message below picks them up.
        const auto centred = [&] {
            viewer.GetClientRect(&client);
            viewer.CloseButton().GetWindowRect(&button);
            viewer.ScreenToClient(&button);
            // The button is 100 wide and 25 high and ends 10 above the bottom. In a client of 640
            // by 480 it spans 270 to 370 across and 445 to 470 down.
            return button ==
                   CRect(client.Width() / 2 - 50, client.Height() - 35, client.Width() / 2 + 50, client.Height() - 10);
        };
        // The result is not used here: the check after it measures once more and can then report
        // the position found.
        PumpUntil(centred);
        EXPECT_TRUE(centred()) << size.cx << " x " << size.cy << ": the button stands at " << button.left << ","
                               << button.top << " in a client of " << client.Width() << " x " << client.Height();
    }
    viewer.SendMessage(CDialogMZSM::WM_CLOSE_CLICK, 0, 0);
    EXPECT_FALSE(viewer.IsWindowVisible());
    viewer.DestroyWindow();
}

// The page has painted when its background colour fills the middle of the browser area.
bool PagePainted(CWnd& window, CExplorer& page, QColor background)
{
    CRect area;
    page.GetWindowRect(&area);
    window.ScreenToClient(&area);
    const QImage picture = gui::GrabWindow(window);
    // The rectangles are in window units and the picture in device pixels. At a ratio of 2, a left
    // edge of 32 is sampled at (32 + 4) * 2 = 72.
    const qreal ratio = picture.devicePixelRatio();
    // Samples a single point, 4 units in from the left and bottom edges of the browser area; the
    // colour must match exactly.
    return QColor(picture.pixel(static_cast<int>((area.left + 4) * ratio),
                                static_cast<int>((area.bottom - 4) * ratio))) == background;
}

// The browser area of the window's picture.
QImage PagePicture(CWnd& window, CExplorer& page)
{
    CRect area;
    page.GetWindowRect(&area);
    window.ScreenToClient(&area);
    const QImage picture = gui::GrabWindow(window);
    const qreal ratio = picture.devicePixelRatio();
    // Cuts out the browser area and brings it to one format without transparency, so two such
    // pictures can be compared pixel by pixel.
    return picture
        .copy(static_cast<int>(area.left * ratio), static_cast<int>(area.top * ratio),
              static_cast<int>(area.Width() * ratio), static_cast<int>(area.Height() * ratio))
        .convertToFormat(QImage::Format_RGB32);
}

// The page's text has settled when it is written (pixels of another colour than the background)
// and two pictures in a row show it alike.
bool PageTextSettled(CWnd& window, CExplorer& page, QColor background)
{
    // Two equal pictures alone would also come from a page that is still blank, so more than this
    // many pixels must differ from the background.
    constexpr int kWrittenPixels = 200;
    const QImage first = PagePicture(window, page);
    int written = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            written += QColor(first.pixel(x, y)) != background ? 1 : 0;
    // The second picture is taken only when enough is written, and one differing pixel makes the
    // caller's wait go on.
    return written > kWrittenPixels && PagePicture(window, page) == first;
}

TEST_F(DisclaimerWindowsTest, PicturesInBothThemesAndLanguages)
{
    // Two languages in two themes, with a picture of each window, make eight files; the suffix
    // keeps their names apart.
    for (const int language : {0, 2}) {
        for (const int theme : {0, 1}) {
            UseLanguageAndTheme(language, theme);
            // The expected colour has to equal the background the page itself draws, as both waits
            // below compare with it exactly.
            const QColor pageBackground = theme == 1 ? QColor(0xf4, 0xf4, 0xf4) : QColor(0x1a, 0x1a, 0x1a);
            const std::string suffix = std::string(language == 2 ? "-en" : "-zh") + (theme == 1 ? "-light" : "-dark") +
                                       testing::ScaleSuffix() + ".png";
            {
                CDlgLoginSM dialog(m_shell);
                ASSERT_TRUE(dialog.CreateModeless());
                dialog.ShowAfterLogin();
                // Asserted, because the text check counts pixels against this background and would
                // mean nothing before it is painted. The browser gets its own, separate time
                // limit.
                ASSERT_TRUE(PumpUntil([&] { return PagePainted(dialog, dialog.Page(), pageBackground); },
                                      pxr9::testing::kBrowserPageLimitMs));
                EXPECT_TRUE(PumpUntil([&] { return PageTextSettled(dialog, dialog.Page(), pageBackground); },
                                      pxr9::testing::kBrowserPageLimitMs))
                    << "the page's text " << suffix;
                // Saved after the text has settled, so the picture does not show a half-drawn
                // page.
                EXPECT_TRUE(gui::SaveWindowScreenshot(
                    dialog, CString((testing::ScreenshotFolder() / ("login-disclaimer" + suffix)).string())));
                dialog.DestroyWindow();
            }
            {
                // Runs without a parent here and is therefore shown by the test itself.
                CDialogMZSM viewer(nullptr);
                ASSERT_TRUE(viewer.Create(CDialogMZSM::kTemplateId, nullptr));
                viewer.ShowWindow(SW_SHOW);
                ASSERT_TRUE(PumpUntil([&] { return PagePainted(viewer, viewer.Page(), pageBackground); },
                                      pxr9::testing::kBrowserPageLimitMs));
                EXPECT_TRUE(PumpUntil([&] { return PageTextSettled(viewer, viewer.Page(), pageBackground); },
                                      pxr9::testing::kBrowserPageLimitMs))
                    << "the page's text " << suffix;
                // The band of the close button continues the page's background, left of the button.
                CRect client;
                viewer.GetClientRect(&client);
                const QImage picture = gui::GrabWindow(viewer);
                const qreal ratio = picture.devicePixelRatio();
                // The point lies 20 units above the bottom, a height the button also covers (35 to
                // 10 above it), but 20 from the left, well clear of a button centred in the
                // window.
                EXPECT_EQ(
                    QColor(picture.pixel(static_cast<int>(20 * ratio), static_cast<int>((client.bottom - 20) * ratio))),
                    pageBackground)
                    << suffix;
                EXPECT_TRUE(gui::SaveWindowScreenshot(
                    viewer, CString((testing::ScreenshotFolder() / ("disclaimer-viewer" + suffix)).string())));
                viewer.DestroyWindow();
            }
        }
    }
}

} // namespace
} // namespace pxr9::login
