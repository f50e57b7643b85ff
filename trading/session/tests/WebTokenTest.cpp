// The customer-centre pages sign on with the token the configuration holds once the web sign-on
// has set it.

#include "testsupport/SessionTestSupport.h"

#include "foundation/Config.h"
#include "trading/session/WebPageActions.h"

#include <string>
#include <utility>

namespace pxr9::trading::session::testing {
namespace {

TEST(WebToken, TheCustomerCentreSignsOnWithTheConfigurationsToken)
{
    TradingSandbox sandbox;
    DesktopWebPages pages;
    WebPageActions actions(pages, nullptr);
    CConfig* config = CConfig::GetInstance();

    // Before the sign-on there is no token: the page is the report address itself.
    int timeLow = -1;
    int timeHigh = -1;
    EXPECT_TRUE(config->GetWebToken(timeLow, timeHigh).IsEmpty());
    EXPECT_EQ(std::make_pair(0, 0), std::make_pair(timeLow, timeHigh));
    EXPECT_EQ(std::string::npos, actions.CustomerCentreUrl(701).ToUtf8().find("token="));

    config->SetWebToken(L"t0k/en", 1'700'000'000, 1);
    EXPECT_EQ(CString(L"t0k/en"), config->GetWebToken(timeLow, timeHigh));
    EXPECT_EQ(std::make_pair(1'700'000'000, 1), std::make_pair(timeLow, timeHigh));
    EXPECT_EQ(CString(L"t0k/en"), pages.GetWebToken());
    EXPECT_NE(std::string::npos, actions.CustomerCentreUrl(701).ToUtf8().find("token=t0k%2Fen&"));
}

} // namespace
} // namespace pxr9::trading::session::testing
