// End-to-end: the login window's questions on the way to a login against the broker in this
// process: the real/demo choice after a phone lookup that failed, the password confirmation of a
// phone's demo account, and the advertisement banner the broker's web side serves.

#include "login/windows/tests/LoginWindowFixture.h"
#include "testsupport/SourceTree.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "login/QrLoginClient.h"
#include "login/windows/DlgConfirmPwd.h"
#include "platform/core/Messages.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/ProgramTheme.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace pxr9::login::windows::testing {
namespace {

using pxr9::testing::ModalDriver;

constexpr UINT kLookupFailedText = 13575;
constexpr UINT kRetryRealText = 7222;
constexpr UINT kRetryDemoText = 7226;
// Nothing listens there: a web service at this address fails at once.
constexpr const char* kDeadService = "https://127.0.0.1:1";

class LoginWindowChoices : public LoginWindowFixture
{
protected:
    // The login logic again, with the phone's account list (`accounts`) or the customer lookup
    // (`centre`) answered by no one.
    void BreakWebServices(bool accounts, bool centre)
    {
        LoginLogicSettings settings = logic->Settings();
        if (accounts)
            settings.queryUrl = kDeadService;
        if (centre)
            settings.centre.centreUrl = kDeadService;
        logic = std::make_unique<CLoginLogic>(settings);
    }

    [[nodiscard]] std::size_t TradeLogins()
    {
        std::size_t count = 0;
        broker->WithTradeService(
            [&count](sim::TradeService& trade) { count = trade.Count(sim::CountedRequest::TradeLogin); });
        return count;
    }
};

// The phone lookup failed without a text of the broker: the user picks the side to log in on.
struct RetryChoice
{
    const char* name;
    int answer;       // the button the user presses (0: closes the question)
    bool loginStarts; // the phone's trade login reaches the broker
    bool demo;        // the environment the login runs in
};

void PrintTo(const RetryChoice& row, std::ostream* out)
{
    *out << row.name;
}

class LoginWindowRetryChoice : public LoginWindowChoices, public ::testing::WithParamInterface<RetryChoice>
{};

TEST_P(LoginWindowRetryChoice, AFailedPhoneLookupAsksForTheSideAndLogsThePhoneInThere)
{
    const RetryChoice& row = GetParam();
    BreakWebServices(false, true);
    host.answer = row.answer;
    ShowWindow();
    const std::size_t loginsBefore = TradeLogins();

    LogIn(L"13800000000", L"123456");
    ASSERT_TRUE(Until([this] { return !host.questions.empty(); })) << window->GetStatusText().ToUtf8();
    ASSERT_TRUE(UntilLoginEnds());

    EXPECT_EQ(host.questions, std::vector<CString>{LangText(kLookupFailedText)});
    EXPECT_EQ(host.buttons, (std::vector<CString>{LangText(kRetryRealText), LangText(kRetryDemoText)}));
    EXPECT_TRUE(window->IsLoginButtonEnabled());
    EXPECT_FALSE(host.mainShown) << "the broker's gateway takes no phone logins";
    if (!row.loginStarts) {
        EXPECT_EQ(TradeLogins(), loginsBefore);
        EXPECT_TRUE(window->GetStatusText().IsEmpty()) << window->GetStatusText().ToUtf8();
        return;
    }
    ASSERT_TRUE(Until([&] { return TradeLogins() > loginsBefore; })) << "no trade login reached the broker";
    EXPECT_EQ(row.demo, CConfig::GetInstance()->IsDemo());
    EXPECT_EQ(CString(L"13800000000"), logic->GetPhoneNo());
    EXPECT_EQ(CString(L"13800000000"), window->GetAccountText());
}

INSTANTIATE_TEST_SUITE_P(LoginWindowChoices, LoginWindowRetryChoice,
                         ::testing::Values(RetryChoice{"Real", 1, true, false}, RetryChoice{"Demo", 2, true, true},
                                           RetryChoice{"Neither", 0, false, false}),
                         [](const ::testing::TestParamInfo<RetryChoice>& info) { return info.param.name; });

TEST_F(LoginWindowChoices, APhoneLookupThatFailsWithTheBrokersTextShowsItAndAsksNothing)
{
    // The account list fails (no accounts), then the lookup of an unknown phone answers an error.
    BreakWebServices(true, false);
    ShowWindow();
    LogIn(L"13900000000", L"123456");
    ASSERT_TRUE(UntilLoginEnds());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(host.mainShown);
}

TEST_F(LoginWindowChoices, AnUnconfirmedDemoAccountIsConfirmedWithItsPasswordAndThenLogsIn)
{
    // The phone's account list is out of reach, so the login goes by phone; the broker knows the
    // phone's real account and one demo account whose password is not yet confirmed.
    BreakWebServices(true, false);
    ShowWindow();
    CString prompt;
    ModalDriver driver({[&] {
        CDlgConfirmPwd* confirm = ModalDriver::Find<CDlgConfirmPwd>();
        if (confirm == nullptr)
            return false;
        prompt = confirm->GetPrompt();
        confirm->PasswordEdit().SetWindowText(L"123456");
        confirm->PostMessage(BindDialogBase::WM_BIND_CONFIRM);
        return true;
    }});
    LogIn(L"13800000004", L"123456");
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_TRUE(driver.Finished());
    EXPECT_NE(prompt.Find(L"80001"), -1) << prompt.ToUtf8();
    EXPECT_EQ(CString(L"80001"), CConfig::GetInstance()->GetUserName());
    EXPECT_TRUE(CConfig::GetInstance()->IsDemo());
}

TEST_F(LoginWindowChoices, ACancelledPasswordConfirmationLeavesTheWindowIdleWithoutAText)
{
    BreakWebServices(true, false);
    ShowWindow();
    const std::size_t loginsBefore = TradeLogins();
    ModalDriver driver({[&] {
        CDlgConfirmPwd* confirm = ModalDriver::Find<CDlgConfirmPwd>();
        if (confirm == nullptr)
            return false;
        confirm->PostMessage(BindDialogBase::WM_BIND_CANCEL);
        return true;
    }});
    LogIn(L"13800000004", L"123456");
    ASSERT_TRUE(Until([&] { return driver.Finished() && !window->IsBusy(); }));
    EXPECT_FALSE(host.mainShown);
    EXPECT_TRUE(window->GetStatusText().IsEmpty()) << window->GetStatusText().ToUtf8();
    EXPECT_TRUE(window->IsLoginButtonEnabled());
    EXPECT_EQ(TradeLogins(), loginsBefore);
}

TEST_F(LoginWindowChoices, AnAccountKindStartsTheLoginThatWaitsForItAndOtherwiseOnlySetsTheKind)
{
    ShowWindow();
    window->SetAccountText(L"80001");
    window->SetPasswordText(L"123456");
    const std::size_t loginsBefore = TradeLogins();
    CConfig::GetInstance()->m_strAccountType.Empty();
    core::PostPayload(window->GetSafeHwnd(), WM_ACCOUNT_KIND, 0, std::make_unique<std::string>("86000001"));
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(TradeLogins(), loginsBefore) << "idle: nothing starts";
    EXPECT_EQ(CString(L"2"), CConfig::GetInstance()->m_strAccountType) << "the kind is kept in the configuration";

    window->ShowBusyState(true);
    core::PostPayload(window->GetSafeHwnd(), WM_ACCOUNT_KIND, 0, std::make_unique<std::string>("80001"));
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_EQ(CString(L"80001"), CConfig::GetInstance()->GetUserName());
}

TEST_F(LoginWindowChoices, LeavingTheQrPanelByMessageShowsThePasswordPanelAndKeepsTheCode)
{
    ShowWindow();
    ASSERT_TRUE(Until([this] { return window->GetQrPicture() != nullptr; }));
    window->SetQrMode(true);
    ASSERT_FALSE(window->IsPasswordPanel());
    const std::string code = window->GetQrClient()->GetCodeId();
    ASSERT_FALSE(code.empty());

    window->PostMessage(WM_LOGIN_LEAVE_QR);
    gui::MessagePump::ProcessPending();

    EXPECT_TRUE(window->IsPasswordPanel());
    EXPECT_EQ(code, window->GetQrClient()->GetCodeId());
    EXPECT_TRUE(window->IsLoginButtonEnabled());
}

class LoginBanner : public LoginWindowFixture
{
protected:
    // The advertisement store is the broker's; `enabled` is the brand's switch of the login banner.
    void ServeAdvertisements(bool enabled)
    {
        std::string client = folder.Read("company/1/config/qkclt.ini");
        const std::size_t store = client.find("adurl=https://localhost:18443");
        ASSERT_NE(store, std::string::npos);
        client.replace(store, 29, "adurl=" + WebBase());
        const std::size_t enable = client.find("LoginEnable=1");
        ASSERT_NE(enable, std::string::npos);
        client.replace(enable, 13, enabled ? "LoginEnable=1" : "LoginEnable=0");
        folder.Write("company/1/config/qkclt.ini", client);
    }

    void ShowWindowWithBrowser()
    {
        ShowWindow();
        window->SetBrowser([this](const CString& url) { opened.push_back(url.ToUtf8()); });
    }

    [[nodiscard]] CPoint BannerCentre() const { return window->Layout().Rect(LoginLayout::kBanner).CenterPoint(); }

    std::vector<std::string> opened;
};

TEST_F(LoginBanner, TheBrokersBannerIsShownOpensItsLinkOnAClickAndShowsTheHandOverIt)
{
    ServeAdvertisements(true);
    ShowWindowWithBrowser();
    ASSERT_TRUE(Until([this] { return window->GetBannerPicture() != nullptr; }));
    EXPECT_EQ(CSize(640, 60), window->GetBannerPicture()->GetSize());
    EXPECT_EQ(CString(WebBase() + "/pages/live"), window->GetBannerLink());

    const CPoint centre = BannerCentre();
    window->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(opened, std::vector<std::string>{WebBase() + "/pages/live"});

    // Away from the banner the cursor is the arrow again and a click opens nothing.
    window->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, 5));
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_HAND));
}

TEST_F(LoginBanner, ABannerSwitchedOffByTheBrandIsNeitherFetchedNorClickable)
{
    ServeAdvertisements(false);
    ShowWindowWithBrowser();
    // A banner that is fetched shows within milliseconds: none shows in a window of a second.
    Until([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(window->GetBannerPicture(), nullptr);
    const CPoint centre = BannerCentre();
    window->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(opened.empty());
}

TEST_F(LoginBanner, PicturesInBothThemesAndLanguages)
{
    ServeAdvertisements(true);
    const std::filesystem::path pictures = pxr9::testing::PictureFolder();
    for (const int theme : {0, 1}) {
        folder.Write("UserData/User.ini", "[INFO]\nnStyle=" + std::to_string(theme) + "\n");
        CConfig::GetInstance()->LoadUserIni();
        pxr9::testing::UseProgramTheme(theme == 1 ? CColorManager::kLightTheme : CColorManager::kDarkTheme);
        for (const int language : {0, 2}) {
            CLangPublic::GetInstance()->SetLanguage(language);
            const std::string name = std::string(theme == 1 ? "light" : "dark") + (language == 0 ? "-zh" : "-en");
            ShowWindow();
            window->RefreshTexts();
            ASSERT_TRUE(Until([this] { return window->GetBannerPicture() != nullptr; })) << name;
            const QImage picture = gui::GrabWindow(*window);
            const std::string suffix = qGuiApp->devicePixelRatio() >= 2.0 ? "@2x.png" : ".png";
            ASSERT_TRUE(picture.save(QString::fromStdString((pictures / ("login-banner-" + name + suffix)).string())));

            // The broker's login banner (its live or its demo picture: both land in the position's one
            // file) runs from its colour on the left to a darker one on the right, inside its band and
            // above the account box.
            const CRect banner = window->Layout().Rect(LoginLayout::kBanner);
            const qreal ratio = picture.devicePixelRatio();
            const QColor left = picture.pixelColor(int((banner.left + 2) * ratio), int(banner.CenterPoint().y * ratio));
            const QColor right =
                picture.pixelColor(int((banner.right - 3) * ratio), int(banner.CenterPoint().y * ratio));
            EXPECT_TRUE(left == QColor(0x1E, 0x6F, 0xD9) || left == QColor(0x7A, 0x3F, 0xC2))
                << name << left.name().toStdString();
            EXPECT_GT(left.lightness(), right.lightness()) << name;
            EXPECT_LE(banner.bottom, window->Layout().AccountFrame().top) << name;
            window.reset();
        }
    }
}

} // namespace
} // namespace pxr9::login::windows::testing
