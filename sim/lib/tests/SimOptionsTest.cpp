/*
 * Feeds word lists to ParseCommandLine, as a shell would pass them, and checks the options it
 * fills in or the error it reports. The lists go through Parse, which puts the program name in
 * front, so they hold the arguments alone. An empty error means the command line was accepted; a
 * refused one is known by its text. The tests hold no state of their own and can run in any order.
 */
#include "sim/lib/SimOptions.h"

#include "outside/barfetch/FeedProtocol.h"
#include "sim/lib/SymbolCatalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pxr9::sim {
namespace {

// Takes the words by value, so adding the program name leaves the caller's list alone. Unlike the
// argv of main, the array has no null pointer after its last word, so the parser has to go by the
// count.
ParsedCommandLine Parse(std::vector<const char*> words)
{
    words.insert(words.begin(), "pxr9-sim");
    return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(SimOptions, DefaultsWithoutArguments)
{
    const ParsedCommandLine parsed = Parse({});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.feedPort, 18003);
    EXPECT_EQ(parsed.options.seed, 1u);
    EXPECT_EQ(parsed.options.quoteInterval.count(), 500);
    EXPECT_EQ(parsed.options.bindAddress, "127.0.0.1");
}

TEST(SimOptions, ReadsPortsSeedAndRate)
{
    // The seed is 2^64 - 1, the largest a 64-bit unsigned number holds; reading it through a
    // signed or floating-point type would change it.
    const ParsedCommandLine parsed =
        Parse({"--feed-port", "0", "--seed", "18446744073709551615", "--quote-rate-ms", "20", "--synthetic-symbols",
               "1000", "--quotes-per-second", "100000", "--real-market-port", "0"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.quotesPerSecond, 100'000u);
    EXPECT_EQ(Parse({}).options.quotesPerSecond, 0u) << "by interval unless asked";
    EXPECT_EQ(parsed.options.syntheticSymbols, 1000u);
    EXPECT_EQ(parsed.options.feedPort, 0);
    // The optional keeps a port given as 0 apart from no port given: the first holds a value, the
    // second is empty.
    EXPECT_EQ(parsed.options.realMarketPort, std::optional<std::uint16_t>(0)) << "a free port of its own";
    EXPECT_FALSE(Parse({}).options.realMarketPort) << "the real environment shares the market port unless asked";
    EXPECT_EQ(parsed.options.seed, 18446744073709551615ull);
    EXPECT_EQ(parsed.options.quoteInterval.count(), 20);
    EXPECT_TRUE(Parse({"--help"}).showHelp);
}

TEST(SimOptions, ReadsTheControlPortAndTheStartFaultsInOrder)
{
    EXPECT_FALSE(Parse({}).options.controlPort.has_value());
    const ParsedCommandLine parsed =
        Parse({"--control-port", "0", "--fault", "answers delay 3000", "--fault", "trade split 5"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.controlPort, std::optional<std::uint16_t>(0));
    // Compared as a vector, so the order counts. Each fault is one word to the parser, spaces
    // included, and a repeated --fault adds to the list where a repeated --bind-bank for one
    // account replaces.
    EXPECT_EQ(parsed.options.faults, (std::vector<std::string>{"answers delay 3000", "trade split 5"}));
}

TEST(SimOptions, TheProgramServesTheWebOnItsDefaultPortUnlessToldOtherwise)
{
    const ParsedCommandLine defaults = Parse({});
    EXPECT_TRUE(defaults.options.webEnabled);
    EXPECT_EQ(defaults.options.webPort, kDefaultWebPort);
    EXPECT_TRUE(defaults.options.dataFolder.empty()) << "the program puts it beside itself";
    const ParsedCommandLine told = Parse({"--web-port", "0", "--data-dir", "/tmp/sim-data"});
    ASSERT_TRUE(told.error.empty()) << told.error;
    EXPECT_EQ(told.options.webPort, 0);
    EXPECT_EQ(told.options.dataFolder, "/tmp/sim-data");
    // The parser turns the web on, not the default of the struct. Code that builds SimOptions
    // directly relies on this difference, so the two defaults must not be merged.
    EXPECT_FALSE(SimOptions{}.webEnabled) << "a broker started in-process serves no web unless asked";
}

TEST(SimOptions, NamesTheBankBindingStatusOfAccounts)
{
    const ParsedCommandLine parsed = Parse({"--bind-bank", "80001=NO_COMMIT_LESS_THREE_DAY", "--bind-bank",
                                            "90001=FAIL_PROPOSAL", "--bind-bank", "80001=NEW_PROPOSAL"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // Three words name two accounts: 80001 is first given NO_COMMIT_LESS_THREE_DAY, then
    // NEW_PROPOSAL, which replaces it.
    const std::map<std::string, std::string> expected = {{"80001", "NEW_PROPOSAL"}, {"90001", "FAIL_PROPOSAL"}};
    EXPECT_EQ(parsed.options.bindBankStatus, expected) << "the last word on an account holds";
}

TEST(SimOptions, NamesTheSymbolsTheBrokerTradesUnderNamesOfItsOwn)
{
    EXPECT_TRUE(Parse({}).options.symbolNames.empty());
    const ParsedCommandLine parsed =
        Parse({"--symbol-name", "XAGUSD=XAGUSD.m", "--symbol-name", "EURUSD=EURUSD_pro-1"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const std::map<std::string, std::string> expected = {{"EURUSD", "EURUSD_pro-1"}, {"XAGUSD", "XAGUSD.m"}};
    EXPECT_EQ(parsed.options.symbolNames, expected);
    // Each pair is valid alone; the parser has to compare it with the names already given to other
    // symbols.
    EXPECT_FALSE(Parse({"--symbol-name", "XAGUSD=SAME", "--symbol-name", "XAUUSD=SAME"}).error.empty())
        << "two symbols under one name";
}

TEST(SimOptions, OffersTheNamedTerminalVersion)
{
    EXPECT_TRUE(Parse({}).options.offerVersion.empty());
    const ParsedCommandLine parsed = Parse({"--offer-version", "1.0.1"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.offerVersion, "1.0.1");
}

TEST(SimOptions, RejectsWrongCommandLines)
{
    // The test asks for an error, not for a certain one, so a new row should be wrong in one way
    // alone, or it may pass for another reason. Some rows probe a bound: 65536 is one more than a
    // 16-bit port holds, and the long symbol name has 32 characters.
    const std::vector<std::vector<const char*>> wrong = {
        {"--feed-port", "65536"},
        {"--feed-port", "-1"},
        {"--feed-port", "12ab"},
        {"--seed"},
        {"--quote-rate-ms", "0"},
        {"--quote-rate-ms", "9"},
        {"--no-such-option", "1"},
        {"stray"},
        {"--control-port", "70000"},
        {"--control-port"},
        {"--fault", ""},
        {"--fault"},
        {"--web-port", "70000"},
        {"--real-market-port", "70000"},
        {"--real-market-port"},
        {"--data-dir", ""},
        {"--synthetic-symbols", "-1"},
        {"--quotes-per-second", "0"},
        {"--quotes-per-second", "1000001"},
        {"--quotes-per-second", "fast"},
        {"--bind-bank", "80001"},
        {"--bind-bank", "=NO_COMMIT"},
        {"--bind-bank", "80001=no_commit"},
        {"--bind-bank", "80001=BOUND"},
        {"--bind-bank", "80001="},
        {"--symbol-name", "XAGUSD"},
        {"--symbol-name", "=XAGUSD.m"},
        {"--symbol-name", "XAGUSD="},
        {"--symbol-name", "XAGUSD=two words"},
        {"--symbol-name", "XAGUSD=a,b"},
        {"--symbol-name", "XAGUSD=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
        {"--offer-version", "1.0"},
        {"--offer-version", "1.x.1"},
    };
    // A failure prints just the option's name, so look through all the rows of that option for the
    // one that was accepted.
    for (const auto& words : wrong)
        EXPECT_FALSE(Parse(words).error.empty()) << words[0];
}

TEST(SimOptions, SyntheticSymbolsAreBoundedByWhatTheFeedsDictionaryCarries)
{
    const std::size_t most = SymbolCatalog::MaxSyntheticSymbols();
    // The standard symbols take places in the same dictionary, so adding one to the catalog lowers
    // the count of synthetic ones allowed.
    EXPECT_EQ(most + SymbolCatalog().All().size(), static_cast<std::size_t>(barfetch::kMaxDictSymbols));
    const std::string mostText = std::to_string(most);
    // A named string, since the loop below keeps a pointer into it; a temporary could be gone
    // before the first pass.
    const std::string oneMore = std::to_string(most + 1);
    EXPECT_EQ(Parse({"--synthetic-symbols", mostText.c_str()}).options.syntheticSymbols, most);
    // The last count is 2^64 - 1. In 64 bits, adding the standard symbols to it wraps round to a
    // small number, so a check on the sum would let it through.
    for (const char* count : {oneMore.c_str(), "10000", "46657", "18446744073709551615"}) {
        const ParsedCommandLine parsed = Parse({"--synthetic-symbols", count});
        // The counts here are computed, but the 10000 is written out: a change of kMaxDictSymbols
        // needs a change of this text as well.
        EXPECT_EQ(parsed.error, "--synthetic-symbols: at most " + mostText +
                                    ": the feed's dictionary carries 10000 symbols in all, and the broker lists " +
                                    std::to_string(SymbolCatalog().All().size()) + " standard ones")
            << count;
    }
}

} // namespace
} // namespace pxr9::sim
