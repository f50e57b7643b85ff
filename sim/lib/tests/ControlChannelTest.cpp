// The broker's control channel: commands over loopback in this process, and the program driven
// from outside with its command-line faults.

#include "sim/lib/ControlClient.h"
#include "sim/lib/SimProcess.h"
#include "sim/lib/SimServer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace pxr9::sim {
namespace {

std::string ProgramPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxr9-sim").string();
}

SimOptions LoopbackOptions()
{
    SimOptions options;
    options.feedPort = 0;
    options.controlPort = 0;
    return options;
}

std::unique_ptr<ControlClient> ConnectTo(std::uint16_t port)
{
    std::string error;
    auto client = ControlClient::Connect(port, error);
    EXPECT_NE(client, nullptr) << error;
    return client;
}

TEST(ControlChannel, AnswersEveryCommandWithOneLine)
{
    SimServer server(LoopbackOptions());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_NE(server.ControlPort(), 0);
    const auto client = ConnectTo(server.ControlPort());
    ASSERT_NE(client, nullptr);

    struct Case
    {
        const char* command;
        const char* reply; // the reply starts with this
    };
    const Case cases[] = {
        {"help", "ok   help"},
        {"trade stall", "ok"},
        {"market stall", "ok"},
        {"clear", "ok"},
        {"trade split 7", "ok"},
        {"trade split 70000", "error wrong arguments"},
        {"answers delay 2500", "ok"},
        {"answers delay -1", "error wrong arguments"},
        {"answers hold", "ok"},
        {"answers release", "ok"},
        {"answers drop", "ok"},
        {"answers duplicate 3", "ok"},
        {"answers first 2", "ok"},
        {"answers drop many", "error wrong arguments"},
        {"lists hold", "ok"},
        {"lists refuse 1", "ok"},
        {"lists refuse 0", "error wrong arguments"},
        {"lists refuse", "error wrong arguments"},
        {"lists release", "ok"},
        {"lists release now", "error wrong arguments"},
        {"cancels refuse 3", "ok"},
        {"cancels refuse 0", "error wrong arguments"},
        {"cancels refuse", "error wrong arguments"},
        {"refuse-logins", "ok"},
        {"clear", "ok"},
        {"quote XAUUSD 2000.10 2000.45", "ok"},
        {"quote NOSUCH 1 2", "error unknown symbol"},
        {"quote XAUUSD 2000.45 2000.10", "error the ask is below the bid"},
        {"quote EURUSD inf inf", "error prices must be finite and positive"},
        {"quote EURUSD 1.1 inf", "error prices must be finite and positive"},
        {"quote EURUSD nan nan", "error prices must be finite and positive"},
        {"quote EURUSD 1.1 nan", "error prices must be finite and positive"},
        {"quote EURUSD -1.1 1.2", "error prices must be finite and positive"},
        {"quote EURUSD 0 0", "error prices must be finite and positive"},
        {"quote EURUSD 1e400 1e400", "error wrong arguments"},
        {"quote XAUUSD 1e308 1e308", "error prices outside the symbol's range"},
        {"quote XAUUSD 2000.10 1e308", "error prices outside the symbol's range"},
        {"quote XAUUSD 10000000000 10000000000", "ok"},
        {"quote XAUUSD 10000000000.01 10000000000.01", "error prices outside the symbol's range"},
        {"quote EURUSD 1e-300 1e-300", "error prices outside the symbol's range"},
        {"feed price USDJPY 151.2", "ok"},
        {"feed price NOSUCH 1", "error unknown symbol"},
        {"feed price USDJPY -1", "error prices must be finite and positive"},
        {"feed price USDJPY", "error wrong arguments"},
        {"quote EURUSD 0.00001 0.00002", "ok"},
        {"quote EURUSD 1.1", "error wrong arguments"},
        {"symbol XAUUSD maxstoplevel 0", "ok"},
        {"symbol XAUUSD tradestate 3", "ok"},
        {"symbol XAGUSD type 2", "ok"},
        {"symbol XAGUSD type 256", "error unknown symbol or field"},
        {"symbol XAUUSD enable 256", "error unknown symbol or field"},
        {"symbol XAUUSD colour 1", "error unknown symbol or field"},
        {"symbol XAGUSD contractsize 2500", "ok"},
        {"symbol XAGUSD contractsize 0", "error unknown symbol or field"},
        {"symbol NOSUCH tradestate 1", "error unknown symbol or field"},
        {"symbol XAUUSD tradestate", "error wrong arguments"},
        {"symbol XAUUSD tradestate -1", "error wrong arguments"},
        {"positions 80001", "ok 0"},
        {"orders 80001", "ok 0"},
        {"figures 80001", "ok balance=10000.00 credit="},
        {"figures", "error wrong arguments"},
        {"count position-list", "ok 0"},
        {"count history-request", "ok 0"},
        {"count held-request", "ok 0"},
        {"count everything", "error wrong arguments"},
        {"kick 80001 1", "ok"},
        {"notice 7", "ok"},
        {"notice 8 https://broker.example/n/8", "ok"},
        {"notice", "error wrong arguments"},
        {"notice seven", "error wrong arguments"},
        {"notice 7 https://a.example/ extra", "error wrong arguments"},
        {"settle", "ok"},
        {"  ", "error empty command"},
        {"trade", "error unknown command"},
        {"launch rockets", "error unknown command"},
        {"clear\r", "ok"},
    };
    for (const Case& c : cases) {
        const std::string reply = client->Run(c.command);
        EXPECT_TRUE(reply.starts_with(c.reply)) << "\"" << c.command << "\" gave \"" << reply << "\"";
        EXPECT_EQ(std::string::npos, reply.find('\n'));
    }
}

TEST(ControlChannel, ALineLongerThanTheLimitEndsTheConnectionAndOthersGoOn)
{
    SimServer server(LoopbackOptions());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const auto flooding = ConnectTo(server.ControlPort());
    ASSERT_NE(flooding, nullptr);
    const std::string reply = flooding->Run(std::string(ControlChannel::kMaxLineBytes + 10, 'x'));
    EXPECT_TRUE(reply.starts_with("error")) << reply;
    EXPECT_NE(reply, "error no reply in time");

    const auto next = ConnectTo(server.ControlPort());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ("ok", next->Run("clear"));
}

TEST(ControlChannel, TheProgramTakesFaultsOnItsCommandLineAndItsControlPort)
{
    std::string error;
    auto process = SimProcess::Start(ProgramPath(),
                                     {"--feed-port", "0", "--trade-port", "0", "--market-port", "0", "--control-port",
                                      "0", "--fault", "answers hold", "--fault", "trade split 5"},
                                     error);
    ASSERT_NE(process, nullptr) << error;
    EXPECT_NE(0, process->Port("trade"));
    EXPECT_NE(0, process->Port("market"));
    ASSERT_NE(0, process->Port("control"));
    const auto client = ConnectTo(process->Port("control"));
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->Run("help").starts_with("ok"));
    EXPECT_EQ("ok 0", client->Run("count trade-login"));
    EXPECT_EQ(0, process->Stop());
}

TEST(ControlChannel, AWrongStartFaultStopsTheProgramWithItsReason)
{
    std::string error;
    auto process = SimProcess::Start(ProgramPath(), {"--feed-port", "0", "--fault", "answers drop lots"}, error);
    EXPECT_EQ(process, nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(ControlChannel, HelpDescribesTheControlPortAndEveryCommand)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> output(popen((ProgramPath() + " --help").c_str(), "r"), pclose);
    ASSERT_NE(output, nullptr);
    std::string text;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), output.get()) != nullptr)
        text += buffer.data();
    for (const char* expected :
         {"--control-port N", "--fault COMMAND", "trade stall", "trade split BYTES", "answers hold", "answers drop [N]",
          "answers duplicate [N]", "answers first [N]", "answers delay MS", "market drop", "feed malformed-frame",
          "feed drop-history", "refuse-logins", "lists hold", "lists refuse RESULT", "clear", "positions ACCOUNT"})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected;
}

} // namespace
} // namespace pxr9::sim
