#include "testsupport/ProgramSandbox.h"

#include "testsupport/BusyMachineLimits.h"
#include "testsupport/MidTradingDay.h"
#include "testsupport/SourceTree.h"
#include "testsupport/XDisplay.h"

#include "foundation/HexText.h"
#include "orders/SoundOutputFront.h"
#include "platform/core/Clock.h"
#include "platform/browser/WebEngineFront.h"
#include "sim/lib/ControlClient.h"

#include <openssl/evp.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace pxr9::app::testing {
namespace {

constexpr int kBrokerStartLimitMs = 20'000;

// The folder of the programs and resources: beside this program (the tests), or the build's bin/
// folder beside this program's folder (the benchmarks).
fs::path ProgramFolder()
{
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    return fs::exists(here / "PXR9") ? here : here.parent_path() / "bin";
}

// A program the tests start begins with no signal blocked, as one started from the desktop does,
// whatever the test program blocks for itself.
void StartWithNoSignalBlocked(QProcess& process)
{
    process.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    });
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The port of a broker line "pxr9-sim <what> listening on <host>:<port>"; -1 when absent.
int PortOf(const std::string& output, const std::string& what)
{
    const std::regex line("pxr9-sim " + what + " listening on [^:]+:([0-9]+)");
    std::smatch match;
    return std::regex_search(output, match, line) ? std::stoi(match[1].str()) : -1;
}

} // namespace

TerminalProcess::TerminalProcess(std::unique_ptr<QProcess> process) : m_process(std::move(process)) {}

TerminalProcess::~TerminalProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void TerminalProcess::Signal(int signal)
{
    if (m_process->processId() > 0)
        ::kill(static_cast<pid_t>(m_process->processId()), signal);
}

bool TerminalProcess::WaitForExit(int limitMs)
{
    return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(limitMs);
}

long long TerminalProcess::ProcessId() const
{
    return m_process->processId();
}

int TerminalProcess::ExitCode() const
{
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

bool AppearInOrder(const std::string& log, const std::vector<std::string>& texts)
{
    std::size_t at = 0;
    for (const std::string& text : texts) {
        at = log.find(text, at);
        if (at == std::string::npos)
            return false;
        at += text.size();
    }
    return true;
}

ProgramSandbox::ProgramSandbox() : ProgramSandbox(ProgramFolder()) {}

ProgramSandbox::ProgramSandbox(const std::filesystem::path& buildFolder)
    : m_clockShift(std::to_string(pxr9::testing::ShiftToMidTradingDay(std::time(nullptr))))
{
    std::string pattern = (fs::temp_directory_path() / "pxr9-program-XXXXXX").string();
    m_root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    m_program = m_root + "/program/";
    fs::create_directories(m_root + "/run");
    fs::permissions(m_root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(TemporaryFolder());
    CopyProgram(buildFolder);
}

ProgramSandbox::~ProgramSandbox()
{
    m_terminals.clear();
    m_control.reset();
    if (m_broker) {
        m_broker->terminate();
        if (!m_broker->waitForFinished(5000))
            m_broker->kill();
        m_broker->waitForFinished(5000);
    }
    std::error_code error;
    if (!m_root.empty())
        fs::remove_all(m_root, error);
}

// The program folder as the build makes it, never as a run of the program left it: the program
// beside it in the build folder writes its logs, user data, settings and the advertisements it
// fetched into that folder (scripts/run.sh runs it there), and none of that is a test's input. So
// the resources come from the source tree the build copies, and only the files the build itself
// makes among them from the build folder.
void ProgramSandbox::CopyProgram(const fs::path& bin)
{
    fs::create_directories(m_program);
    fs::copy_file(bin / "PXR9", fs::path(m_program) / "PXR9");
    // The browser engine and the sound output are installed beside the program: its web windows
    // and its trade sounds load them from there.
    for (const char* module : {pxr9::browser::detail::kEngineModuleFile, pxr9::orders::kSoundModuleFile})
        fs::copy_file(bin / module, fs::path(m_program) / module);
    // The updater, where the build made it, so the terminal can hand an update to it.
    if (fs::exists(bin / "Update"))
        fs::copy_file(bin / "Update", fs::path(m_program) / "Update");
    fs::copy(pxr9::testing::SourceDir() / "resources", m_program, fs::copy_options::recursive);
    // Made by the build: the default formula library, and the key list that trusts the demo's
    // update signing key.
    for (const char* made : {"DATA/Formular", "config/keys.ini"}) {
        fs::create_directories((fs::path(m_program) / made).parent_path());
        fs::copy_file(bin / made, fs::path(m_program) / made, fs::copy_options::overwrite_existing);
    }
    WriteUserSetting("80001", "");
}

bool ProgramSandbox::StartBroker(const std::vector<std::string>& extraArguments)
{
    m_broker = std::make_unique<QProcess>();
    StartWithNoSignalBlocked(*m_broker);
    QProcessEnvironment brokerEnvironment = QProcessEnvironment::systemEnvironment();
    brokerEnvironment.insert(pxr9::core::kWallClockShiftVariable, QString::fromStdString(m_clockShift));
    m_broker->setProcessEnvironment(brokerEnvironment);
    m_broker->setProcessChannelMode(QProcess::MergedChannels);
    // The broker's web side keeps its authority where the folder's settings trust it and its
    // centre key where the folder's company names it.
    std::smatch loginName;
    const std::string client = ReadFile("company/1/config/qkclt.ini");
    const std::string centreKey = std::regex_search(client, loginName, std::regex("LoginName=([A-Za-z0-9_]+)"))
                                      ? m_program + "company/1/" + loginName[1].str() + ".pem"
                                      : m_program + "company/1/centre.pem";
    QStringList arguments{"--feed-port",        "0",
                          "--trade-port",       "0",
                          "--market-port",      "0",
                          "--real-market-port", "0",
                          "--web-port",         "0",
                          "--data-dir",         QString::fromStdString(m_program + "sim-data"),
                          "--centre-key-copy",  QString::fromStdString(centreKey),
                          "--quote-rate-ms",    "200",
                          "--control-port",     "0"};
    for (const std::string& argument : extraArguments)
        arguments << QString::fromStdString(argument);
    m_broker->start(QString::fromStdString((ProgramFolder() / "pxr9-sim").string()), arguments);
    if (!m_broker->waitForStarted(kBrokerStartLimitMs))
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBrokerStartLimitMs);
    for (const char* port : {"market", "real-market", "web", "control"}) {
        while (PortOf(m_brokerOutput, port) < 0 && std::chrono::steady_clock::now() < end) {
            m_broker->waitForReadyRead(200);
            m_brokerOutput += m_broker->readAll().toStdString();
        }
    }
    const int feed = PortOf(m_brokerOutput, "feed");
    const int trade = PortOf(m_brokerOutput, "trade");
    m_marketPorts = {PortOf(m_brokerOutput, "market"), PortOf(m_brokerOutput, "real-market")};
    const int web = PortOf(m_brokerOutput, "web");
    if (feed < 0 || trade < 0 || m_marketPorts.demo < 0 || m_marketPorts.real < 0 || web < 0)
        return false;
    std::string error;
    const int control = PortOf(m_brokerOutput, "control");
    m_control = control < 0 ? nullptr : sim::ControlClient::Connect(static_cast<std::uint16_t>(control), error);
    if (!m_control)
        return false;
    WriteServerLists(feed, trade);
    PointWebAddressesAt(web);
    return true;
}

void ProgramSandbox::PointWebAddressesAt(int webPort) const
{
    // The bootstrap settings (company 0) name the open API, which serves the push and bank-binding
    // services whatever the brand; the environments' server files name the report pages; the client
    // settings name the account-binding service. A shipped
    // address left here would reach whichever broker of a test running beside this one listens on
    // the shipped port.
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        const std::string shipped = "https://" + host + ":18443";
        const std::string local = "https://" + host + ":" + std::to_string(webPort);
        for (const std::string file :
             {"config/qkclt.ini", "company/setting.ini", "company/0/config/qkclt.ini", "company/1/config/qkclt.ini",
              "company/1/config/qksvrdemo.ini", "company/1/config/qksvrreal.ini", "company/1/config/demo/qksvr.ini",
              "company/1/config/real/qksvr.ini"}) {
            std::string text = ReadFile(file);
            for (std::size_t at = text.find(shipped); at != std::string::npos;
                 at = text.find(shipped, at + local.size()))
                text.replace(at, shipped.size(), local);
            WriteFile(file, text);
        }
    }
}

void ProgramSandbox::WriteServerLists(int feedPort, int tradePort) const
{
    const std::string feed =
        "[stocksvr]\ncount=1\nIP1=127.0.0.1\nport1=" + std::to_string(feedPort) + "\n\n[log]\nclient_loglevel=2\n";
    for (const std::string environment : {"demo", "real"}) {
        // Each environment's market/message channel has its own port.
        const int marketPort = MarketPort(environment == "real");
        const std::string gateway =
            "[QKGAMESVR]\ncount=1\nhost1=127.0.0.1\nport1=" + std::to_string(tradePort) +
            "\ntype1=1\n\n[QKMARKETSVR]\ncount=1\nhost1=127.0.0.1\nport1=" + std::to_string(marketPort) +
            "\ntype1=1\nport=" + std::to_string(marketPort) + "\n";
        const std::string serverFile = "company/1/config/qksvr" + environment + ".ini";
        // The environment's pages stay; only the server sections are the sandbox's.
        std::string text = ReadFile(serverFile);
        const std::size_t at = text.find("\n; The gateway of pxr9-sim");
        if (at != std::string::npos)
            text.erase(at);
        WriteFile(serverFile, text + "\n" + gateway);
        // The program's own list of the environment: the market/message channel's first connect.
        WriteFile("config/qksvr" + environment + ".ini", gateway);
        WriteFile("company/1/config/" + environment + "/Barfetch.ini", feed);
    }
}

void ProgramSandbox::SetTerminalEnvironment(const std::string& name, const std::string& value)
{
    m_terminalEnvironment.emplace_back(name, value);
}

TerminalProcess& ProgramSandbox::StartTerminal(const std::vector<std::string>& arguments,
                                               const pxr9::testing::XDisplay* display)
{
    auto process = std::make_unique<QProcess>();
    StartWithNoSignalBlocked(*process);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The terminal (and the updater it starts) runs as on a machine with no locale set, whatever
    // the test machine's: it chooses its character type itself.
    for (const QString& name : environment.keys())
        if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_"))
            environment.remove(name);
    if (display != nullptr) {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", QString::fromStdString(display->Name()));
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    } else {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_root + "/run"));
    environment.insert("HOME", QString::fromStdString(m_root + "/home"));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(m_root + "/home/.config"));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(m_root + "/home/.local/share"));
    environment.insert("TMPDIR", QString::fromStdString(TemporaryFolder()));
    environment.insert(pxr9::core::kWallClockShiftVariable, QString::fromStdString(m_clockShift));
    // Offscreen, the login window presses its login button once shown, as the user would; on an X
    // server the test presses it.
    if (display == nullptr)
        environment.insert("PXR9_TEST_PRESS_LOGIN", "1");
    for (const auto& [name, value] : m_terminalEnvironment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QString::fromStdString(m_program));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process->start(QString::fromStdString(m_program + "PXR9"), list);
    process->waitForStarted(10'000);
    m_terminals.push_back(std::make_unique<TerminalProcess>(std::move(process)));
    return *m_terminals.back();
}

std::string ProgramSandbox::Control(const std::string& command) const
{
    // The broker writes a line of output for each command: a test that sends many and reads none
    // would fill the pipe, and the broker would stall on its next line, reply and all.
    DrainBrokerOutput();
    return m_control ? m_control->Run(command, std::chrono::milliseconds(pxr9::testing::kBrokerControlLimitMs))
                     : "error no control connection";
}

bool ProgramSandbox::WaitForRunLog(const std::string& text, int limitMs, int pollMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (RunLog().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

bool ProgramSandbox::WaitForBrokerOutput(const std::string& text, int limitMs)
{
    return WaitForBrokerOutput([&text](const std::string& output) { return output.find(text) != std::string::npos; },
                               limitMs);
}

bool ProgramSandbox::WaitForBrokerOutput(const std::function<bool(const std::string& output)>& done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done(m_brokerOutput)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        m_broker->waitForReadyRead(200);
        m_brokerOutput += m_broker->readAll().toStdString();
    }
    return true;
}

std::size_t ProgramSandbox::ReadBrokerOutput()
{
    DrainBrokerOutput();
    return m_brokerOutput.size();
}

void ProgramSandbox::DrainBrokerOutput() const
{
    if (m_broker == nullptr)
        return;
    while (m_broker->waitForReadyRead(0))
        m_brokerOutput += m_broker->readAll().toStdString();
    m_brokerOutput += m_broker->readAll().toStdString();
}

std::optional<std::string> ProgramSandbox::WaitForBrokerLine(const std::string& start, std::size_t from, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        for (std::size_t at = m_brokerOutput.find(start, from); at != std::string::npos;
             at = m_brokerOutput.find(start, at + 1)) {
            const std::size_t lineEnd = m_brokerOutput.find('\n', at);
            if ((at == 0 || m_brokerOutput[at - 1] == '\n') && lineEnd != std::string::npos)
                return m_brokerOutput.substr(at, lineEnd - at);
        }
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        m_broker->waitForReadyRead(200);
        m_brokerOutput += m_broker->readAll().toStdString();
    }
}

std::string ProgramSandbox::RunLog() const
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(m_program) / "log", error))
        if (entry.path().extension() == ".txt" && entry.path().filename().string().rfind("crash_", 0) != 0)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string log;
    for (const fs::path& file : files)
        log += ReadWhole(file);
    return log;
}

void ProgramSandbox::ClearRunLog() const
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(m_program) / "log", error))
        if (entry.path().extension() == ".txt")
            fs::remove(entry.path(), error);
}

void ProgramSandbox::WriteUserSetting(const std::string& account, const std::string& text) const
{
    // The display defaults were saved once (their time stamp in [DefaultMode], joined to the
    // section the text may bring).
    const std::string section = "[DefaultMode]\n";
    const std::string saved = "LastTime=1\n";
    std::string settings = text;
    if (const std::size_t at = settings.find(section); at != std::string::npos)
        settings.insert(at + section.size(), saved);
    else
        settings += "\n" + section + saved;
    WriteFile("UserData/" + account + "/setting.ini", "[MZSM]\nNotShowAgain=1\n" + settings);
}

std::string ProgramSandbox::ReadFile(const std::string& relative) const
{
    return ReadWhole(fs::path(m_program) / relative);
}

void ProgramSandbox::WriteFile(const std::string& relative, const std::string& text) const
{
    WriteWhole(fs::path(m_program) / relative, text);
}

std::string EncryptedQuery(const std::string& plain, const std::string& key)
{
    std::string padded = plain;
    padded.resize((plain.size() + 15) / 16 * 16, '\n');
    std::string cipher(padded.size(), '\0');
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       nullptr);
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    int length = 0;
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                      reinterpret_cast<const unsigned char*>(padded.data()), static_cast<int>(padded.size()));
    return pxr9::foundation::detail::BytesToHex(cipher, pxr9::foundation::detail::HexCase::Upper);
}

std::string EncryptedLoginLink(const std::string& query)
{
    return "qkpxr9://rgs?" + EncryptedQuery(query, kLinkAppKey);
}

} // namespace pxr9::app::testing
