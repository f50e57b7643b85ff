// The trading disclaimer with its page in the embedded browser: the page of the language and
// theme, agreeing keeps the "do not show again" box and declining changes nothing, a language
// switch while it is open reloads the page, and its pictures in both themes.

#include "web/windows/StatementPageView.h"

#include "login/windows/tests/LoginWindowsTestSupport.h"
#include "testsupport/ModalDriver.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/Screenshot.h"
#include "trading/session/DlgTradeMZSM.h"
#include "ui/LangPublic.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::web {
namespace {

using login::testing::LoginWindowsFixture;
using login::testing::PumpUntil;
using pxr9::testing::ModalDriver;

// The page maker, the stored habit and the language and theme outlive a single test, so SetUp
// installs the page view and TearDown takes it out again and resets the rest. A test that leaves
// the box agreed or the light theme on thus can't change what the next one starts from.
class TradeStatement : public ::testing::Test, public LoginWindowsFixture
{
protected:
    void SetUp() override { InstallStatementPageView(); }
    void TearDown() override
    {
        CDlgTradeMZSM::SetPageMaker(nullptr);
        CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(false);
        UseLanguageAndTheme(0, 0);
    }

    // Runs the statement modally; `inside` runs while it shows and answers the button to press
    // (WM_AGREE_CLICK or WM_DECLINE_CLICK). The dialog's result.
    INT_PTR Run(const std::function<UINT(CDlgTradeMZSM&)>& inside)
    {
        // The driver has to exist before DoModal, which blocks until the dialog ends. Its step
        // answers false while no statement can be found and true once the button has been chosen.
        ModalDriver driver({[&] {
            CDlgTradeMZSM* statement = ModalDriver::Find<CDlgTradeMZSM>();
            if (statement == nullptr)
                return false;
            // The callback runs to its end first, and the click is only posted, so the dialog is
            // still whole while the callback reads it and closes after the step has returned.
            statement->PostMessage(inside(*statement), 0, 0);
            return true;
        }});
        CDlgTradeMZSM statement;
        return statement.DoModal();
    }

    static bool WaitForPage(const CDlgTradeMZSM& statement, const CString& path)
    {
        // The location alone could already match while the page is still loading, so all three
        // conditions have to hold together.
        return PumpUntil([&] {
            return statement.Page() != nullptr && statement.Page()->Location() == path &&
                   !statement.Page()->IsLoading();
        });
    }
};

TEST_F(TradeStatement, ThePageFollowsTheLanguageAndTheTheme)
{
    struct Case
    {
        int language;
        int theme;
        const wchar_t* page;
    };
    // The language part comes before the theme part in the name: language 2 with theme 1 gives
    // _en_white, while language 0 with theme 0 adds nothing.
    for (const Case c :
         {Case{0, 0, L"htmlpage/DisclaimerTrade.html"}, Case{2, 1, L"htmlpage/DisclaimerTrade_en_white.html"},
          Case{1, 0, L"htmlpage/DisclaimerTrade_tr.html"}, Case{3, 1, L"htmlpage/DisclaimerTrade_vi_white.html"}}) {
        UseLanguageAndTheme(c.language, c.theme);
        CLangPublic::GetInstance()->SetLanguage(c.language);
        const CString expected = foundation::CurrentLogin().GetCompanyPath() + c.page;
        EXPECT_EQ(expected, CDlgTradeMZSM::PagePath());
        EXPECT_TRUE(std::filesystem::exists(expected.ToUtf8())) << expected.ToUtf8() << " ships";
        // The expected path is joined from the same company path, so the comparison above could
        // pass with a doubled slash on both sides; this check would still catch it.
        EXPECT_EQ(CDlgTradeMZSM::PagePath().Find(L"//"), -1);
    }
}

TEST_F(TradeStatement, AgreeingKeepsTheBoxAndDecliningChangesNothing)
{
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    // Starting from false means that the true read after the first run can only come from
    // agreeing.
    habits.SetRiskNoticeNotShowAgain(false);
    EXPECT_EQ(IDOK, Run([](CDlgTradeMZSM& statement) {
                  static_cast<CButton*>(statement.GetDlgItem(CDlgTradeMZSM::kNotAgainId))->SetCheck(BST_CHECKED);
                  return CDlgTradeMZSM::WM_AGREE_CLICK;
              }));
    EXPECT_TRUE(habits.GetRiskNoticeNotShowAgain());
    // The box is cleared before declining, so a dialog that stored it on either button would turn
    // the habit false here.
    EXPECT_EQ(IDCANCEL, Run([](CDlgTradeMZSM& statement) {
                  static_cast<CButton*>(statement.GetDlgItem(CDlgTradeMZSM::kNotAgainId))->SetCheck(BST_UNCHECKED);
                  return CDlgTradeMZSM::WM_DECLINE_CLICK;
              }));
    EXPECT_TRUE(habits.GetRiskNoticeNotShowAgain()) << "declining stores nothing";
    // The callback leaves the box alone and false is expected afterwards, so the box has to open
    // clear even though the stored habit is still true.
    EXPECT_EQ(IDOK, Run([](CDlgTradeMZSM&) { return CDlgTradeMZSM::WM_AGREE_CLICK; }));
    EXPECT_FALSE(habits.GetRiskNoticeNotShowAgain()) << "agreeing with the box clear asks again next time";
}

// Frameless like the other trade windows: no window-manager caption over its own painted heading,
// and its client area is the whole window.
TEST_F(TradeStatement, ItIsFramelessLikeTheOtherTradeWindows)
{
    DWORD style = 0;
    CRect window, client;
    EXPECT_EQ(IDCANCEL, Run([&](CDlgTradeMZSM& statement) {
                  // Style and rectangles are read while the dialog shows, because its window is
                  // gone once Run returns.
                  style = statement.GetStyle();
                  statement.GetWindowRect(&window);
                  statement.GetClientRect(&client);
                  return CDlgTradeMZSM::WM_DECLINE_CLICK;
              }));
    EXPECT_EQ(0u, style & WS_CAPTION);
    EXPECT_EQ(0u, style & WS_SYSMENU);
    // Only the sizes are compared: the window rectangle is in screen coordinates, the client
    // rectangle starts at 0,0.
    EXPECT_EQ(window.Size(), client.Size());
}

TEST_F(TradeStatement, ALanguageSwitchWhileItShowsReloadsThePage)
{
    UseLanguageAndTheme(0, 0);
    CLangPublic::GetInstance()->SetLanguage(0);
    CString before;
    CString after;
    Run([&](CDlgTradeMZSM& statement) {
        before = statement.Page() != nullptr ? statement.Page()->Location() : CString();
        CLangPublic::GetInstance()->SetLanguage(2);
        PumpUntil([&] { return statement.Page()->Location() != before; }, 30000);
        after = statement.Page()->Location();
        return CDlgTradeMZSM::WM_DECLINE_CLICK;
    });
    // The extension follows the name directly, so this can't match the _en page, and a result
    // above 0 also demands a path in front of it.
    EXPECT_TRUE(before.Find(L"htmlpage/DisclaimerTrade.html") > 0) << before.ToUtf8();
    EXPECT_TRUE(after.Find(L"htmlpage/DisclaimerTrade_en.html") > 0) << after.ToUtf8();
}

TEST_F(TradeStatement, PicturesInBothThemes)
{
    for (const int theme : {0, 1}) {
        UseLanguageAndTheme(0, theme);
        CLangPublic::GetInstance()->SetLanguage(0);
        QImage picture;
        bool background = false;
        Run([&](CDlgTradeMZSM& statement) {
            EXPECT_TRUE(WaitForPage(statement, CDlgTradeMZSM::PagePath()));
            background = statement.HasBackground();
            picture = gui::GrabWindow(statement);
            return CDlgTradeMZSM::WM_DECLINE_CLICK;
        });
        EXPECT_TRUE(background) << "the company's background picture";
        // Stops the test here, since the pixel reads below need a real image.
        ASSERT_FALSE(picture.isNull());
        const std::string name = std::string("trade-statement-") + (theme == 1 ? "light" : "dark");
        picture.save(QString::fromStdString((login::testing::ScreenshotFolder() / (name + ".png")).string()));
        // The heading reads against the band behind it (positions in pixels of the window, scaled to
        // the picture's device pixels).
        const double ratio = picture.devicePixelRatio();
        // Turns window positions into picture pixels: at a ratio of 1.5, the point 10,70 is read
        // from pixel 15,105.
        const auto at = [&](int x, int y) {
            return QColor(picture.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio))).lightness();
        };
        // Sampled left of the scanned area, which starts at x 40, but on one of its rows.
        const int band = at(10, 70);
        int contrasting = 0;
        // Scans 22 rows of 200 points, 4400 in all, and more than 30 must differ from the band by
        // over 90 in lightness. The absolute difference serves light text on a dark band as well
        // as the reverse: band 40 and text 200 differ by 160 and count.
        for (int y = 62; y < 84; ++y)
            for (int x = 40; x < 240; ++x)
                contrasting += std::abs(at(x, y) - band) > 90 ? 1 : 0;
        EXPECT_GT(contrasting, 30) << name;
    }
}

} // namespace
} // namespace pxr9::web
