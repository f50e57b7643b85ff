// The login API's sessions: each names its account until it ends; ending them all refuses every
// session id held by a client; ended sessions are erased and an account holds a bounded number; ids
// are random keys that give away no account and no order of issue, so no id can be guessed from
// another.

#include "sim/lib/WebSessionBook.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace pxr9::sim {
namespace {

TEST(WebSessionBook, ASessionNamesItsAccountUntilItEnds)
{
    WebSessionBook book;
    const std::string first = book.Issue("80001", 0, 10'000);
    const std::string second = book.Issue("90001", 0, 20'000);
    EXPECT_NE(first, second);
    const struct
    {
        const char* name;
        std::string sid;
        std::int64_t nowMs;
        std::optional<std::string> account;
    } cases[] = {
        {"live", first, 9'999, "80001"},
        {"at its end", first, 10'000, std::nullopt},
        {"another account's names that account only", second, 10'000, "90001"},
        {"the guess of the first id of an account and a counter", "sid-80001-1", 0, std::nullopt},
        {"the guess of the first token", "token-1", 0, std::nullopt},
        {"an id cut short", first.substr(0, 31), 0, std::nullopt},
        {"empty", "", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(book.Account(c.sid, c.nowMs), c.account) << c.name;

    book.ExpireAll();
    EXPECT_FALSE(book.Account(second, 0));
    EXPECT_EQ(book.Account(book.Issue("90001", 0, 30'000), 0), "90001") << "a new session after the end";
}

TEST(WebSessionBook, EndedSessionsAreErasedAndAnAccountHoldsABoundedNumber)
{
    WebSessionBook book;
    std::vector<std::string> sids;
    for (int i = 0; i < 100; ++i)
        sids.push_back(book.Issue("80001", i, 10'000 + i));
    EXPECT_EQ(book.Count(), WebSessionBook::kMaxSessionsPerAccount);
    EXPECT_FALSE(book.Account(sids.front(), 100)) << "the session ending first made room";
    EXPECT_EQ(book.Account(sids.back(), 100), "80001");
    const std::string other = book.Issue("90001", 200, 20'000);
    EXPECT_EQ(book.Count(), WebSessionBook::kMaxSessionsPerAccount + 1) << "another account's bound is its own";

    EXPECT_EQ(book.Account(other, 10'200), "90001");
    EXPECT_EQ(book.Count(), 1u) << "the sessions that ended are erased";
}

// A key built from an account or a counter keeps some digits the same from key to key; 1,000 keys
// of 128 random bits vary in every digit (a digit stays put across them with odds of 16^-999).
TEST(WebSessionBook, KeysAreRandomAndCarryNoAccountOrCounter)
{
    WebSessionBook book;
    constexpr int kKeys = 1000;
    std::set<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = i % 2 == 0 ? book.Issue("80001", 0, 10'000) : RandomWebKey();
        ASSERT_EQ(key.size(), 32u) << key;
        ASSERT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
        keys.insert(key);
    }
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(kKeys)) << "every key is new";
    for (std::size_t position = 0; position < 32; ++position) {
        std::set<char> digits;
        for (const std::string& key : keys)
            digits.insert(key[position]);
        EXPECT_GT(digits.size(), 1u) << "digit " << position << " never changes";
    }
}

} // namespace
} // namespace pxr9::sim
