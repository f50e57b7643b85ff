/*
 * Reads the simulator's command line into options and writes its usage text. ParseCommandLine
 * walks the arguments as pairs of name and value, passes the values to small parsers that report
 * success as a bool, and stops at the first error with a message in the result. Checks here cover
 * the form and range of values; whether a fault command or a symbol code exists is not looked up.
 * The usage text and the synthetic symbol error take their limits from the same constants as the
 * check.
 */
#include "sim/lib/SimOptions.h"

#include "outside/barfetch/FeedProtocol.h"
#include "sim/lib/FaultControl.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TerminalVersion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace pxr9::sim {
namespace {

constexpr std::uint32_t kMaxQuotesPerSecond = 1'000'000;

// Takes the text only when the whole of it is a number within the bounds, so "12x", an empty text
// and " 5" are refused. A number too large for the type, such as 70000 for a 16-bit port, fails in
// from_chars, and so does a minus sign for an unsigned type. The value is left untouched on
// failure.
template <typename Number>
bool ParseNumber(std::string_view text, Number minimum, Number maximum, Number& value)
{
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

// The number of standard symbols is worked out as the dictionary's limit less the synthetic
// maximum, so the message follows the constants when they change.
std::string SyntheticSymbolsLimit()
{
    return "--synthetic-symbols: at most " + std::to_string(SymbolCatalog::MaxSyntheticSymbols()) +
           ": the feed's dictionary carries " + std::to_string(barfetch::kMaxDictSymbols) +
           " symbols in all, and the broker lists " +
           std::to_string(barfetch::kMaxDictSymbols - SymbolCatalog::MaxSyntheticSymbols()) + " standard ones";
}

// "ACCOUNT=STATUS" with a known status text.
bool ParseBindBank(std::string_view value, std::map<std::string, std::string>& statuses)
{
    // The first '=' splits the text, and an account must stand before it: "=NO_COMMIT" is refused.
    const std::size_t equals = value.find('=');
    if (equals == 0 || equals == std::string_view::npos || !IsBindBankStatusText(value.substr(equals + 1)))
        return false;
    // A repeated account replaces its earlier status, so the last one given counts.
    statuses[std::string(value.substr(0, equals))] = std::string(value.substr(equals + 1));
    return true;
}

// "CODE=NAME": the symbol of that code trades under NAME, letters, digits, '.', '_' and '-' (at most
// 31), unique among the names given.
bool ParseSymbolName(std::string_view value, std::map<std::string, std::string>& names)
{
    constexpr std::size_t kLongestName = 31;
    // In "XAGUSD=XAGUSD.m" the '=' is at 6, which gives the code "XAGUSD" and the name "XAGUSD.m".
    // A second '=' would fall into the name and be refused there.
    const std::size_t equals = value.find('=');
    if (equals == 0 || equals == std::string_view::npos)
        return false;
    const std::string_view name = value.substr(equals + 1);
    const bool wellFormed =
        !name.empty() && name.size() <= kLongestName && std::all_of(name.begin(), name.end(), [](char c) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char above 127 can have.
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
        });
    if (!wellFormed)
        return false;
    // Compares with names from earlier options only, not with the standard symbols. The same pair
    // given twice is refused too, while a new name for a known code replaces the old one.
    for (const auto& [code, given] : names)
        if (given == name)
            return false;
    names[std::string(value.substr(0, equals))] = std::string(name);
    return true;
}

} // namespace

// The match is exact and case-sensitive. A new status must be added to this list before
// --bind-bank accepts it.
bool IsBindBankStatusText(std::string_view status)
{
    static constexpr std::string_view kStatuses[] = {
        "NO_EXIST_LOGIN",
        "NO_ACTIVATE",
        "NO_COMMIT",
        "NEW_PROPOSAL",
        "FAIL_PROPOSAL",
        "SUCCESS_PROPOSAL",
        "NO_COMMIT_LESS_THREE_DAY",
        "NEW_PROPOSAL_LESS_THREE_DAY",
        "FAIL_PROPOSAL_LESS_THREE_DAY",
        "SUCCESS_PROPOSAL_LESS_THREE_DAY",
    };
    for (const std::string_view known : kStatuses) {
        if (status == known)
            return true;
    }
    return false;
}

// Options count only when error is empty: on a failure the fields read so far stay set, and some
// branches store a value before it is found invalid. Repeating a single-value option keeps the
// last value, while faults, bank statuses and symbol names add up.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv)
{
    ParsedCommandLine result;
    // Set here because a command-line start differs from a plain options object. Fields not named
    // here, such as the feed port, keep the defaults of their own type.
    result.options.tradePort = kDefaultTradePort;
    result.options.marketPort = kDefaultMarketPort;
    result.options.webEnabled = true;
    result.options.webPort = kDefaultWebPort;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Takes no value and does not stop the parsing, so an error in a later option is still
        // reported beside showHelp.
        if (name == "--help" || name == "-h") {
            result.showHelp = true;
            continue;
        }
        // Comes before the name is looked up, so an unknown option at the very end is reported as
        // missing its value.
        if (i + 1 >= argc) {
            result.error = "missing value after " + std::string(name);
            return result;
        }
        // The next argument is taken as the value even if it starts with dashes: "--fault --help"
        // gives the fault command "--help" and shows no help.
        const std::string_view value = argv[++i];
        bool valid = false;
        if (name == "--feed-port") {
            valid = ParseNumber<std::uint16_t>(value, 0, std::numeric_limits<std::uint16_t>::max(),
                                               result.options.feedPort);
        } else if (name == "--trade-port") {
            valid = ParseNumber<std::uint16_t>(value, 0, std::numeric_limits<std::uint16_t>::max(),
                                               result.options.tradePort);
        } else if (name == "--market-port") {
            valid = ParseNumber<std::uint16_t>(value, 0, std::numeric_limits<std::uint16_t>::max(),
                                               result.options.marketPort);
        } else if (name == "--real-market-port") {
            std::uint16_t port = 0;
            valid = ParseNumber<std::uint16_t>(value, 0, std::numeric_limits<std::uint16_t>::max(), port);
            // Set only for a good number, since 0 is a real choice (a free port) and must stay
            // apart from the option not being given, when both environments share the market port.
            if (valid)
                result.options.realMarketPort = port;
        } else if (name == "--web-port") {
            valid =
                ParseNumber<std::uint16_t>(value, 0, std::numeric_limits<std::uint16_t>::max(), result.options.webPort);
        } else if (name == "--data-dir") {
            result.options.dataFolder = value;
            valid = !value.empty();
        } else if (name == "--centre-key-copy") {
            result.options.centreKeyCopy = value;
            valid = !value.empty();
        } else if (name == "--seed") {
            valid =
                ParseNumber<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max(), result.options.seed);
        } else if (name == "--quote-rate-ms") {
            std::int64_t milliseconds = 0;
            // The upper bound is one hour. A refused value stores an interval of 0, which the
            // error return below keeps from being used.
            valid = ParseNumber<std::int64_t>(value, 10, 3'600'000, milliseconds);
            result.options.quoteInterval = std::chrono::milliseconds(milliseconds);
        } else if (name == "--quotes-per-second") {
            valid = ParseNumber<std::uint32_t>(value, 1, kMaxQuotesPerSecond, result.options.quotesPerSecond);
        } else if (name == "--control-port") {
            std::uint16_t port = 0;
            valid = ParseNumber<std::uint16_t>(value, 0, std::numeric_limits<std::uint16_t>::max(), port);
            result.options.controlPort = port;
        } else if (name == "--fault") {
            // Commands are kept in the order given, and only an empty one is refused here.
            valid = !value.empty();
            result.options.faults.emplace_back(value);
        } else if (name == "--synthetic-symbols") {
            // The full range is allowed at first so that a number above the catalogue's limit gets
            // the message explaining that limit, not the general one below.
            valid = ParseNumber<std::size_t>(value, 0, std::numeric_limits<std::size_t>::max(),
                                             result.options.syntheticSymbols);
            if (valid && result.options.syntheticSymbols > SymbolCatalog::MaxSyntheticSymbols()) {
                result.error = SyntheticSymbolsLimit();
                return result;
            }
        } else if (name == "--bind-bank") {
            valid = ParseBindBank(value, result.options.bindBankStatus);
        } else if (name == "--symbol-name") {
            valid = ParseSymbolName(value, result.options.symbolNames);
        } else if (name == "--offer-version") {
            // Parsed only to check its form; the option keeps the text itself.
            valid = ParseTerminalVersion(value).has_value();
            result.options.offerVersion = value;
        } else {
            result.error = "unknown option " + std::string(name);
            return result;
        }
        // The shared end of the branches above: each one leaves its verdict in valid, so a new
        // option that forgets to set it is refused.
        if (!valid) {
            result.error = "invalid value for " + std::string(name) + ": " + std::string(value);
            return result;
        }
    }
    return result;
}

// The synthetic symbol limits are filled in from their constants, but the default ports and the
// ranges are plain text and must be changed here by hand together with the code. The control
// commands come from FaultControl, which describes its own.
std::string CommandLineUsage()
{
    return "usage: pxr9-sim [--feed-port N] [--trade-port N] [--market-port N] [--real-market-port N] [--web-port N]\n"
           "                [--data-dir DIR]\n"
           "                [--centre-key-copy FILE] [--seed N] [--quote-rate-ms N] [--control-port N] [--fault "
           "COMMAND]...\n"
           "                [--quotes-per-second N] [--synthetic-symbols N] [--bind-bank ACCOUNT=STATUS]...\n"
           "                [--symbol-name CODE=NAME]...\n"
           "                [--offer-version A.B.C]\n"
           "  --feed-port N      port of the K-line and quote feed (default 18003; 0 picks a free port)\n"
           "  --trade-port N     port of the gateway's trade channel (default 18001; 0 picks a free port)\n"
           "  --market-port N    port of the gateway's market/message channel (default 18002; 0 picks a free port)\n"
           "  --real-market-port N  the real environment's own market/message port (0 picks a free port;\n"
           "                     default: both environments use --market-port)\n"
           "  --web-port N       port of the HTTPS web services (default 18443; 0 picks a free port)\n"
           "  --data-dir DIR     folder of the web services' certificates and keys (default sim-data/ beside\n"
           "                     the program; made on first start)\n"
           "  --centre-key-copy FILE  copy the config centre's public key there for the terminal (default\n"
           "                     company/1/<LoginName>.pem beside the program, named by that company's\n"
           "                     config/qkclt.ini [PhoneAccount] LoginName)\n"
           "  --seed N           seed of the simulated market (default 1)\n"
           "  --quote-rate-ms N  interval of live quote pushes, 10 to 3600000 ms (default 500)\n"
           "  --quotes-per-second N  live quotes a second across the feed, 1 to 1000000, in bursts of 10 ms\n"
           "                     slices, exactly N each second (default: every watched code each\n"
           "                     --quote-rate-ms); a connection that reads slower has quotes held back\n"
           "  --synthetic-symbols N  synthetic index contracts listed beside the standard symbols (default 0; at\n"
           "                     most " +
           std::to_string(SymbolCatalog::MaxSyntheticSymbols()) + ", for a dictionary of " +
           std::to_string(barfetch::kMaxDictSymbols) +
           " symbols in all)\n"
           "  --bind-bank ACCOUNT=STATUS  the bank-binding status the open API reports for the account, e.g.\n"
           "                     80001=NO_COMMIT_LESS_THREE_DAY; repeatable\n"
           "  --symbol-name CODE=NAME  the broker trades the symbol of that code under NAME (letters, digits,\n"
           "                     '.', '_', '-'), its code staying the name it is shown under, e.g.\n"
           "                     XAGUSD=XAGUSD.m; repeatable\n"
           "  --offer-version A.B.C  offer this terminal version as an update, with a package installing it\n"
           "                     signed with the demo key the build made (updater-demo/ beside the program)\n"

           "  --control-port N   listen for control commands on 127.0.0.1:N (0 picks a free port); one command\n"
           "                     a line, one reply line each (\"ok ...\" or \"error ...\")\n"
           "  --fault COMMAND    run a control command at start, e.g. --fault \"answers delay 3000\"; repeatable\n"
           "control commands:\n" +
           FaultControl::Usage();
}

} // namespace pxr9::sim
