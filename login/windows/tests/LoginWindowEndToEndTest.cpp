// End-to-end: the login window against the broker in this process, driven as a user drives it.

#include "login/windows/tests/LoginWindowFixture.h"

#include "foundation/Config.h"
#include "marketdata/State.h"

#include <gtest/gtest.h>

namespace pxr9::login::windows::testing {
namespace {

class LoginWindowEndToEnd : public LoginWindowFixture
{};

TEST_F(LoginWindowEndToEnd, AnAccountLogsInThroughTradeSideFeedAndDictionaryToTheMainFrame)
{
    ShowWindow();
    LogIn(L"80001", L"123456");
    EXPECT_TRUE(window->IsBusy());
    EXPECT_FALSE(window->IsLoginButtonEnabled());
    ASSERT_TRUE(Until([this] { return host.mainShown; })) << window->GetStatusText().ToUtf8();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(1, host.disclaimers);
    EXPECT_EQ(CString(L"80001"), CConfig::GetInstance()->GetUserName());
}

} // namespace
} // namespace pxr9::login::windows::testing
