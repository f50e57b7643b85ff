// The customer-centre pages sign on with the register data the configuration holds once the report
// window's sign-on has registered; the web login's token, kept beside it with its time, signs
// nothing by itself.

#include "testsupport/SessionTestSupport.h"

#include "foundation/Config.h"
#include "trading/session/WebPageActions.h"

#include <string>
#include <utility>

namespace pxr9::trading::session::testing {
namespace {

TEST(WebToken, TheCustomerCentreSignsOnWithTheConfigurationsRegisterData)
{
    TradingSandbox sandbox;
    DesktopWebPages pages;
    WebPageActions actions(pages, nullptr);
    CConfig* config = CConfig::GetInstance();

    // Before the sign-on there is nothing to sign with: the page is the report address itself.
    int timeLow = -1;
    int timeHigh = -1;
    EXPECT_TRUE(config->GetWebToken(timeLow, timeHigh).IsEmpty());
    EXPECT_EQ(std::make_pair(0, 0), std::make_pair(timeLow, timeHigh));
    EXPECT_TRUE(config->GetWebRegisterData().IsEmpty());
    EXPECT_EQ(std::string::npos, actions.PortalPageUrl(701).ToUtf8().find("token="));

    config->SetWebToken(L"t0k/en", 1'700'000'000, 1);
    EXPECT_EQ(CString(L"t0k/en"), config->GetWebToken(timeLow, timeHigh));
    EXPECT_EQ(std::make_pair(1'700'000'000, 1), std::make_pair(timeLow, timeHigh));
    EXPECT_EQ(std::string::npos, actions.PortalPageUrl(701).ToUtf8().find("token="));

    config->SetWebRegisterData(L"r3g/data");
    EXPECT_NE(std::string::npos, actions.PortalPageUrl(701).ToUtf8().find("token=r3g%2Fdata&"));
    config->ClearWebSession();
}

} // namespace
} // namespace pxr9::trading::session::testing
