#pragma once
// A program folder for the end-to-end tests of the terminal: a copy of the PXR9 program, its
// updater and its resources in a temporary folder, the local broker pxr9-sim started on free loopback ports with
// the folder's server lists pointing at them, and terminals started from the folder with their own
// runtime, configuration and data folders. Everything started is killed and the folder removed
// when the sandbox goes.
//
// The broker and the terminals of a sandbox share one wall clock shifted to a Wednesday at 06:00
// UTC when the sandbox is made, the middle of the broker's trading day: what they show and trade
// is the same at whatever hour and on whatever weekday the tests run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QProcess;

namespace pxr9::sim {
class ControlClient;
}

namespace pxr9::testing {
class XDisplay;
}

namespace pxr9::app::testing {

class TerminalProcess
{
public:
    explicit TerminalProcess(std::unique_ptr<QProcess> process);
    ~TerminalProcess();

    void Signal(int signal);
    // True when the process ended within the limit.
    bool WaitForExit(int limitMs = 30'000);
    [[nodiscard]] int ExitCode() const;
    [[nodiscard]] long long ProcessId() const;

private:
    std::unique_ptr<QProcess> m_process;
};

// True when every text occurs in the log, each after the one before.
[[nodiscard]] bool AppearInOrder(const std::string& log, const std::vector<std::string>& texts);

class ProgramSandbox
{
public:
    // The program folder is made from the build folder beside the tests (its programs and the
    // files the build makes) and the source tree's resources, never from what a run of the program
    // wrote into the build folder.
    ProgramSandbox();
    // The same, with the programs and the files the build makes taken from another folder laid out
    // as the build folder is.
    explicit ProgramSandbox(const std::filesystem::path& buildFolder);
    ~ProgramSandbox();
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    // Starts pxr9-sim on free ports (its authority and centre key in the folder) and points the
    // server lists and the company's web addresses at it; false when it did not come up. The extra
    // arguments go to the broker after its own (its accounts' web states, say).
    bool StartBroker(const std::vector<std::string>& extraArguments = {});
    [[nodiscard]] std::string BrokerOutput() const { return m_brokerOutput; }
    // Runs a command on the broker's control channel (its own book, prices, faults); the reply.
    std::string Control(const std::string& command) const;
    // Reads the broker's output until it holds the text; false after the limit.
    bool WaitForBrokerOutput(const std::string& text, int limitMs = 60'000);
    // Reads what the broker has written up to now; the length of its output then.
    std::size_t ReadBrokerOutput();
    // Reads the broker's output until a line that starts past the offset starts with the text; that
    // line without its end, nothing after the limit.
    std::optional<std::string> WaitForBrokerLine(const std::string& start, std::size_t from, int limitMs = 60'000);

    // Reads the broker's output until `done` holds for it; false after the limit.
    bool WaitForBrokerOutput(const std::function<bool(const std::string& output)>& done, int limitMs = 60'000);

    // The port of the broker's market/message channel that the real or the demo environment's
    // server lists name (-1 before the broker started).
    [[nodiscard]] int MarketPort(bool real) const { return real ? m_marketPorts.real : m_marketPorts.demo; }

    // How far the broker's and the terminals' wall clock runs ahead of the machine's, in seconds.
    [[nodiscard]] std::int64_t ClockShiftSeconds() const { return std::stoll(m_clockShift); }

    // A variable of the environment of the terminals started from now on.
    void SetTerminalEnvironment(const std::string& name, const std::string& value);
    // Starts a terminal from the folder: on the offscreen platform, or on the X server given.
    TerminalProcess& StartTerminal(const std::vector<std::string>& arguments,
                                   const pxr9::testing::XDisplay* display = nullptr);

    // Waits until the run log holds the text, reading it every pollMs; false after the limit.
    bool WaitForRunLog(const std::string& text, int limitMs = 60'000, int pollMs = 50) const;
    // Every run-log file of the folder, in name order.
    [[nodiscard]] std::string RunLog() const;
    void ClearRunLog() const;

    // The account's settings file: `text`, with the choices of a returning user who agreed to the
    // disclaimer, ticked "do not show again" and saved the display defaults once (the login then
    // goes straight to the main frame).
    void WriteUserSetting(const std::string& account, const std::string& text) const;
    [[nodiscard]] std::string ReadFile(const std::string& relative) const;
    // The folder the terminal runs from (its user data lie below it), ending with '/'.
    [[nodiscard]] const std::string& TerminalFolder() const { return m_program; }
    // The temporary folder of the programs the sandbox starts and of those they start (TMPDIR).
    [[nodiscard]] std::string TemporaryFolder() const { return m_root + "/tmp"; }
    void WriteFile(const std::string& relative, const std::string& text) const;

private:
    void CopyProgram(const std::filesystem::path& buildFolder);
    void WriteServerLists(int feedPort, int tradePort) const;
    void PointWebAddressesAt(int webPort) const;
    // Takes what the broker has written into its output pipe.
    void DrainBrokerOutput() const;

    struct MarketPorts
    {
        int demo = -1;
        int real = -1;
    };
    MarketPorts m_marketPorts;
    std::string m_clockShift; // the wall-clock shift of the broker and the terminals, in seconds
    std::string m_root;       // the temporary folder
    std::string m_program;    // m_root/program/
    std::unique_ptr<QProcess> m_broker;
    // Everything the broker wrote, read from its pipe whenever the sandbox talks to it (mutable: a
    // control command reads it, so that the pipe never fills and stalls the broker).
    mutable std::string m_brokerOutput;
    std::unique_ptr<sim::ControlClient> m_control;
    std::vector<std::unique_ptr<TerminalProcess>> m_terminals;
    std::vector<std::pair<std::string, std::string>> m_terminalEnvironment;
};

// The application key of login links (config/keys.ini "app-key" of the resources).
inline constexpr const char* kLinkAppKey = "4WZPLKJ95RO5TQ6G";
// The link's form: the query padded with line feeds to whole blocks, AES-128 ECB, hexadecimal.
[[nodiscard]] std::string EncryptedQuery(const std::string& plain, const std::string& key);
// A login link whose query is encrypted with kLinkAppKey.
[[nodiscard]] std::string EncryptedLoginLink(const std::string& query);

} // namespace pxr9::app::testing
