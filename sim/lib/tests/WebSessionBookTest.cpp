// The login API's sessions: each names its account until it ends; ending them all refuses every
// session id held by a client.

#include "sim/lib/WebSessionBook.h"

#include <gtest/gtest.h>

namespace pxr9::sim {
namespace {

TEST(WebSessionBook, ASessionNamesItsAccountUntilItEnds)
{
    WebSessionBook book;
    const std::string first = book.Issue("80001", 10'000);
    const std::string second = book.Issue("90001", 20'000);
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
        {"another account's", second, 10'000, "90001"},
        {"never issued", "sid-80001-99", 0, std::nullopt},
        {"empty", "", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(book.Account(c.sid, c.nowMs), c.account) << c.name;

    book.ExpireAll();
    EXPECT_FALSE(book.Account(second, 0));
    EXPECT_EQ(book.Account(book.Issue("90001", 30'000), 0), "90001") << "a new session after the end";
}

} // namespace
} // namespace pxr9::sim
