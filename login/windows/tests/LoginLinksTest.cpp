// The login window's three links open the brand's configured pages in the desktop browser: the two
// register links only while idle, the forgotten-password link also while busy but not on the QR
// panel, and only web addresses ever leave the program: for none the trader is told.

#include "login/windows/tests/LoginWindowFixture.h"

#include "platform/gui/DesktopBrowser.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pxr9::login::windows::testing {
namespace {

class LoginLinks : public LoginWindowFixture
{
protected:
    void ShowWindowWithBrowser()
    {
        ShowWindow();
        window->SetBrowser([this](const CString& url) { opened.push_back(url.ToUtf8()); });
    }

    void Click(int region)
    {
        const CPoint centre = window->Layout().Rect(region).CenterPoint();
        window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }

    // Replaces the brand's page addresses of every language section.
    void ConfigurePages(const std::string& realPage)
    {
        for (const char* environment : {"demo", "real"}) {
            const std::string file = std::string("company/1/config/qksvr") + environment + ".ini";
            std::string text = folder.Read(file);
            for (std::size_t at = text.find("RegReal="); at != std::string::npos; at = text.find("RegReal=", at + 1))
                text.replace(at, text.find('\n', at) - at, "RegReal=" + realPage);
            folder.Write(file, text);
        }
    }

    std::vector<std::string> opened;
};

TEST_F(LoginLinks, EachLinkOpensItsConfiguredPageWhenTheWindowAllowsIt)
{
    struct Case
    {
        const char* name;
        int region;
        bool busy;
        bool qrPanel;
        const char* expected; // nullptr: nothing opens
    };
    const Case cases[] = {
        {"register demo", LoginLayout::kRegisterDemo, false, false,
         "https://localhost:18443/pages/register-demo?lang=en"},
        {"register real", LoginLayout::kRegisterReal, false, false,
         "https://localhost:18443/pages/register-real?lang=en"},
        {"forgotten password", LoginLayout::kForgotPassword, false, false,
         "https://localhost:18443/pages/forget-password?lang=en"},
        {"register demo while busy", LoginLayout::kRegisterDemo, true, false, nullptr},
        {"register real while busy", LoginLayout::kRegisterReal, true, false, nullptr},
        {"forgotten password while busy", LoginLayout::kForgotPassword, true, false,
         "https://localhost:18443/pages/forget-password?lang=en"},
        {"forgotten password on the QR panel", LoginLayout::kForgotPassword, false, true, nullptr},
    };
    ShowWindowWithBrowser();
    window->EnableQrLogin(WebBase(), "app-key");
    for (const Case& c : cases) {
        opened.clear();
        window->ShowBusyState(c.busy);
        window->SetQrMode(c.qrPanel);

        Click(c.region);

        EXPECT_EQ(c.expected == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.expected}, opened)
            << c.name;
    }
}

// The trader is told the page has no address (the program's notice, with no address).
TEST_F(LoginLinks, AConfiguredAddressThatIsNoWebAddressOpensNothingAndIsTold)
{
    std::vector<std::string> told;
    gui::SetWebAddressFailureNotice([&told](const CString& url) { told.push_back(url.ToUtf8()); });
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)", "", "https://", "ftp://127.0.0.1/x"}) {
        ConfigurePages(page);
        ShowWindowWithBrowser();
        opened.clear();
        told.clear();

        Click(LoginLayout::kRegisterReal);
        QCoreApplication::processEvents();

        EXPECT_TRUE(opened.empty()) << page;
        EXPECT_EQ(told, std::vector<std::string>{""}) << page;
        window.reset();
    }
    gui::SetWebAddressFailureNotice({});
}

} // namespace
} // namespace pxr9::login::windows::testing
