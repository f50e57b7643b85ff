// End-to-end on a real X server: a trader who logs in by a real account number (no phone typed at
// the login window) switches to demo through the title strip. The broker's phone web service opens a
// demo account only for the customer's own phone, which the terminal learns from the customer's
// record; what the broker opened is read from its own output.

#include "app/tests/TerminalOnXServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pxr9::app::testing {
namespace {

// The broker's real account whose number fits the login window's account pattern, and its password;
// its customer's phone, which has no demo account; the demo account the broker opens first.
const char* const kRealAccount = "60000001";
const char* const kRealPassword = "888888";
const char* const kCustomerPhone = "13800000005";
const char* const kNewDemoAccount = "85001";

class AccountNumberLoginOnXServer : public TerminalOnXServer
{
protected:
    // Chooses the switch menu's item until the terminal starts the real → demo switch (the first
    // click can come before the frame takes it); false when it never did.
    [[nodiscard]] bool StartSwitchToDemo(const std::string& frame)
    {
        for (const pxr9::testing::Deadline deadline(pxr9::testing::kScreenChangeLimitMs); !deadline.Passed();) {
            OpenSwitchMenu(frame);
            const QPoint item = SwitchMenuItem(frame);
            display.ClickIn(frame, item.x(), item.y());
            if (sandbox.WaitForRunLog("'real->demo' start", 5'000))
                return true;
        }
        return false;
    }
};

// The trader types the real account's number and password into the login window: a real session.
// The switch to demo asks the broker for a new demo account with the customer's phone (the
// customer has none bound), the broker opens it, and the terminal's trade and market channels
// move to that demo account on the demo environment's servers.
TEST_F(AccountNumberLoginOnXServer, ARealToDemoSwitchOpensADemoAccountForTheCustomersPhoneAndMovesToIt)
{
    sandbox.WriteUserSetting(kRealAccount, "");
    sandbox.WriteUserSetting(kNewDemoAccount, "");
    const std::string frame = LogIn({}, kRealAccount, kRealPassword);
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(sandbox.WaitForRunLog(std::string("login::IsAccountNumber ") + kRealAccount + ", env=real", 0))
        << sandbox.RunLog();
    ASSERT_TRUE(sandbox.WaitForBrokerOutput(std::string("trade: login of ") + kRealAccount + " on connection"))
        << sandbox.BrokerOutput();
    ASSERT_TRUE(sandbox.WaitForBrokerOutput("market: login on connection")) << sandbox.BrokerOutput();
    const std::size_t beforeSwitch = sandbox.ReadBrokerOutput();

    ASSERT_TRUE(StartSwitchToDemo(frame)) << "the switch menu did not start the switch\n" << sandbox.RunLog();
    const std::optional<std::string> opened =
        sandbox.WaitForBrokerLine("pxr9-sim: web: new demo account", beforeSwitch);
    ASSERT_TRUE(opened) << sandbox.BrokerOutput() << "\n" << sandbox.RunLog();
    EXPECT_EQ(*opened,
              std::string("pxr9-sim: web: new demo account ") + kNewDemoAccount + " opened for " + kCustomerPhone);

    // The terminal logs in to the new demo account and its market channel to the demo servers.
    ASSERT_TRUE(sandbox.WaitForRunLog("switch account success")) << sandbox.RunLog();
    const std::optional<std::string> demoLogin =
        sandbox.WaitForBrokerLine(std::string("pxr9-sim: trade: login of ") + kNewDemoAccount, beforeSwitch);
    ASSERT_TRUE(demoLogin) << sandbox.BrokerOutput();
    EXPECT_TRUE(demoLogin->ends_with(": result 0")) << *demoLogin;
    static_cast<void>(sandbox.WaitForBrokerOutput(
        [](const std::string& output) { return MarketLoginPorts(output).size() >= 2; }, 30'000));
    const std::vector<int> ports = MarketLoginPorts(sandbox.BrokerOutput());
    ASSERT_GE(ports.size(), 2u) << sandbox.BrokerOutput();
    EXPECT_EQ(ports.front(), sandbox.MarketPort(true));
    EXPECT_EQ(ports.back(), sandbox.MarketPort(false)) << sandbox.BrokerOutput();
}

} // namespace
} // namespace pxr9::app::testing
